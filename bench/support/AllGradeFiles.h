#pragma once
// The six grade files, named as the grade screens open them, each one full.

#include "bench/support/FullGradeFiles.h"

class AllGradeFiles : public FullGradeFiles
{
public:
    AllGradeFiles();
};
