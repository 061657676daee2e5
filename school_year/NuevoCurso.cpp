/*
 * Plans and carries out the move to a new school year across the six grade files. The ended year
 * comes from the history, or else from the date checked against where the history places the
 * pupils. The plan moves each non-repeating pupil up one grade in the same slot, keeps repeaters
 * in their grade and lets sixth-graders leave, each with a fresh record. The first planear
 * overload is the dialog's preview. aplicar locks every grade, plans again from the bytes on disk,
 * takes a backup, archives the ended year's files and writes the new tables. It then records the
 * moves in the history, undoing the grade writes if a later step fails.
 */
#include "school_year/NuevoCurso.h"

#include "backup/CopiaSeguridad.h"
#include "records/ArchivoGrado.h"
#include "records/GradeFileLock.h"
#include "records/PrivateFiles.h"
#include "results/CursoEscolar.h"
#include "results/HistorialEvaluaciones.h"
#include "results/NombreAlumno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Campo = RegistroAlumno::Campo;

// A year older: from the birth date where it is known, else the age the file holds, plus one.
QString edadNueva(const RegistroAlumno& registro, QDate nacimiento, QDate hoy)
{
    // edadDe gives an empty string when the birth date cannot give an age; then the stored age is
    // used.
    if (const QString edad = RegistroAlumno::edadDe(nacimiento, hoy); !edad.isEmpty())
        return edad;
    const QString antes = registro.textoVisible(Campo::Edad).trimmed();
    bool numero = false;
    const int anos = antes.toInt(&numero);
    // "9" becomes "10"; a text that is not a whole number, such as "9 años", is kept as it is.
    return numero ? QString::number(anos + 1) : antes;
}

// The record a pupil starts the new year with: name and age, every test field and result empty.
RegistroAlumno registroNuevo(const RegistroAlumno& antes, QDate nacimiento, QDate hoy)
{
    // Starts from a default record, so only the name and age carry over.
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, antes.textoVisible(Campo::Nombre));
    registro.llenarCampo(Campo::Edad, edadNueva(antes, nacimiento, hoy));
    return registro;
}

// The school years of the class: the history's, else the country's.
CursoEscolar calendarioDe(const HistorialEvaluaciones* historial)
{
    return historial ? historial->calendario() : CursoEscolar(InicioCurso::delSistema());
}

// The school year that ends on a day when nothing says otherwise: in the first months of a year, the one just
// ended, as a teacher starts the new one then; later, the one under way, started early before the holidays.
QString terminadoPorFecha(const CursoEscolar& calendario, QDate hoy)
{
    constexpr int MesesRecienEmpezado = 4;
    const QString curso = calendario.de(hoy);
    // If the year under way began on 1 September, then until 1 January the previous year counts as
    // ended; from 1 January on, the year under way does.
    return hoy < calendario.primerDia(curso).addMonths(MesesRecienEmpezado) ? calendario.anterior(curso) : curso;
}

// Calls visit(grado, numero, alumno) for each named slot of the tables, with the pupil the history places
// there on dia when that pupil has the slot's name, or nothing.
template <typename Visit>
void paraCadaNombrado(const QString& carpeta, const std::array<TablaRegistros, 6>& tablas,
                      const HistorialEvaluaciones& historial, QDate dia, Visit visit)
{
    for (int grado = 1; grado <= 6; ++grado) {
        const TablaRegistros& tabla = tablas[std::size_t(grado - 1)];
        const QString ruta = CopiaSeguridad::rutaGrado(carpeta, grado);
        for (int numero = 1; numero <= ArchivoGrado::NumeroRegistros; ++numero) {
            const QString nombre = tabla[std::size_t(numero - 1)].nombre();
            if (nombre.isEmpty())
                continue;
            auto alumno = historial.alumnoEn(ruta, numero, dia);
            // A pupil whose name differs from the slot's is dropped, so a slot reused by someone
            // else counts as unknown.
            if (alumno && !NombreAlumno::mismoAlumno(alumno->nombre, nombre))
                alumno.reset();
            visit(grado, numero, alumno);
        }
    }
}

