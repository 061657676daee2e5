#pragma once
// Draws a screen, as it is at that moment, onto a page: scaled to fit with its proportions kept, and
// centred. Text stays text and lines stay lines, so the page is sharp at any resolution. Any other page painted
// into a picture of its own size prints the same way.

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace SheetDrawing {

// A screen's painting, captured on the GUI thread, as plain bytes: any thread may play it back, so a page can be
// drawn where the print system is waited for.
struct Sheet
{
    QByteArray drawing; // a QPicture's data
    QSizeF size;        // the screen's size when it was captured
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
