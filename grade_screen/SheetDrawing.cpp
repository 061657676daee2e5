#include "grade_screen/SheetDrawing.h"

#include "forms/PictureBox.h"

#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QSvgRenderer>
#include <QWidget>

#include <algorithm>

namespace SheetDrawing {

void draw(QWidget& screen, QPainter& painter, const QRectF& area)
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

    const QSizeF size = screen.size();
    const QRectF placed = fitToArea(size, area);
    const qreal scale = placed.width() / size.width();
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

QRectF fitToArea(QSizeF sheet, const QRectF& area)
{
    const qreal scale = std::min(area.width() / sheet.width(), area.height() / sheet.height());
    QRectF placed(QPointF(), sheet * scale);
    placed.moveCenter(area.center());
    return placed;
}

bool printPage(QWidget& screen, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the top left of the printable area.
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    draw(screen, painter, QRectF(QPointF(), QSizeF(printable.size())));
    return painter.end();
}

} // namespace SheetDrawing
