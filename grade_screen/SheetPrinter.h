#pragma once
// Prints a grade screen as the pupil's evaluation sheet: one page on the default printer,
// with the working controls hidden and a white background only while the page is recorded.
// When the page does not reach the printer, or the print system does not answer in time, the same page can be
// saved as a PDF file.

#include <QColor>
#include <QRectF>
#include <QString>

#include <array>

class Form;
class QPainter;
class QWidget;

class SheetPrinter
{
public:
    // The controls that serve only for work on the screen, in the order they are hidden.
    static constexpr std::array<const char*, 13> WorkingControls{
        "Frame1",   "Label9",   "Label10",  "cmdGuardarReg", "cmdRegAnterior", "cmdRegSiguiente", "cmdRegresar",
        "cmdSalir", "Command1", "Command3", "Command2",      "Command4",       "Image1"};

    // ownColour is the screen's background, which printing turns white and back.
    SheetPrinter(Form& screen, const QColor& ownColour);

    // One document of one page, named documentName in the print queue. When there is no printer, it refuses the
    // job or the print system does not answer within PrintJob::Wait, says so and offers to save the same page as a
    // PDF file.
    void print(const QString& documentName);

    // Draws the screen as it is now, scaled to fit area with its proportions kept and
    // centred, as SheetDrawing does for the printed page.
    static void drawSheet(QWidget& screen, QPainter& painter, const QRectF& area);
    // Where a sheet of this size lies on area when it is scaled to fit, its proportions kept, and centred.
    static QRectF fitToArea(QSizeF sheet, const QRectF& area);

private:
    Form& m_screen;
    QColor m_ownColour;
};
