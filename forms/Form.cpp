#include "forms/Form.h"

#include "forms/FormButton.h"
#include "forms/FormFrame.h"
#include "forms/Twips.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace {

Form::AvailableArea& givenArea()
{
    static Form::AvailableArea area;
    return area;
}

QRect availableArea(const QWidget& window)
{
    if (const Form::AvailableArea& area = givenArea())
        return area(window);
    // Before it is shown, a window is on the primary display.
    const QScreen* screen = window.isVisible() && window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Room for a title bar and thin borders, as window managers usually draw them, until the window's own is known.
constexpr QMargins UsualFrame(4, 30, 4, 4);

// Below this a screen could not be read anyway; it is left to run past the display's edge instead.
constexpr double SmallestScale = 0.3;

// Each edge scaled on its own, so that controls that meet in the design still meet.
QRect scaledRect(const QRect& r, double scale)
{
    const int left = qRound(r.x() * scale);
    const int top = qRound(r.y() * scale);
    return QRect(left, top, qRound((r.x() + r.width()) * scale) - left, qRound((r.y() + r.height()) * scale) - top);
}

QFont scaledFont(QFont font, double scale)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

} // namespace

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
    m_centred = false;
    const QPoint topLeft = Twips::point(leftTwips, topTwips);
    setGeometry(QRect(topLeft, size()));
}

void Form::centreOnDisplay()
{
    m_centred = true;
    const QRect area = availableArea(*this);
    if (area.isEmpty())
        return;
    QRect r(QPoint(), size());
    r.moveCenter(area.center());
    setGeometry(r);
}

void Form::setAvailableArea(AvailableArea area)
{
    givenArea() = std::move(area);
}

Form::AvailableArea Form::givenAvailableArea()
{
    return givenArea();
}

void Form::fitIntoDisplay()
{
    // A screen the user can resize fits itself.
    if (minimumSize() != maximumSize())
        return;
    const QRect area = availableArea(*this);
    if (area.isEmpty())
        return;
    const QMargins known = knownFrame();
    const QSize design = m_designKept ? m_designSize : size();
    // Never scaled for less of a frame than the usual one, so that every screen gets the same scale on one display
    // whether or not the window system has framed it yet.
    const QMargins frame(std::max(known.left(), UsualFrame.left()), std::max(known.top(), UsualFrame.top()),
                         std::max(known.right(), UsualFrame.right()), std::max(known.bottom(), UsualFrame.bottom()));
    const QSize room = area.size().shrunkBy(frame);
    applyScale(std::clamp(std::min(double(room.width()) / design.width(), double(room.height()) / design.height()),
                          SmallestScale, 1.0));

    // A window the window system places is left to it until it is on the display.
    if (!testAttribute(Qt::WA_Moved) && !isVisible())
        return;
    QRect client = geometry();
    if (m_centred && m_fitScale != 1.0) {
        // Centred with the frame it was scaled for, so that the title bar stays on the display.
        QRect outer = client.marginsAdded(frame);
        outer.moveCenter(area.center());
        client = outer.marginsRemoved(frame);
    }
    // Inside the area; where it cannot be, its title bar and left edge are. A frame not known yet is not guessed
    // at here, so that a screen that fits opens exactly where it always has.
    QRect outer = client.marginsAdded(known);
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    client = outer.marginsRemoved(known);
    if (client != geometry())
        setGeometry(client);
}

void Form::showEvent(QShowEvent* event)
{
    // Before the window reaches the display, so that it is never seen at a size it does not keep.
    if (!event->spontaneous()) {
        fitIntoDisplay();
        // Once it is there, wherever the window system put it.
        QMetaObject::invokeMethod(this, &Form::fitIntoDisplay, Qt::QueuedConnection);
    }
    QWidget::showEvent(event);
}

void Form::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The window system frames and places a window after it is shown: with that frame, or in that place, it may
    // not fit where the one allowed for did.
    if (isVisible() && !availableArea(*this).contains(frameGeometry()))
        QMetaObject::invokeMethod(this, &Form::fitIntoDisplay, Qt::QueuedConnection);
}

QMargins Form::knownFrame() const
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

void Form::applyScale(double scale)
{
    if (scale == m_fitScale)
        return;
    if (!m_designKept) {
        m_designKept = true;
        m_designSize = size();
        m_designFont = font();
        for (QWidget* control : findChildren<QWidget*>()) {
            if (control->isWindow())
                continue;
            // The screen places its own controls and those of its frames; a control's inner parts are its own.
            const QWidget* parent = control->parentWidget();
            const bool placed = parent == this || qobject_cast<const FormFrame*>(parent);
            m_design.push_back(
                {control, control->geometry(), control->font(), placed, control->testAttribute(Qt::WA_SetFont)});
        }
    }
    m_fitScale = scale;
    setFixedSize(qRound(m_designSize.width() * scale), qRound(m_designSize.height() * scale));
    setFont(scaledFont(m_designFont, scale));
    // Faces set on a control are scaled from the design's; the others follow the screen's.
    for (const DesignedControl& d : m_design) {
        if (!d.control)
            continue;
        if (d.ownFont)
            d.control->setFont(scaledFont(d.font, scale));
        if (d.placed)
            d.control->setGeometry(scaledRect(d.geometry, scale));
    }
    update();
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
