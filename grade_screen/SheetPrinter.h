#pragma once
// Prints a grade screen as the pupil's evaluation sheet: one page on the default printer,
// held as printed (PrintingState) only while the page is recorded.
// When the page does not reach the printer, or the print system does not answer in time, the same page can be
// saved as a PDF file.

#include "printing/SheetDrawing.h"

#include <QString>

#include <optional>

class GradeForm;

class SheetPrinter
{
public:
    explicit SheetPrinter(GradeForm& screen);

    // One document of one page, named documentName in the print queue. When there is no printer, it refuses the
    // job or the print system does not answer within PrintJob::Wait, says so and offers to save the same page as a
    // PDF file. age, when given, is what the sheet shows in the age field in place of the screen's.
    void print(const QString& documentName, const std::optional<QString>& age = std::nullopt);

    // The page as printed: the screen itself, held as printed, or, while the screen is scaled down to fit a small
    // display or the age differs, a sheet of the design's size showing the same, so that the paper never depends on
    // the display and the screen never changes under the teacher's eyes.
    static SheetDrawing::Sheet sheetOf(GradeForm& screen, const std::optional<QString>& age = std::nullopt);

private:
    GradeForm& m_screen;
};