// The birth dates the history knows of the pupils now in each grade's slots.
std::array<QHash<int, QDate>, 6> nacimientosDe(const QString& carpeta, const std::array<TablaRegistros, 6>& tablas,
                                               const HistorialEvaluaciones* historial, const QString& curso)
{
    std::array<QHash<int, QDate>, 6> nacimientos;
    // With no usable history the map stays empty, and ages come from the files' own ages.
    if (!historial || !historial->disponible())
        return nacimientos;
    // Looks up pupils on a day of the ended year, when the current slots belonged to them.
    paraCadaNombrado(carpeta, tablas, *historial, historial->diaDelCurso(curso),
                     [&](int grado, int numero, const std::optional<HistorialEvaluaciones::Alumno>& alumno) {
                         if (alumno && alumno->nacimiento.isValid())
                             nacimientos[std::size_t(grado - 1)].insert(numero, alumno->nacimiento);
                     });
    return nacimientos;
}

} // namespace

QString NuevoCurso::carpetaDelCurso(const QString& carpeta, const QString& curso)
{
    return QDir(QDir(carpeta).filePath(QLatin1String(CopiaSeguridad::CarpetaCursos))).filePath(curso);
}

QString NuevoCurso::cursoTerminado(const QString& carpeta, const std::array<TablaRegistros, 6>& tablas,
                                   const HistorialEvaluaciones* historial, QDate hoy)
{
    // A current year recorded by the history always wins over the date.
    if (historial && !historial->cursoActual().isEmpty())
        return historial->cursoActual();
    const CursoEscolar calendario = calendarioDe(historial);
    const QString porFecha = terminadoPorFecha(calendario, hoy);
    const QString deHoy = calendario.de(hoy);
    // The pupil count only matters when the date names the year before the one under way and a
    // history can be asked.
    if (porFecha == deHoy || !historial || !historial->disponible())
        return porFecha;
    int nombrados = 0;
    int deEsteCurso = 0;
    paraCadaNombrado(carpeta, tablas, *historial, hoy,
                     [&](int, int, const std::optional<HistorialEvaluaciones::Alumno>& alumno) {
                         ++nombrados;
                         if (alumno && alumno->curso == deHoy)
                             ++deEsteCurso;
                     });
    // A strict majority is needed: with 20 named pupils, 11 placed in today's year choose it,
    // while 10 keep the date's choice.
    return 2 * deEsteCurso > nombrados ? deHoy : porFecha;
}

NuevoCurso::Plan NuevoCurso::planear(const std::array<TablaRegistros, 6>& tablas, const Repetidores& repiten,
                                     const std::array<QHash<int, QDate>, 6>& nacimientos, QDate hoy)
{
    Plan plan;
    for (int grado = 1; grado <= 6; ++grado) {
        const auto g = std::size_t(grado - 1);
        for (int numero = 1; numero <= ArchivoGrado::NumeroRegistros; ++numero) {
            const RegistroAlumno& registro = tablas[g][std::size_t(numero - 1)];
            const QString nombre = registro.nombre();
            if (nombre.isEmpty())
                continue;
            // The ticks are indexed by grade and slot number, as read from the current tables.
            Alumno alumno{.numero = numero, .nombre = nombre, .repite = repiten[g].contains(numero)};
            // Those who move up keep their slot, which nobody else in the new grade holds yet: the grade below
            // fills it alone. Sixth grade leaves.
            if (!alumno.repite && grado < 6) {
                alumno.gradoDestino = grado + 1;
                alumno.numeroDestino = numero;
                // The moving pupil takes the same slot in the next grade, which only this grade's
                // pupils can fill in this first pass.
                plan.tablas[g + 1][std::size_t(numero - 1)] =
                    registroNuevo(registro, nacimientos[g].value(numero), hoy);
            }
            // Every named pupil is listed, leavers included; a sixth-grader's gradoDestino stays
            // unset, which textoResumen reads as leaving.
            plan.alumnos[g].append(alumno);
        }
    }
    // Then those who stay: in their own slot where the pupils coming up left it free, else in the first free one.
    for (int grado = 1; grado <= 6; ++grado) {
        const auto g = std::size_t(grado - 1);
        TablaRegistros& tabla = plan.tablas[g];
        int sinSitio = 0;
        for (Alumno& alumno : plan.alumnos[g]) {
            if (!alumno.repite)
                continue;
            // Keeps the pupil's own slot when it is still free after the pupils coming up were
            // placed, otherwise takes the first free slot.
            int numero = tabla[std::size_t(alumno.numero - 1)].nombre().isEmpty() ? alumno.numero : 0;
            for (int i = 1; i <= ArchivoGrado::NumeroRegistros && numero == 0; ++i)
                if (tabla[std::size_t(i - 1)].nombre().isEmpty())
                    numero = i;
            alumno.gradoDestino = grado;
            // Without room the pupil gets no slot or record, and only the count for the message
            // goes up.
            if (numero == 0) {
                ++sinSitio;
                continue;
            }
            alumno.numeroDestino = numero;
            tabla[std::size_t(numero - 1)] =
                registroNuevo(tablas[g][std::size_t(alumno.numero - 1)], nacimientos[g].value(alumno.numero), hoy);
        }
        if (sinSitio > 0)
            plan.rechazo += QStringLiteral("%1 tendría más de %2 alumnos: %3 de los que repiten no caben. ")
                                .arg(QLatin1String(CopiaSeguridad::NombresGrado[g]))
                                .arg(ArchivoGrado::NumeroRegistros)
                                .arg(sinSitio);
    }
    // The advice is added once, after the messages of every grade that is too full.
    if (!plan.rechazo.isEmpty())
        plan.rechazo = plan.rechazo.trimmed() + QStringLiteral(" Quite la marca «Repite» a alguno.");
    return plan;
}

