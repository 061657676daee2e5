/*
 * Gives FullGradeFiles one file name per entry of GradeInstances, from its archivo field, so the
 * base constructor fills each of those files.
 */
#include "bench/support/AllGradeFiles.h"

#include "grade_screen/GradeInstance.h"

namespace {

QStringList gradeFileNames()
{
    QStringList names;
    for (const GradeInstance& instance : GradeInstances)
        names << QString::fromLatin1(instance.archivo);
    return names;
}

} // namespace

AllGradeFiles::AllGradeFiles() : FullGradeFiles(gradeFileNames()) {}
