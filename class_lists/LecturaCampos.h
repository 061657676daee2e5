// The cells of a class list read into what they say: a sex, a birth date, a grade of primary school, a CURP.
#pragma once

#include "evaluation/Sexo.h"

#include <QDate>
#include <QString>

#include <optional>

namespace LecturaCampos {

// "H", "Mujer", "Varón", "Dona", "Niña"...; nothing for a word that names neither.
std::optional<Sexo> sexo(const QString& texto);

// DD/MM/AAAA, D/M/AA (with "/", "-" or "."), ISO, a date and time, or a spreadsheet's day number; an invalid date
// for anything else.
QDate fecha(const QString& texto);

struct LecturaGrado
{
    int grado = 0;          // 1 to 6; 0 where the text names no grade of primary school
    bool otraEtapa = false; // the text names another stage (ESO, infantil, bachillerato...) or a grade above sixth
};
// A group or grade as school lists write it: "4º A", "4ºA", "4P-A", "4º Primaria A", "4º E.P.", "Cuarto", "Quart",
// "4".
LecturaGrado grado(const QString& texto);

struct DatosCurp
{
    QDate fechaNacimiento;
    std::optional<Sexo> sexo;
};
// What a CURP says of its holder, where it is well formed and its check digit is right.
std::optional<DatosCurp> curp(const QString& texto);

} // namespace LecturaCampos
