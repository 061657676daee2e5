#pragma once
// The paper every page the program prints or writes goes on, chosen by one rule: the printer's own paper when it is
// known, else the locale's, Letter in the Americas and A4 elsewhere.

#include <QLocale>
#include <QPageSize>

namespace PaperSize {

// printerPaper is the printer's default paper, invalid when there is no printer or it is not known.
QPageSize choose(const QPageSize& printerPaper = QPageSize(), const QLocale& locale = QLocale());

} // namespace PaperSize