namespace {

// The years named, and why the new one cannot start now, where it cannot.
void nombrarCursos(NuevoCurso::Plan& plan, const QString& carpeta, const QString& terminado,
                   const CursoEscolar& calendario, QDate hoy)
{
    plan.cursoTerminado = terminado;
    plan.cursoNuevo = calendario.siguiente(plan.cursoTerminado);
    QString rechazo;
    // Names compare as strings because they start with the year, so a later ended year than the
    // date allows means it has just begun.
    if (plan.cursoTerminado > terminadoPorFecha(calendario, hoy))
        rechazo =
            QStringLiteral("El curso %1 acaba de empezar: se cierra al terminar, con el nuevo curso de %2.")
                .arg(
                    plan.cursoTerminado,
                    QLocale(QLocale::Spanish, QLocale::Spain).monthName(calendario.primerDia(plan.cursoNuevo).month()));
    else if (QFileInfo::exists(NuevoCurso::carpetaDelCurso(carpeta, plan.cursoTerminado)))
        rechazo = QStringLiteral("El curso %1 ya está guardado en «%2»: un curso se cierra una sola vez.")
                      .arg(plan.cursoTerminado,
                           QDir::toNativeSeparators(NuevoCurso::carpetaDelCurso(carpeta, plan.cursoTerminado)));
    if (!rechazo.isEmpty())
        plan.rechazo = plan.rechazo.isEmpty() ? rechazo : rechazo + QLatin1Char(' ') + plan.rechazo;
}

} // namespace

NuevoCurso::Plan NuevoCurso::planear(const QString& carpeta, const HistorialEvaluaciones* historial,
                                     const Repetidores& repiten, QDate hoy)
{
    // Grades whose files are missing or cannot be read stay as empty tables.
    std::array<TablaRegistros, 6> tablas{};
    QString fallo;
    for (int grado = 1; grado <= 6; ++grado)
        if (const auto error =
                ArchivoGrado(CopiaSeguridad::rutaGrado(carpeta, grado)).leerTabla(tablas[std::size_t(grado - 1)]);
            error && fallo.isEmpty())
            fallo = *error;
    // The ended year is settled first, because the birth dates are looked up on a day of that
    // year.
    const QString terminado = cursoTerminado(carpeta, tablas, historial, hoy);
    Plan plan = planear(tablas, repiten, nacimientosDe(carpeta, tablas, historial, terminado), hoy);
    nombrarCursos(plan, carpeta, terminado, calendarioDe(historial), hoy);
    // A read error replaces every other reason, so the preview is refused while any file is
    // unreadable.
    if (!fallo.isEmpty())
        plan.rechazo = fallo;
    return plan;
}

