#pragma once
// Draws a screen, as it is at that moment, onto a page: scaled to fit with its proportions kept, and
// centred. Text stays text and lines stay lines, so the page is sharp at any resolution. Any other page painted
// into a picture of its own size prints the same way.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace SheetDrawing {

// A picture of the screen at its place on the sheet, and the painting that lies above it.
struct SheetPicture
{
    QImage image; // shared by every sheet that shows this picture at this size
    QRectF area;  // in the screen's pixels
    QByteArray above;
};

// A screen's painting, captured on the GUI thread, as plain bytes: any thread may play it back, so a page can be
// drawn where the print system is waited for. Its pictures are images shared between the sheets that show them, so
// a document of many sheets holds each picture once.
struct Sheet
{
    QByteArray drawing; // a QPicture's data, up to the first picture
    QSizeF size;        // the screen's size when it was captured
    QList<SheetPicture> pictures{};
};

// The screen's painting as it is now, its placeholders left out, into a sheet.
Sheet capture(QWidget& screen);
// The captured screen scaled to fit area with its proportions kept, and centred.
void play(const Sheet& sheet, QPainter& painter, const QRectF& area);
// capture and play at once.
void draw(QWidget& screen, QPainter& painter, const QRectF& area);
// Where a sheet of this size lies on area when it is scaled to fit, its proportions kept, and centred.
QRectF fitToArea(QSizeF sheet, const QRectF& area);
// The same for several sheets, one page each, in one document.
bool printPages(const QList<Sheet>& sheets, QPagedPaintDevice& device);

} // namespace SheetDrawing
