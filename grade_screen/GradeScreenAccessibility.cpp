#include "grade_screen/GradeScreenAccessibility.h"

#include "forms/Fonts.h"
#include "forms/FormButton.h"
#include "forms/Palette.h"
#include "forms/Twips.h"
#include "grade_screen/GradeForm.h"
#include "grade_screen/GradeScreenLayout.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QString>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>
#include <vector>

using namespace GradeScreenLayout;

namespace {

// A key with every button that carries it.
struct KeyButtons
{
    QKeyCombination keys;
    std::vector<QPushButton*> buttons;
};

void showTip(QLineEdit& field, const QString& reason)
{
    // Just right of the field, level with it, where the eyes already are; the field's own tooltip says it again on
    // hover once this one is gone.
    QToolTip::showText(field.mapToGlobal(QPoint(field.width(), 0)), reason, &field);
}

const auto SexPromptName = QStringLiteral("lblElijaSexo");

// Beside the two options, over the foot of the picture, where nothing the teacher reads lies.
constexpr QRect SexPromptTwips = twipRect(3840, 5940, 2520, 300);

// Keeps the screen's keys from the control that has the focus: a control that claims a key before the shortcuts see
// it (a line edit's "end of line" on Ctrl+E) is told it is not its.
class KeysForTheScreen : public QObject
{
public:
    KeysForTheScreen(std::vector<QKeyCombination> keys, QObject* parent) : QObject(parent), m_keys(std::move(keys)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const QKeyCombination pressed = static_cast<QKeyEvent*>(event)->keyCombination();
            if (std::find(m_keys.cbegin(), m_keys.cend(), pressed) != m_keys.cend()) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<QKeyCombination> m_keys;
};

// A tooltip goes as soon as a key is released, so a reason shown by a key (Ctrl+E, Ctrl+V) would be gone before the
// teacher sees it: shown once more when that key comes up, if it comes up within a moment.
class ReasonAfterKey : public QObject
{
public:
    ReasonAfterKey(QLineEdit& field, const QString& reason) : QObject(&field), m_field(field), m_reason(reason)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(KeyHeldMs, this, &QObject::deleteLater);
        // A field typed into since has a reason no more: the key that typed it must not bring the reason back.
        connect(&field, &QLineEdit::textChanged, this, [this] { m_done = true; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && !m_done) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Modifiers and lock keys leave a tooltip up.
            if (!key->isAutoRepeat() && (key->key() < Qt::Key_Shift || key->key() > Qt::Key_ScrollLock)) {
                m_done = true;
                // After the tooltip has gone.
                QTimer::singleShot(0, &m_field, [field = &m_field, reason = m_reason] { showTip(*field, reason); });
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int KeyHeldMs = 1500;

    QLineEdit& m_field;
    QString m_reason;
    bool m_done = false;
};

void makeSexPrompt(GradeForm& screen)
{
    auto* prompt = new QLabel(QStringLiteral("Elija Hombre o Mujer"), &screen);
    prompt->setObjectName(SexPromptName);
    prompt->setGeometry(Twips::rect(SexPromptTwips));
    prompt->setFont(Fonts::sansSerif(9.75, true));
    QPalette p = prompt->palette();
    p.setColor(QPalette::WindowText, Palette::Red);
    prompt->setPalette(p);
    // In the window's colour, so that it reads over the picture.
    prompt->setAutoFillBackground(true);
    prompt->hide();
}

void addShortcut(GradeForm& screen, const KeyButtons& key)
{
    auto* shortcut = new QShortcut(QKeySequence(key.keys), &screen);
    // The evaluation key, pressed while both evaluation buttons wait for the sex choice, tells the teacher so at once.
    const bool asksForSex = key.keys == EvaluarHombreButton.shortcut;
    QObject::connect(shortcut, &QShortcut::activated, &screen, [&screen, asksForSex, buttons = key.buttons] {
        // The one enabled button, as a mouse could click it; nothing while several are, rather than guess which.
        QPushButton* enabled = nullptr;
        for (QPushButton* b : buttons) {
            if (!b->isEnabled())
                continue;
            if (enabled) {
                if (asksForSex)
                    GradeScreenAccessibility::sexPrompt(screen)->show();
                return;
            }
            enabled = b;
        }
        if (enabled)
            enabled->click();
    });
}

// A test's field takes the code of a test not done instead of a result. Its placeholder keeps the unit alone: in
// the fields' face there is no room beside it for the codes.
QString hintOf(const EntryField& f)
{
    QString hint = QString::fromUtf8(f.hint);
    if (f.entrada != Entrada::Ninguna)
        hint += QStringLiteral(". Si no hizo la prueba: AUS ausente, LES lesionado, EXE exento");
    return hint;
}

} // namespace

namespace GradeScreenAccessibility {

void attach(GradeForm& screen)
{
    for (const EntryField& f : EntryFields) {
        QLineEdit* field = screen.entry(f.campo);
        field->setToolTip(hintOf(f));
        field->setPlaceholderText(QString::fromUtf8(f.placeholder));
    }

    std::vector<KeyButtons> keys;
    for (const GradeForm::RowButton& b : screen.rowButtons()) {
        if (b.look->shortcut.key() == Qt::Key_unknown)
            continue;
        b.button->setToolTip(QString::fromUtf8(b.look->tooltip));
        auto key =
            std::find_if(keys.begin(), keys.end(), [&b](const KeyButtons& k) { return k.keys == b.look->shortcut; });
        if (key == keys.end())
            keys.push_back({b.look->shortcut, {b.button}});
        else
            key->buttons.push_back(b.button);
    }
    std::vector<QKeyCombination> screenKeys;
    for (const KeyButtons& key : keys) {
        addShortcut(screen, key);
        screenKeys.push_back(key.keys);
    }
    auto* keepKeys = new KeysForTheScreen(std::move(screenKeys), &screen);
    for (QWidget* control : screen.findChildren<QWidget*>())
        control->installEventFilter(keepKeys);
    makeSexPrompt(screen);
}

QLabel* sexPrompt(const GradeForm& screen)
{
    return screen.findChild<QLabel*>(SexPromptName, Qt::FindDirectChildrenOnly);
}

QString hint(const GradeForm& screen, const QLineEdit& field)
{
    for (const EntryField& f : EntryFields)
        if (screen.entry(f.campo) == &field)
            return hintOf(f);
    Q_ASSERT_X(false, "GradeScreenAccessibility::hint", "not an entry field of the screen");
    return {};
}

void showValue(QLabel& label, const QString& text)
{
    label.setText(text);
    // The label's accessible name stays what it is ("NIVEL PROMEDIO puntaje"); its text is the description, which a
    // screen reader speaks after the name and is told of when it changes.
    label.setAccessibleDescription(text);
}

void showReason(QLineEdit& field, const QString& reason)
{
    showTip(field, reason);
    new ReasonAfterKey(field, reason);
}

} // namespace GradeScreenAccessibility
