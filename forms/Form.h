#pragma once
// Base of every screen: a fixed-size top-level window with a dialog frame, a background
// colour, a default face and, where the screen asks for it, Enter acting as Tab. A fixed-size
// screen that does not fit its display is shown scaled down as a whole.

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QKeyEvent;
class QLabel;
class FormButton;
class FormFrame;

class Form : public QWidget
{
    Q_OBJECT
public:
    // clientSize is in twips. The window has no owner and is deleted when its close box
    // is used, so the screen set creates it afresh the next time it is asked for.
    Form(const QString& name, const QString& title, QSize clientTwips, const QColor& background,
         const QFont& defaultFont);

    QColor background() const;
    void setBackground(const QColor& colour);

    // Places the client area at the given point of the display, in twips.
    void placeClientAt(int leftTwips, int topTwips);
    void centreOnDisplay();

    // The part of its display a window may take, its frame included: the display's available area unless a test
    // gives one of its own. An empty function restores the display's.
    using AvailableArea = std::function<QRect(const QWidget& window)>;
    static void setAvailableArea(AvailableArea area);
    static AvailableArea givenAvailableArea();

    // How much a fixed-size screen is scaled down to fit its display: 1 where it fits as designed.
    double fitScale() const { return m_fitScale; }

    // As the screen is shown: scaled down as a whole where it does not fit the available area (geometry, faces,
    // pictures and lines together), then moved inside it. Where it fits, it stays exactly as designed.
    void fitIntoDisplay();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    // Enter moves the focus on as Tab would, before the focused control sees the key: only in the screen's own
    // controls, and only Enter without Ctrl, Alt or Meta.
    void setEnterAsTab(bool on);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

    // Small factories for the controls the screens are made of; geometry in twips.
    QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, QRect twips, const QFont& font,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop, const QColor& colour = Qt::black);
    FormButton* addButton(QWidget* parent, const QString& name, const QString& text, QRect twips, const QColor& face,
                          const QFont& font);
    FormFrame* addFrame(QWidget* parent, const QString& name, const QString& caption, QRect twips,
                        const QColor& background, const QFont& font);

private:
    // A control as the design made it, before any scaling.
    struct DesignedControl
    {
        QPointer<QWidget> control;
        QRect geometry;
        QFont font;
        bool placed; // laid out by the screen, not by its parent control
        bool ownFont;
    };
    void applyScale(double scale);
    // The window system's frame around the client area; none until the window system has framed the window.
    QMargins knownFrame() const;

    void watch(QObject* object);
    bool isOwnControl(QObject* watched) const;
    static bool isPlainEnter(const QKeyEvent& key);

    bool m_enterAsTab = false;
    bool m_centred = false;
    double m_fitScale = 1.0;
    bool m_designKept = false;
    QSize m_designSize;
    QFont m_designFont;
    std::vector<DesignedControl> m_design;
};

// A design rectangle, in twips as the screens' designs give it; Twips::rect turns it into pixels.
constexpr QRect twipRect(int left, int top, int width, int height)
{
    return QRect(left, top, width, height);
}
