/*
 * Frames a body between a magic and a SHA-256 of both, and gives the body back only when magic and
 * checksum match, so a file cut short or altered reads as nothing.
 */
#include "records/SealedBytes.h"

#include <QCryptographicHash>

namespace SealedBytes {

namespace {

QByteArray checksum(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

QByteArray seal(QByteArrayView magic, QByteArrayView body)
{
    QByteArray bytes;
    bytes.reserve(magic.size() + body.size() + ChecksumSize);
    bytes.append(magic);
    bytes.append(body);
    bytes.append(checksum(bytes));
    return bytes;
}

std::optional<QByteArrayView> unseal(QByteArrayView magic, QByteArrayView bytes)
{
    if (bytes.size() < magic.size() + ChecksumSize || !bytes.startsWith(magic))
        return std::nullopt;
    const QByteArrayView sealed = bytes.first(bytes.size() - ChecksumSize);
    // The checksum is of the magic and the body together, the same bytes seal hashed.
    if (checksum(sealed) != bytes.last(ChecksumSize))
        return std::nullopt;
    return sealed.sliced(magic.size());
}

} // namespace SealedBytes
