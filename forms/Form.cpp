#include "forms/Form.h"

#include "forms/FormButton.h"
#include "forms/FormFrame.h"
#include "forms/Twips.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

Form::Form(const QString& name, const QString& title, QSize clientTwips, const QColor& background,
           const QFont& defaultFont)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips::size(clientTwips.width(), clientTwips.height()));
    setFont(defaultFont);
    setAutoFillBackground(true);
    setBackground(background);
}

QColor Form::background() const
{
    return palette().color(QPalette::Window);
}

void Form::setBackground(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void Form::placeClientAt(int leftTwips, int topTwips)
{
    const QPoint topLeft = Twips::point(leftTwips, topTwips);
    setGeometry(QRect(topLeft, size()));
}

void Form::centreOnDisplay()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect r(QPoint(), size());
    r.moveCenter(screen->availableGeometry().center());
    setGeometry(r);
}

void Form::setEnterAsTab(bool on)
{
    m_enterAsTab = on;
    if (on)
        for (QObject* child : findChildren<QObject*>())
            watch(child);
}

void Form::watch(QObject* object)
{
    if (object->isWidgetType())
        object->installEventFilter(this);
}

void Form::childEvent(QChildEvent* event)
{
    // Controls added after the rule was switched on are watched too.
    if (m_enterAsTab && event->added())
        watch(event->child());
    QWidget::childEvent(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (m_enterAsTab && event->type() == QEvent::KeyPress && isOwnControl(watched) &&
        isPlainEnter(*static_cast<QKeyEvent*>(event))) {
        focusNextPrevChild(true);
        return true;
    }
    if (m_enterAsTab && event->type() == QEvent::ChildAdded)
        watch(static_cast<QChildEvent*>(event)->child());
    return QWidget::eventFilter(watched, event);
}

bool Form::isOwnControl(QObject* watched) const
{
    // Message boxes, file dialogs and menus opened with the screen as their parent are windows of their own, whose
    // Enter is theirs.
    return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this;
}

bool Form::isPlainEnter(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    // Shift and the keypad still type the Enter character; with Ctrl, Alt or Meta it is a shortcut of some other kind.
    return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QLabel* Form::addLabel(QWidget* parent, const QString& name, const QString& text, QRect twips, const QFont& font,
                       Qt::Alignment alignment, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(Twips::rect(twips));
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

FormButton* Form::addButton(QWidget* parent, const QString& name, const QString& text, QRect twips, const QColor& face,
                            const QFont& font)
{
    auto* button = new FormButton(text, face, parent);
    button->setObjectName(name);
    button->setGeometry(Twips::rect(twips));
    button->setFont(font);
    return button;
}

FormFrame* Form::addFrame(QWidget* parent, const QString& name, const QString& caption, QRect twips,
                          const QColor& background, const QFont& font)
{
    auto* frame = new FormFrame(caption, background, parent);
    frame->setObjectName(name);
    frame->setGeometry(Twips::rect(twips));
    frame->setFont(font);
    return frame;
}
