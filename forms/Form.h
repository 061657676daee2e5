#pragma once
// Base of every screen: a fixed-size top-level window with a dialog frame, a background
// colour, a default face and, where the screen asks for it, Enter acting as Tab.

#include <QColor>
#include <QFont>
#include <QWidget>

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

protected:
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
    void watch(QObject* object);
    bool isOwnControl(QObject* watched) const;
    static bool isPlainEnter(const QKeyEvent& key);

    bool m_enterAsTab = false;
};

// A design rectangle, in twips as the screens' designs give it; Twips::rect turns it into pixels.
constexpr QRect twipRect(int left, int top, int width, int height)
{
    return QRect(left, top, width, height);
}
