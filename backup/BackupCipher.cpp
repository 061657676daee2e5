/*
 * Seals and opens a copy's bytes with libsodium, which SodiumFunctions loads at run time. A sealed
 * file is the magic text, the Argon2id cost as two little-endian 64-bit numbers, and a random
 * salt. Next come the secret stream's header and the data in chunks of up to 64 KiB, each with its
 * authentication bytes and the last one tagged final. open reads the same layout back, rejects
 * costs outside the bounds, derives the key again and pulls chunk by chunk. Both sides pass the
 * fixed header as additional data and wipe the key once the stream state holds it.
 */
#include "backup/BackupCipher.h"

#include "libraries/SodiumFunctions.h"

#include <QtEndian>

#include <array>

namespace BackupCipher {

namespace {

constexpr QByteArrayView Magic("KEVRA1-CIFRADA-1");
constexpr qsizetype ChunkSize = 64 * 1024;
// The cost a file may ask for: enough for any this program writes, bounded so that a made-up header cannot take
// all the memory.
constexpr quint64 MaxOps = 16;
constexpr quint64 MaxMemory = quint64(1) << 30;
// With the 16-character magic and libsodium's 16-byte salt this comes to 48 bytes.
constexpr qsizetype HeaderSize = Magic.size() + 8 + 8 + crypto_pwhash_SALTBYTES;

using Key = std::array<unsigned char, crypto_secretstream_xchacha20poly1305_KEYBYTES>;

bool deriveKey(const SodiumFunctions* sodium, Key& key, const QString& password, const unsigned char* salt, quint64 ops,
               quint64 memory)
{
    const QByteArray utf8 = password.toUtf8();
    // crypto_pwhash fails only when the derivation cannot be done, which both callers report as a
    // lack of memory.
    return sodium->crypto_pwhash(key.data(), key.size(), utf8.constData(), utf8.size(), salt, ops, size_t(memory),
                                 crypto_pwhash_ALG_ARGON2ID13) == 0;
}

QString damaged()
{
    return QStringLiteral(
        "La copia está dañada: su contenido cifrado no se puede leer entero. No se ha cambiado nada.");
}

} // namespace

std::optional<QString> missingLibrary()
{
    if (SodiumFunctions::load())
        return std::nullopt;
    return SodiumFunctions::missing();
}

bool isSealed(QByteArrayView bytes)
{
    return bytes.startsWith(Magic);
}

std::optional<QByteArray> seal(QByteArrayView plain, const QString& password)
{
    const SodiumFunctions* sodium = SodiumFunctions::load();
    if (!sodium || sodium->sodium_init() < 0)
        return std::nullopt;
    const quint64 ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const quint64 memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    QByteArray out;
    // Reserves room for each chunk's authentication bytes. For 100000 plain bytes: 48 + 24 +
    // 100000 + 2 × 17 = 100106, which is exactly the size written for the two chunks of 65536 and
    // 34464 bytes.
    out.reserve(HeaderSize + crypto_secretstream_xchacha20poly1305_HEADERBYTES + plain.size() +
                (plain.size() / ChunkSize + 1) * crypto_secretstream_xchacha20poly1305_ABYTES);
    out += Magic;
    out.resize(out.size() + 16);
    qToLittleEndian(ops, out.data() + Magic.size());
    qToLittleEndian(memory, out.data() + Magic.size() + 8);
    std::array<unsigned char, crypto_pwhash_SALTBYTES> salt;
    sodium->randombytes_buf(salt.data(), salt.size());
    out.append(reinterpret_cast<const char*>(salt.data()), salt.size());

    Key key;
    if (!deriveKey(sodium, key, password, salt.data(), ops, memory))
        return std::nullopt;
    crypto_secretstream_xchacha20poly1305_state state;
    std::array<unsigned char, crypto_secretstream_xchacha20poly1305_HEADERBYTES> streamHeader;
    sodium->crypto_secretstream_xchacha20poly1305_init_push(&state, streamHeader.data(), key.data());
    // Once init_push has set up the state, the derived key is no longer needed and is wiped.
    sodium->sodium_memzero(key.data(), key.size());
    out.append(reinterpret_cast<const char*>(streamHeader.data()), streamHeader.size());

    // The file's header is bound to every chunk, so that changing the cost or the salt is refused as well.
    const QByteArray header = out.left(HeaderSize);
    qsizetype done = 0;
    // Because this is a do-while, empty input still gets one zero-length chunk tagged final; open
    // accepts nothing without that final tag.
    do {
        const qsizetype length = std::min(ChunkSize, plain.size() - done);
        const bool last = done + length == plain.size();
        const qsizetype at = out.size();
        out.resize(at + length + crypto_secretstream_xchacha20poly1305_ABYTES);
        sodium->crypto_secretstream_xchacha20poly1305_push(
            &state, reinterpret_cast<unsigned char*>(out.data() + at), nullptr,
            reinterpret_cast<const unsigned char*>(plain.data() + done), length,
            reinterpret_cast<const unsigned char*>(header.constData()), header.size(),
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        done += length;
    } while (done < plain.size());
    return out;
}

std::optional<QString> open(QByteArrayView sealed, const QString& password, QByteArray& plain)
{
    // plain is cleared now and on every failure below, so the caller never receives part of the
    // bytes.
    plain.clear();
    const SodiumFunctions* sodium = SodiumFunctions::load();
    if (!sodium)
        return QStringLiteral("No se puede abrir esta copia protegida con contraseña: %1. No se ha cambiado nada.")
            .arg(SodiumFunctions::missing());
    if (sodium->sodium_init() < 0)
        return QStringLiteral("No se ha podido preparar el descifrado de la copia.");
    if (!isSealed(sealed) || sealed.size() < HeaderSize + crypto_secretstream_xchacha20poly1305_HEADERBYTES)
        return damaged();
    // The file's own cost is used rather than the current constants, so a copy can be opened with
    // the cost it was sealed with.
    const quint64 ops = qFromLittleEndian<quint64>(sealed.data() + Magic.size());
    const quint64 memory = qFromLittleEndian<quint64>(sealed.data() + Magic.size() + 8);
    // The bounds stop a forged header from asking for more than 16 passes or 1 GiB of memory.
    if (ops < crypto_pwhash_OPSLIMIT_MIN || ops > MaxOps || memory < crypto_pwhash_MEMLIMIT_MIN || memory > MaxMemory)
        return damaged();
    const auto* salt = reinterpret_cast<const unsigned char*>(sealed.data() + Magic.size() + 16);
    Key key;
    if (!deriveKey(sodium, key, password, salt, ops, memory))
        return QStringLiteral("No hay memoria suficiente para descifrar la copia.");
    crypto_secretstream_xchacha20poly1305_state state;
    const auto* streamHeader = reinterpret_cast<const unsigned char*>(sealed.data() + HeaderSize);
    const int started = sodium->crypto_secretstream_xchacha20poly1305_init_pull(&state, streamHeader, key.data());
    sodium->sodium_memzero(key.data(), key.size());
    if (started != 0)
        return damaged();

    const QByteArrayView header = sealed.first(HeaderSize);
    qsizetype at = HeaderSize + crypto_secretstream_xchacha20poly1305_HEADERBYTES;
    bool first = true;
    for (;;) {
        // Each stored chunk is up to 65536 + 17 bytes, and the last one holds whatever remains.
        // For a 100106-byte file, after the 72 header bytes come chunks of 65553 and 34481 bytes.
        const qsizetype length =
            std::min(ChunkSize + qsizetype(crypto_secretstream_xchacha20poly1305_ABYTES), sealed.size() - at);
        // Fewer than 17 bytes left means the stream ended without a final tag, as in a cut file.
        if (length < qsizetype(crypto_secretstream_xchacha20poly1305_ABYTES)) {
            plain.clear();
            return damaged();
        }
        const qsizetype had = plain.size();
        // plain grows by the chunk's plain size so that pull can write straight into it.
        plain.resize(had + length - crypto_secretstream_xchacha20poly1305_ABYTES);
        unsigned char tag = 0;
        if (sodium->crypto_secretstream_xchacha20poly1305_pull(
                &state, reinterpret_cast<unsigned char*>(plain.data() + had), nullptr, &tag,
                reinterpret_cast<const unsigned char*>(sealed.data() + at), length,
                reinterpret_cast<const unsigned char*>(header.data()), header.size()) != 0) {
            plain.clear();
            // The first chunk is where a wrong key shows; past it the key was right and the file was changed.
            if (first)
                return QStringLiteral("La contraseña no es la de esta copia, o el archivo está dañado. "
                                      "No se ha cambiado nada.");
            return damaged();
        }
        first = false;
        at += length;
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
            // Bytes after the final chunk are refused, so that appended data cannot pass
            // unnoticed.
            if (at != sealed.size()) {
                plain.clear();
                return damaged();
            }
            return std::nullopt;
        }
    }
}

} // namespace BackupCipher
