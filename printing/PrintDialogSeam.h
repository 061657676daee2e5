#pragma once
// The print dialog a class's printing opens before anything is printed (printer, copies, pages), and the hook
// through which tests answer it without a dialog on the screen.

#include "printing/PrintChoice.h"

#include <functional>
#include <optional>

class QWidget;
struct PrintDocument;

namespace PrintDialogSeam {

// Shows the print dialog for the document; none when the teacher cancels it. Where the print system knows no
// printer at all there is nothing to choose: the default printer is chosen, and printing it says there is none.
std::optional<PrintChoice> ask(QWidget* parent, const PrintDocument& document);

// Tests answer the dialog with a function of their own; an empty function restores the dialog.
using Hook = std::function<std::optional<PrintChoice>(const PrintDocument& document)>;
void setHook(Hook hook);

} // namespace PrintDialogSeam
