#include "records/SaveFolder.h"

#include "records/PrivateFiles.h"

#include <QDir>
#include <QStandardPaths>

namespace SaveFolder {

QString path()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    const QString folder = QDir(documents).filePath(QLatin1String(Name));
    // A folder the teacher made herself keeps its mode: she may mean to share it.
    if (PrivateFiles::makeFolder(folder))
        return documents;
    return folder;
}

QString filePath(const QString& fileName)
{
    return QDir(path()).filePath(fileName);
}

} // namespace SaveFolder
