// The Spanish message shown when a file the program keeps or writes (a grade file, its rollback journal, an exported
// class table) cannot be created, opened, read, written, saved or put back as it was: it names the file and gives the
// reason in words a teacher understands. The system's own texts (strerror, Qt's error strings) are English, so every
// error number the system defines has its Spanish reason here.
#pragma once

#include <QFileDevice>
#include <QString>

#include <sys/types.h>

class FileFailureMessage
{
public:
    enum class Operation { Create, Open, Read, Write, Save, Restore };

    // systemError is errno right after the failing call (0 when the failure did not come from the system).
    static QString message(Operation operation, const QString& fileName, int systemError, QFileDevice::FileError kind);
    static QString reason(int systemError, QFileDevice::FileError kind);
    // Whether systemError is one of the numbers given a reason of its own.
    static bool hasReason(int systemError);
    // The refusal of a name that is not a plain file (a folder, a device, a FIFO, a socket), mode as stat gives it.
    static QString notAPlainFile(const QString& fileName, mode_t mode);
    // What such a name holds, as that refusal says it: "es un directorio", "es una tubería (FIFO), ...".
    static QString notAPlainFileReason(mode_t mode);
};
