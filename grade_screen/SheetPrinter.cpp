#include "grade_screen/SheetPrinter.h"

#include "forms/Form.h"
#include "grade_screen/PdfOffer.h"
#include "grade_screen/PrintSystemStatus.h"
#include "grade_screen/PrintingState.h"
#include "grade_screen/SheetDrawing.h"

#include <QPrinter>
#include <QPrinterInfo>

SheetPrinter::SheetPrinter(Form& screen, const QColor& ownColour) : m_screen(screen), m_ownColour(ownColour) {}

void SheetPrinter::print(const QString& documentName)
{
    std::optional<Failure> failure;
    {
        PrintingState printing(m_screen, m_ownColour);
        failure = printOnDefaultPrinter(documentName);
    }
    // The question comes on the screen as it was, not on the sheet.
    if (failure)
        PdfOffer(m_screen, m_ownColour).make(failure->message, failure->layout, documentName);
}

std::optional<SheetPrinter::Failure> SheetPrinter::printOnDefaultPrinter(const QString& documentName)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return Failure{QStringLiteral("No hay ninguna impresora predeterminada: la hoja de evaluación no se imprimió."),
                       QPageLayout()};

    QPrinter printer(info, QPrinter::HighResolution);
    // Qt starts from its own default paper, not the one the printer is set up with.
    if (info.defaultPageSize().isValid())
        printer.setPageSize(info.defaultPageSize());
    printer.setDocName(documentName);
    const QPageLayout layout = printer.pageLayout();
    // Qt hands the document to the print system when the painter ends, but keeps the
    // answer to itself; the print system still holds it as its last status.
    const bool drawn = SheetDrawing::printPage(m_screen, printer);
    const std::optional<PrintSystemStatus> status = PrintSystemStatus::last();
    if (drawn && (!status || status->accepted()))
        return std::nullopt;

    QString message = QStringLiteral("La impresora «%1» no aceptó la hoja de evaluación.").arg(info.printerName());
    if (status && !status->accepted() && !status->reason.isEmpty())
        message += QStringLiteral("\n(%1)").arg(status->reason);
    return Failure{message, layout};
}

void SheetPrinter::drawSheet(QWidget& screen, QPainter& painter, const QRectF& area)
{
    SheetDrawing::draw(screen, painter, area);
}

QRectF SheetPrinter::fitToArea(QSizeF sheet, const QRectF& area)
{
    return SheetDrawing::fitToArea(sheet, area);
}
