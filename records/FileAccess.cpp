#include "records/FileAccess.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

bool FileAccess::open(QFileDevice& file, QIODevice::OpenMode mode)
{
    return file.open(mode);
}

bool FileAccess::seek(QFileDevice& file, qint64 position)
{
    return file.seek(position);
}

qint64 FileAccess::read(QFileDevice& file, char* data, qint64 size)
{
    return file.read(data, size);
}

qint64 FileAccess::write(QFileDevice& file, const char* data, qint64 size)
{
    return file.write(data, size);
}

bool FileAccess::resize(QFileDevice& file, qint64 size)
{
    return ::ftruncate(file.handle(), size) == 0;
}

bool FileAccess::syncToDisk(QFileDevice& file)
{
    // QFile offers no way to reach the disk itself; fsync on its descriptor does.
    return file.flush() && ::fsync(file.handle()) == 0;
}

bool FileAccess::remove(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool FileAccess::syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

bool FileAccess::status(const QString& path, struct stat& info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

bool FileAccess::openStatus(QFileDevice& file, struct stat& info)
{
    return ::fstat(file.handle(), &info) == 0;
}

FileAccess& FileAccess::local()
{
    static FileAccess instance;
    return instance;
}
