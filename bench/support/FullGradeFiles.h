#pragma once
// Grade files with all 150 records filled, in a temporary folder of their own: the heaviest files the record book
// loads and saves, and a grade screen opens.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class FullGradeFiles
{
public:
    // fileNames: the files to write in the folder, each one full.
    explicit FullGradeFiles(const QStringList& fileNames);

    // False when the folder or one of the files could not be written.
    bool isReady() const { return m_ready; }
    // The folder, which the program takes as its working directory.
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& fileName) const { return m_dir.filePath(fileName); }

private:
    static bool fill(const QString& file);

    QTemporaryDir m_dir;
    bool m_ready = false;
};
