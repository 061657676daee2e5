#pragma once
// The school and the teacher, as "Datos del centro" keeps them and the reports for the families print them. Empty
// texts where the teacher has not given them. With them, the day the school year starts.

#include "results/CursoEscolar.h"

#include <QString>

#include <optional>

struct DatosCentro
{
    QString centro;
    QString localidad;
    QString docente;
    // None where the teacher has not set it: the country's (InicioCurso::delSistema).
    std::optional<InicioCurso> inicioCurso = std::nullopt;

    bool vacio() const { return centro.isEmpty() && localidad.isEmpty() && docente.isEmpty(); }
};