std::optional<QString> NuevoCurso::aplicar(const QString& carpeta, HistorialEvaluaciones& historial,
                                           const Repetidores& repiten, Resumen& resumen, QDate hoy)
{
    // Cleared first, so a failure leaves no summary from an earlier call.
    resumen = {};
    const QString nada = QStringLiteral("No se ha cambiado nada.");
    // Held until every grade is written, so that no grade opens in between.
    QList<GradeFileLock::Grade> grados;
    for (int grado = 1; grado <= 6; ++grado)
        grados.append({CopiaSeguridad::rutaGrado(carpeta, grado),
                       QLatin1String(CopiaSeguridad::NombresGrado[std::size_t(grado - 1)])});
    GradeFileLock::Held cerrojos;
    if (const auto fallo = GradeFileLock::lockAll(
            grados, QStringLiteral("No se puede empezar el nuevo curso ahora: no se ha cambiado nada."), cerrojos))
        return fallo;

    if (!historial.disponible())
        if (const auto fallo = historial.abrir())
            return fallo;
    // Checked before anything is written; the history must take the moves at the end.
    if (historial.soloLectura())
        return QStringLiteral("No se puede empezar el nuevo curso: el historial de evaluaciones no se puede "
                              "cambiar. ") +
               nada;

    // The files as they are on the disk, a save cut short undone first as the next opening would: these bytes are
    // what the archive keeps.
    std::array<std::optional<QByteArray>, 6> antes;
    std::array<TablaRegistros, 6> tablas{};
    for (int grado = 1; grado <= 6; ++grado) {
        const auto g = std::size_t(grado - 1);
        const QString ruta = CopiaSeguridad::rutaGrado(carpeta, grado);
        // A grade without a file has nothing to archive; it is written only if the plan gives it
        // pupils.
        if (!QFileInfo::exists(ruta))
            continue;
        ArchivoGrado archivo(ruta);
        // Opening and closing at once does the repair, with nothing written here.
        const auto error = archivo.abrir(true);
        archivo.cerrar();
        if (error)
            return *error + QLatin1Char('\n') + nada;
        QFile leido(ruta);
        if (!leido.open(QIODevice::ReadOnly))
            return QStringLiteral("No se ha podido leer «%1»: %2.\n")
                       .arg(QDir::toNativeSeparators(ruta), leido.errorString()) +
                   nada;
        antes[g] = leido.readAll();
        // The table is parsed from the same bytes that go to the archive, so the plan and the
        // archive match.
        tablas[g] = ArchivoGrado::tablaDe(*antes[g]);
    }
    // Planned again from disk while the locks are held, not taken from the dialog, whose preview
    // may be stale.
    const QString terminado = cursoTerminado(carpeta, tablas, &historial, hoy);
    resumen.plan = planear(tablas, repiten, nacimientosDe(carpeta, tablas, &historial, terminado), hoy);
    nombrarCursos(resumen.plan, carpeta, terminado, historial.calendario(), hoy);
    const Plan& plan = resumen.plan;
    if (!plan.rechazo.isEmpty())
        return plan.rechazo + QLatin1Char('\n') + nada;

    // The backup is taken before any file changes; without it nothing is touched.
    if (const auto error = CopiaSeguridad::guardarAnterior(carpeta, QStringLiteral("nuevo curso"), resumen.copia))
        return QStringLiteral("No se ha empezado el nuevo curso: antes hay que guardar una copia de los datos, y ") +
               *error;

    // The finished year, kept as it was and never written again.
    resumen.archivo = carpetaDelCurso(carpeta, plan.cursoTerminado);
    // Used on every way back, so a later attempt is not refused by nombrarCursos as already
    // archived.
    const auto quitarArchivo = [&] { QDir(resumen.archivo).removeRecursively(); };
    std::optional<QString> error = PrivateFiles::makeFolder(resumen.archivo);
    // Stops at the first write error; a grade with no file contributes no archived file.
    for (int grado = 1; grado <= 6 && !error; ++grado)
        if (const auto& bytes = antes[std::size_t(grado - 1)])
            error = PrivateFiles::writeKept(
                QDir(resumen.archivo).filePath(QLatin1String(CopiaSeguridad::ArchivosGrado[std::size_t(grado - 1)])),
                *bytes);
    if (error) {
        quitarArchivo();
        return *error + QLatin1Char('\n') + nada;
    }

    // The grade files, each whole or not at all; should one fail, those already written get their records back.
    std::array<bool, 6> escrito{};
    const auto escribir = [&](int grado, const TablaRegistros& tabla) {
        ArchivoGrado archivo(CopiaSeguridad::rutaGrado(carpeta, grado));
        std::optional<QString> fallo = archivo.abrir(antes[std::size_t(grado - 1)].has_value());
        if (!fallo)
            fallo = archivo.escribirTodos(tabla);
        archivo.cerrar();
        return fallo;
    };
    const auto deshacer = [&](const QString& fallo) {
        bool devuelto = true;
        for (int grado = 1; grado <= 6; ++grado)
            if (escrito[std::size_t(grado - 1)])
                devuelto = !escribir(grado, tablas[std::size_t(grado - 1)]) && devuelto;
        // Only when every grade came back is the archive removed and "nothing changed" stated.
        if (devuelto) {
            quitarArchivo();
            return fallo + QLatin1Char('\n') + nada;
        }
        // Otherwise the files are mixed, and the message points to the backup taken above.
        return fallo + QStringLiteral("\nEl nuevo curso ha quedado a medias. Los datos de antes están en «%1».")
                           .arg(QDir::toNativeSeparators(resumen.copia));
    };
    for (int grado = 1; grado <= 6; ++grado) {
        const auto g = std::size_t(grado - 1);
        // A grade that never had a file and stays empty gets none.
        if (!antes[g] && plan.tablas[g] == TablaRegistros{})
            continue;
        if (const auto fallo = escribir(grado, plan.tablas[g]))
            return deshacer(*fallo);
        escrito[g] = true;
    }

    // A move for each pupil with a destination slot, repeaters included; leavers have none.
    QList<HistorialEvaluaciones::Traslado> traslados;
    QStringList archivos;
    for (int grado = 1; grado <= 6; ++grado) {
        archivos.append(CopiaSeguridad::rutaGrado(carpeta, grado));
        for (const Alumno& alumno : plan.alumnos[std::size_t(grado - 1)])
            if (alumno.numeroDestino != 0)
                traslados.append({.archivoAntes = CopiaSeguridad::rutaGrado(carpeta, grado),
                                  .numeroAntes = alumno.numero,
                                  .nombre = alumno.nombre,
                                  .archivo = CopiaSeguridad::rutaGrado(carpeta, alumno.gradoDestino),
                                  .numero = alumno.numeroDestino});
    }
    // A failure in the history undoes the grade files as well, so files and history are not left
    // disagreeing.
    if (const auto fallo = historial.empezarCurso(traslados, archivos, plan.cursoTerminado, plan.cursoNuevo, hoy))
        return deshacer(*fallo);
    return std::nullopt;
}

