// The module that brings Qt's print support in at the first print: a printer as QPrinter drives it, and Qt's print
// dialog.
#include "printing/DefaultPrinter.h"

#include "printing/PaperSize.h"
#include "printing/PrintDocument.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// A DefaultPrinter over one QPrinter, keeping the printer's name as QPrinterInfo gave it at
// construction.
class PrintSupportPrinter : public DefaultPrinter
{
public:
    explicit PrintSupportPrinter(const QPrinterInfo& info)
        : m_name(info.printerName()), m_printer(info, QPrinter::HighResolution)
    {
        // Qt starts from its own default paper, not the one the printer is set up with.
        m_printer.setPageSize(PaperSize::choose(info.defaultPageSize()));
    }

    QString name() const override { return m_name; }
    QPageLayout pageLayout() const override { return m_printer.pageLayout(); }
    QPagedPaintDevice& device() override { return m_printer; }

    QPrinter& printer() { return m_printer; }

private:
    QString m_name;
    QPrinter m_printer;
};

// Converts the program's duplex choice to QPrinter's; Auto, and any value not listed, falls
// through to DuplexAuto.
QPrinter::DuplexMode duplexMode(PrintChoice::Duplex duplex)
{
    switch (duplex) {
    case PrintChoice::Duplex::None:
        return QPrinter::DuplexNone;
    case PrintChoice::Duplex::LongSide:
        return QPrinter::DuplexLongSide;
    case PrintChoice::Duplex::ShortSide:
        return QPrinter::DuplexShortSide;
    case PrintChoice::Duplex::Auto:
        break;
    }
    return QPrinter::DuplexAuto;
}

// The inverse of duplexMode, so the dialog's answer turns into the PrintChoice that
// kevra1OpenPrinter later converts back.
PrintChoice::Duplex duplexChoice(QPrinter::DuplexMode mode)
{
    switch (mode) {
    case QPrinter::DuplexNone:
        return PrintChoice::Duplex::None;
    case QPrinter::DuplexLongSide:
        return PrintChoice::Duplex::LongSide;
    case QPrinter::DuplexShortSide:
        return PrintChoice::Duplex::ShortSide;
    case QPrinter::DuplexAuto:
        break;
    }
    return PrintChoice::Duplex::Auto;
}

} // namespace

// Exported with C linkage so that it can be looked up by name. It returns a printer made with new,
// whose ownership passes to the caller, or null when the named or default printer is not known.
extern "C" Q_DECL_EXPORT DefaultPrinter*
kevra1OpenPrinter(const QString& documentName, QPageLayout::Orientation orientation, const PrintChoice* choice)
{
    const bool chosen = choice && !choice->printer.isEmpty();
    // An empty printer name in the choice means the default printer, as PrintChoice defines it.
    const QPrinterInfo info = chosen ? QPrinterInfo::printerInfo(choice->printer) : QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto* printer = new PrintSupportPrinter(info);
    QPrinter& target = printer->printer();
    // Only a valid paper replaces the one the constructor chose; copies, collation and duplex are
    // taken from any choice given.
    if (choice) {
        if (choice->paper.isValid())
            target.setPageSize(choice->paper);
        target.setCopyCount(choice->copies);
        target.setCollateCopies(choice->collate);
        target.setDuplex(duplexMode(choice->duplex));
    }
    target.setPageOrientation(orientation);
    target.setDocName(documentName);
    return printer;
}

// Fills choice from Qt's print dialog and returns false only when it is cancelled. With no
// printers at all, it returns true with a default PrintChoice, whose empty name sends the job to
// the default printer.
extern "C" Q_DECL_EXPORT bool kevra1ChoosePrinter(QWidget* parent, const PrintDocument& document, PrintChoice& choice)
{
    choice = PrintChoice{};
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return true;

    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // There is no default printer, but the check above ensures the list is not empty, so the first
    // available printer starts the dialog.
    if (info.isNull())
        info = QPrinterInfo::availablePrinters().constFirst();
    QPrinter printer(info, QPrinter::HighResolution);
    // Uses the same paper rule as the job's printer, so the dialog opens on the paper the job
    // would use.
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
    // A page range is offered only for more than one page; setMinMax limits it to pages 1 through
    // N.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, document.pages.size() > 1);
    dialog.setMinMax(1, int(document.pages.size()));
    if (dialog.exec() != QDialog::Accepted)
        return false;

    choice.printer = printer.printerName();
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    // Any other print range leaves pages empty, which PrintChoice reads as every page.
    if (printer.printRange() == QPrinter::PageRange)
        choice.pages = printer.pageRanges();
    // The paper is recorded even when it was left unchanged, so the job prints on what the dialog
    // showed.
    choice.paper = printer.pageLayout().pageSize();
    choice.duplex = duplexChoice(printer.duplex());
    return true;
}
