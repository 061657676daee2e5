#include "results/ResultadoAlumno.h"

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
    for (std::size_t capacidad = 0; capacidad < puntajes.size(); ++capacidad)
        puntajes[capacidad] = numeroPuntaje(nuevas.puntaje(Capacidad(capacidad)));
}

std::optional<int> numeroPuntaje(const QString& texto)
{
    bool ok = false;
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
    EntradasPrueba shown = entradas;
    for (QString EntradasPrueba::*entrada :
         {&EntradasPrueba::resistencia, &EntradasPrueba::velocidad, &EntradasPrueba::lagartijas,
          &EntradasPrueba::abdominales, &EntradasPrueba::sentadillas})
        if (!(mostradas.*entrada).isEmpty())
            shown.*entrada = mostradas.*entrada;
    return shown;
}
