#include "records/FileSystemType.h"

#include <QFile>

#include <array>
#include <sys/vfs.h>

namespace FileSystemType {

namespace {

// The magic numbers of linux/magic.h and the SMB client's own, which that header lacks.
constexpr std::array<long, 4> NetworkTypes{
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
};

long askSystem(const QString& folder)
{
    struct statfs info
    {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    return long(info.f_type);
}

Probe& probe()
{
    static Probe current;
    return current;
}

} // namespace

bool isNetworkType(long type)
{
    for (const long network : NetworkTypes)
        if (type == network)
            return true;
    return false;
}

bool isNetwork(const QString& folder)
{
    return isNetworkType(probe() ? probe()(folder) : askSystem(folder));
}

void setProbe(Probe replacement)
{
    probe() = std::move(replacement);
}

} // namespace FileSystemType
