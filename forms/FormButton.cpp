/*
 * Draws a push button filled with exactly the colour given at construction, with a bevelled edge
 * and a caption that is centred and wrapped. The constructor stores that colour in the palette's
 * Button role. face() reads it back, and paintEvent uses it for the fill, the shading and the
 * disabled text, so changing that palette role recolours the button.
 */
#include "forms/FormButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

FormButton::FormButton(const QString& text, const QColor& face, QWidget* parent) : QPushButton(text, parent)
{
    QPalette p = palette();
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::ButtonText, Qt::black);
    setPalette(p);
    setAutoDefault(false);
    // Qt marks a mnemonic with '&', so removing it gives the name a screen reader speaks, for
    // example "&Salir" becomes "Salir".
    setAccessibleName(QString(text).remove(QLatin1Char('&')));
}

QColor FormButton::face() const
{
    return palette().color(QPalette::Button);
}

void FormButton::paintEvent(QPaintEvent*)
{
    // A flat face in exactly its colour with a raised edge: styles shade or tint the
    // face, and on these forms the colour is what tells the buttons apart.
    QPainter painter(this);
    const QRect r = rect();
    const bool pressed = isDown() || isChecked();
    painter.fillRect(r, face());

    const QColor light = Qt::white;
    // This one shade serves the inner bevel, the pressed border and disabled text.
    const QColor shadow = face().darker(170);
    const QColor outline = Qt::black;
    auto edge = [&painter](QRect box, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(box.topLeft(), box.topRight() - QPoint(1, 0));
        painter.drawLine(box.topLeft(), box.bottomLeft() - QPoint(0, 1));
        painter.setPen(bottomRight);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    };
    // A one-pixel pen drawing a rectangle covers one column and row past right() and bottom(), so
    // shrinking by one keeps every line inside the widget.
    QRect box = r.adjusted(0, 0, -1, -1);
    // Focus or press adds a black ring, and the bevel then moves one pixel inward.
    if (hasFocus() || pressed) {
        painter.setPen(outline);
        painter.drawRect(box);
        box.adjust(1, 1, -1, -1);
    }
    // A pressed button draws no bevel, only a shadow border, and its caption shifts by (1, 1)
    // further down.
    if (pressed) {
        painter.setPen(shadow);
        painter.drawRect(box);
    } else {
        edge(box, light, outline);
        edge(box.adjusted(1, 1, -1, -1), face().lighter(120), shadow);
    }

    QStyleOptionButton option;
    initStyleOption(&option);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    QRect area = r.adjusted(4, 3, -4, -3);
    if (pressed)
        area.translate(1, 1);
    painter.setFont(font());
    painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : shadow);
    // The wrapped text's bounds place the focus dots around the caption. Those dots are clipped to
    // stay inside the edge.
    const QRect used = painter.boundingRect(area, flags, text());
    painter.drawText(area, flags, text());

    if (hasFocus()) {
        QPen dots(Qt::black, 1, Qt::DotLine);
        painter.setPen(dots);
        painter.drawRect(used.adjusted(-2, -1, 1, 0) & r.adjusted(3, 3, -4, -4));
    }
}
