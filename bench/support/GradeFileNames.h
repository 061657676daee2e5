#pragma once
// The six grade files' names, grade 1 first, as FullGradeFiles takes them.

#include "backup/CopiaSeguridad.h"

#include <QStringList>

inline QStringList gradeFileNames()
{
    QStringList names;
    for (const char* name : CopiaSeguridad::ArchivosGrado)
        names.append(QLatin1String(name));
    return names;
}
