// The history database copied whole, as SQLite itself copies a database in use (its backup interface): out of the
// file into bytes, in one read transaction, so that the copy is consistent while the program writes; and from such
// bytes back into the file, under SQLite's own locks, so that a connection already open on it sees the new content.
// What the tables hold is not looked at.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace DatabaseCopy {

// The database at path as the bytes of a database file, into bytes; otherwise the Spanish message of why not.
std::optional<QString> read(const QString& path, QByteArray& bytes);
// The database those bytes hold becomes the content of the database at path (made 0600 when missing); otherwise the
// Spanish message of why not, with the database as it was.
std::optional<QString> write(QByteArrayView bytes, const QString& path);

} // namespace DatabaseCopy
