// A system library loaded at its first use instead of with the program, and the table of its functions found in it.
// Each table (LibzipFunctions, SodiumFunctions, ...) lists its functions, typed from the library's own header, and
// says which library holds them; this loads the library once, never unloads it, and gives no table at all when the
// library or one of its functions is missing, so that a caller checks once and then calls freely.
#pragma once

#include <QLibrary>
#include <QString>

#include <optional>

// A table's member for one C function, of the type the library's header declares it with.
#define KEVRA1_LIBRARY_FUNCTION(name) decltype(&::name) name = nullptr;
// Inside a table's resolve(LoadedLibrary& library): that member found in the library by the function's C name.
#define KEVRA1_LIBRARY_RESOLVE(name) library.resolve(name, #name);

class LoadedLibrary
{
public:
    // Table's functions, looked up at the first call and kept for the program's life; null, from that call on, when
    // the library cannot be loaded or lacks one of them.
    template <typename Table> static const Table* functions()
    {
        static const std::optional<Table> table = fill<Table>();
        return table ? &*table : nullptr;
    }

    // Why something cannot be done without Table's library, in the teacher's words: "falta la biblioteca libzip
    // (paquete libzip4)".
    template <typename Table> static QString missing() { return missing(Table::ShownName, Table::Package); }

    template <typename Function> void resolve(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(resolveAddress(name));
    }

private:
    LoadedLibrary(const char* name, int soVersion);
    QFunctionPointer resolveAddress(const char* name);
    static QString missing(const char* shownName, const char* package);

    template <typename Table> static std::optional<Table> fill()
    {
        LoadedLibrary library(Table::Name, Table::SoVersion);
        if (!library.m_loaded)
            return std::nullopt;
        Table table;
        table.resolve(library);
        if (!library.m_complete)
            return std::nullopt;
        return table;
    }

    QLibrary m_library;
    bool m_loaded = false;
    bool m_complete = true;
};
