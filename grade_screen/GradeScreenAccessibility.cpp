#include "grade_screen/GradeScreenAccessibility.h"

#include "forms/FormButton.h"
#include "grade_screen/GradeForm.h"
#include "grade_screen/GradeScreenLayout.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QString>
#include <QToolTip>

#include <algorithm>
#include <vector>

using namespace GradeScreenLayout;

namespace {

// A key with every button that carries it.
struct KeyButtons
{
    QKeyCombination keys;
    std::vector<QPushButton*> buttons;
};

void addShortcut(QWidget& screen, const KeyButtons& key)
{
    auto* shortcut = new QShortcut(QKeySequence(key.keys), &screen);
    QObject::connect(shortcut, &QShortcut::activated, &screen, [buttons = key.buttons] {
        // The one enabled button, as a mouse could click it; nothing while several are, rather than guess which.
        QPushButton* enabled = nullptr;
        for (QPushButton* b : buttons) {
            if (!b->isEnabled())
                continue;
            if (enabled)
                return;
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
    for (const KeyButtons& key : keys)
        addShortcut(screen, key);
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
    // Just right of the field, level with it, where the eyes already are; the field's own tooltip says it again on
    // hover once this one is gone.
    QToolTip::showText(field.mapToGlobal(QPoint(field.width(), 0)), reason, &field);
}

} // namespace GradeScreenAccessibility
