#include "records/RollbackJournal.h"

#include "records/FileFailureMessage.h"
#include "records/SealedBytes.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>

namespace {

// The layout, sealed: the grade file's device and inode, the length of its name and the name (UTF-8), the old size,
// the offset, the number of old bytes and the old bytes, the number of new bytes and the new bytes; each number
// 64-bit little-endian.
constexpr char Magic[8] = {'K', 'V', 'R', '1', 'J', 'R', 'N', '2'};
constexpr QByteArrayView MagicBytes(Magic, sizeof Magic);
// The journals written before files were named in them: the old size, the offset and the old bytes.
constexpr char FirstMagic[8] = {'K', 'V', 'R', '1', 'J', 'R', 'N', 'L'};
constexpr QByteArrayView FirstMagicBytes(FirstMagic, sizeof FirstMagic);
// Far more than any region the record book writes: a bigger file is not one of its journals.
constexpr qint64 LargestJournal = 1 << 20;

void appendNumber(QByteArray& bytes, qint64 number)
{
    char little[sizeof(qint64)];
    qToLittleEndian(number, little);
    bytes.append(little, sizeof little);
}

void appendBytes(QByteArray& bytes, QByteArrayView more)
{
    appendNumber(bytes, more.size());
    bytes.append(more);
}

// Reads the body front to back; once anything is missing, every later read fails too.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool number(qint64& value)
    {
        if (m_failed || m_bytes.size() - m_at < qsizetype(sizeof(qint64)))
            return m_failed = true, false;
        value = qFromLittleEndian<qint64>(m_bytes.constData() + m_at);
        m_at += sizeof(qint64);
        return true;
    }
    bool bytes(QByteArray& value)
    {
        qint64 count = 0;
        if (!number(count) || count < 0 || count > m_bytes.size() - m_at)
            return m_failed = true, false;
        value = m_bytes.sliced(m_at, count).toByteArray();
        m_at += count;
        return true;
    }
    bool atEnd() const { return !m_failed && m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_failed = false;
};

std::optional<RollbackJournal::Entry> parse(QByteArrayView body)
{
    RollbackJournal::Entry entry;
    qint64 device = 0;
    qint64 inode = 0;
    QByteArray name;
    Reader reader(body);
    if (!reader.number(device) || !reader.number(inode) || !reader.bytes(name) || !reader.number(entry.oldSize) ||
        !reader.number(entry.offset) || !reader.bytes(entry.oldBytes) || !reader.bytes(entry.newBytes) ||
        !reader.atEnd())
        return std::nullopt;
    entry.device = quint64(device);
    entry.inode = quint64(inode);
    entry.fileName = QString::fromUtf8(name);
    // What a write makes, and nothing else: the region starts within the old file and the old bytes are the part
    // of it the old file held.
    if (entry.oldSize < 0 || entry.offset < 0 || entry.offset > entry.oldSize ||
        entry.oldBytes.size() != std::min<qint64>(entry.oldSize - entry.offset, entry.newBytes.size()))
        return std::nullopt;
    return entry;
}

} // namespace

qint64 RollbackJournal::Entry::newSize() const
{
    return std::max(oldSize, offset + newBytes.size());
}

bool RollbackJournal::Entry::isCutShort(qint64 size, QByteArrayView region) const
{
    if (size < oldSize || size > newSize() || region.size() != std::min(size, offset + newBytes.size()) - offset)
        return false;
    for (qsizetype i = 0; i < region.size(); ++i) {
        const char now = region[i];
        if (now == newBytes[i] || (i < oldBytes.size() ? now == oldBytes[i] : now == '\0'))
            continue;
        return false;
    }
    return true;
}

QByteArray RollbackJournal::Entry::appliedTo(QByteArray bytes) const
{
    if (!oldBytes.isEmpty()) {
        if (bytes.size() < offset + oldBytes.size())
            bytes.resize(offset + oldBytes.size(), '\0');
        bytes.replace(offset, oldBytes.size(), oldBytes);
    }
    if (bytes.size() > oldSize)
        bytes.truncate(oldSize);
    return bytes;
}

RollbackJournal::RollbackJournal(const QString& gradeFileName, FileAccess& access)
    : m_gradeFileName(gradeFileName), m_path(pathFor(gradeFileName)), m_folder(QFileInfo(gradeFileName).absolutePath()),
      m_access(access), m_file(m_path)
{}

QString RollbackJournal::pathFor(const QString& gradeFileName)
{
    return gradeFileName + QStringLiteral("-journal");
}

QString RollbackJournal::setAsidePathFor(const QString& gradeFileName)
{
    return pathFor(gradeFileName) + QStringLiteral(".descartado");
}

