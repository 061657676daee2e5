/*
 * Gives each column of the class table its heading, its sortable value, its shown text and, for
 * level columns, its level and fill colour, all read from one ResultadoAlumno. The score and level
 * columns are not listed one by one: celdaDe turns them into entries of the result-cell table by
 * their distance from PuntajeResistencia, and every function below falls back on it after handling
 * the entry, date and change columns itself. valor and texto differ in what they give. valor
 * prefers a number so that sorting and spreadsheets see numbers, and texto gives what the screen
 * shows. colorNivel finds a level's place through indiceNivel and picks the fill at that place.
 */
#include "results/Columnas.h"

#include "evaluation/Banda.h"

namespace {

// The result columns run capacity by capacity, in the order of Capacidad, each its score and then its level.
constexpr const CeldaResultado* celdaDe(Columna columna)
{
    // Offset into the score/level run: NivelVelocidad is PuntajeResistencia + 3, so i is 3, giving
    // Capacidad(1), and since 3 is odd, its level cell.
    const int i = int(columna) - int(Columna::PuntajeResistencia);
    // Columns before the run give a negative i (Sentadillas gives -1), and UltimaEvaluacion and
    // Cambio fall past the table's end; both give null, and callers then treat the column as not a
    // cell.
    if (i < 0 || i >= int(TablaCeldas.size()))
        return nullptr;
    return &celdaResultado(Capacidad(i / 2), i % 2 == 0 ? TipoCelda::Puntaje : TipoCelda::Nivel);
}

// These checks run at compile time, so a reordering of Columna or of the cell table that breaks
// the offset mapping stops the build.
static_assert(celdaDe(Columna::NivelResistencia) == &celdaResultado(Capacidad::Resistencia, TipoCelda::Nivel));
static_assert(celdaDe(Columna::Promedio) == &celdaResultado(Capacidad::Promedio, TipoCelda::Puntaje));
static_assert(celdaDe(Columna::NivelPromedio) == &celdaResultado(Capacidad::Promedio, TipoCelda::Nivel));
static_assert(!celdaDe(Columna::Sentadillas) && !celdaDe(Columna::UltimaEvaluacion));

QString textoCelda(const ResultadoAlumno& alumno, const CeldaResultado& celda)
{
    // With no cells for the pupil the text is empty; otherwise the member pointer picks that
    // cell's string out of the row.
    return alumno.celdas ? *alumno.celdas.*celda.texto : QString();
}

// The number read from an entry, or its text when it is none.
QVariant numeroOTexto(const QVariant& numero, const QString& texto)
{
    // An invalid number means the entry was not read as one; empty text gives a null QVariant, so
    // an empty cell sorts and exports as empty rather than as "".
    return numero.isValid() ? numero : (texto.isEmpty() ? QVariant() : QVariant(texto));
}

// "▲ 8", "▼ 15", "= 0"; where a mean was missing, the capacities compared after it: "▲ 8 (velocidad y fuerza)".
QString textoCambio(const ResultadoAlumno& alumno)
{
    // Precondition: cambioPromedio is set; texto checks it before calling.
    const int cambio = *alumno.cambioPromedio;
    // A fall is shown by its size: -15 gives "▼ 15".
    const QString puntos = cambio > 0   ? QStringLiteral("▲ %1").arg(cambio)
                           : cambio < 0 ? QStringLiteral("▼ %1").arg(-cambio)
                                        : QStringLiteral("= 0");
    if (alumno.capacidadesCambio.isEmpty())
        return puntos;
    return QStringLiteral("%1 (%2)").arg(puntos, textoCapacidades(alumno.capacidadesCambio));
}

} // namespace

QString encabezado(Columna columna)
{
    // Each enumerator has a case; a value outside them falls through to the empty heading after
    // the switch.
    switch (columna) {
    case Columna::Numero:
        return QStringLiteral("Nº");
    case Columna::Nombre:
        return QStringLiteral("Nombre");
    case Columna::Edad:
        return QStringLiteral("Edad");
    case Columna::Sexo:
        return QStringLiteral("Sexo");
    case Columna::Resistencia:
        return QStringLiteral("400 m");
    case Columna::Velocidad:
        return QStringLiteral("50 m");
    case Columna::Lagartijas:
        return QStringLiteral("Lagartijas");
    case Columna::Abdominales:
        return QStringLiteral("Abdominales");
    case Columna::Sentadillas:
        return QStringLiteral("Sentadillas");
    case Columna::PuntajeResistencia:
        return QStringLiteral("Resistencia");
    case Columna::NivelResistencia:
        return QStringLiteral("Nivel resistencia");
    case Columna::PuntajeVelocidad:
        return QStringLiteral("Velocidad");
    case Columna::NivelVelocidad:
        return QStringLiteral("Nivel velocidad");
    case Columna::PuntajeFuerza:
        return QStringLiteral("Fuerza");
    case Columna::NivelFuerza:
        return QStringLiteral("Nivel fuerza");
    case Columna::Promedio:
        return QStringLiteral("Promedio");
    case Columna::NivelPromedio:
        return QStringLiteral("Nivel promedio");
    case Columna::UltimaEvaluacion:
        return QStringLiteral("Última evaluación");
    case Columna::Cambio:
        return QStringLiteral("Cambio");
    }
    return {};
}

