#pragma once
// The print system's answer to the last request it was given. Qt hands a document to the print system without
// telling whether it was accepted; libcups still holds the answer as its last status.

#include <QString>

#include <optional>

struct PrintSystemStatus
{
    int code = 0;
    QString reason;

    // IPP's last successful status (IPP_STATUS_OK_EVENTS_COMPLETE); anything above is an error.
    bool accepted() const { return code <= 0x0007; }

    // libcups's last status; nothing when the library or its functions cannot be found.
    static std::optional<PrintSystemStatus> last();
};
