/*
 * Carries out each file-system call on the real system: through QFile where Qt offers the call,
 * and otherwise through POSIX calls on the file's descriptor or on its name as QFile::encodeName
 * gives it. openPlainFile chains status, open and openStatus through the virtual calls, so a test
 * that overrides one of them changes that step alone. local hands out one shared instance.
 */
#include "records/FileAccess.h"

#include "records/FileFailureMessage.h"
#include "records/PrivateFiles.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool FileAccess::open(QFileDevice& file, QIODevice::OpenMode mode)
{
    // A grade file or a journal made here is the teacher's alone; one that exists keeps its mode.
    if (auto* plain = qobject_cast<QFile*>(&file))
        return plain->open(mode, PrivateFiles::OwnerOnly);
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

bool FileAccess::rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool FileAccess::syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // close may overwrite errno, so fsync's error is put back for the caller to read.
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

std::optional<QString> FileAccess::openPlainFile(QFile& file, QIODevice::OpenMode mode, bool existed,
                                                 struct stat* opened)
{
    using Operation = FileFailureMessage::Operation;
    // ReadWrite includes the WriteOnly bit, so only a mode without it counts as reading only.
    const bool readOnly = !(mode & QIODevice::WriteOnly);
    const auto failure = [&file](Operation operation, int systemError) {
        return FileFailureMessage::message(operation, file.fileName(), systemError, file.error());
    };
    struct stat info
    {};
    // Cleared so that a failure setting no errno reports 0, and the message falls back to Qt's
    // error kind.
    errno = 0;
    if (status(file.fileName(), info)) {
        if (!S_ISREG(info.st_mode))
            return FileFailureMessage::notAPlainFile(file.fileName(), info.st_mode);
        // Found now, so a later failure to open reports opening rather than creating, whatever the
        // caller passed.
        existed = true;
    } else if (errno != ENOENT) {
        return failure(Operation::Open, errno);
    } else if (readOnly) {
        return std::nullopt;
    }
    errno = 0;
    if (!open(file, mode)) {
        // Removed since it was looked at: there is nothing to read.
        if (readOnly && errno == ENOENT)
            return std::nullopt;
        return failure(existed ? Operation::Open : Operation::Create, errno);
    }
    errno = 0;
    if (!openStatus(file, info)) {
        // Built before close, whose system call could change errno.
        const QString message = failure(Operation::Open, errno);
        file.close();
        return message;
    }
    // A second look catches a name replaced by a FIFO or folder between the stat and the open.
    if (!S_ISREG(info.st_mode)) {
        file.close();
        return FileFailureMessage::notAPlainFile(file.fileName(), info.st_mode);
    }
    if (opened)
        *opened = info;
    return std::nullopt;
}

FileAccess& FileAccess::local()
{
    // Made on the first call; C++ makes that first construction thread-safe.
    static FileAccess instance;
    return instance;
}
