// Everything kept about one pupil as a PDF a family can read: the identity, the record in the grade file, the place of
// each school year and every evaluation, in simple tables of text.
#pragma once

#include "pupil_data/DatosAlumno.h"

#include <QByteArray>
#include <QDate>

namespace PupilDataPdf {

// The PDF's bytes, on the paper every PDF of the program takes, as of the day given.
QByteArray bytes(const DatosAlumno& datos, QDate today);

} // namespace PupilDataPdf
