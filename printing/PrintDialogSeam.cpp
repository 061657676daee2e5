#include "printing/PrintDialogSeam.h"

#include "printing/PaperSize.h"
#include "printing/PrintDocument.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace PrintDialogSeam {

namespace {
Hook& installed()
{
    static Hook hook;
    return hook;
}
} // namespace

std::optional<PrintChoice> ask(QWidget* parent, const PrintDocument& document)
{
    if (installed())
        return installed()(document);
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return PrintChoice{};

    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        info = QPrinterInfo::availablePrinters().constFirst();
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(PaperSize::choose(info.defaultPageSize()));
    printer.setPageOrientation(document.orientation);
    printer.setDocName(document.name);

    // The dialog's texts come from Qt's Spanish translation, which the application set-up installs.
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgImprimir"));
    dialog.setWindowTitle(QStringLiteral("Imprimir %1").arg(document.what));
    // A file is what the PDF offer writes; the dialog chooses among printers only.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, document.pages.size() > 1);
    dialog.setMinMax(1, int(document.pages.size()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    PrintChoice choice;
    choice.printer = printer.printerName();
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    if (printer.printRange() == QPrinter::PageRange)
        choice.pages = printer.pageRanges();
    choice.paper = printer.pageLayout().pageSize();
    choice.duplex = printer.duplex();
    return choice;
}

void setHook(Hook hook)
{
    installed() = std::move(hook);
}

} // namespace PrintDialogSeam
