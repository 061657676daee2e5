#include "printing/PrintDialogSeam.h"

#include "printing/DefaultPrinter.h"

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
    // The dialog is Qt's print support's, which comes in with the first print.
    return DefaultPrinter::choose(parent, document);
}

void setHook(Hook hook)
{
    installed() = std::move(hook);
}

} // namespace PrintDialogSeam
