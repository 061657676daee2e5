#pragma once
// Prints a grade screen as the pupil's evaluation sheet: one page on the default printer,
// held as printed (PrintingState) only while the page is recorded.
// When the page does not reach the printer, or the print system does not answer in time, the same page can be
// saved as a PDF file.

#include "printing/SheetDrawing.h"

#include <QString>

class GradeForm;

class SheetPrinter
{
public:
    explicit SheetPrinter(GradeForm& screen);

    // One document of one page, named documentName in the print queue. When there is no printer, it refuses the
    // job or the print system does not answer within PrintJob::Wait, says so and offers to save the same page as a
    // PDF file.
    void print(const QString& documentName);

    // The page as printed: the screen itself, held as printed, or, while the screen is scaled down to fit a small
    // display, a sheet of the design's size showing the same, so that the paper never depends on the display.
    static SheetDrawing::Sheet sheetOf(GradeForm& screen);

private:
    GradeForm& m_screen;
};
