#include "records/RecoveryFile.h"

#include "records/ArchivoGrado.h"
#include "records/SealedBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr char Magic[8] = {'K', 'V', 'R', '1', 'R', 'C', 'V', 'R'};
constexpr QByteArrayView MagicBytes(Magic, sizeof Magic);
constexpr qsizetype FileSize = MagicBytes.size() + ArchivoGrado::TamanoCompleto + SealedBytes::ChecksumSize;

// A link at the name is never followed: what is written or read here is this program's own plain file.
bool isPlainFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

} // namespace

RecoveryFile::RecoveryFile(const QString& gradeFileName) : m_path(pathFor(gradeFileName)) {}

QString RecoveryFile::pathFor(const QString& gradeFileName)
{
    return gradeFileName + QStringLiteral(".recovery");
}

bool RecoveryFile::write(const TablaRegistros& table)
{
    const QByteArray bytes = SealedBytes::seal(MagicBytes, ArchivoGrado::bytesDe(table));

    if (QFileInfo(m_path).isSymLink() && !QFile::remove(m_path))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A write that fails only when the buffer reaches the disk must not let commit() put an empty file in place.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return file.commit();
}

std::optional<TablaRegistros> RecoveryFile::read() const
{
    if (!isPlainFile(m_path))
        return std::nullopt;
    QFile file(m_path);
    if (file.size() != FileSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(FileSize + 1);
    if (bytes.size() != FileSize)
        return std::nullopt;
    const std::optional<QByteArrayView> body = SealedBytes::unseal(MagicBytes, bytes);
    if (!body)
        return std::nullopt;
    return ArchivoGrado::tablaDe(*body);
}

bool RecoveryFile::exists() const
{
    return QFileInfo(m_path).isSymLink() || QFileInfo::exists(m_path);
}

void RecoveryFile::remove()
{
    QFile::remove(m_path);
}
