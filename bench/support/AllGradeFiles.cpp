#include "bench/support/AllGradeFiles.h"

#include "grade_screen/GradeInstance.h"

namespace {

QStringList gradeFileNames()
{
    QStringList names;
    for (const GradeInstance& grado : GradeInstances)
        names << QString::fromLatin1(grado.archivo);
    return names;
}

} // namespace

AllGradeFiles::AllGradeFiles() : FullGradeFiles(gradeFileNames()) {}