QVariant valor(const ResultadoAlumno& alumno, Columna columna)
{
    const ResultadoAlumno::Numeros& numeros = alumno.numeros;
    switch (columna) {
    case Columna::Numero:
        return alumno.numero;
    case Columna::Edad:
        // The age is kept as text, so it is a number here only when that text reads as one.
        return numeroOTexto(numeros.edad, alumno.edad);
    case Columna::Resistencia:
        return numeroOTexto(numeros.resistencia, alumno.entradas.resistencia);
    case Columna::Velocidad:
        return numeroOTexto(numeros.velocidad, alumno.entradas.velocidad);
    case Columna::Lagartijas:
        return numeroOTexto(numeros.lagartijas, alumno.entradas.lagartijas);
    case Columna::Abdominales:
        return numeroOTexto(numeros.abdominales, alumno.entradas.abdominales);
    case Columna::Sentadillas:
        return numeroOTexto(numeros.sentadillas, alumno.entradas.sentadillas);
    case Columna::UltimaEvaluacion:
        return alumno.ultimaEvaluacion.isValid() ? QVariant(alumno.ultimaEvaluacion) : QVariant();
    case Columna::Cambio:
        return alumno.cambioPromedio ? QVariant(*alumno.cambioPromedio) : QVariant();
    default:
        break;
    }
    // Nombre, Sexo and the score/level columns reach this point.
    if (const CeldaResultado* celda = celdaDe(columna)) {
        // A score is the number read once into the row; a score cell that holds no number gives its text.
        if (celda->tipo == TipoCelda::Puntaje)
            if (const std::optional<int> puntaje = alumno.puntaje(celda->capacidad))
                return *puntaje;
        const QString texto = textoCelda(alumno, *celda);
        return texto.isEmpty() ? QVariant() : QVariant(texto);
    }
    // Only Nombre and Sexo get here, and they come back as their shown text.
    const QString textoColumna = texto(alumno, columna);
    return textoColumna.isEmpty() ? QVariant() : QVariant(textoColumna);
}

QString texto(const ResultadoAlumno& alumno, Columna columna)
{
    switch (columna) {
    case Columna::Numero:
        return QString::number(alumno.numero);
    case Columna::Nombre:
        return alumno.nombre;
    case Columna::Edad:
        return alumno.edad;
    case Columna::Sexo:
        return alumno.sexo ? textoSexo(*alumno.sexo) : QString();
    case Columna::Resistencia:
        // Shows entradasMostradas, while valor reads the raw entradas, so the shown and the sorted
        // form of an entry may differ.
        return alumno.entradasMostradas().resistencia;
    case Columna::Velocidad:
        return alumno.entradasMostradas().velocidad;
    case Columna::Lagartijas:
        return alumno.entradasMostradas().lagartijas;
    case Columna::Abdominales:
        return alumno.entradasMostradas().abdominales;
    case Columna::Sentadillas:
        return alumno.entradasMostradas().sentadillas;
    case Columna::UltimaEvaluacion:
        return alumno.ultimaEvaluacion.isValid() ? alumno.ultimaEvaluacion.toString(QStringLiteral("dd/MM/yyyy"))
                                                 : QString();
    case Columna::Cambio:
        if (!alumno.cambioPromedio)
            return {};
        return textoCambio(alumno);
    default:
        break;
    }
    const CeldaResultado* celda = celdaDe(columna);
    return celda ? textoCelda(alumno, *celda) : QString();
}

bool esNivel(Columna columna)
{
    const CeldaResultado* celda = celdaDe(columna);
    return celda && celda->tipo == TipoCelda::Nivel;
}

std::optional<QString> nivel(const ResultadoAlumno& alumno, Columna columna)
{
    const CeldaResultado* celda = celdaDe(columna);
    // Score columns and pupils without cells have no level, so only the level columns of a scored
    // pupil go on.
    if (!celda || celda->tipo != TipoCelda::Nivel || !alumno.celdas)
        return std::nullopt;
    const QString texto = textoCelda(alumno, *celda);
    if (texto.isEmpty())
        return std::nullopt;
    return texto;
}

std::optional<int> indiceNivel(QStringView nivel)
{
    // Exact, case-sensitive match against each band's level text; the position returned is the one
    // colorNivel indexes with.
    for (std::size_t i = 0; i < Bandas.size(); ++i) {
        if (Bandas[i].nivel == nivel)
            return int(i);
    }
    return std::nullopt;
}

quint32 colorNivel(QStringView nivel)
{
    // Grey values 228, 210, 190, 168, 145: a step apart, and black text reads on the darkest at a contrast of 6:1.
    static constexpr std::array<quint32, Bandas.size()> Colores{0xD4F2C4, 0xC8E68A, 0xEFBB4F, 0xEE9552, 0xE0716A};
    const std::optional<int> indice = indiceNivel(nivel);
    // Colores has one entry per band, in band order, so the index from indiceNivel always lies
    // within it.
    return indice ? Colores[std::size_t(*indice)] : 0xFFFFFF;
}

std::optional<Columna> columnaDe(Entrada entrada)
{
    switch (entrada) {
    case Entrada::Resistencia:
        return Columna::Resistencia;
    case Entrada::Velocidad:
        return Columna::Velocidad;
    case Entrada::Lagartijas:
        return Columna::Lagartijas;
    case Entrada::Abdominales:
        return Columna::Abdominales;
    case Entrada::Sentadillas:
        return Columna::Sentadillas;
    // Ninguna has no column, so it falls to the empty result.
    case Entrada::Ninguna:
        break;
    }
    return std::nullopt;
}
