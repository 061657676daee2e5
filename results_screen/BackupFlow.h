// "Copia de seguridad" and "Restaurar copia" of the results screen: the file chosen, the password, the copy checked
// and shown before it replaces anything, the open grade screens closed first, and what came of it said in a message.
#pragma once

#include <QMap>
#include <QString>

#include <functional>

class QWidget;

class BackupFlow
{
public:
    // dataFolder holds the grade files; gradeNames names each grade (1 to 6) as its tab does; closeGradeScreens asks
    // the open grade screens closed and is false when the teacher keeps one open; restored runs after a restore.
    BackupFlow(QWidget* parent, QString dataFolder, QMap<int, QString> gradeNames,
               std::function<bool(QWidget* asking)> closeGradeScreens, std::function<void()> restored);

    void makeCopy();
    void restoreCopy();

private:
    QWidget* m_parent;
    QString m_dataFolder;
    QMap<int, QString> m_gradeNames;
    std::function<bool(QWidget*)> m_closeGradeScreens;
    std::function<void()> m_restored;
};
