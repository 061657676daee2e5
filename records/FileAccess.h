// The file-system calls made on a grade file and its journal, behind one interface so that a test can make any of
// them fail or stop the process at any of them. Each call reports failure through its result and leaves errno set.
#pragma once

#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <optional>
#include <sys/stat.h>

class QFile;

class FileAccess
{
public:
    virtual ~FileAccess() = default;

    virtual bool open(QFileDevice& file, QIODevice::OpenMode mode);
    virtual bool seek(QFileDevice& file, qint64 position);
    virtual qint64 read(QFileDevice& file, char* data, qint64 size);
    virtual qint64 write(QFileDevice& file, const char* data, qint64 size);
    // Cuts the file back (or extends it) to size bytes.
    virtual bool resize(QFileDevice& file, qint64 size);
    // Pushes what was written through the system's caches onto the disk.
    virtual bool syncToDisk(QFileDevice& file);
    virtual bool remove(const QString& path);
    // Gives the file at from the name to (rename), replacing a file there.
    virtual bool rename(const QString& from, const QString& to);
    // Puts the folder's list of names on the disk, so that a file just created or removed stays so after a crash.
    virtual bool syncFolder(const QString& folder);
    // What path names, symbolic links followed (stat); fails with ENOENT when nothing is there.
    virtual bool status(const QString& path, struct stat& info);
    // What an open file is (fstat).
    virtual bool openStatus(QFileDevice& file, struct stat& info);

    // Opens file only when what stands at its name is a plain file (a symbolic link to one is followed): a FIFO, a
    // device, a socket or a folder is refused. The name is looked at before opening, as opening a FIFO could wait for
    // ever, and what was opened is looked at again, in case the name changed in between. Returns the Spanish message
    // of a refusal or failure, with the file left closed. Opening for reading only, a missing file is no failure and
    // the file stays closed. existed says the file was there before, so that not finding it is no failure to create.
    // opened, when given, receives what was opened (fstat).
    std::optional<QString> openPlainFile(QFile& file, QIODevice::OpenMode mode, bool existed = false,
                                         struct stat* opened = nullptr);

    // The real file system.
    static FileAccess& local();
};
