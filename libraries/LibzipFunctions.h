// libzip, loaded at the first .xlsx or .ods list read or the first backup copy made or read, instead of with the
// program: it brings libcrypto and libbz2 along, and with them it would cost every start-up.
#pragma once

#include "libraries/LoadedLibrary.h"

#include <zip.h>

// Lists every libzip function the program calls. Each name must be declared in zip.h, because its
// member's type is taken from that declaration. A name added here becomes a member of the table
// and is also looked up by resolve, so the two lists cannot drift apart.
#define KEVRA1_LIBZIP_FUNCTIONS(F)                                                                                     \
    F(zip_open)                                                                                                        \
    F(zip_open_from_source)                                                                                            \
    F(zip_close)                                                                                                       \
    F(zip_discard)                                                                                                     \
    F(zip_get_num_entries)                                                                                             \
    F(zip_name_locate)                                                                                                 \
    F(zip_stat_init)                                                                                                   \
    F(zip_stat_index)                                                                                                  \
    F(zip_fopen_index)                                                                                                 \
    F(zip_fread)                                                                                                       \
    F(zip_fclose)                                                                                                      \
    F(zip_file_add)                                                                                                    \
    F(zip_error_init)                                                                                                  \
    F(zip_error_fini)                                                                                                  \
    F(zip_source_buffer_create)                                                                                        \
    F(zip_source_buffer)                                                                                               \
    F(zip_source_keep)                                                                                                 \
    F(zip_source_free)                                                                                                 \
    F(zip_source_stat)                                                                                                 \
    F(zip_source_open)                                                                                                 \
    F(zip_source_read)                                                                                                 \
    F(zip_source_close)

// Table of libzip's functions for LoadedLibrary. load() returns it only when the library was
// loaded and every listed function was found in it.
struct LibzipFunctions
{
    // Name and SoVersion go to QLibrary, which on Linux looks for libzip.so.4.
    static constexpr const char* Name = "zip";
    static constexpr int SoVersion = 4;
    // ShownName and Package are used only in the message from missing().
    static constexpr const char* ShownName = "libzip";
    static constexpr const char* Package = "libzip4";

    // One function-pointer member for each listed name, each null until resolve sets it.
    KEVRA1_LIBZIP_FUNCTIONS(KEVRA1_LIBRARY_FUNCTION)

    // Every function found; null, from the first call on, when libzip cannot be loaded.
    static const LibzipFunctions* load() { return LoadedLibrary::functions<LibzipFunctions>(); }
    // "falta la biblioteca libzip (paquete libzip4)"
    static QString missing() { return LoadedLibrary::missing<LibzipFunctions>(); }
    // Looks up each listed name in the loaded library. A name that is not found leaves its member
    // null and marks the library incomplete, so no table is given at all.
    void resolve(LoadedLibrary& library) { KEVRA1_LIBZIP_FUNCTIONS(KEVRA1_LIBRARY_RESOLVE) }
};
