#include "backup/ZipContainer.h"

#include <zip.h>

namespace ZipContainer {

std::optional<QByteArray> pack(const QList<Entry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer)
        return std::nullopt;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return std::nullopt;
    }
    // The buffer outlives the archive, so that its bytes can be read once the archive is closed into it.
    zip_source_keep(buffer);
    bool added = true;
    for (const Entry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
        if (!source) {
            added = false;
            break;
        }
        if (zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            added = false;
            break;
        }
    }
    if (!added || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return std::nullopt;
    }

    std::optional<QByteArray> bytes;
    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0) {
        QByteArray read(qsizetype(stat.size), Qt::Uninitialized);
        if (zip_source_read(buffer, read.data(), stat.size) == zip_int64_t(stat.size))
            bytes = std::move(read);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

std::optional<QList<Entry>> unpack(QByteArrayView archiveBytes, qint64 maxSize)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(archiveBytes.data(), zip_uint64_t(archiveBytes.size()), 0, &error);
    zip_error_fini(&error);
    if (!buffer)
        return std::nullopt;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return std::nullopt;
    }
    QList<Entry> entries;
    bool whole = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; whole && i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_NAME) || stat.size > zip_uint64_t(maxSize)) {
            whole = false;
            break;
        }
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file) {
            whole = false;
            break;
        }
        Entry entry{QString::fromUtf8(stat.name), QByteArray(qsizetype(stat.size), Qt::Uninitialized)};
        // Reading one byte past the size makes libzip check the entry's CRC, and finds an entry longer than it says.
        char past = 0;
        whole =
            zip_fread(file, entry.bytes.data(), stat.size) == zip_int64_t(stat.size) && zip_fread(file, &past, 1) == 0;
        zip_fclose(file);
        entries.append(std::move(entry));
    }
    zip_discard(archive);
    if (!whole)
        return std::nullopt;
    return entries;
}

} // namespace ZipContainer
