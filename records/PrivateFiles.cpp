/*
 * Writes pupil files through QSaveFile, so a failed write leaves the old file in place.
 * openForWriting gives a new file OwnerOnly before any byte is written, and makeFolder does the
 * same for folders, whatever the umask. Every failure comes back as a Spanish message, built from
 * QSaveFile's error string or from errno.
 */
#include "records/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace PrivateFiles {

std::optional<QString> write(const QString& path, QByteArrayView bytes)
{
    QSaveFile file(path);
    const auto failed = [&] {
        return QStringLiteral("No se ha podido escribir «%1»: %2.")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    };
    if (!openForWriting(file))
        return failed();
    // A short write and a failed commit give the same message. Without commit the temporary file
    // is discarded and the old file stays.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit())
        return failed();
    return std::nullopt;
}

std::optional<QString> writeKept(const QString& path, QByteArrayView bytes)
{
    if (auto failure = write(path, bytes))
        return failure;
    // The mode is set after commit so it applies to the file that now holds the name. With 0400,
    // even the owner can no longer write it.
    if (::chmod(QFile::encodeName(path).constData(), S_IRUSR) != 0)
        return QStringLiteral("No se ha podido proteger «%1» contra cambios: %2.")
            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
    return std::nullopt;
}

std::optional<QString> makeFolder(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The path is walked from the root: "/a/b" tries "/a", then "/a/b". Folders that already exist
    // are skipped and keep their mode.
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString folder;
    for (const QString& part : parts) {
        folder += u'/' + part;
        if (QFileInfo(folder).isDir())
            continue;
        const QByteArray name = QFile::encodeName(folder);
        // mkdir's mode is masked by the umask, so chmod sets 0700 explicitly.
        if (::mkdir(name.constData(), 0700) != 0 || ::chmod(name.constData(), 0700) != 0)
            return QStringLiteral("No se ha podido crear la carpeta «%1»: %2.")
                .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(errno)));
    }
    return std::nullopt;
}

bool openForWriting(QSaveFile& file)
{
    // This is checked before open, so that only a file that did not exist yet is given OwnerOnly.
    const bool existed = QFileInfo::exists(file.fileName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile gives a new file the umask's mode, and an existing one its own mode back. The mode is set before
    // anything is written, so no one else can open the file in between.
    if (!existed && !file.setPermissions(OwnerOnly)) {
        file.cancelWriting();
        return false;
    }
    return true;
}

std::optional<QString> makeEmpty(const QString& path)
{
    struct stat info
    {};
    // Any existing entry is left alone, whatever it is.
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return std::nullopt;
    return write(path, {});
}

bool makeOwnerOnly(const QString& path)
{
    // This sets 0600, read and write for the owner only.
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

} // namespace PrivateFiles
