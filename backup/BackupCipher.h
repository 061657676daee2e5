// A copy's bytes sealed with a password: the key is derived with Argon2id from the password and a random salt, and the
// bytes are encrypted and authenticated in chunks with libsodium's XChaCha20-Poly1305 secret stream, so that a wrong
// password, a changed byte or a cut file are all refused. A short header says what the file is and holds the salt and
// the cost of the derivation.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace BackupCipher {

// Whether the bytes begin as sealed ones do.
bool isSealed(QByteArrayView bytes);
// Why nothing can be sealed nor opened: "falta la biblioteca libsodium (paquete libsodium23)"; nothing when libsodium
// is there.
std::optional<QString> missingLibrary();
// The sealed bytes, or nothing when libsodium is missing or the system gave no memory for the key's derivation.
std::optional<QByteArray> seal(QByteArrayView plain, const QString& password);
// The plain bytes into plain; otherwise the Spanish message of why they cannot be had.
std::optional<QString> open(QByteArrayView sealed, const QString& password, QByteArray& plain);

} // namespace BackupCipher
