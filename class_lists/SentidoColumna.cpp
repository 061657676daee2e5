/*
 * Turns a column's header text into the meaning the class list gives it, and each meaning back
 * into the label shown to the teacher. The lookup folds the header and looks it up in a hash built
 * once from the table of known headers. ListaClase uses this both to find the header row and to
 * name each column. Any text the table does not hold gives Ninguno.
 */
#include "class_lists/SentidoColumna.h"

#include "class_lists/FoldedText.h"

#include <QHash>

#include <utility>

namespace {

// Headers as school systems write them, in Spanish, Valencian/Catalan and the Latin-American forms; compared folded.
const std::pair<const char*, SentidoColumna> Encabezados[] = {
    {"Alumno/a", SentidoColumna::NombreCompleto},
    {"Alumno", SentidoColumna::NombreCompleto},
    {"Alumnado", SentidoColumna::NombreCompleto},
    {"Alumna", SentidoColumna::NombreCompleto},
    {"Alumne", SentidoColumna::NombreCompleto},
    {"Alumne/a", SentidoColumna::NombreCompleto},
    {"Apellidos, Nombre", SentidoColumna::NombreCompleto},
    {"Apellidos y nombre", SentidoColumna::NombreCompleto},
    {"Nombre y apellidos", SentidoColumna::NombreCompleto},
    {"Nombre completo", SentidoColumna::NombreCompleto},
    {"Cognoms, Nom", SentidoColumna::NombreCompleto},
    {"Cognoms i nom", SentidoColumna::NombreCompleto},
    {"Nom i cognoms", SentidoColumna::NombreCompleto},
    {"Nombre", SentidoColumna::Nombre},
    {"Nombre(s)", SentidoColumna::Nombre},
    {"Nom", SentidoColumna::Nombre},
    {"Primer apellido", SentidoColumna::PrimerApellido},
    {"1er apellido", SentidoColumna::PrimerApellido},
    {"Apellido1", SentidoColumna::PrimerApellido},
    {"Apellido paterno", SentidoColumna::PrimerApellido},
    {"Cognom 1", SentidoColumna::PrimerApellido},
    {"Primer cognom", SentidoColumna::PrimerApellido},
    {"Segundo apellido", SentidoColumna::SegundoApellido},
    {"2º apellido", SentidoColumna::SegundoApellido},
    {"Apellido2", SentidoColumna::SegundoApellido},
    {"Apellido materno", SentidoColumna::SegundoApellido},
    {"Cognom 2", SentidoColumna::SegundoApellido},
    {"Segon cognom", SentidoColumna::SegundoApellido},
    {"Apellidos", SentidoColumna::Apellidos},
    {"Cognoms", SentidoColumna::Apellidos},
    {"Sexo", SentidoColumna::Sexo},
    {"Sexe", SentidoColumna::Sexo},
    {"Género", SentidoColumna::Sexo},
    {"Gènere", SentidoColumna::Sexo},
    {"Fecha de nacimiento", SentidoColumna::FechaNacimiento},
    {"F. Nacimiento", SentidoColumna::FechaNacimiento},
    {"Fecha nacimiento", SentidoColumna::FechaNacimiento},
    {"Fecha nac.", SentidoColumna::FechaNacimiento},
    {"F. Nac.", SentidoColumna::FechaNacimiento},
    {"Data naix.", SentidoColumna::FechaNacimiento},
    {"Data naixement", SentidoColumna::FechaNacimiento},
    {"Data de naixement", SentidoColumna::FechaNacimiento},
    {"NIA", SentidoColumna::IdentificadorEscolar},
    {"Nº Id. Escolar", SentidoColumna::IdentificadorEscolar},
    {"Número de identificación escolar", SentidoColumna::IdentificadorEscolar},
    {"Identificador", SentidoColumna::Identificador},
    {"Matrícula", SentidoColumna::Matricula},
    {"CURP", SentidoColumna::Curp},
    {"RUN", SentidoColumna::Run},
    {"RUT", SentidoColumna::Run},
    {"DNI/Pasaporte", SentidoColumna::DniPasaporte},
    {"DNI", SentidoColumna::DniPasaporte},
    {"Pasaporte", SentidoColumna::DniPasaporte},
    {"Unidad", SentidoColumna::Grupo},
    {"Grupo", SentidoColumna::Grupo},
    {"Grup", SentidoColumna::Grupo},
    {"Curso", SentidoColumna::Grupo},
    {"Curs", SentidoColumna::Grupo},
    {"Enseñanza", SentidoColumna::Grupo},
    {"Ensenyança", SentidoColumna::Grupo},
    {"Grado", SentidoColumna::Grado},
};

const QHash<QString, SentidoColumna>& tablaEncabezados()
{
    // Built on first use only; C++ runs the initialization of a function-local static once, even
    // when threads call at the same time.
    static const QHash<QString, SentidoColumna> tabla = [] {
        QHash<QString, SentidoColumna> hecha;
        // Keys are folded with the same FoldedText::fold used in the lookup, so a header matches
        // whatever forms fold to the same text. QHash::insert overwrites, so where two entries
        // fold to one key, the later one holds it.
        for (const auto& [encabezado, sentido] : Encabezados)
            hecha.insert(FoldedText::fold(QString::fromUtf8(encabezado)), sentido);
        return hecha;
    }();
    return tabla;
}

} // namespace

QString textoSentido(SentidoColumna sentido)
{
    // Each enumerator has its own case, so there is no default for an unlisted value.
    switch (sentido) {
    case SentidoColumna::Ninguno:
        return QStringLiteral("No se usa");
    case SentidoColumna::NombreCompleto:
        return QStringLiteral("Nombre completo");
    case SentidoColumna::Nombre:
        return QStringLiteral("Nombre");
    case SentidoColumna::PrimerApellido:
        return QStringLiteral("Primer apellido");
    case SentidoColumna::SegundoApellido:
        return QStringLiteral("Segundo apellido");
    case SentidoColumna::Apellidos:
        return QStringLiteral("Apellidos");
    case SentidoColumna::Sexo:
        return QStringLiteral("Sexo");
    case SentidoColumna::FechaNacimiento:
        return QStringLiteral("Fecha de nacimiento");
    case SentidoColumna::IdentificadorEscolar:
        return QStringLiteral("Nº Id. Escolar (NIA)");
    case SentidoColumna::Identificador:
        return QStringLiteral("Identificador");
    case SentidoColumna::Matricula:
        return QStringLiteral("Matrícula");
    case SentidoColumna::Curp:
        return QStringLiteral("CURP");
    case SentidoColumna::Run:
        return QStringLiteral("RUN");
    case SentidoColumna::DniPasaporte:
        return QStringLiteral("DNI/Pasaporte");
    case SentidoColumna::Grupo:
        return QStringLiteral("Grupo");
    case SentidoColumna::Grado:
        return QStringLiteral("Grado");
    }
    // Only reached by a value outside the enumerators, which gets an empty label.
    return {};
}

SentidoColumna sentidoDeEncabezado(const QString& encabezado)
{
    // An empty header, or one the table lacks, gives Ninguno, so that column waits for the teacher
    // to pick its meaning.
    return tablaEncabezados().value(FoldedText::fold(encabezado), SentidoColumna::Ninguno);
}
