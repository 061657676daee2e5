/*
 * Converts a pupil's row to and from the texts the table and the history keep: the sex as "H" or
 * "M", score cells as whole numbers, the record's fields and the entries to show. fijarCeldas
 * stores the cells and fills puntajes from them in one step, so the two stay in step when set
 * through it. cambioEntre and textoCapacidades give the change of the mean and the phrase naming
 * the capacities behind it.
 */
#include "results/ResultadoAlumno.h"

#include <QStringList>

#include <cmath>

QString textoSexo(Sexo sexo)
{
    return sexo == Sexo::Hombre ? QStringLiteral("H") : QStringLiteral("M");
}

std::optional<Sexo> sexoDeTexto(QStringView texto)
{
    if (texto == u"H")
        return Sexo::Hombre;
    if (texto == u"M")
        return Sexo::Mujer;
    return std::nullopt;
}

void ResultadoAlumno::fijarCeldas(const CeldasResultado& nuevas)
{
    celdas = nuevas;
    // Capacidad values are taken as the array positions 0 to 3, the same indexing puntaje uses.
    for (std::size_t capacidad = 0; capacidad < puntajes.size(); ++capacidad)
        puntajes[capacidad] = numeroPuntaje(nuevas.puntaje(Capacidad(capacidad)));
}

std::optional<int> numeroPuntaje(const QString& texto)
{
    bool ok = false;
    // QString::toInt reads base ten only: "65" gives 65, while "65.5" or an empty cell gives none.
    const int numero = texto.toInt(&ok);
    return ok ? std::optional<int>(numero) : std::nullopt;
}

RegistroAlumno::Textos ResultadoAlumno::textos() const
{
    using Campo = RegistroAlumno::Campo;
    RegistroAlumno::Textos textos;
    textos[std::size_t(Campo::Nombre)] = nombre;
    textos[std::size_t(Campo::Edad)] = edad;
    textos[std::size_t(Campo::Resistencia)] = entradas.resistencia;
    textos[std::size_t(Campo::Velocidad)] = entradas.velocidad;
    textos[std::size_t(Campo::Lagartijas)] = entradas.lagartijas;
    textos[std::size_t(Campo::Abdominales)] = entradas.abdominales;
    textos[std::size_t(Campo::Sentadillas)] = entradas.sentadillas;
    return textos;
}

EntradasPrueba ResultadoAlumno::entradasMostradas() const
{
    // Starting from the typed entries, an entry empty in mostradas keeps its typed text: velocidad
    // shown as "" and typed as "9,8" gives "9,8".
    EntradasPrueba shown = entradas;
    for (QString EntradasPrueba::*entrada :
         {&EntradasPrueba::resistencia, &EntradasPrueba::velocidad, &EntradasPrueba::lagartijas,
          &EntradasPrueba::abdominales, &EntradasPrueba::sentadillas})
        if (!(mostradas.*entrada).isEmpty())
            shown.*entrada = mostradas.*entrada;
    return shown;
}

std::optional<int> cambioEntre(const std::array<std::optional<int>, 4>& antes,
                               const std::array<std::optional<int>, 4>& ahora, QList<Capacidad>& comparadas)
{
    // Cleared first, so an empty list after the call means the two means were compared, or no
    // capacity was.
    comparadas.clear();
    constexpr auto Promedio = std::size_t(Capacidad::Promedio);
    if (antes[Promedio] && ahora[Promedio])
        return *ahora[Promedio] - *antes[Promedio];
    int sumaAntes = 0;
    int sumaAhora = 0;
    for (const Capacidad capacidad : {Capacidad::Resistencia, Capacidad::Velocidad, Capacidad::Fuerza}) {
        const auto i = std::size_t(capacidad);
        if (antes[i] && ahora[i]) {
            comparadas.append(capacidad);
            sumaAntes += *antes[i];
            sumaAhora += *ahora[i];
        }
    }
    if (comparadas.isEmpty())
        return std::nullopt;
    // Resistencia 50 to 55 and fuerza 40 to 43, with velocidad missing on one side: (98 − 90) / 2
    // = 4. lround takes a half away from zero, so 5 / 2 gives 3 and −5 / 2 gives −3.
    return int(std::lround(double(sumaAhora - sumaAntes) / double(comparadas.size())));
}

QString textoCapacidades(const QList<Capacidad>& capacidades)
{
    QStringList nombres;
    for (const Capacidad capacidad : capacidades) {
        switch (capacidad) {
        case Capacidad::Resistencia:
            nombres << QStringLiteral("resistencia");
            break;
        case Capacidad::Velocidad:
            nombres << QStringLiteral("velocidad");
            break;
        case Capacidad::Fuerza:
            nombres << QStringLiteral("fuerza");
            break;
        case Capacidad::Promedio:
            nombres << QStringLiteral("promedio");
            break;
        }
    }
    // No capacities give an empty text and one gives that name alone. Three give "resistencia,
    // velocidad y fuerza".
    if (nombres.size() < 2)
        return nombres.join(QString());
    const QString ultimo = nombres.takeLast();
    return nombres.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}
