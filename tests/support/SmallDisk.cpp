/*
 * possible() moves the process into a mount namespace of its own, once. A SmallDisk mounts a tmpfs
 * of the given size over the folder for its lifetime. fill writes pages until the disk is full,
 * then truncates the file so that a set number of bytes stays free; empty deletes that file.
 */
#include "tests/support/SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

bool SmallDisk::possible()
{
    // Static, so the namespace is made on the first call only. Private propagation keeps later
    // mounts out of the parent namespace.
    static const bool isolated =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return isolated;
}

const char* SmallDisk::skipReason()
{
    return "a full disk needs a tmpfs of the test's own, which only root may mount";
}

SmallDisk::SmallDisk(const QString& folder, qint64 size) : m_folder(QFile::encodeName(folder))
{
    // Size in bytes; the default of 65536 gives sixteen 4096-byte pages.
    const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
    m_mounted = possible() &&
                ::mount("kevra1-test", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while a file in the folder is still open.
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

bool SmallDisk::fill(qint64 freeBytes)
{
    const QByteArray path = m_folder + "/filling";
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray page(PageSize, 'r');
    qint64 size = 0;
    ssize_t written = 0;
    while ((written = ::write(fd, page.constData(), page.size())) > 0)
        size += written;
    // Example: 65536 bytes written before ENOSPC and freeBytes 8192 truncates the file to 57344,
    // leaving 8192 free.
    const bool full = written < 0 && errno == ENOSPC && size >= freeBytes;
    const bool done = full && ::ftruncate(fd, size - freeBytes) == 0;
    ::close(fd);
    return done;
}

bool SmallDisk::empty()
{
    return ::unlink((m_folder + "/filling").constData()) == 0;
}
