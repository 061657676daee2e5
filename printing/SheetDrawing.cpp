#include "printing/SheetDrawing.h"

#include "forms/PictureBox.h"

#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QWidget>

#include <algorithm>

namespace SheetDrawing {

namespace {

// Pictures print at three times the screen's resolution: sharp on paper, and small in a document.
constexpr int PrintScale = 3;

struct PictureKey
{
    QString resource;
    QSize size;
    bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.resource, key.size.width(), key.size.height());
}

// A picture is drawn once for as long as sheets hold it: the sheets of a whole class share one image, which the
// document then holds once.
QImage printedPicture(const QString& resource, QSize size)
{
    static QHash<PictureKey, QImage> drawn;
    drawn.removeIf([](const auto& entry) { return entry.value().isDetached(); });
    const PictureKey key{resource, size};
    auto found = drawn.constFind(key);
    if (found != drawn.constEnd())
        return *found;
    const QImage image = PictureBox::drawn(resource, size);
    if (!image.isNull())
        drawn.insert(key, image);
    return image;
}

QByteArray bytesOf(QPicture& picture, QPainter& recorder)
{
    recorder.end();
    // A deep copy: QPicture shares its buffer and moves its position while it plays.
    return QByteArray(picture.data(), picture.size());
}

void playPicture(const QByteArray& bytes, QPainter& painter)
{
    QPicture picture;
    picture.setData(bytes.constData(), uint(bytes.size()));
    painter.save();
    // A picture plays itself back at its recorded size in inches, scaling by the ratio of resolutions; the sheet's
    // own scale is already the whole of it.
    const QPaintDevice* device = painter.device();
    painter.scale(qreal(picture.logicalDpiX()) / device->logicalDpiX(),
                  qreal(picture.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(QPointF(), picture);
    painter.restore();
}

} // namespace

Sheet capture(QWidget& screen)
{
    // Painting a widget straight onto a printer makes Qt rasterise it. Recorded into a
    // picture first, the same painting keeps its text, lines and shapes, and the
    // printer's own engine draws them at its resolution.
    Sheet sheet{{}, QSizeF(screen.size()), {}};
    QPicture picture;
    QPainter recorder(&picture);
    screen.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (QObject* child : screen.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow() || !control->isVisibleTo(&screen))
            continue;
        // Drawings are cached at screen resolution; on paper they are drawn afresh, at a finer one.
        if (auto* drawing = qobject_cast<PictureBox*>(control)) {
            const QImage image = printedPicture(drawing->resource(), drawing->size() * PrintScale);
            if (!image.isNull()) {
                QByteArray& below = sheet.pictures.isEmpty() ? sheet.drawing : sheet.pictures.last().above;
                below = bytesOf(picture, recorder);
                sheet.pictures.append(SheetPicture{image, QRectF(drawing->geometry()), {}});
                picture = QPicture();
                recorder.begin(&picture);
                continue;
            }
        }
        control->render(&recorder, control->pos(), QRegion(), QWidget::DrawChildren);
    }
    QByteArray& last = sheet.pictures.isEmpty() ? sheet.drawing : sheet.pictures.last().above;
    last = bytesOf(picture, recorder);
    return sheet;
}

void play(const Sheet& sheet, QPainter& painter, const QRectF& area)
{
    const QRectF placed = fitToArea(sheet.size, area);
    const qreal scale = placed.width() / sheet.size.width();
    painter.save();
    painter.translate(placed.topLeft());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    playPicture(sheet.drawing, painter);
    for (const SheetPicture& shown : sheet.pictures) {
        painter.drawImage(shown.area, shown.image);
        playPicture(shown.above, painter);
    }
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
