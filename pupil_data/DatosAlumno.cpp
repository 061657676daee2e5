/*
 * Gathers what the program keeps about one pupil and turns it into texts. de fills a DatosAlumno
 * from the grade record and the history. identidad, textosRegistro, encabezadoEvaluaciones and
 * filaEvaluacion turn it into labelled pairs and table rows, with numbers shown in locale's
 * format. escribirCsv writes all of them into one CSV file, part after part.
 */
#include "pupil_data/DatosAlumno.h"

#include "backup/CopiaSeguridad.h"
#include "evaluation/CeldasResultado.h"
#include "evaluation/Evaluar.h"
#include "records/PrivateFiles.h"
#include "results/CampoCsv.h"
#include "results/CursoEscolar.h"

#include <QFileInfo>

namespace {

QString textoSexo(std::optional<Sexo> sexo)
{
    // An unknown sex shows as an empty field.
    if (!sexo)
        return {};
    return *sexo == Sexo::Hombre ? QStringLiteral("Hombre") : QStringLiteral("Mujer");
}

} // namespace

DatosAlumno DatosAlumno::de(const Registro& registro, const HistorialEvaluaciones* historial, qint64 alumno)
{
    DatosAlumno datos;
    datos.registro = registro;
    // The record's name stands in when the history is missing or does not know the pupil; the
    // places and evaluations then stay empty.
    datos.alumno.nombre = registro.textos[std::size_t(RegistroAlumno::Campo::Nombre)];
    if (!historial)
        return datos;
    // With no history, calendario keeps the system's default start of the school year.
    datos.calendario = historial->calendario();
    if (alumno == 0)
        return datos;
    if (std::optional<HistorialEvaluaciones::Alumno> identidad = historial->alumno(alumno)) {
        // The history's identity replaces the record's name entirely.
        datos.alumno = *identidad;
        datos.plazas = historial->plazasDe(alumno);
        datos.evaluaciones = historial->evaluacionesDe(alumno);
    }
    return datos;
}

QList<std::pair<QString, QString>> DatosAlumno::textosRegistro() const
{
    // Without a record this part is empty, and escribirCsv leaves out its whole section.
    if (!registro)
        return {};
    const auto texto = [this](RegistroAlumno::Campo campo) { return registro->textos[std::size_t(campo)]; };
    using Campo = RegistroAlumno::Campo;
    return {
        {QStringLiteral("Grado"), grado(registro->archivo)},
        {QStringLiteral("Nº"), QString::number(registro->numero)},
        {QStringLiteral("Edad"), texto(Campo::Edad)},
        {QStringLiteral("400 m"), entradaMostrada(Entrada::Resistencia, texto(Campo::Resistencia), locale)},
        {QStringLiteral("50 m"), entradaMostrada(Entrada::Velocidad, texto(Campo::Velocidad), locale)},
        {QStringLiteral("Lagartijas"), entradaMostrada(Entrada::Lagartijas, texto(Campo::Lagartijas), locale)},
        {QStringLiteral("Abdominales"), entradaMostrada(Entrada::Abdominales, texto(Campo::Abdominales), locale)},
        {QStringLiteral("Sentadillas"), entradaMostrada(Entrada::Sentadillas, texto(Campo::Sentadillas), locale)},
    };
}

