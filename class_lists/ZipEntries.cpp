#include "class_lists/ZipEntries.h"

#include "libraries/LibzipFunctions.h"

#include <QFile>

namespace {

// A sheet of a class list unpacks to a few hundred kilobytes; past this an entry is no list but a trap.
constexpr zip_uint64_t MaxEntryBytes = 64 * 1024 * 1024;

} // namespace

ZipEntries::ZipEntries(const QString& path)
{
    m_libzip = LibzipFunctions::load();
    if (!m_libzip)
        return;
    int error = 0;
    m_zip = m_libzip->zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
}

ZipEntries::~ZipEntries()
{
    if (m_zip)
        m_libzip->zip_discard(m_zip);
}

bool ZipEntries::contains(const QString& name) const
{
    return m_zip && m_libzip->zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

std::optional<QByteArray> ZipEntries::read(const QString& name) const
{
    if (!m_zip)
        return std::nullopt;
    const zip_int64_t index = m_libzip->zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_stat_t stat;
    m_libzip->zip_stat_init(&stat);
    if (index < 0 || m_libzip->zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > MaxEntryBytes)
        return std::nullopt;
    zip_file_t* file = m_libzip->zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = m_libzip->zip_fread(file, bytes.data(), stat.size);
    // Closing checks the entry's checksum: a damaged entry is not taken.
    const bool whole = m_libzip->zip_fclose(file) == 0 && read == static_cast<zip_int64_t>(stat.size);
    if (!whole)
        return std::nullopt;
    return bytes;
}
