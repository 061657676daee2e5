// SQLite's C library, loaded at the first backup copy made or restored instead of with the program: the copy of the
// history goes through SQLite's own backup interface, which Qt SQL does not offer. (Qt SQL reaches the same library
// through its own plugin.)
#pragma once

#include "libraries/LoadedLibrary.h"

#include <sqlite3.h>

#define KEVRA1_SQLITE3_FUNCTIONS(F)                                                                                    \
    F(sqlite3_open_v2)                                                                                                 \
    F(sqlite3_close_v2)                                                                                                \
    F(sqlite3_busy_timeout)                                                                                            \
    F(sqlite3_errmsg)                                                                                                  \
    F(sqlite3_sleep)                                                                                                   \
    F(sqlite3_malloc64)                                                                                                \
    F(sqlite3_free)                                                                                                    \
    F(sqlite3_backup_init)                                                                                             \
    F(sqlite3_backup_step)                                                                                             \
    F(sqlite3_backup_finish)                                                                                           \
    F(sqlite3_serialize)                                                                                               \
    F(sqlite3_deserialize)

struct Sqlite3Functions
{
    static constexpr const char* Name = "sqlite3";
    static constexpr int SoVersion = 0;
    static constexpr const char* ShownName = "SQLite";
    static constexpr const char* Package = "libsqlite3-0";

    KEVRA1_SQLITE3_FUNCTIONS(KEVRA1_LIBRARY_FUNCTION)

    // Every function found; null, from the first call on, when SQLite cannot be loaded.
    static const Sqlite3Functions* load() { return LoadedLibrary::functions<Sqlite3Functions>(); }
    // "falta la biblioteca SQLite (paquete libsqlite3-0)"
    static QString missing() { return LoadedLibrary::missing<Sqlite3Functions>(); }
    void resolve(LoadedLibrary& library) { KEVRA1_SQLITE3_FUNCTIONS(KEVRA1_LIBRARY_RESOLVE) }
};
