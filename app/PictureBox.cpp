/*
 * Draws an SVG resource scaled to the widget's size, decoding it only when the wanted pixel size
 * differs from the cached pixmap's. The result is kept until the next resize or device pixel ratio
 * change.
 */
#include "PictureBox.h"

#include <QPainter>
#include <QSvgRenderer>

PictureBox::PictureBox(const QString& resource, bool border, QWidget* parent)
    : QWidget(parent), m_resource(resource), m_border(border)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A bordered box keeps a one-pixel margin on each side for the frame.
    const QRect inner = m_border ? rect().adjusted(1, 1, -1, -1) : rect();
    const qreal ratio = devicePixelRatioF();
    // In device pixels: a 100×50 box with a border at ratio 2 gives 196×96.
    const QSize wanted = inner.size() * ratio;
    if (!m_resource.isEmpty() && m_cache.size() != wanted) {
        QSvgRenderer renderer(m_resource);
        // An unreadable resource leaves the cache as it was and is tried again at the next paint.
        if (renderer.isValid()) {
            QPixmap pixmap(wanted);
            pixmap.fill(Qt::transparent);
            QPainter pixmapPainter(&pixmap);
            pixmapPainter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&pixmapPainter, QRectF(QPointF(), QSizeF(wanted)));
            pixmapPainter.end();
            // Marks the pixmap as high-density, so drawPixmap draws it at the box's logical size.
            pixmap.setDevicePixelRatio(ratio);
            m_cache = pixmap;
        }
    }
    if (!m_cache.isNull())
        painter.drawPixmap(inner.topLeft(), m_cache);
    if (m_border) {
        painter.setPen(QPen(Qt::black, 1));
        // Shrunk by one pixel because a one-pixel pen draws the right and bottom edges outside the
        // rectangle.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
