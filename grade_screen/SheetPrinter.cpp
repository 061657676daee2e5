#include "grade_screen/SheetPrinter.h"

#include "forms/Form.h"
#include "grade_screen/PdfOffer.h"
#include "grade_screen/PrintJob.h"
#include "grade_screen/PrintingState.h"
#include "grade_screen/SheetDrawing.h"

SheetPrinter::SheetPrinter(Form& screen, const QColor& ownColour) : m_screen(screen), m_ownColour(ownColour) {}

void SheetPrinter::print(const QString& documentName)
{
    // The page is recorded in the printing state and the screen comes straight back: the teacher sees it as it
    // was while the print system is waited for, and the question comes on it, not on the sheet.
    SheetDrawing::Sheet sheet;
    {
        PrintingState printing(m_screen, m_ownColour);
        sheet = SheetDrawing::record(m_screen);
    }
    const PrintDocument document{.pages = {sheet}, .name = documentName};
    const std::optional<PrintJob::Failure> failure = PrintJob(document).run();
    if (failure)
        PdfOffer(m_screen).make(failure->message, failure->layout, document);
}

void SheetPrinter::drawSheet(QWidget& screen, QPainter& painter, const QRectF& area)
{
    SheetDrawing::draw(screen, painter, area);
}

QRectF SheetPrinter::fitToArea(QSizeF sheet, const QRectF& area)
{
    return SheetDrawing::fitToArea(sheet, area);
}
