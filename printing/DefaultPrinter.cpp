#include "printing/DefaultPrinter.h"

#include <dlfcn.h>

namespace {

OpenDefaultPrinter loadOnce()
{
    // Opened from the program's own code, so the program's run path finds the module, in the build folder or where
    // it is installed. Never closed: Qt keeps objects of the print support until the program ends.
    void* module = dlopen("libkevra1_print_support.so", RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    return reinterpret_cast<OpenDefaultPrinter>(dlsym(module, KEVRA1_OPEN_DEFAULT_PRINTER));
}

OpenDefaultPrinter entry()
{
    static const OpenDefaultPrinter open = loadOnce();
    return open;
}

} // namespace

bool DefaultPrinter::load()
{
    return entry() != nullptr;
}

std::unique_ptr<DefaultPrinter> DefaultPrinter::open(const QString& documentName, QPageLayout::Orientation orientation)
{
    const OpenDefaultPrinter open = entry();
    return std::unique_ptr<DefaultPrinter>(open ? open(documentName, orientation) : nullptr);
}
