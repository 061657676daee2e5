#include "records/GradeFileLock.h"

#include "records/FileFailureMessage.h"
#include "records/PrivateFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSysInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A lock file is written in full right after it is made; one still without its owner's details after this long was
// left half made by a crash and owns nothing.
constexpr qint64 UnfinishedLockAge = 10'000;

// "3 días", "1 hora", "menos de un minuto": how long ago, in the largest unit that fits.
QString durationText(qint64 seconds)
{
    const auto count = [](qint64 n, const char* one, const char* many) {
        return n == 1 ? QStringLiteral("1 %1").arg(QLatin1StringView(one))
                      : QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(many));
    };
    if (seconds < 60)
        return QStringLiteral("menos de un minuto");
    if (seconds < 60 * 60)
        return count(seconds / 60, "minuto", "minutos");
    if (seconds < 24 * 60 * 60)
        return count(seconds / (60 * 60), "hora", "horas");
    return count(seconds / (24 * 60 * 60), "día", "días");
}

} // namespace

GradeFileLock::GradeFileLock(const QString& gradeFileName) : m_lock(pathFor(gradeFileName))
{
    // A screen stays open all day and nothing refreshes the lock file, so its age tells nothing: a live lock is never
    // taken for stale by age. A dead owner on this computer, or one from before its last restart, is still recognised
    // and its lock removed; a lock from another computer is taken over only when the teacher says so.
    m_lock.setStaleLockTime(0);
}

std::optional<QString> GradeFileLock::lockAll(const QList<Grade>& grades, const QString& refusal, Held& held)
{
    held.clear();
    for (const Grade& grade : grades) {
        auto lock = std::make_unique<GradeFileLock>(grade.fileName);
        std::optional<QString> failure;
        switch (lock->acquire()) {
        case Outcome::HeldElsewhere:
            failure = refusal + QLatin1Char('\n') + lock->heldElsewhereMessage(grade.name);
            break;
        case Outcome::NotAPlainFile:
            failure = lock->notAPlainFileMessage();
            break;
        case Outcome::Locked:
        case Outcome::NotCreated:
            break;
        }
        if (failure) {
            held.clear();
            return failure;
        }
        held.push_back(std::move(lock));
    }
    return std::nullopt;
}

QString GradeFileLock::pathFor(const QString& gradeFileName)
{
    // Absolute, so that the lock released when the screen goes is the one it took.
    return QFileInfo(gradeFileName).absoluteFilePath() + QStringLiteral(".lock");
}

bool GradeFileLock::take()
{
    if (!m_lock.tryLock(0))
        return false;
    // QLockFile makes the file by the umask; the file is always new (O_EXCL), so it is ours to narrow.
    PrivateFiles::makeOwnerOnly(path());
    return true;
}

bool GradeFileLock::plainOrNothing()
{
    // The lock file is made with O_EXCL and so never through a link, but a link left at its name would be followed
    // to read an owner and to take a stale lock away. Nothing of ours is ever a link, so it goes first.
    const QByteArray native = QFile::encodeName(path());
    struct stat info
    {};
    if (lstat(native.constData(), &info) != 0)
        return true;
    if (S_ISLNK(info.st_mode)) {
        unlink(native.constData());
        return true;
    }
    if (S_ISREG(info.st_mode))
        return true;
    m_refusedMode = info.st_mode;
    return false;
}

bool GradeFileLock::ownerInfo(qint64* pid, QString* hostName) const
{
    struct stat info
    {};
    return lstat(QFile::encodeName(path()).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           m_lock.getLockInfo(pid, hostName, nullptr);
}

GradeFileLock::Outcome GradeFileLock::acquire()
{
    if (!plainOrNothing())
        return Outcome::NotAPlainFile;
    if (take())
        return Outcome::Locked;
    if (m_lock.error() != QLockFile::LockFailedError)
        return Outcome::NotCreated;
    // Made between the look and the attempt: still never opened.
    if (!plainOrNothing())
        return Outcome::NotAPlainFile;

    // Another user's lock, which this user may not read, is no unfinished one: QLockFile, which must open a lock to
    // remove it, leaves it held.
    const QFileInfo file(path());
    if (!ownerInfo(nullptr, nullptr) && file.isFile() &&
        file.lastModified().msecsTo(QDateTime::currentDateTimeUtc()) > UnfinishedLockAge &&
        m_lock.removeStaleLockFile() && take())
        return Outcome::Locked;
    return Outcome::HeldElsewhere;
}

QString GradeFileLock::heldElsewhereMessage(const QString& gradeName) const
{
    qint64 pid = 0;
    QString hostName;
    QString where;
    if (!ownerInfo(&pid, &hostName))
        where = QStringLiteral(", en este equipo o en otro que comparte la carpeta");
    else if (hostName.isEmpty() || hostName == QSysInfo::machineHostName())
        where = QStringLiteral(" en este mismo equipo (proceso %1)").arg(pid);
    else
        where = QStringLiteral(" en el equipo «%1»").arg(hostName);
    return QStringLiteral("El %1 ya está abierto en otra ventana de KEVRA1%2. Ciérrelo allí para abrirlo aquí.")
        .arg(gradeName, where);
}

QString GradeFileLock::notAPlainFileMessage() const
{
    return FileFailureMessage::notAPlainFile(path(), m_refusedMode);
}

bool GradeFileLock::heldByAnotherComputer() const
{
    QString hostName;
    return ownerInfo(nullptr, &hostName) && !hostName.isEmpty() && hostName != QSysInfo::machineHostName();
}

QString GradeFileLock::takeOverQuestion(const QString& gradeName) const
{
    QString hostName;
    ownerInfo(nullptr, &hostName);
    // Nothing rewrites a lock file while it is held, so its time is when the grade was opened there.
    const qint64 age = QFileInfo(path()).lastModified().secsTo(QDateTime::currentDateTimeUtc());
    return QStringLiteral("El %1 está abierto en el equipo «%2» desde hace %3, o ese equipo se apagó sin cerrarlo. "
                          "¿Desea abrirlo aquí de todos modos? Si sigue abierto allí, los cambios de un equipo pueden "
                          "borrar los del otro.")
        .arg(gradeName, hostName, durationText(age));
}

GradeFileLock::Outcome GradeFileLock::takeOver()
{
    if (!plainOrNothing())
        return Outcome::NotAPlainFile;
    if (!heldByAnotherComputer() || !m_lock.removeStaleLockFile())
        return Outcome::HeldElsewhere;
    if (take())
        return Outcome::Locked;
    return m_lock.error() == QLockFile::LockFailedError ? Outcome::HeldElsewhere : Outcome::NotCreated;
}
