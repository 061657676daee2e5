#pragma once
// The school and the teacher, as "Datos del centro" keeps them and the reports for the families print them. Empty
// texts where the teacher has not given them.

#include <QString>

struct DatosCentro
{
    QString centro;
    QString localidad;
    QString docente;

    bool vacio() const { return centro.isEmpty() && localidad.isEmpty() && docente.isEmpty(); }
};