std::optional<QString> RollbackJournal::readComplete(Found& found, std::optional<Entry>& entry)
{
    bool damaged = false;
    if (auto error = read(found, entry, damaged))
        return error;
    if (damaged) {
        // Removing it is tidiness only: a damaged journal is never used, whether it stays or goes.
        m_access.remove(m_path);
        m_access.syncFolder(m_folder);
    }
    return std::nullopt;
}

std::optional<QString> RollbackJournal::peekComplete(Found& found, std::optional<Entry>& entry) const
{
    bool damaged = false;
    return read(found, entry, damaged);
}

std::optional<QString> RollbackJournal::read(Found& found, std::optional<Entry>& entry, bool& damaged) const
{
    found = Found::Nothing;
    entry.reset();
    damaged = false;
    m_foundMode = 0;
    struct stat info
    {};
    if (!m_access.status(m_path, info))
        return std::nullopt;
    m_foundMode = info.st_mode;
    // Only a plain file can be a journal, and what else stands by its name is never opened: a FIFO would block.
    if (!S_ISREG(info.st_mode)) {
        found = Found::Unusable;
        return std::nullopt;
    }
    QFile journal(m_path);
    if (auto error = m_access.openPlainFile(journal, QIODevice::ReadOnly | QIODevice::Unbuffered, true))
        return error;
    // Removed since it was looked at: a save just finished.
    if (!journal.isOpen())
        return std::nullopt;
    QByteArray bytes;
    const qint64 size = journal.size();
    if (size <= LargestJournal) {
        bytes.resize(size);
        errno = 0;
        if (m_access.read(journal, bytes.data(), size) != size)
            return FileFailureMessage::message(FileFailureMessage::Operation::Read, m_path, errno, journal.error());
    }
    journal.close();
    // A journal sealed whole was finished: what it says is kept aside even when it makes no sense.
    if (const std::optional<QByteArrayView> body = SealedBytes::unseal(MagicBytes, bytes)) {
        entry = parse(*body);
        found = entry ? Found::Journal : Found::Unusable;
    } else if (SealedBytes::unseal(FirstMagicBytes, bytes)) {
        found = Found::Unusable;
    } else {
        damaged = true;
    }
    return std::nullopt;
}

QString RollbackJournal::setAside()
{
    const QString why =
        m_foundMode != 0 && !S_ISREG(m_foundMode)
            ? FileFailureMessage::notAPlainFileReason(m_foundMode)
            : QStringLiteral("no es de un guardado interrumpido de \"%1\"").arg(QFileInfo(m_gradeFileName).fileName());
    const QString told =
        QStringLiteral("El archivo \"%1\" %2, así que no se usó: los datos del grado quedan como estaban")
            .arg(QFileInfo(m_path).fileName(), why);
    const QString aside = setAsidePathFor(m_gradeFileName);
    if (!m_access.rename(m_path, aside))
        return told + QLatin1Char('.');
    m_access.syncFolder(m_folder);
    return told + QStringLiteral(" y ese archivo se apartó con el nombre \"%1\".").arg(QFileInfo(aside).fileName());
}

bool RollbackJournal::canBeMade() const
{
    struct stat info
    {};
    // A link by that name is removed before a journal is made, whatever it leads to.
    return ::lstat(QFile::encodeName(m_path).constData(), &info) != 0 || !S_ISDIR(info.st_mode);
}

RollbackJournal::Outcome RollbackJournal::write(const Entry& entry)
{
    QByteArray body;
    appendNumber(body, qint64(entry.device));
    appendNumber(body, qint64(entry.inode));
    appendBytes(body, entry.fileName.toUtf8());
    appendNumber(body, entry.oldSize);
    appendNumber(body, entry.offset);
    appendBytes(body, entry.oldBytes);
    appendBytes(body, entry.newBytes);
    const QByteArray bytes = SealedBytes::seal(MagicBytes, body);

    // The journal is always a file of its own, made afresh: whatever stands by its name (a journal emptied before, or
    // a link that someone left there to have another file overwritten) goes first, and creating it anew never
    // follows a link.
    const QFileInfo standing(m_path);
    if (standing.isSymLink() || standing.exists())
        m_access.remove(m_path);
    if (!m_access.open(m_file, QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return Outcome::NotCreated;
    if (m_access.write(m_file, bytes.constData(), bytes.size()) == bytes.size() && m_access.syncToDisk(m_file) &&
        m_access.syncFolder(m_folder))
        return Outcome::Written;
    return remove() ? Outcome::NotCreated : Outcome::Stuck;
}

bool RollbackJournal::remove()
{
    if (m_access.remove(m_path) && m_access.syncFolder(m_folder))
        return true;
    // The name is still there, or its removal may not survive a crash: an emptied journal is incomplete, and so
    // never used.
    return m_file.isOpen() && m_access.resize(m_file, 0) && m_access.syncToDisk(m_file);
}
