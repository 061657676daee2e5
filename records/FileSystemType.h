#pragma once
// Whether a folder lies on a network file system (NFS, SMB/CIFS: a school's shared folder), as statfs tells. What a
// program may expect of such a folder differs: no shared memory between computers, so no SQLite write-ahead log.
// Tests replace the system's answer to play a network folder.

#include <QString>

#include <functional>

namespace FileSystemType {

// statfs's f_type for the folder, or -1 when it cannot be asked.
using Probe = std::function<long(const QString& folder)>;

// Whether folder is on NFS, SMB or CIFS.
bool isNetwork(const QString& folder);
// Whether a statfs f_type is one of theirs.
bool isNetworkType(long type);

// Replaces the system's answer for every folder; an empty probe goes back to asking the system.
void setProbe(Probe probe);

} // namespace FileSystemType
