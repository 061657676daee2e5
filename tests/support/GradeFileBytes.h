#pragma once
// Grade files as bytes on disk for the tests: reading and writing whole files, and dropping root's right to ignore
// file permissions for the cases that need a permission to be missing.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <unistd.h>

// The file's bytes, or a marker that can never equal a grade file's when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<could not read ") + path.toUtf8() + '>';
    return file.readAll();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every name in the folder, hidden ones too: what a failed write must leave as it was.
inline QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Root passes every permission check, so while this lives the process acts as user "nobody" (uid 65534) instead.
// It keeps root's groups: what it must reach has to be open to the group and to others alike.
class AsNobody
{
public:
    AsNobody()
    {
        if (geteuid() == 0)
            m_switched = seteuid(65534) == 0;
        m_permissionsChecked = geteuid() != 0;
    }
    ~AsNobody()
    {
        if (m_switched && seteuid(0) != 0)
            qFatal("could not return to root after a permission test");
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

    // False when running as root and the effective user could not be changed: permissions would not be checked.
    bool permissionsChecked() const { return m_permissionsChecked; }

private:
    bool m_switched = false;
    bool m_permissionsChecked = false;
};
