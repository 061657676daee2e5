#include "records/FileAccess.h"

#include <QSaveFile>

#include <unistd.h>

bool FileAccess::open(QFileDevice& file, QIODevice::OpenMode mode)
{
    return file.open(mode);
}

bool FileAccess::seek(QFileDevice& file, qint64 position)
{
    return file.seek(position);
}

qint64 FileAccess::read(QFileDevice& file, char* data, qint64 size)
{
    return file.read(data, size);
}

qint64 FileAccess::write(QFileDevice& file, const char* data, qint64 size)
{
    return file.write(data, size);
}

bool FileAccess::syncToDisk(QFileDevice& file)
{
    // QFile offers no way to reach the disk itself; fsync on its descriptor does.
    return file.flush() && ::fsync(file.handle()) == 0;
}

bool FileAccess::commit(QSaveFile& file)
{
    return file.commit();
}

FileAccess& FileAccess::local()
{
    static FileAccess instance;
    return instance;
}
