#include "grade_screen/GradeSheet.h"

#include "grade_screen/EntryValidator.h"
#include "grade_screen/GradeScreenLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace GradeScreenLayout;

GradeSheet::GradeSheet(const GradeInstance& instance) : GradeForm(instance), m_asPrinted(*this)
{
    // Never shown, so nothing on it ever takes the focus and draws a cursor or a focus frame.
    setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* field : m_entries)
        field->setFocusPolicy(Qt::NoFocus);
}

void GradeSheet::fill(const RegistroAlumno& registro, std::optional<Sexo> sexo, const CeldasResultado& celdas,
                      const QString& date)
{
    for (const EntryField& f : EntryFields) {
        EntryValidator::showRecordText(entry(f.campo), registro.textoVisible(f.campo));
        // The start of a long name, as a field that was just filled and left shows it.
        entry(f.campo)->setCursorPosition(0);
    }
    // Radio buttons of one parent exclude each other only while one of them is checked.
    m_hombre->setAutoExclusive(false);
    m_mujer->setAutoExclusive(false);
    m_hombre->setChecked(sexo == Sexo::Hombre);
    m_mujer->setChecked(sexo == Sexo::Mujer);
    m_hombre->setAutoExclusive(true);
    m_mujer->setAutoExclusive(true);
    for (const ResultCellLabel& cell : m_resultCells)
        showResult(cell, celdas.*cell.celda->texto);
    m_date->setText(date);
}

void GradeSheet::showAge(const QString& age)
{
    EntryValidator::showRecordText(entry(Campo::Edad), age);
    entry(Campo::Edad)->setCursorPosition(0);
}

SheetDrawing::Sheet GradeSheet::capture()
{
    return SheetDrawing::capture(*this);
}

QString GradeSheet::documentName(const GradeInstance& instance, const QString& nombre)
{
    const QString pupil = nombre.trimmed();
    const QString grade = QString::fromLatin1(instance.label);
    return pupil.isEmpty() ? grade : grade + QStringLiteral(" - ") + pupil;
}
