// Files and folders that only their owner may read and write (0600, folders 0700) whatever the umask, since they hold
// pupils' data on computers that several people share. A file that already exists keeps its mode.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace PrivateFiles {

// Writes the whole file or leaves what was there: the bytes go to a file beside it that then takes its name.
// Returns the Spanish message of a failure, or nothing.
std::optional<QString> write(const QString& path, QByteArrayView bytes);
// Makes the folder and any missing folder above it, each made one 0700; an existing folder is left as it is.
std::optional<QString> makeFolder(const QString& path);

} // namespace PrivateFiles
