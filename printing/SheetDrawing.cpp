#include "printing/SheetDrawing.h"

#include "forms/PictureBox.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>
#include <QWidget>

#include <algorithm>

namespace SheetDrawing {

Sheet capture(QWidget& screen)
{
    // Painting a widget straight onto a printer makes Qt rasterise it. Recorded into a
    // picture first, the same painting keeps its text, lines and shapes, and the
    // printer's own engine draws them at its resolution.
    QPicture picture;
    QPainter recorder(&picture);
    screen.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (QObject* child : screen.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow() || !control->isVisibleTo(&screen))
            continue;
        // Drawings are cached at screen resolution; on paper they are drawn afresh.
        if (auto* drawing = qobject_cast<PictureBox*>(control)) {
            QSvgRenderer renderer(drawing->resource());
            if (renderer.isValid()) {
                renderer.render(&recorder, QRectF(drawing->geometry()));
                continue;
            }
        }
        control->render(&recorder, control->pos(), QRegion(), QWidget::DrawChildren);
    }
    recorder.end();
    // A deep copy: QPicture shares its buffer and moves its position while it plays.
    return Sheet{QByteArray(picture.data(), picture.size()), QSizeF(screen.size())};
}

void play(const Sheet& sheet, QPainter& painter, const QRectF& area)
{
    QPicture picture;
    picture.setData(sheet.drawing.constData(), uint(sheet.drawing.size()));
    const QRectF placed = fitToArea(sheet.size, area);
    const qreal scale = placed.width() / sheet.size.width();
    painter.save();
    painter.translate(placed.topLeft());
    painter.scale(scale, scale);
    // A picture plays itself back at its recorded size in inches, scaling by the ratio of
    // resolutions; the scale above is already the whole of it.
    const QPaintDevice* device = painter.device();
    painter.scale(qreal(picture.logicalDpiX()) / device->logicalDpiX(),
                  qreal(picture.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(QPointF(), picture);
    painter.restore();
}

void draw(QWidget& screen, QPainter& painter, const QRectF& area)
{
    play(capture(screen), painter, area);
}

QRectF fitToArea(QSizeF sheet, const QRectF& area)
{
    const qreal scale = std::min(area.width() / sheet.width(), area.height() / sheet.height());
    QRectF placed(QPointF(), sheet * scale);
    placed.moveCenter(area.center());
    return placed;
}

bool printPages(const QList<Sheet>& sheets, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter's origin is the top left of the printable area, in the device's pixels.
    const QRect printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        play(sheets[i], painter, QRectF(QPointF(), QSizeF(printable.size())));
    }
    return painter.end();
}

} // namespace SheetDrawing
