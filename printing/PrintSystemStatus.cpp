#include "printing/PrintSystemStatus.h"

#include <QLibrary>

std::optional<PrintSystemStatus> PrintSystemStatus::last()
{
    // Qt's print support talks to libcups already; the library is only looked up here, at the first print, so
    // that starting the program does not pay for loading it and all it depends on.
    static QLibrary cups(QStringLiteral("cups"), 2);
    using StatusFunction = int (*)();
    using ReasonFunction = const char* (*)();
    const auto status = reinterpret_cast<StatusFunction>(cups.resolve("cupsLastError"));
    const auto reason = reinterpret_cast<ReasonFunction>(cups.resolve("cupsLastErrorString"));
    if (!status || !reason)
        return std::nullopt;
    return PrintSystemStatus{status(), QString::fromUtf8(reason()).trimmed()};
}
