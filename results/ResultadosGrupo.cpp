#include "results/ResultadosGrupo.h"

#include "evaluation/Normas.h"
#include "evaluation/NumberText.h"
#include "results/Edad.h"
#include "results/NombreAlumno.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace ResultadosGrupo {

namespace {

using Campo = RegistroAlumno::Campo;

QVariant comoDecimal(const QString& texto, const QLocale& locale)
{
    const NumberText::Conversion<double> numero = NumberText::toDouble(texto, locale);
    return numero.ok() ? QVariant(numero.value) : QVariant();
}

// A count is only a number in the table when it is a whole one; "10.5" stays as typed.
QVariant comoEntero(const QString& texto, const QLocale& locale)
{
    const NumberText::Conversion<double> numero = NumberText::toDouble(texto, locale);
    if (!numero.ok() || numero.value != std::trunc(numero.value) || std::abs(numero.value) > 1e9)
        return {};
    return int(numero.value);
}

bool muestraAlgo(const RegistroAlumno& registro)
{
    for (int campo = 0; campo < RegistroAlumno::NumeroCampos; ++campo) {
        if (!registro.textoVisible(Campo(campo)).isEmpty())
            return true;
    }
    return false;
}

// The text of the entry Evaluar stopped at; empty for none.
const QString& textoDe(const EntradasPrueba& entradas, Entrada entrada)
{
    static const QString ninguna;
    switch (entrada) {
    case Entrada::Resistencia:
        return entradas.resistencia;
    case Entrada::Velocidad:
        return entradas.velocidad;
    case Entrada::Lagartijas:
        return entradas.lagartijas;
    case Entrada::Abdominales:
        return entradas.abdominales;
    case Entrada::Sentadillas:
        return entradas.sentadillas;
    case Entrada::Ninguna:
        break;
    }
    return ninguna;
}

} // namespace

QList<ResultadoAlumno> calcular(int grado, const QString& archivo, const TablaRegistros& registros,
                                const HistorialEvaluaciones* historial, const QLocale& locale,
                                HistorialEvaluaciones::Referencia referencia, QDate dia)
{
    const QHash<int, HistorialEvaluaciones::Recuerdo> recuerdos = historial && historial->disponible()
                                                                      ? historial->recuerdos(archivo, referencia, dia)
                                                                      : QHash<int, HistorialEvaluaciones::Recuerdo>();
    QList<ResultadoAlumno> alumnos;
    for (int numero = 1; numero <= int(registros.size()); ++numero) {
        const RegistroAlumno& registro = registros[std::size_t(numero - 1)];
        // A slot that shows nothing on the grade screen is no pupil, whether NUL or spaces.
        if (!muestraAlgo(registro))
            continue;
        ResultadoAlumno alumno;
        alumno.numero = numero;
        alumno.nombre = registro.textoVisible(Campo::Nombre);
        alumno.edadRegistro = registro.textoVisible(Campo::Edad);
        alumno.entradas = {.resistencia = registro.textoVisible(Campo::Resistencia),
                           .velocidad = registro.textoVisible(Campo::Velocidad),
                           .lagartijas = registro.textoVisible(Campo::Lagartijas),
                           .abdominales = registro.textoVisible(Campo::Abdominales),
                           .sentadillas = registro.textoVisible(Campo::Sentadillas)};
        alumno.mostradas = ::entradasMostradas(alumno.entradas, locale);
        alumno.numeros = {.edad = {},
                          .resistencia = comoDecimal(alumno.entradas.resistencia, locale),
                          .velocidad = comoDecimal(alumno.entradas.velocidad, locale),
                          .lagartijas = comoEntero(alumno.entradas.lagartijas, locale),
                          .abdominales = comoEntero(alumno.entradas.abdominales, locale),
                          .sentadillas = comoEntero(alumno.entradas.sentadillas, locale)};

        std::array<std::optional<int>, 4> puntajesAnteriores;
        // The slot's pupil, when the name is that pupil's by the rule; another name is someone the history does not
        // know yet.
        if (const auto recuerdo = recuerdos.constFind(numero);
            recuerdo != recuerdos.cend() && NombreAlumno::mismoAlumno(recuerdo->nombre, alumno.nombre)) {
            alumno.alumno = recuerdo->alumno;
            alumno.sexo = recuerdo->sexo;
            alumno.ultimaEvaluacion = recuerdo->ultimaEvaluacion;
            puntajesAnteriores = recuerdo->puntajesReferencia;
            alumno.nacimiento = recuerdo->nacimiento;
        }
        // The age the pupil had at the test, which the record's, written once at the import, soon no longer is.
        const QString edadPrueba =
            Edad::texto(alumno.nacimiento, alumno.ultimaEvaluacion.isValid() ? alumno.ultimaEvaluacion.date() : dia);
        alumno.edad = edadPrueba.isEmpty() ? alumno.edadRegistro : edadPrueba;
        alumno.numeros.edad = comoEntero(alumno.edad, locale);

        if (alumno.sexo) {
            // As the grade screen evaluates: every cell is written by a run that passes, so what the cells held
            // before does not matter.
            const ResultadoEvaluar r = Evaluar(alumno.entradas, {}, normaPara(*alumno.sexo, grado),
                                               rangoConteoPara(*alumno.sexo, grado), locale);
            if (r.paro == Entrada::Ninguna && !r.celdas.nivelPromedio().isEmpty())
                alumno.fijarCeldas(r.celdas);
            // A test not yet done is no slip: a class not yet evaluated would otherwise look like a class of errors.
            if (!textoDe(alumno.entradas, r.paro).trimmed().isEmpty()) {
                alumno.paro = r.paro;
                alumno.motivo = r.motivo;
            }
        }
        alumno.cambioPromedio = cambioEntre(puntajesAnteriores, alumno.puntajes, alumno.capacidadesCambio);
        alumnos.append(std::move(alumno));
    }
    return alumnos;
}

} // namespace ResultadosGrupo