QString DatosAlumno::grado(const QString& archivo)
{
    const QString nombre = QFileInfo(archivo).fileName();
    // The file's name is compared, ignoring case, with the grade files' names in order; position i
    // means grade i + 1, so the fourth name gives "4º".
    for (std::size_t i = 0; i < CopiaSeguridad::ArchivosGrado.size(); ++i)
        if (nombre.compare(QLatin1String(CopiaSeguridad::ArchivosGrado[i]), Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1º").arg(i + 1);
    // A file that is none of them is shown by its own name.
    return nombre;
}

QString DatosAlumno::curso(const HistorialEvaluaciones::Evaluacion& evaluacion) const
{
    // The year is found from the evaluation's date through the history's calendar, not from the
    // file it was made in.
    return calendario.de(evaluacion.fecha.date());
}

QList<std::pair<QString, QString>> DatosAlumno::identidad() const
{
    return {
        {QStringLiteral("Nombre"), alumno.nombre},
        {QStringLiteral("Sexo"), textoSexo(alumno.sexo)},
        {QStringLiteral("Fecha de nacimiento"),
         alumno.nacimiento.isValid() ? alumno.nacimiento.toString(QStringLiteral("dd/MM/yyyy")) : QString()},
        {QStringLiteral("Identificador"), alumno.identificador},
    };
}

QStringList DatosAlumno::encabezadoEvaluaciones()
{
    // The order must match filaEvaluacion's: twelve fixed columns, then one per TablaCeldas entry,
    // scores before levels.
    return {QStringLiteral("Fecha"),
            QStringLiteral("Curso"),
            QStringLiteral("Grado"),
            QStringLiteral("Nº"),
            QStringLiteral("Nombre"),
            QStringLiteral("Edad"),
            QStringLiteral("Sexo"),
            QStringLiteral("400 m"),
            QStringLiteral("50 m"),
            QStringLiteral("Lagartijas"),
            QStringLiteral("Abdominales"),
            QStringLiteral("Sentadillas"),
            QStringLiteral("Resistencia"),
            QStringLiteral("Velocidad"),
            QStringLiteral("Fuerza"),
            QStringLiteral("Promedio"),
            QStringLiteral("Nivel resistencia"),
            QStringLiteral("Nivel velocidad"),
            QStringLiteral("Nivel fuerza"),
            QStringLiteral("Nivel promedio")};
}

QStringList DatosAlumno::filaEvaluacion(const HistorialEvaluaciones::Evaluacion& e) const
{
    const EntradasPrueba mostradas = entradasMostradas(e.entradas, locale);
    QStringList fila{e.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                     curso(e),
                     grado(e.archivo),
                     QString::number(e.numero),
                     e.nombre,
                     e.edad,
                     textoSexo(e.sexo),
                     mostradas.resistencia,
                     mostradas.velocidad,
                     mostradas.lagartijas,
                     mostradas.abdominales,
                     mostradas.sentadillas};
    // The scores, then the levels: the order of TablaCeldas, which the headings follow.
    for (const CeldaResultado& celda : TablaCeldas)
        fila << e.celdas.*celda.texto;
    return fila;
}

QString DatosAlumno::nombreArchivos(QDate fecha) const
{
    // simplified trims the name and collapses runs of spaces, so the file name has no stray
    // blanks.
    QString nombre = alumno.nombre.simplified();
    // A name is the teacher's text: nothing in it may make a path.
    nombre.replace(u'/', u'-').replace(u'\\', u'-');
    return QStringLiteral("Datos de %1 %2").arg(nombre, fecha.toString(Qt::ISODate));
}

std::optional<QString> DatosAlumno::escribirCsv(const QString& ruta) const
{
    const QChar separador = CampoCsv::separador(locale);
    QString texto;
    // Each field is quoted by CampoCsv as needed, the fields are joined by the separator, and the
    // line ends in CRLF; an empty list gives an empty line, which is what separates the parts.
    const auto linea = [&](const QStringList& campos) {
        QStringList citados;
        for (const QString& c : campos)
            citados << CampoCsv::campo(c, separador, locale);
        texto += citados.join(separador) + QStringLiteral("\r\n");
    };
    for (const auto& [etiqueta, valor] : identidad())
        linea({etiqueta, valor});
    linea({});
    if (registro) {
        linea({QStringLiteral("En el archivo del grado")});
        for (const auto& [etiqueta, valor] : textosRegistro())
            linea({etiqueta, valor});
        linea({});
    }
    linea({QStringLiteral("Curso"), QStringLiteral("Grado"), QStringLiteral("Nº")});
    for (const HistorialEvaluaciones::Plaza& plaza : plazas)
        linea({plaza.curso, grado(plaza.archivo), QString::number(plaza.numero)});
    linea({});
    linea(encabezadoEvaluaciones());
    for (const HistorialEvaluaciones::Evaluacion& evaluacion : evaluaciones)
        linea(filaEvaluacion(evaluacion));
    // The byte-order mark goes before the UTF-8 text; PrivateFiles::write produces the file and
    // returns its failure message, if any.
    return PrivateFiles::write(ruta, QByteArray("\xEF\xBB\xBF") + texto.toUtf8());
}
