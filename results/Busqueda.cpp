#include "results/Busqueda.h"

QString claveBusqueda(QStringView texto)
{
    // Decomposed, an accented letter is its base letter and a combining mark ("ñ" is "n" and a tilde), so dropping
    // the marks leaves the letters a teacher types without accents.
    const QString descompuesto = texto.toString().normalized(QString::NormalizationForm_KD);
    QString clave;
    clave.reserve(descompuesto.size());
    for (const QChar c : descompuesto) {
        if (c.category() != QChar::Mark_NonSpacing)
            clave.append(c);
    }
    return clave.toCaseFolded().simplified();
}

bool coincide(const ResultadoAlumno& alumno, QStringView consulta)
{
    const QString buscado = claveBusqueda(consulta);
    return buscado.isEmpty() || claveBusqueda(alumno.nombre).contains(buscado);
}
