#include "grade_screen/SheetPrinter.h"

#include "grade_screen/GradeForm.h"
#include "grade_screen/GradeSheet.h"
#include "grade_screen/PrintingState.h"
#include "printing/PrintDocument.h"
#include "printing/PrintOrOfferPdf.h"

SheetPrinter::SheetPrinter(GradeForm& screen) : m_screen(screen) {}

void SheetPrinter::print(const QString& documentName, const std::optional<QString>& age)
{
    // The page is recorded in the printing state and the screen comes straight back: the teacher sees it as it
    // was while the print system is waited for, and the question comes on it, not on the sheet.
    printOrOfferPdf(m_screen, PrintDocument{.pages = {sheetOf(m_screen, age)}, .name = documentName});
}

SheetDrawing::Sheet SheetPrinter::sheetOf(GradeForm& screen, const std::optional<QString>& age)
{
    if (screen.fitScale() != 1.0 || age) {
        GradeSheet sheet(screen.instance());
        screen.showSameOn(sheet);
        if (age)
            sheet.showAge(*age);
        return sheet.capture();
    }
    PrintingState printing(screen);
    return SheetDrawing::capture(screen);
}
