/*
 * Draws a box filled with its own background colour through the palette's Window role and
 * autofill. The frame is etched in grey and white, and an optional caption sits on the top edge.
 * Without a caption the frame starts at the very top.
 */
#include "forms/FormFrame.h"

#include <QPainter>

FormFrame::FormFrame(const QString& caption, const QColor& background, QWidget* parent)
    : QWidget(parent), m_caption(caption)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(caption);
}

void FormFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The etched edge runs through the middle of the caption, which interrupts it.
    const int top = m_caption.isEmpty() ? 0 : metrics.height() / 2;
    const QRect edge = rect().adjusted(0, top, -2, -2);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(edge);
    painter.setPen(Qt::white);
    // A white copy one pixel down and right gives the etched look. The right and bottom inset of 2
    // keeps that copy inside.
    painter.drawRect(edge.translated(1, 1));
    if (m_caption.isEmpty())
        return;
    const QRect text(8, 0, metrics.horizontalAdvance(m_caption) + 4, metrics.height());
    // Filling the caption's rectangle with the background erases the frame line behind the text.
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter, m_caption);
}
