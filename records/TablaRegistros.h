// The 150 records of a grade, record 1 first: what a grade file holds, the record book keeps, the recovery file
// saves and the class table shows. The record numero (1 to 150) is element numero - 1.
#pragma once

#include "records/RegistroAlumno.h"

#include <array>

using TablaRegistros = std::array<RegistroAlumno, 150>;
