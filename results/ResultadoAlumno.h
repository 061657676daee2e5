#pragma once
// One pupil's row of the class table: the record as the grade screen shows it, the remembered sex, the results
// Evaluar gives for them, and what the history says of earlier evaluations.

#include "evaluation/Evaluar.h"
#include "evaluation/Sexo.h"
#include "records/RegistroAlumno.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <array>
#include <cstddef>
#include <optional>

struct ResultadoAlumno
{
    int numero = 0;          // the record's number, 1..150
    QString nombre;          // as shown (RegistroAlumno::textoVisible)
    QString edad;            // as shown and printed: see ResultadosGrupo::calcular
    QString edadRegistro;    // the age as the record holds it
    QDate nacimiento;        // the birth date, where the history knows it
    EntradasPrueba entradas; // the five entries as shown
    // The five entries as the table, the sheets and the reports show them, numbers in one format (entradaMostrada),
    // read with the locale Evaluar used; see entradasMostradas.
    EntradasPrueba mostradas;
    std::optional<Sexo> sexo;              // remembered sex, or none
    std::optional<CeldasResultado> celdas; // the eight result texts when Evaluar passed for this grade and sex
    // The four score cells read as numbers, by Capacidad, once for every reader of the row: the sort, the
    // spreadsheet, the summary's means and the change of the mean. None without cells. Set with fijarCeldas.
    std::array<std::optional<int>, 4> puntajes;
    Entrada paro = Entrada::Ninguna;   // when Evaluar refused: which entry
    QString motivo;                    //   and why (Spanish, the grade screen's tooltip text)
    QDateTime ultimaEvaluacion;        // invalid when never evaluated
    std::optional<int> cambioPromedio; // mean now minus the mean of the reference evaluation the table measures from
    // The capacities cambioPromedio compares when a mean is missing on either side (an absent test leaves none):
    // the mean of these alone, then and now. Empty when the two means are compared.
    QList<Capacidad> capacidadesCambio = {};
    qint64 alumno = 0; // the pupil the history knows in this slot under this name, 0 when none

    // The age and the five entries read as numbers with the locale Evaluar used, null where the text is none, so
    // that a sort or a spreadsheet sees numbers: edad, resistencia, velocidad, lagartijas, abdominales, sentadillas.
    struct Numeros
    {
        QVariant edad, resistencia, velocidad, lagartijas, abdominales, sentadillas;
    } numeros;

    bool evaluado() const { return celdas.has_value(); }
    // The name, the age as shown and the entries as a record's texts, for RegistroAlumno::desdeTextos.
    RegistroAlumno::Textos textos() const;
    // The entries to show: mostradas, or an entry as typed where mostradas holds none for it (a row not made by the
    // class table).
    EntradasPrueba entradasMostradas() const;
    // The cells of a passing evaluation, and their scores as numbers.
    void fijarCeldas(const CeldasResultado& nuevas);
    std::optional<int> puntaje(Capacidad capacidad) const { return puntajes[std::size_t(capacidad)]; }
};

// How much a mean moved between two evaluations' scores (by Capacidad): the means where both have one, else the
// mean of the capacities scored in both, rounded, with those capacities in comparadas. None when no capacity was
// scored in both.
std::optional<int> cambioEntre(const std::array<std::optional<int>, 4>& antes,
                               const std::array<std::optional<int>, 4>& ahora, QList<Capacidad>& comparadas);
// The capacities compared, in lower case, as a sentence lists them: "velocidad y fuerza".
QString textoCapacidades(const QList<Capacidad>& capacidades);

// "H" or "M": a sex as the table shows it and the history keeps it.
QString textoSexo(Sexo sexo);
// The sex written as "H" or "M"; none for any other text.
std::optional<Sexo> sexoDeTexto(QStringView texto);
// A score cell's text as a number: a band's porcentaje or the rounded mean, whole numbers both; none for any
// other text. The class table and the history read the cells, fresh or stored, with this alone.
std::optional<int> numeroPuntaje(const QString& texto);
