#include "printing/DefaultPrinter.h"

#include <dlfcn.h>

namespace {

struct Module
{
    OpenPrinter open = nullptr;
    ChoosePrinter choose = nullptr;
};

Module loadOnce()
{
    // Opened from the program's own code, so the program's run path finds the module, in the build folder or where
    // it is installed. Never closed: Qt keeps objects of the print support until the program ends.
    void* module = dlopen("libkevra1_print_support.so", RTLD_NOW | RTLD_LOCAL);
    // Under AddressSanitizer dlopen is called from the sanitizer's runtime, whose run path is not the program's: the
    // module is then looked for where this build put it.
    if (!module)
        module = dlopen(KEVRA1_PRINT_MODULE_BUILD_DIR "/libkevra1_print_support.so", RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return {};
    Module entries{reinterpret_cast<OpenPrinter>(dlsym(module, KEVRA1_OPEN_PRINTER)),
                   reinterpret_cast<ChoosePrinter>(dlsym(module, KEVRA1_CHOOSE_PRINTER))};
    // A module of another build, without both, is not used at all.
    if (!entries.open || !entries.choose)
        return {};
    return entries;
}

const Module& entries()
{
    static const Module module = loadOnce();
    return module;
}

} // namespace

bool DefaultPrinter::load()
{
    return entries().open != nullptr;
}

std::unique_ptr<DefaultPrinter> DefaultPrinter::open(const QString& documentName, QPageLayout::Orientation orientation,
                                                     const std::optional<PrintChoice>& choice)
{
    const OpenPrinter open = entries().open;
    return std::unique_ptr<DefaultPrinter>(open ? open(documentName, orientation, choice ? &*choice : nullptr)
                                                : nullptr);
}

std::optional<PrintChoice> DefaultPrinter::choose(QWidget* parent, const PrintDocument& document)
{
    PrintChoice choice;
    const ChoosePrinter choose = entries().choose;
    if (choose && !choose(parent, document, choice))
        return std::nullopt;
    return choice;
}
