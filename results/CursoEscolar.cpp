#include "results/CursoEscolar.h"

namespace CursoEscolar {

namespace {

QString desde(int inicio)
{
    return QStringLiteral("%1-%2").arg(inicio).arg(inicio + 1);
}

} // namespace

QString de(QDate dia)
{
    return desde(dia.month() >= 9 ? dia.year() : dia.year() - 1);
}

QString anterior(const QString& curso)
{
    return desde(curso.left(4).toInt() - 1);
}

} // namespace CursoEscolar
