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

RegistroAlumno registroDe(const QString& nombre, const QString& edad, const EntradasPrueba& entradas)
{
    using Campo = RegistroAlumno::Campo;
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, nombre);
    registro.llenarCampo(Campo::Edad, edad);
    registro.llenarCampo(Campo::Resistencia, entradas.resistencia);
    registro.llenarCampo(Campo::Velocidad, entradas.velocidad);
    registro.llenarCampo(Campo::Lagartijas, entradas.lagartijas);
    registro.llenarCampo(Campo::Abdominales, entradas.abdominales);
    registro.llenarCampo(Campo::Sentadillas, entradas.sentadillas);
    return registro;
}
