// Whether a file is about to go onto a drive that is easily lost (a USB stick, a memory card), where a copy of the
// pupils' data should be sealed with a password.
#pragma once

#include <QString>

namespace RemovableDrive {

// Whether a mount point is where the desktop mounts removable drives: under /media or /run/media.
bool isRemovableMountPoint(const QString& mountPoint);
// Whether the folder, or the nearest one above it that exists, lies on such a drive: by its mount point, or by the
// system's removable flag of its disk.
bool holds(const QString& folder);

} // namespace RemovableDrive
