#include "spreadsheet/XlsxWriterLibrary.h"

#include <QLibrary>

#include <optional>

namespace {

// The soname of the Debian 12 package, whose headers the functions' types come from.
constexpr int SoVersion = 4;

std::optional<XlsxWriterLibrary> loadOnce()
{
    // Never unloaded: the library stays for the program's life once it is in.
    QLibrary library(QStringLiteral("xlsxwriter"), SoVersion);
    if (!library.load())
        return std::nullopt;
    XlsxWriterLibrary functions;
#define KEVRA1_XLSXWRITER_RESOLVE(name)                                                                                \
    functions.name = reinterpret_cast<decltype(functions.name)>(library.resolve(#name));                               \
    if (!functions.name)                                                                                               \
        return std::nullopt;
    KEVRA1_XLSXWRITER_FUNCTIONS(KEVRA1_XLSXWRITER_RESOLVE)
#undef KEVRA1_XLSXWRITER_RESOLVE
    return functions;
}

} // namespace

const XlsxWriterLibrary* XlsxWriterLibrary::load()
{
    static const std::optional<XlsxWriterLibrary> library = loadOnce();
    return library ? &*library : nullptr;
}
