// The module that brings Qt's print support in at the first print: the default printer as QPrinter drives it.
#include "printing/DefaultPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

class PrintSupportPrinter : public DefaultPrinter
{
public:
    explicit PrintSupportPrinter(const QPrinterInfo& info)
        : m_name(info.printerName()), m_printer(info, QPrinter::HighResolution)
    {
        // Qt starts from its own default paper, not the one the printer is set up with.
        if (info.defaultPageSize().isValid())
            m_printer.setPageSize(info.defaultPageSize());
    }

    QString name() const override { return m_name; }
    QPageLayout pageLayout() const override { return m_printer.pageLayout(); }
    QPagedPaintDevice& device() override { return m_printer; }

    QPrinter& printer() { return m_printer; }

private:
    QString m_name;
    QPrinter m_printer;
};

} // namespace

extern "C" Q_DECL_EXPORT DefaultPrinter* kevra1OpenDefaultPrinter(const QString& documentName,
                                                                  QPageLayout::Orientation orientation)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto* printer = new PrintSupportPrinter(info);
    printer->printer().setPageOrientation(orientation);
    printer->printer().setDocName(documentName);
    return printer;
}
