/*
 * Decides whether a folder lies on a removable drive. It first climbs from the folder to the
 * nearest folder that exists, then asks QStorageInfo which mount holds it. The drive counts as
 * removable if that mount point is under a desktop's removable-media root. Failing that, it counts
 * as removable if the kernel's sysfs entry for the mount's block device carries a removable flag
 * of "1".
 */
#include "results_screen/RemovableDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// The kernel's flag for the disk a partition ("sdb1") or whole disk ("sdb") belongs to.
bool removableFlag(const QString& device)
{
    // Only real device nodes have a sysfs entry; pseudo devices such as "tmpfs" answer false here.
    if (!device.startsWith(QStringLiteral("/dev/")))
        return false;
    // Strips "/dev/" ("/dev/sdb1" becomes "sdb1") and resolves the sysfs symlink into the device
    // tree. An empty result means the entry does not exist.
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") + device.mid(5)).canonicalFilePath();
    if (block.isEmpty())
        return false;
    // A partition's own folder sits inside its disk's folder, so the parent is tried after the
    // folder itself; the first flag file that opens decides.
    for (const QString& folder : {block, QFileInfo(block).path()}) {
        QFile flag(folder + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    // No readable flag in either folder: not treated as removable.
    return false;
}

} // namespace

namespace RemovableDrive {

bool isRemovableMountPoint(const QString& mountPoint)
{
    // Cleaned first so that "/media/../home" does not pass as a removable mount.
    const QString clean = QDir::cleanPath(mountPoint);
    return clean.startsWith(QStringLiteral("/media/")) || clean.startsWith(QStringLiteral("/run/media/"));
}

bool holds(const QString& folder)
{
    // The folder may not exist yet, as with a save target still to be made, so the loop walks up
    // until it finds a folder that does; it stops at the root.
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(existing).isDir() && existing != QDir::rootPath())
        existing = QFileInfo(existing).path();
    const QStorageInfo storage(existing);
    // An invalid storage, with no mount found, is taken as not removable.
    if (!storage.isValid())
        return false;
    return isRemovableMountPoint(storage.rootPath()) || removableFlag(QString::fromLocal8Bit(storage.device()));
}

} // namespace RemovableDrive
