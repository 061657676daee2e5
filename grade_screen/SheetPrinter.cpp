#include "grade_screen/SheetPrinter.h"

#include "grade_screen/GradeForm.h"
#include "grade_screen/PrintingState.h"
#include "printing/PrintDocument.h"
#include "printing/PrintOrOfferPdf.h"
#include "printing/SheetDrawing.h"

SheetPrinter::SheetPrinter(GradeForm& screen) : m_screen(screen) {}

void SheetPrinter::print(const QString& documentName)
{
    // The page is recorded in the printing state and the screen comes straight back: the teacher sees it as it
    // was while the print system is waited for, and the question comes on it, not on the sheet.
    SheetDrawing::Sheet sheet;
    {
        PrintingState printing(m_screen);
        sheet = SheetDrawing::capture(m_screen);
    }
    printOrOfferPdf(m_screen, PrintDocument{.pages = {sheet}, .name = documentName});
}
