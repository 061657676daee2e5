// Named files packed into the bytes of one zip archive and read back from them, through libzip, in memory.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace ZipContainer {

struct Entry
{
    QString name;
    QByteArray bytes;
};

// Why nothing can be packed nor unpacked: "falta la biblioteca libzip (paquete libzip4)"; nothing when libzip is there.
std::optional<QString> missingLibrary();
// The archive holding the entries, compressed, in their order; nothing when libzip could not make it or is missing.
std::optional<QByteArray> pack(const QList<Entry>& entries);
// The entries the archive holds, or nothing when the bytes are no whole archive (a changed byte in a compressed entry
// fails its check). No entry is read past maxSize bytes.
std::optional<QList<Entry>> unpack(QByteArrayView archive, qint64 maxSize);

} // namespace ZipContainer
