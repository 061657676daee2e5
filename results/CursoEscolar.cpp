/*
 * Works out school-year names and bounds. InicioCurso turns a month, a day and a "Monday on or
 * before" flag into a start date for a given year, and writes and reads that rule as settings
 * text. CursoEscolar combines the rule with years opened on their own day, keyed by the first four
 * digits of the name. primerDia, ultimoDia, anterior and siguiente all go through anioDe and
 * inicioDe, so an opened year's day always overrides the rule. de finds the year a day falls in by
 * stepping back until a year starts on or before it.
 */
#include "results/CursoEscolar.h"

#include <QRegularExpression>

#include <algorithm>

QDate InicioCurso::en(int anio) const
{
    QDate dia(anio, mes, 1);
    // Clamps the day to the month: day 29 of February in a 28-day year adds 27 days to the 1st,
    // giving the 28th.
    dia = dia.addDays(std::min(this->dia, dia.daysInMonth()) - 1);
    // dayOfWeek runs from 1 (Monday) to 7, so a Thursday (4) moves back 3 days, and a Monday
    // stays.
    return lunes ? dia.addDays(1 - dia.dayOfWeek()) : dia;
}

QString InicioCurso::texto() const
{
    // Two digits each: month 8, day 31 with lunes gives "08-31 lunes".
    const QString fecha = QStringLiteral("%1-%2").arg(mes, 2, 10, QLatin1Char('0')).arg(dia, 2, 10, QLatin1Char('0'));
    return lunes ? fecha + QStringLiteral(" lunes") : fecha;
}

std::optional<InicioCurso> InicioCurso::deTexto(QStringView texto)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d\\d)-(\\d\\d)( lunes)?$"));
    const QRegularExpressionMatch partes = forma.match(texto.toString());
    if (!partes.hasMatch())
        return std::nullopt;
    const InicioCurso inicio{partes.captured(1).toInt(), partes.captured(2).toInt(), partes.hasCaptured(3)};
    // Any leap year holds every day a start can fall on.
    if (!QDate(2000, inicio.mes, inicio.dia).isValid())
        return std::nullopt;
    return inicio;
}

InicioCurso InicioCurso::delPais(QLocale::Territory pais)
{
    switch (pais) {
    case QLocale::Mexico:
        return {8, 31, true};
    case QLocale::Argentina:
    case QLocale::Chile:
    case QLocale::Uruguay:
    case QLocale::Paraguay:
    case QLocale::Peru:
        return {3, 1, false};
    default:
        return {9, 1, false};
    }
}

CursoEscolar::CursoEscolar(InicioCurso inicio, QMap<QString, QDate> abiertos) : m_inicio(inicio)
{
    // Invalid names or dates are dropped. Both "2026" and "2026-2027" key year 2026, and the map
    // visits "2026-2027" later, so it wins.
    for (auto it = abiertos.cbegin(); it != abiertos.cend(); ++it)
        if (esNombre(it.key()) && it.value().isValid())
            m_abiertos.insert(anioDe(it.key()), {it.key(), it.value()});
}

CursoEscolar CursoEscolar::conInicio(InicioCurso inicio) const
{
    CursoEscolar otro(*this);
    otro.m_inicio = inicio;
    return otro;
}

QString CursoEscolar::nombre(int anio) const
{
    if (const auto abierto = m_abiertos.constFind(anio); abierto != m_abiertos.cend())
        return abierto->first;
    // A start in March gives "2027"; a start in September gives "2026-2027".
    return m_inicio.dentroDeUnAnio() ? QString::number(anio) : QStringLiteral("%1-%2").arg(anio).arg(anio + 1);
}

QDate CursoEscolar::inicioDe(int anio) const
{
    if (const auto abierto = m_abiertos.constFind(anio); abierto != m_abiertos.cend())
        return abierto->second;
    return m_inicio.en(anio);
}

QString CursoEscolar::de(QDate dia) const
{
    // A year opened early by "Nuevo curso", or a Monday start in the last days of December, may begin in the
    // calendar year before its own.
    int anio = dia.year() + 1;
    // With a 1 September start and day 15 March 2027, 2028 and 2027 start after it, and 2026 does
    // not, so the result is "2026-2027". The search stops at the year before, whatever its start.
    while (anio > dia.year() - 2 && inicioDe(anio) > dia)
        --anio;
    return nombre(anio);
}

QString CursoEscolar::anterior(const QString& curso) const
{
    return nombre(anioDe(curso) - 1);
}

QString CursoEscolar::siguiente(const QString& curso) const
{
    return nombre(anioDe(curso) + 1);
}

QDate CursoEscolar::primerDia(const QString& curso) const
{
    return inicioDe(anioDe(curso));
}

QDate CursoEscolar::ultimoDia(const QString& curso) const
{
    // A year ends the day before the next one starts, so opening the next year early shortens this
    // one.
    return inicioDe(anioDe(curso) + 1).addDays(-1);
}

bool CursoEscolar::esNombre(QStringView texto)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{4})(?:-(\\d{4}))?$"));
    const QRegularExpressionMatch partes = forma.match(texto.toString());
    // The second year must be the first plus one: "2026-2028" is rejected.
    return partes.hasMatch() &&
           (!partes.hasCaptured(2) || partes.captured(2).toInt() == partes.captured(1).toInt() + 1);
}
