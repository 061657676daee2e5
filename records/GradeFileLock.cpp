#include "records/GradeFileLock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSysInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A lock file is written in full right after it is made; one still without its owner's details after this long was
// left half made by a crash and owns nothing.
constexpr qint64 UnfinishedLockAge = 10'000;

} // namespace

GradeFileLock::GradeFileLock(const QString& gradeFileName) : m_lock(pathFor(gradeFileName))
{
    // A screen stays open all day and nothing refreshes the lock file, so its age tells nothing: a live lock is never
    // taken for stale by age. A dead owner on this computer, or one from before its last restart, is still recognised
    // and its lock removed; a lock from another computer waits until the grade is opened and closed there.
    m_lock.setStaleLockTime(0);
}

QString GradeFileLock::pathFor(const QString& gradeFileName)
{
    // Absolute, so that the lock released when the screen goes is the one it took.
    return QFileInfo(gradeFileName).absoluteFilePath() + QStringLiteral(".lock");
}

GradeFileLock::Outcome GradeFileLock::acquire()
{
    // The lock file is made with O_EXCL and so never through a link, but a link left at its name would be followed
    // to read an owner and to take a stale lock away. Nothing of ours is ever a link, so it goes first.
    const QByteArray native = QFile::encodeName(path());
    struct stat info;
    if (lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode))
        unlink(native.constData());

    if (m_lock.tryLock(0))
        return Outcome::Locked;
    if (m_lock.error() != QLockFile::LockFailedError)
        return Outcome::NotCreated;

    const QFileInfo file(path());
    if (!m_lock.getLockInfo(nullptr, nullptr, nullptr) && file.isFile() &&
        file.lastModified().msecsTo(QDateTime::currentDateTimeUtc()) > UnfinishedLockAge &&
        m_lock.removeStaleLockFile() && m_lock.tryLock(0))
        return Outcome::Locked;
    return Outcome::HeldElsewhere;
}

QString GradeFileLock::heldElsewhereMessage(const QString& gradeName) const
{
    qint64 pid = 0;
    QString hostName;
    QString where;
    if (!m_lock.getLockInfo(&pid, &hostName, nullptr))
        where = QStringLiteral(", en este equipo o en otro que comparte la carpeta");
    else if (hostName.isEmpty() || hostName == QSysInfo::machineHostName())
        where = QStringLiteral(" en este mismo equipo (proceso %1)").arg(pid);
    else
        where = QStringLiteral(" en el equipo «%1»").arg(hostName);
    return QStringLiteral("El %1 ya está abierto en otra ventana de KEVRA1%2. Ciérrelo allí para abrirlo aquí.")
        .arg(gradeName, where);
}
