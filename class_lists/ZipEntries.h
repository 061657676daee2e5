// The files inside a zip archive (an .xlsx or .ods book is one), read whole through libzip.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct LibzipFunctions;
struct zip;

class ZipEntries
{
public:
    // Not open when libzip cannot be loaded either.
    explicit ZipEntries(const QString& path);
    ~ZipEntries();
    ZipEntries(const ZipEntries&) = delete;
    ZipEntries& operator=(const ZipEntries&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    bool contains(const QString& name) const;
    // The entry's bytes; nothing when it is not there, cannot be unpacked, or unpacks to more than any list holds.
    std::optional<QByteArray> read(const QString& name) const;

private:
    const LibzipFunctions* m_libzip = nullptr;
    zip* m_zip = nullptr;
};
