// The Spanish message shown when a grade file cannot be created, opened, read or written: it names the file and
// the system's reason. Qt's own error strings are English, so the reason is taken from the error number.
#pragma once

#include <QFileDevice>
#include <QString>

class FileFailureMessage
{
public:
    enum class Operation { Create, Open, Read, Write, Save };

    // systemError is errno right after the failing call (0 when the failure did not come from the system).
    static QString message(Operation operation, const QString& fileName, int systemError, QFileDevice::FileError kind);
    static QString reason(int systemError, QFileDevice::FileError kind);
};
