/*
 * Packs named files into the bytes of one zip archive and reads them back, all in memory through
 * the libzip functions that LibzipFunctions::load hands out. pack opens an archive on an empty
 * buffer source, adds each entry as a source over its bytes, and closes the archive, which writes
 * the compressed archive into that buffer; the buffer is then read out. unpack opens the given
 * bytes read-only, reads each entry whole with a size limit, and discards the archive. Any failing
 * step gives nothing, so a caller gets a whole result or none.
 */
#include "backup/ZipContainer.h"

#include "libraries/LibzipFunctions.h"

namespace ZipContainer {

// Nothing when the function table loads; otherwise the message LibzipFunctions::missing gives.
std::optional<QString> missingLibrary()
{
    if (LibzipFunctions::load())
        return std::nullopt;
    return LibzipFunctions::missing();
}

std::optional<QByteArray> pack(const QList<Entry>& entries)
{
    const LibzipFunctions* libzip = LibzipFunctions::load();
    if (!libzip)
        return std::nullopt;
    // Only whether a call returns null is used, so each error is set up and released around a
    // single call.
    zip_error_t error;
    libzip->zip_error_init(&error);
    zip_source_t* buffer = libzip->zip_source_buffer_create(nullptr, 0, 0, &error);
    libzip->zip_error_fini(&error);
    if (!buffer)
        return std::nullopt;
    libzip->zip_error_init(&error);
    // ZIP_TRUNCATE starts the archive empty on the empty buffer.
    zip_t* archive = libzip->zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    libzip->zip_error_fini(&error);
    if (!archive) {
        // The archive never took the buffer, so it is still freed here.
        libzip->zip_source_free(buffer);
        return std::nullopt;
    }
    // The buffer outlives the archive, so that its bytes can be read once the archive is closed into it.
    libzip->zip_source_keep(buffer);
    bool added = true;
    for (const Entry& entry : entries) {
        // With freep 0 libzip does not free the entry's bytes; they are read at zip_close, while
        // the caller's entries still hold them.
        zip_source_t* source =
            libzip->zip_source_buffer(archive, entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
        if (!source) {
            added = false;
            break;
        }
        if (libzip->zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source the archive refused is still owned here; one it added is the archive's.
            libzip->zip_source_free(source);
            added = false;
            break;
        }
    }
    if (!added || libzip->zip_close(archive) != 0) {
        // The reference taken by zip_source_keep keeps the buffer alive after zip_discard, so it
        // is freed separately.
        libzip->zip_discard(archive);
        libzip->zip_source_free(buffer);
        return std::nullopt;
    }

    std::optional<QByteArray> bytes;
    zip_stat_t stat;
    // After zip_close the buffer's size is the archive's length, and it is read from its start.
    if (libzip->zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        libzip->zip_source_open(buffer) == 0) {
        QByteArray read(qsizetype(stat.size), Qt::Uninitialized);
        if (libzip->zip_source_read(buffer, read.data(), stat.size) == zip_int64_t(stat.size))
            bytes = std::move(read);
        libzip->zip_source_close(buffer);
    }
    // Drops the reference kept above; a failed stat, open or short read leaves bytes empty.
    libzip->zip_source_free(buffer);
    return bytes;
}

std::optional<QList<Entry>> unpack(QByteArrayView archiveBytes, qint64 maxSize)
{
    const LibzipFunctions* libzip = LibzipFunctions::load();
    if (!libzip)
        return std::nullopt;
    zip_error_t error;
    libzip->zip_error_init(&error);
    // With freep 0 the source reads the caller's bytes in place, so they must outlive the archive,
    // which is discarded before return.
    zip_source_t* buffer =
        libzip->zip_source_buffer_create(archiveBytes.data(), zip_uint64_t(archiveBytes.size()), 0, &error);
    libzip->zip_error_fini(&error);
    if (!buffer)
        return std::nullopt;
    libzip->zip_error_init(&error);
    // ZIP_CHECKCONS makes libzip check the archive's structure as it opens, so a damaged directory
    // fails here.
    zip_t* archive = libzip->zip_open_from_source(buffer, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    libzip->zip_error_fini(&error);
    if (!archive) {
        libzip->zip_source_free(buffer);
        return std::nullopt;
    }
    QList<Entry> entries;
    bool whole = true;
    const zip_int64_t count = libzip->zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; whole && i < count; ++i) {
        zip_stat_t stat;
        // The size limit is checked before any allocation: an entry claiming more than maxSize
        // bytes is refused without memory being set aside for it.
        if (libzip->zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_NAME) || stat.size > zip_uint64_t(maxSize)) {
            whole = false;
            break;
        }
        zip_file_t* file = libzip->zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file) {
            whole = false;
            break;
        }
        Entry entry{QString::fromUtf8(stat.name), QByteArray(qsizetype(stat.size), Qt::Uninitialized)};
        // Reading one byte past the size makes libzip check the entry's CRC, and finds an entry longer than it says.
        char past = 0;
        whole = libzip->zip_fread(file, entry.bytes.data(), stat.size) == zip_int64_t(stat.size) &&
                libzip->zip_fread(file, &past, 1) == 0;
        libzip->zip_fclose(file);
        // An entry whose read failed is still appended, but whole is false and the list is
        // dropped.
        entries.append(std::move(entry));
    }
    libzip->zip_discard(archive);
    if (!whole)
        return std::nullopt;
    return entries;
}

} // namespace ZipContainer
