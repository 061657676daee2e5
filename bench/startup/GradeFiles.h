#pragma once
// The six grade files, each with all 150 records filled, in a temporary working directory of their own: the
// heaviest files a grade screen ever loads.

#include <QString>
#include <QTemporaryDir>

class GradeFiles
{
public:
    GradeFiles();

    bool isReady() const { return m_ready; }
    QString path() const { return m_dir.path(); }

private:
    static bool fill(const QString& file);

    QTemporaryDir m_dir;
    bool m_ready = false;
};
