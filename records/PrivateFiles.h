// Files and folders that only their owner may read and write (0600, folders 0700) whatever the umask, since they hold
// pupils' data on computers that several people share. A file that already exists keeps its mode.
#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <optional>

class QSaveFile;

namespace PrivateFiles {

// The mode of every file the program makes.
inline constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes the whole file or leaves what was there: the bytes go to a file beside it that then takes its name.
// Returns the Spanish message of a failure, or nothing.
std::optional<QString> write(const QString& path, QByteArrayView bytes);
// A new file that keeps what it holds for good (an archived school year): written whole as write does, then left
// readable by its owner only (0400). Returns the Spanish message of a failure, or nothing.
std::optional<QString> writeKept(const QString& path, QByteArrayView bytes);
// Makes the folder and any missing folder above it, each made one 0700; an existing folder is left as it is.
std::optional<QString> makeFolder(const QString& path);
// Opens file for writing: the file it replaces at commit() passes its mode on, and a new one is made OwnerOnly.
bool openForWriting(QSaveFile& file);
// Makes an empty OwnerOnly file at path unless something is there already, for a library that would create the file
// by the umask (SQLite's databases) to find and fill. Returns the Spanish message of a failure, or nothing.
std::optional<QString> makeEmpty(const QString& path);
// Gives a file the program has just made itself the owner-only mode.
bool makeOwnerOnly(const QString& path);

} // namespace PrivateFiles
