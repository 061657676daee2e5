#pragma once
// The print system's default printer, set up for one document. Qt's print support comes in with the first print,
// from a module of the program's own (PrintSupportPrinter), so that the program starts without loading it.

#include <QPageLayout>
#include <QString>

#include <memory>

class QPagedPaintDevice;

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
    // The default printer on its own default paper, the document named for the queue and its pages lying as given;
    // null when the print system names no default printer or the module is not loaded.
    static std::unique_ptr<DefaultPrinter> open(const QString& documentName, QPageLayout::Orientation orientation);
};

// The module's one entry point, found by name.
using OpenDefaultPrinter = DefaultPrinter* (*)(const QString& documentName, QPageLayout::Orientation orientation);
#define KEVRA1_OPEN_DEFAULT_PRINTER "kevra1OpenDefaultPrinter"
