#pragma once
// The school year a day belongs to. Each year starts on the day the school's calendar gives (InicioCurso: the
// teacher's choice, by default the one of the country), or on the day "Nuevo curso" opened it. A year within one
// calendar year is named "2027", one across two "2026-2027"; the names begin with the year of the first day, so they
// sort as the years do.

#include <QDate>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringView>

#include <optional>

// The day of the year on which a school year starts: a day and month, or the Monday on or before it (the last
// Monday of August is the Monday on or before 31 August).
struct InicioCurso
{
    int mes = 9;
    int dia = 1;
    bool lunes = false;

    // The first day in the year given; 29 February is the 28th in a common year.
    QDate en(int anio) const;
    // Whether a year that starts so lies within one calendar year: from January to June.
    bool dentroDeUnAnio() const { return mes <= 6; }
    // As the settings keep it: "09-01", "08-31 lunes".
    QString texto() const;
    static std::optional<InicioCurso> deTexto(QStringView texto);
    // The usual start where the school is: the last Monday of August in México, 1 March where the year runs from
    // March to December (Argentina, Chile, Uruguay, Paraguay, Peru), else 1 September.
    static InicioCurso delPais(QLocale::Territory pais);
    // That of the country the system is set to.
    static InicioCurso delSistema() { return delPais(QLocale::system().territory()); }

    friend bool operator==(const InicioCurso&, const InicioCurso&) = default;
};

class CursoEscolar
{
public:
    // The years opened by "Nuevo curso" start on their day, whatever the calendar says: name and first day.
    explicit CursoEscolar(InicioCurso inicio = {}, QMap<QString, QDate> abiertos = {});

    const InicioCurso& inicio() const { return m_inicio; }
    // The same years opened by "Nuevo curso", the others starting as inicio says.
    CursoEscolar conInicio(InicioCurso inicio) const;

    QString de(QDate dia) const;
    // The year before and the year after: "2025-2026" and "2027-2028" for "2026-2027".
    QString anterior(const QString& curso) const;
    QString siguiente(const QString& curso) const;
    QDate primerDia(const QString& curso) const;
    QDate ultimoDia(const QString& curso) const;

    // Whether a text is a school year's name: "2027", or "2026-2027" with years that follow.
    static bool esNombre(QStringView texto);

private:
    static int anioDe(QStringView curso) { return curso.left(4).toInt(); }
    // The year whose first day falls in (or, starting on a Monday, just before) the calendar year given.
    QString nombre(int anio) const;
    QDate inicioDe(int anio) const;

    InicioCurso m_inicio;
    // By the year of the name's first day.
    QMap<int, std::pair<QString, QDate>> m_abiertos;
};