QString NuevoCurso::textoResumen(const Resumen& resumen)
{
    const Plan& plan = resumen.plan;
    int suben = 0, repiten = 0, salen = 0;
    for (const QList<Alumno>& grado : plan.alumnos)
        for (const Alumno& alumno : grado) {
            // No destination grade means the pupil left after sixth; the remaining pupils either
            // repeat or move up.
            if (alumno.gradoDestino == 0)
                ++salen;
            else if (alumno.repite)
                ++repiten;
            else
                ++suben;
        }
    QString texto = QStringLiteral("Ha empezado el curso %1. Suben de grado: %2 alumnos. Repiten: %3. Terminan "
                                   "sexto y dejan el colegio: %4.")
                        .arg(plan.cursoNuevo)
                        .arg(suben)
                        .arg(repiten)
                        .arg(salen);
    texto += QStringLiteral("\nEl curso %1 queda guardado, sin cambios, en «%2»: puede verlo en la pantalla de "
                            "resultados, en «Curso».")
                 .arg(plan.cursoTerminado, QDir::toNativeSeparators(resumen.archivo));
    // The line about the backup is added only when a backup path was recorded.
    if (!resumen.copia.isEmpty())
        texto += QStringLiteral("\nLos datos de antes están guardados en «%1».")
                     .arg(QDir::toNativeSeparators(resumen.copia));
    return texto;
}
