// FreeXL, loaded at the first .xls list read instead of with the program.
#pragma once

#include "libraries/LoadedLibrary.h"

#include <freexl.h>

#define KEVRA1_FREEXL_FUNCTIONS(F)                                                                                     \
    F(freexl_open)                                                                                                     \
    F(freexl_close)                                                                                                    \
    F(freexl_select_active_worksheet)                                                                                  \
    F(freexl_worksheet_dimensions)                                                                                     \
    F(freexl_get_cell_value)

struct FreexlFunctions
{
    static constexpr const char* Name = "freexl";
    static constexpr int SoVersion = 1;
    static constexpr const char* ShownName = "FreeXL";
    static constexpr const char* Package = "libfreexl1";

    KEVRA1_FREEXL_FUNCTIONS(KEVRA1_LIBRARY_FUNCTION)

    // Every function found; null, from the first call on, when FreeXL cannot be loaded.
    static const FreexlFunctions* load() { return LoadedLibrary::functions<FreexlFunctions>(); }
    // "falta la biblioteca FreeXL (paquete libfreexl1)"
    static QString missing() { return LoadedLibrary::missing<FreexlFunctions>(); }
    void resolve(LoadedLibrary& library) { KEVRA1_FREEXL_FUNCTIONS(KEVRA1_LIBRARY_RESOLVE) }
};
