#pragma once
// The print system's default printer, or the one chosen in the print dialog, set up for one document; and that
// dialog. Qt's print support comes in with the first print, from a module of the program's own
// (PrintSupportPrinter), so that the program starts without loading it.

#include "printing/PrintChoice.h"

#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;
struct PrintDocument;

class DefaultPrinter
{
public:
    virtual ~DefaultPrinter() = default;

    virtual QString name() const = 0;
    // The page as the printer will print it.
    virtual QPageLayout pageLayout() const = 0;
    // Where the document's pages are painted; the job goes to the print system when the painter ends.
    virtual QPagedPaintDevice& device() = 0;

    // Loads the module, once; false when it cannot be loaded.
    static bool load();
    // The printer chosen, or without a choice naming one the default printer, on the chosen paper or else its own
    // (the locale's when it names none), with the choice's copies and sides; the document named for the queue and
    // its pages lying as given. Null when that printer is not there or the module is not loaded.
    static std::unique_ptr<DefaultPrinter> open(const QString& documentName, QPageLayout::Orientation orientation,
                                                const std::optional<PrintChoice>& choice = std::nullopt);
    // Shows the print dialog for the document, in Spanish; none when the teacher cancels it. With no printer to
    // choose from, or without the module, the default printer is chosen: printing it then says what is missing.
    static std::optional<PrintChoice> choose(QWidget* parent, const PrintDocument& document);
};

// The module's entry points, found by name. choice may be null: the default printer as it is set up.
using OpenPrinter = DefaultPrinter* (*)(const QString& documentName, QPageLayout::Orientation orientation,
                                        const PrintChoice* choice);
#define KEVRA1_OPEN_PRINTER "kevra1OpenPrinter"
// False when the dialog is cancelled; else choice holds what was chosen.
using ChoosePrinter = bool (*)(QWidget* parent, const PrintDocument& document, PrintChoice& choice);
#define KEVRA1_CHOOSE_PRINTER "kevra1ChoosePrinter"
