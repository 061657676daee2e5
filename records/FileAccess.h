// The file-system calls the record book makes, behind one interface so that a test can make any of them fail.
// Each call reports failure through its result and leaves the system's error number in errno.
#pragma once

#include <QFileDevice>
#include <QIODevice>

class QSaveFile;

class FileAccess
{
public:
    virtual ~FileAccess() = default;

    virtual bool open(QFileDevice& file, QIODevice::OpenMode mode);
    virtual bool seek(QFileDevice& file, qint64 position);
    virtual qint64 read(QFileDevice& file, char* data, qint64 size);
    virtual qint64 write(QFileDevice& file, const char* data, qint64 size);
    // Pushes what was written through the system's caches onto the disk.
    virtual bool syncToDisk(QFileDevice& file);
    virtual bool commit(QSaveFile& file);

    // The real file system.
    static FileAccess& local();
};
