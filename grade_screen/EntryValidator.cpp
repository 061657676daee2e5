#include "grade_screen/EntryValidator.h"

EntryValidator::EntryValidator(RegistroAlumno::Campo campo, QObject* parent) : QValidator(parent), m_campo(campo) {}

QValidator::State EntryValidator::validate(QString& input, int&) const
{
    return RegistroAlumno::admiteTexto(m_campo, input) ? Acceptable : Invalid;
}
