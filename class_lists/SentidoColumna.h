// What a column of a class list holds, as its header says or as the teacher picks it.
#pragma once

#include <QString>

enum class SentidoColumna {
    Ninguno,
    NombreCompleto, // "Apellidos, Nombre" or "Nombre Apellidos" in one cell
    Nombre,
    PrimerApellido,
    SegundoApellido,
    Apellidos, // both surnames in one cell
    Sexo,
    FechaNacimiento,
    // The pupil's identifiers, from the one most worth keeping to the last resort.
    IdentificadorEscolar, // NIA, "Nº Id. Escolar"
    Identificador,
    Matricula,
    Curp,
    Run,
    DniPasaporte,
    Grupo, // "4º A", "4P-A", "Cuarto"...; the letter alone where a Grado column is there too
    Grado, // the grade alone, "4" or "Cuarto"
};

// The meaning as the preview names it for the teacher to pick.
QString textoSentido(SentidoColumna sentido);
// The meaning of a header cell; Ninguno when it is not a header this program knows.
SentidoColumna sentidoDeEncabezado(const QString& encabezado);
