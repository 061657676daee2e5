#include "results/NombreAlumno.h"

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

bool mismoAlumno(QStringView a, QStringView b)
{
    return mismosPlegados(plegado(a), plegado(b));
}

bool mismosPlegados(QStringView x, QStringView y)
{
    if (x.isEmpty() || y.isEmpty())
        return false;
    if (x == y)
        return true;
    const qsizetype corto = std::min(x.size(), y.size());
    const int permitida = corto >= 8 ? 2 : corto >= 4 ? 1 : 0;
    return std::abs(x.size() - y.size()) <= permitida && distanciaHasta(x, y, permitida) <= permitida;
}

} // namespace NombreAlumno
