#pragma once
// A real, tiny disk for the tests of a full disk: a tmpfs of a few pages mounted over a folder for as long as this
// lives, in a mount namespace of the test process's own, so no mount outlives the test whatever happens. Only root
// may mount; a test skips, saying why, where possible() is false.

#include <QByteArray>
#include <QString>

class SmallDisk
{
public:
    static constexpr qint64 PageSize = 4096;

    // Whether this process may mount (root, and a mount namespace of its own); the first call makes the namespace.
    static bool possible();
    // The reason to give when a test skips for want of possible().
    static const char* skipReason();

    explicit SmallDisk(const QString& folder, qint64 size = 64 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }

    // Fills the disk with a file of its own, leaving exactly this many bytes (whole pages) free.
    bool fill(qint64 freeBytes);
    // Frees what fill took.
    bool empty();

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
