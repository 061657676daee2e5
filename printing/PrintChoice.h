#pragma once
// What the teacher chose in the print dialog, in the program's own terms: the program starts without Qt's print
// support, so nothing here names it.

#include <QPageRanges>
#include <QPageSize>
#include <QString>

struct PrintChoice
{
    // Printing on both sides of the paper, as the print dialog offers it.
    enum class Duplex {
        Auto,      // as the printer is set up
        None,      // one side only
        LongSide,  // both sides, turned on the long edge
        ShortSide, // both sides, turned on the short edge
    };

    QString printer; // empty: the default printer, as when the print system names none to choose from
    int copies = 1;
    bool collate = true;
    QPageRanges pages; // empty: every page
    QPageSize paper;   // invalid: the printer's own
    Duplex duplex = Duplex::Auto;
};
