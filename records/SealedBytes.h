// The framing the record book's own files share: a magic that says which file it is, the body, and a SHA-256 of both,
// so that a file cut short or damaged is recognised and never used.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace SealedBytes {

constexpr qsizetype ChecksumSize = 32;

// magic, body, and the checksum of the two.
QByteArray seal(QByteArrayView magic, QByteArrayView body);
// The body of what seal made with this magic; nothing when bytes do not start with it or the checksum fails.
std::optional<QByteArrayView> unseal(QByteArrayView magic, QByteArrayView bytes);

} // namespace SealedBytes
