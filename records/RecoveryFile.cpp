#include "records/RecoveryFile.h"

#include "records/ArchivoGrado.h"
#include "records/FileFailureMessage.h"
#include "records/PrivateFiles.h"
#include "records/SealedBytes.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

// The first format: the table alone, at a fixed size.
constexpr char FirstMagic[8] = {'K', 'V', 'R', '1', 'R', 'C', 'V', 'R'};
constexpr QByteArrayView FirstMagicBytes(FirstMagic, sizeof FirstMagic);
constexpr qsizetype FirstFileSize = FirstMagicBytes.size() + ArchivoGrado::TamanoCompleto + SealedBytes::ChecksumSize;
// The table, then its grade, its base and the records evaluated since their save.
constexpr char Magic[8] = {'K', 'V', 'R', '1', 'R', 'C', 'V', '2'};
constexpr QByteArrayView MagicBytes(Magic, sizeof Magic);
// Far more than a grade file's name and 150 evaluations take; anything longer is not one of these.
constexpr qsizetype MaxFileSize = FirstFileSize + 16 * 1024;
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

// A link at the name is never followed: what is written or read here is this program's own plain file.
bool isPlainFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// Something at the name that is neither a plain file nor a link (a FIFO, a device, a folder): never opened, replaced
// or removed, for whoever put it there. Its mode, when there is one.
std::optional<mode_t> strangerAt(const QString& path)
{
    struct stat info
    {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))
        return std::nullopt;
    return info.st_mode;
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    if (strangerAt(path))
        return false;
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(PrivateFiles::OwnerOnly);
    // A write that fails only when the buffer reaches the disk must not let commit() put an empty file in place.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return file.commit();
}

std::optional<RecoveryFile::Kept> readOne(const QString& path)
{
    if (!isPlainFile(path))
        return std::nullopt;
    QFile file(path);
    if (file.size() > MaxFileSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(MaxFileSize + 1);
    RecoveryFile::Kept kept;
    kept.path = path;
    if (bytes.size() == FirstFileSize) {
        const std::optional<QByteArrayView> body = SealedBytes::unseal(FirstMagicBytes, bytes);
        if (!body)
            return std::nullopt;
        kept.table = ArchivoGrado::tablaDe(*body);
        return kept;
    }
    const std::optional<QByteArrayView> body = SealedBytes::unseal(MagicBytes, bytes);
    if (!body || body->size() < ArchivoGrado::TamanoCompleto)
        return std::nullopt;
    kept.table = ArchivoGrado::tablaDe(body->first(ArchivoGrado::TamanoCompleto));
    const QByteArray rest = body->sliced(ArchivoGrado::TamanoCompleto).toByteArray();
    QDataStream in(rest);
    in.setVersion(StreamVersion);
    quint8 grade = 0;
    QByteArray name;
    quint16 count = 0;
    in >> grade >> name >> kept.baseDigest >> count;
    for (quint16 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint8 numero = 0;
        qint64 msecs = 0;
        in >> numero >> msecs;
        kept.evaluations.insert(numero, QDateTime::fromMSecsSinceEpoch(msecs));
    }
    if (in.status() != QDataStream::Ok || !in.atEnd() || grade == 0)
        return std::nullopt;
    kept.grade = grade;
    kept.gradeFileName = QString::fromUtf8(name);
    return kept;
}

} // namespace

RecoveryFile::RecoveryFile(const QString& gradeFileName, int grade)
    : m_path(pathFor(gradeFileName)), m_gradeFileName(QFileInfo(gradeFileName).fileName()), m_grade(grade)
{
    // One folder may be used for many classes' grade files: the full path keeps their copies apart.
    const QByteArray where =
        QCryptographicHash::hash(QFileInfo(gradeFileName).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    m_statePath = QStringLiteral("%1/%2-%3.recovery")
                      .arg(stateFolder(), QString::fromLatin1(where.toHex().left(16)), m_gradeFileName);
}

QString RecoveryFile::pathFor(const QString& gradeFileName)
{
    return gradeFileName + QStringLiteral(".recovery");
}

QString RecoveryFile::stateFolder()
{
    // XDG's base-directory rules ignore a relative XDG_STATE_HOME.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/kevra1");
}

QString RecoveryFile::pathOf(Place place) const
{
    switch (place) {
    case Place::Beside:
        return m_path;
    case Place::StateFolder:
        return m_statePath;
    case Place::Nowhere:
        break;
    }
    return {};
}

QByteArray RecoveryFile::digestOf(const TablaRegistros& table)
{
    return QCryptographicHash::hash(ArchivoGrado::bytesDe(table), QCryptographicHash::Sha256);
}

RecoveryFile::Place RecoveryFile::write(const TablaRegistros& table, const QByteArray& baseDigest,
                                        const QMap<int, QDateTime>& evaluations)
{
    QByteArray body = ArchivoGrado::bytesDe(table);
    {
        QDataStream out(&body, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(StreamVersion);
        out << quint8(m_grade) << m_gradeFileName.toUtf8() << baseDigest << quint16(evaluations.size());
        for (auto e = evaluations.cbegin(); e != evaluations.cend(); ++e)
            out << quint8(e.key()) << qint64(e.value().toMSecsSinceEpoch());
    }
    const QByteArray bytes = SealedBytes::seal(MagicBytes, body);

    if (writeWhole(m_path, bytes)) {
        QFile::remove(m_statePath);
        return Place::Beside;
    }
    const QString folder = stateFolder();
    if (!PrivateFiles::makeFolder(folder)) {
        if (writeWhole(m_statePath, bytes)) {
            // Removing takes no room, so an older copy beside the grade file goes even from a full disk.
            QFile::remove(m_path);
            return Place::StateFolder;
        }
    }
    return Place::Nowhere;
}

std::optional<RecoveryFile::Kept> RecoveryFile::read() const
{
    const bool beside = isPlainFile(m_path);
    const bool inState = isPlainFile(m_statePath);
    if (beside && inState) {
        const bool stateIsNewer = QFileInfo(m_statePath).lastModified() > QFileInfo(m_path).lastModified();
        return readOne(stateIsNewer ? m_statePath : m_path);
    }
    return readOne(inState ? m_statePath : m_path);
}

bool RecoveryFile::exists() const
{
    const auto there = [](const QString& path) { return QFileInfo(path).isSymLink() || QFileInfo::exists(path); };
    return there(m_path) || there(m_statePath);
}

void RecoveryFile::remove()
{
    for (const QString& path : {m_path, m_statePath})
        if (!strangerAt(path))
            QFile::remove(path);
}

std::optional<QString> RecoveryFile::notAPlainFile() const
{
    for (const QString& path : {m_path, m_statePath})
        if (const std::optional<mode_t> mode = strangerAt(path))
            return FileFailureMessage::notAPlainFile(path, *mode);
    return std::nullopt;
}

QString RecoveryFile::setAside(const QString& path)
{
    // An earlier one set aside stays: a number keeps the names apart.
    for (int n = 1; n <= 100; ++n) {
        const QString aside = path + (n == 1 ? QStringLiteral("-otro-grado") : QStringLiteral("-otro-grado-%1").arg(n));
        if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink())
            return QFile::rename(path, aside) ? aside : QString();
    }
    return {};
}
