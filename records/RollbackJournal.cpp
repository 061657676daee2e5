#include "records/RollbackJournal.h"

#include "records/FileFailureMessage.h"
#include "records/SealedBytes.h"

#include <QFileInfo>
#include <QtEndian>

#include <cerrno>

namespace {

// The layout, sealed: the old size, the offset and the number of old bytes (64-bit little-endian), then the old
// bytes.
constexpr char Magic[8] = {'K', 'V', 'R', '1', 'J', 'R', 'N', 'L'};
constexpr QByteArrayView MagicBytes(Magic, sizeof Magic);
constexpr qsizetype HeaderSize = 3 * sizeof(qint64);
// Far more than any region the record book writes: a bigger file is not one of its journals.
constexpr qint64 LargestJournal = 1 << 20;

void appendNumber(QByteArray& bytes, qint64 number)
{
    char little[sizeof(qint64)];
    qToLittleEndian(number, little);
    bytes.append(little, sizeof little);
}

qint64 numberAt(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<qint64>(bytes.constData() + at);
}

std::optional<RollbackJournal::Entry> parse(const QByteArray& bytes)
{
    const std::optional<QByteArrayView> body = SealedBytes::unseal(MagicBytes, bytes);
    if (!body || body->size() < HeaderSize)
        return std::nullopt;
    RollbackJournal::Entry entry;
    entry.oldSize = numberAt(*body, 0);
    entry.offset = numberAt(*body, sizeof(qint64));
    const qint64 count = numberAt(*body, 2 * sizeof(qint64));
    if (entry.oldSize < 0 || entry.offset < 0 || count != body->size() - HeaderSize ||
        entry.offset + count > entry.oldSize)
        return std::nullopt;
    entry.oldBytes = body->sliced(HeaderSize).toByteArray();
    return entry;
}

} // namespace

RollbackJournal::RollbackJournal(const QString& gradeFileName, FileAccess& access)
    : m_path(pathFor(gradeFileName)), m_folder(QFileInfo(gradeFileName).absolutePath()), m_access(access),
      m_file(m_path)
{}

QString RollbackJournal::pathFor(const QString& gradeFileName)
{
    return gradeFileName + QStringLiteral("-journal");
}

std::optional<QString> RollbackJournal::readComplete(std::optional<Entry>& entry)
{
    bool present = false;
    if (auto error = read(entry, present))
        return error;
    if (present && !entry) {
        // Removing it is tidiness only: a damaged journal is never used, whether it stays or goes.
        m_access.remove(m_path);
        m_access.syncFolder(m_folder);
    }
    return std::nullopt;
}

std::optional<QString> RollbackJournal::peekComplete(std::optional<Entry>& entry) const
{
    bool present = false;
    return read(entry, present);
}

std::optional<QString> RollbackJournal::read(std::optional<Entry>& entry, bool& present) const
{
    entry.reset();
    present = false;
    struct stat info
    {};
    // Only a plain file can be a journal; anything else by that name is not ours, and opening a FIFO would block.
    if (!m_access.status(m_path, info) || !S_ISREG(info.st_mode))
        return std::nullopt;
    present = true;
    QFile journal(m_path);
    errno = 0;
    if (!m_access.open(journal, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FileFailureMessage::message(FileFailureMessage::Operation::Open, m_path, errno, journal.error());
    QByteArray bytes;
    const qint64 size = journal.size();
    if (size <= LargestJournal) {
        bytes.resize(size);
        errno = 0;
        if (m_access.read(journal, bytes.data(), size) != size)
            return FileFailureMessage::message(FileFailureMessage::Operation::Read, m_path, errno, journal.error());
    }
    journal.close();
    entry = parse(bytes);
    return std::nullopt;
}

RollbackJournal::Outcome RollbackJournal::write(const Entry& entry)
{
    QByteArray body;
    appendNumber(body, entry.oldSize);
    appendNumber(body, entry.offset);
    appendNumber(body, entry.oldBytes.size());
    body += entry.oldBytes;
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

bool RollbackJournal::remove()
{
    if (m_access.remove(m_path) && m_access.syncFolder(m_folder))
        return true;
    // The name is still there, or its removal may not survive a crash: an emptied journal is incomplete, and so
    // never used.
    return m_file.isOpen() && m_access.resize(m_file, 0) && m_access.syncToDisk(m_file);
}
