#pragma once
// libxlsxwriter, loaded at the first .xlsx export instead of with the program: with the zip and crypto libraries it
// brings along it would cost every start-up, for one button that most starts never press. Its functions keep their
// C names, reached through the loaded library.

#include "libraries/LoadedLibrary.h"

#include <xlsxwriter.h>

#define KEVRA1_XLSXWRITER_FUNCTIONS(F)                                                                                 \
    F(workbook_new)                                                                                                    \
    F(workbook_set_properties)                                                                                         \
    F(workbook_add_worksheet)                                                                                          \
    F(workbook_add_format)                                                                                             \
    F(workbook_close)                                                                                                  \
    F(format_set_bold)                                                                                                 \
    F(format_set_bg_color)                                                                                             \
    F(format_set_bottom)                                                                                               \
    F(format_set_align)                                                                                                \
    F(format_set_num_format)                                                                                           \
    F(format_set_pattern)                                                                                              \
    F(worksheet_write_string)                                                                                          \
    F(worksheet_write_number)                                                                                          \
    F(worksheet_write_datetime)                                                                                        \
    F(worksheet_write_comment)                                                                                         \
    F(worksheet_set_column)                                                                                            \
    F(worksheet_freeze_panes)                                                                                          \
    F(worksheet_autofilter)                                                                                            \
    F(worksheet_set_landscape)                                                                                         \
    F(worksheet_repeat_rows)                                                                                           \
    F(worksheet_fit_to_pages)

struct XlsxWriterLibrary
{
    // The soname of the Debian 12 package, whose headers the functions' types come from.
    static constexpr const char* Name = "xlsxwriter";
    static constexpr int SoVersion = 4;

    KEVRA1_XLSXWRITER_FUNCTIONS(KEVRA1_LIBRARY_FUNCTION)

    // The library with every function found; null, from the first try on, when it cannot be loaded.
    static const XlsxWriterLibrary* load() { return LoadedLibrary::functions<XlsxWriterLibrary>(); }
    void resolve(LoadedLibrary& library) { KEVRA1_XLSXWRITER_FUNCTIONS(KEVRA1_LIBRARY_RESOLVE) }
};
