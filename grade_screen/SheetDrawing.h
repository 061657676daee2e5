#pragma once
// Draws a grade screen, as it is at that moment, onto a page: scaled to fit with its proportions kept, and
// centred. Text stays text and lines stay lines, so the page is sharp at any resolution.

#include <QRectF>
#include <QSizeF>

class QPainter;
class QPrinter;
class QWidget;

namespace SheetDrawing {

void draw(QWidget& screen, QPainter& painter, const QRectF& area);
// Where a sheet of this size lies on area when it is scaled to fit, its proportions kept, and centred.
QRectF fitToArea(QSizeF sheet, const QRectF& area);
// The screen drawn onto the printable area of an open printer's page, and the document ended; false when the
// printer could not be painted on or did not take the document.
bool printPage(QWidget& screen, QPrinter& printer);

} // namespace SheetDrawing
