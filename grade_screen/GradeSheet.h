#pragma once
// A pupil's evaluation sheet made from the pupil's data instead of a working grade screen: the same controls in the
// same places, filled with the record, the sex and the results, and held as IMPRIMIR prints them (working controls
// hidden, background white). Made for drawing only: it holds no lock, reads no file and is never shown. One sheet is
// filled and captured pupil after pupil.

#include "evaluation/Evaluar.h"
#include "evaluation/Sexo.h"
#include "grade_screen/GradeForm.h"
#include "grade_screen/PrintingState.h"
#include "printing/SheetDrawing.h"
#include "records/RegistroAlumno.h"

#include <QString>

#include <optional>

class GradeSheet : public GradeForm
{
    Q_OBJECT
public:
    explicit GradeSheet(const GradeInstance& instance);

    // The sheet of one pupil; date is the text of the date label, as the grade screen writes today's.
    void fill(const RegistroAlumno& registro, std::optional<Sexo> sexo, const CeldasResultado& celdas,
              const QString& date);
    // The age field shows age, whatever the pupil's record says.
    void showAge(const QString& age);
    SheetDrawing::Sheet capture();
    // The name the print queue shows for one pupil's sheet, as IMPRIMIR names it.
    static QString documentName(const GradeInstance& instance, const QString& nombre);

private:
    // Held for the sheet's whole life: it is only ever drawn as printed.
    PrintingState m_asPrinted;
};
