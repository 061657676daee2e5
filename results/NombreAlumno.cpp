#include "results/NombreAlumno.h"

#include "results/Identificador.h"

#include <QChar>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace NombreAlumno {

namespace {

// The distance, or any number above tope as soon as every way on is past it: names that are plainly two pupils
// are told apart after a few letters, not after the whole table.
int distanciaHasta(QStringView a, QStringView b, int tope)
{
    // Three rows of the table are enough for a swap of two neighbours.
    const qsizetype n = b.size();
    std::vector<int> antes(std::size_t(n + 1)), previa(std::size_t(n + 1)), fila(std::size_t(n + 1));
    for (qsizetype j = 0; j <= n; ++j)
        previa[std::size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        fila[0] = int(i);
        int menor = fila[0];
        for (qsizetype j = 1; j <= n; ++j) {
            const std::size_t k = std::size_t(j);
            const int cambio = a[i - 1] == b[j - 1] ? 0 : 1;
            fila[k] = std::min({previa[k] + 1, fila[k - 1] + 1, previa[k - 1] + cambio});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                fila[k] = std::min(fila[k], antes[k - 2] + 1);
            menor = std::min(menor, fila[k]);
        }
        // A swap reaches back two rows, so both must be past the bound.
        if (menor > tope && *std::min_element(previa.cbegin(), previa.cend()) > tope)
            return tope + 1;
        std::swap(antes, previa);
        std::swap(previa, fila);
    }
    return previa[std::size_t(n)];
}

} // namespace

QString plegado(QStringView nombre)
{
    // Decomposed, an accented letter is its base letter and a mark, and ñ is n with a tilde.
    const QString descompuesto = nombre.toString().normalized(QString::NormalizationForm_KD);
    QString resultado;
    resultado.reserve(descompuesto.size());
    for (const QChar c : descompuesto) {
        if (c.isSpace() || c.category() == QChar::Mark_NonSpacing)
            continue;
        resultado.append(c);
    }
    return resultado.toCaseFolded();
}

int distancia(QStringView a, QStringView b)
{
    return distanciaHasta(a, b, std::numeric_limits<int>::max());
}

namespace {

// The surnames by the rule names always had: two letters in eight or more, one in four or more, none below.
bool mismosApellidos(QStringView x, QStringView y)
{
    if (x == y)
        return true;
    const qsizetype corto = std::min(x.size(), y.size());
    const int permitida = corto >= 8 ? 2 : corto >= 4 ? 1 : 0;
    return std::abs(x.size() - y.size()) <= permitida && distanciaHasta(x, y, permitida) <= permitida;
}

// Given names are what tells siblings apart, so only the same names pass, or one name of a long one slipped a letter.
bool mismosNombres(const QStringList& a, const QStringList& b)
{
    if (a.join(QString()) == b.join(QString()))
        return true;
    if (a.size() != b.size())
        return false;
    int distintos = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        if (++distintos > 1 || std::min(a[i].size(), b[i].size()) < LetrasNombreConErrata ||
            distanciaHasta(a[i], b[i], 1) > 1)
            return false;
    }
    return true;
}

} // namespace

Partes partes(QStringView nombre)
{
    Partes resultado;
    const auto plegar = [](QStringView parte) {
        QStringList palabras;
        for (const QStringView palabra : parte.split(u' ', Qt::SkipEmptyParts))
            if (QString p = plegado(palabra); !p.isEmpty())
                palabras.append(p);
        return palabras;
    };
    const QString texto = nombre.toString().simplified();
    if (const qsizetype coma = texto.indexOf(QLatin1Char(',')); coma >= 0) {
        resultado.apellidos = plegar(QStringView(texto).left(coma)).join(QString());
        resultado.nombres = plegar(QStringView(texto).mid(coma + 1));
        return resultado;
    }
    QStringList palabras = plegar(texto);
    const qsizetype apellidos = palabras.size() >= 3 ? 2 : palabras.size() == 2 ? 1 : 0;
    resultado.apellidos = palabras.mid(palabras.size() - apellidos).join(QString());
    palabras.resize(palabras.size() - apellidos);
    resultado.nombres = palabras;
    return resultado;
}

bool mismoAlumno(QStringView a, QStringView b)
{
    return mismasPartes(partes(a), partes(b));
}

bool mismasPartes(const Partes& a, const Partes& b)
{
    if ((a.nombres.isEmpty() && a.apellidos.isEmpty()) || (b.nombres.isEmpty() && b.apellidos.isEmpty()))
        return false;
    if (!mismosNombres(a.nombres, b.nombres))
        return false;
    if (a.apellidos.isEmpty() || b.apellidos.isEmpty())
        return a.apellidos == b.apellidos;
    return mismosApellidos(a.apellidos, b.apellidos);
}

Coincidencia comparar(const Identidad& a, const Identidad& b)
{
    return comparar(a, partes(a.nombre), b, partes(b.nombre));
}

Coincidencia comparar(const Identidad& a, const Partes& partesA, const Identidad& b, const Partes& partesB)
{
    const Identificador::Relacion relacion = Identificador::comparar(a.identificador, b.identificador);
    if (relacion == Identificador::Relacion::Igual)
        return Coincidencia::Mismo;
    if ((a.sexo && b.sexo && *a.sexo != *b.sexo) ||
        (a.nacimiento.isValid() && b.nacimiento.isValid() && a.nacimiento != b.nacimiento))
        return Coincidencia::Otro;
    if (!mismasPartes(partesA, partesB))
        return Coincidencia::Otro;
    if (relacion == Identificador::Relacion::Contradice)
        return a.nacimiento.isValid() && b.nacimiento.isValid() ? Coincidencia::Dudoso : Coincidencia::Otro;
    return Coincidencia::Mismo;
}

} // namespace NombreAlumno
