/*
 * Plans and carries out taking a class list into the six grade files. leerGrados reads each
 * grade's table, along with what the history records for each named slot whose name still agrees.
 * planear walks the rows in order over working copies of the tables: it matches each row by
 * identifier, then by name comparison, and otherwise puts it in the first free slot, recording one
 * Destino per row plus counts and the unnamed pupils. importar locks, reads and plans again, saves
 * a copy, writes the changed tables and records identities in the history; textoResumen words the
 * outcome.
 */
#include "class_import/ImportacionLista.h"

#include "backup/CopiaSeguridad.h"
#include "records/ArchivoGrado.h"
#include "records/GradeFileLock.h"
#include "results/HistorialEvaluaciones.h"
#include "results/Identificador.h"
#include "results/NombreAlumno.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Campo = RegistroAlumno::Campo;
using Accion = ImportacionLista::Destino::Accion;

// What the history knows of the pupils who sit in a grade's slots now.
std::array<ImportacionLista::Conocido, 150> conocidosDe(const QString& ruta, const TablaRegistros& tabla,
                                                        const HistorialEvaluaciones* historial)
{
    // Default entries, with an empty identifier, no sex and an invalid date, stand for a slot the
    // history knows nothing of; every slot gets one when no history is open.
    std::array<ImportacionLista::Conocido, 150> conocidos;
    if (!historial || !historial->disponible())
        return conocidos;
    for (int numero = 1; numero <= ArchivoGrado::NumeroRegistros; ++numero) {
        const QString nombre = tabla[std::size_t(numero - 1)].nombre();
        if (nombre.isEmpty())
            continue;
        // A history entry counts only while its name still matches the slot's name, so a slot now
        // used by another pupil does not take on the earlier pupil's identity.
        const auto alumno = historial->alumnoEn(ruta, numero);
        if (alumno && NombreAlumno::mismoAlumno(alumno->nombre, nombre))
            conocidos[std::size_t(numero - 1)] = {alumno->identificador, alumno->sexo, alumno->nacimiento};
    }
    return conocidos;
}

void leerGrados(const QString& carpeta, const HistorialEvaluaciones* historial, std::array<TablaRegistros, 6>& tablas,
                ImportacionLista::Conocidos& conocidos, std::optional<QString>& fallo)
{
    // All six grades are read even after a failure. Only the first error is kept, and each grade
    // still gets its known data from whatever table was read.
    for (int grado = 1; grado <= 6; ++grado) {
        const QString ruta = CopiaSeguridad::rutaGrado(carpeta, grado);
        TablaRegistros& tabla = tablas[std::size_t(grado - 1)];
        if (auto error = ArchivoGrado(ruta).leerTabla(tabla); error && !fallo)
            fallo = error;
        conocidos[std::size_t(grado - 1)] = conocidosDe(ruta, tabla, historial);
    }
}

// A slot's identity for NombreAlumno::comparar, built from its name and what is known of its
// pupil.
NombreAlumno::Identidad identidadDe(const QString& nombre, const ImportacionLista::Conocido& conocido)
{
    return {nombre, conocido.sexo, conocido.nacimiento, conocido.identificador};
}

// Where a grade's summary cuts its list of names, so that the message stays a message.
constexpr qsizetype AusentesNombrados = 8;

} // namespace

QString ImportacionLista::edadDe(QDate nacimiento, QDate hoy)
{
    return RegistroAlumno::edadDe(nacimiento, hoy);
}

// Changes tablas in place: matched slots get an age where theirs is empty, and new pupils fill
// free slots. A caller that keeps its own copy finds what changed by comparing the two.
ImportacionLista::Plan ImportacionLista::planear(const QList<FilaLista>& filas, std::array<TablaRegistros, 6>& tablas,
                                                 const Conocidos& conocidos, QDate hoy)
{
    Plan plan;
    // What is known of each slot's pupil as the plan leaves it, so that a pupil twice in the list is taken once.
    Conocidos conocidosAhora = conocidos;
    // The slots' names told apart once: each row is compared with a whole grade.
    std::array<std::array<NombreAlumno::Partes, 150>, 6> partes;
    // These parts are refreshed when a slot is filled, further down. Otherwise a later row naming
    // the same new pupil would be compared with the slot's former empty name.
    for (std::size_t g = 0; g < tablas.size(); ++g)
        for (std::size_t i = 0; i < partes[g].size(); ++i)
            partes[g][i] = NombreAlumno::partes(tablas[g][i].nombre());
    // The slots some row of the list names, and the grades the list takes rows into.
    std::array<std::array<bool, 150>, 6> nombrados{};
    std::array<bool, 6> listados{};
    // Kept as the tables came in, so that ausentes lists only pupils who were there before the
    // list, never ones it added.
    const std::array<TablaRegistros, 6> antes = tablas;
    for (const FilaLista& fila : filas) {
        Destino destino;
        // Counts a row as left out. Its accion stays Omitida, so its numero ends at 0.
        const auto omitir = [&](const QString& motivo) {
            destino.motivoOmision = motivo;
            ++plan.omitidos;
        };
        // A row refused earlier keeps the reason it already carries.
        if (fila.omitida()) {
            omitir(fila.motivoOmision);
        } else if (fila.grado < 1 || fila.grado > 6) {
            omitir(QStringLiteral("Falta el grado: elija el grado de la lista."));
        } else {
            const std::size_t g = std::size_t(fila.grado - 1);
            // Set even if this row is later left out, so any grade with a row in the list gets its
            // absent pupils listed.
            listados[g] = true;
            TablaRegistros& tabla = tablas[g];
            auto& conocidosGrado = conocidosAhora[g];
            auto& partesGrado = partes[g];
            const NombreAlumno::Identidad identidad{fila.nombre, fila.sexo, fila.fechaNacimiento, fila.identificador};
            const NombreAlumno::Partes partesFila = NombreAlumno::partes(fila.nombre);
            // Both are 1-based slots; 0 means none.
            int numero = 0;
            int dudoso = 0;
            // The school's identifier first: it finds the pupil whatever the name or the slot.
            if (!fila.identificador.isEmpty())
                for (int i = 0; i < ArchivoGrado::NumeroRegistros && numero == 0; ++i)
                    if (!tabla[std::size_t(i)].nombre().isEmpty() &&
                        Identificador::comparar(conocidosGrado[std::size_t(i)].identificador, fila.identificador) ==
                            Identificador::Relacion::Igual)
                        numero = i + 1;
            // Runs only when the identifier found nobody. The first Mismo ends the search, and
            // only the first Dudoso is kept.
            for (int i = 0; i < ArchivoGrado::NumeroRegistros && numero == 0; ++i) {
                const std::size_t k = std::size_t(i);
                if (tabla[k].nombre().isEmpty())
                    continue;
                const auto coincidencia = NombreAlumno::comparar(
                    identidad, partesFila, identidadDe(tabla[k].nombre(), conocidosGrado[k]), partesGrado[k]);
                if (coincidencia == NombreAlumno::Coincidencia::Mismo)
                    numero = i + 1;
                else if (coincidencia == NombreAlumno::Coincidencia::Dudoso && dudoso == 0)
                    dudoso = i + 1;
            }
            // Only the teacher can say whether the same name and birth date under another identifier is the pupil
            // already there; until then the row waits, and "another pupil" takes a free slot.
            if (numero == 0 && dudoso != 0) {
                // Whether or not the teacher has answered, the row records the doubtful slot.
                // Unanswered or "the same" (value_or(true)) points the row at it; "another pupil"
                // leaves numero at 0, so the row goes on to a free slot.
                destino.dudoso = dudoso;
                if (fila.mismoAlumno.value_or(true))
                    numero = dudoso;
            }
            // Only the unanswered doubtful case lands here. The slot is marked as named so its
            // pupil is not reported absent, but the table is not touched.
            if (numero != 0 && destino.dudoso != 0 && !fila.mismoAlumno) {
                destino.accion = Accion::Dudosa;
                nombrados[g][std::size_t(numero - 1)] = true;
                ++plan.dudosos;
            } else if (numero != 0) {
                RegistroAlumno& registro = tabla[std::size_t(numero - 1)];
                // An age already written in the slot is kept; only an empty one is filled from the
                // birth date.
                if (registro.textoVisible(Campo::Edad).trimmed().isEmpty())
                    registro.llenarCampo(Campo::Edad, edadDe(fila.fechaNacimiento, hoy));
                // Updating conocidosAhora lets a second row with this identifier later in the list
                // find this slot in the identifier pass, so the pupil is taken once.
                Conocido& conocido = conocidosGrado[std::size_t(numero - 1)];
                if (!fila.identificador.isEmpty())
                    conocido.identificador = fila.identificador;
                if (fila.sexo)
                    conocido.sexo = fila.sexo;
                if (fila.fechaNacimiento.isValid())
                    conocido.nacimiento = fila.fechaNacimiento;
                nombrados[g][std::size_t(numero - 1)] = true;
                destino.accion = Accion::Actualizada;
                ++plan.actualizados;
            } else if (fila.nombreLargo()) {
                omitir(QStringLiteral("El nombre tiene más de %1 letras: acórtelo en la lista.")
                           .arg(FilaLista::LongitudNombre));
            } else {
                // The lowest-numbered slot with an empty name.
                for (int i = 0; i < ArchivoGrado::NumeroRegistros && numero == 0; ++i)
                    if (tabla[std::size_t(i)].nombre().isEmpty())
                        numero = i + 1;
                if (numero == 0) {
                    omitir(QStringLiteral("No cabe: %1 ya tiene sus %2 alumnos.")
                               .arg(QLatin1String(CopiaSeguridad::NombresGrado[g]))
                               .arg(ArchivoGrado::NumeroRegistros));
                    // Counted by grade for the summary's "No caben" lines.
                    ++plan.sinSitio[g];
                } else {
                    // A fresh record with only the name and age written.
                    RegistroAlumno registro;
                    registro.llenarCampo(Campo::Nombre, fila.nombre);
                    registro.llenarCampo(Campo::Edad, edadDe(fila.fechaNacimiento, hoy));
                    tabla[std::size_t(numero - 1)] = registro;
                    // The new slot's known data and name parts are set at once, so later rows of
                    // the same list can match this pupil by identifier or name.
                    conocidosGrado[std::size_t(numero - 1)] = {fila.identificador, fila.sexo, fila.fechaNacimiento};
                    partesGrado[std::size_t(numero - 1)] = NombreAlumno::partes(registro.nombre());
                    destino.accion = Accion::Anadida;
                    ++plan.anadidos;
                }
            }
            // Rows left out report slot 0.
            destino.numero = destino.accion == Accion::Omitida ? 0 : numero;
        }
        plan.destinos.append(destino);
    }
    // Absent pupils are listed only for grades the list has rows for: a list for one grade says
    // nothing about who is missing from another. They are listed in slot order.
    for (std::size_t g = 0; g < tablas.size(); ++g)
        for (std::size_t i = 0; listados[g] && i < antes[g].size(); ++i)
            if (!nombrados[g][i] && !antes[g][i].nombre().isEmpty())
                plan.ausentes[g].append(antes[g][i].nombre());
    return plan;
}

// Reads the tables from carpeta and plans on them with today's date. The tables it changes are
// local and are dropped afterwards.
ImportacionLista::Plan ImportacionLista::planear(const QList<FilaLista>& filas, const QString& carpeta,
                                                 const HistorialEvaluaciones* historial)
{
    std::array<TablaRegistros, 6> tablas{};
    Conocidos conocidos;
    std::optional<QString> fallo;
    leerGrados(carpeta, historial, tablas, conocidos, fallo);
    return planear(filas, tablas, conocidos);
}

std::optional<QString> ImportacionLista::importar(const QList<FilaLista>& filas, const QString& carpeta,
                                                  HistorialEvaluaciones& historial, Resumen& resumen,
                                                  const GradosAbiertos& abiertos)
{
    // Reset first, so that an early return leaves no earlier plan or copy in resumen.
    resumen = {};
    // Grades with at least one row that is not already refused and names a grade; only these are
    // locked.
    std::array<bool, 6> tocado{};
    for (const FilaLista& fila : filas)
        if (!fila.omitida() && fila.grado >= 1 && fila.grado <= 6)
            tocado[std::size_t(fila.grado - 1)] = true;

    // Held until every grade is written, so that no grade opens in between.
    QList<GradeFileLock::Grade> grados;
    for (int grado = 1; grado <= 6; ++grado)
        // A grade open here is held by its own screen, which writes it.
        if (tocado[std::size_t(grado - 1)] && !abiertos[std::size_t(grado - 1)])
            grados.append({CopiaSeguridad::rutaGrado(carpeta, grado),
                           QLatin1String(CopiaSeguridad::NombresGrado[std::size_t(grado - 1)])});
    // Either every listed grade is locked, or the import stops with the given message before
    // anything is read or written.
    GradeFileLock::Held cerrojos;
    if (const auto fallo = GradeFileLock::lockAll(
            grados, QStringLiteral("No se puede importar la lista ahora: no se ha cambiado nada."), cerrojos))
        return fallo;

    // The history is opened only when it is not already open, and a failure to open it stops the
    // import before anything is written.
    if (!historial.disponible())
        if (const auto fallo = historial.abrir())
            return fallo;
    std::array<TablaRegistros, 6> tablas{};
    Conocidos conocidos;
    std::optional<QString> fallo;
    // The plan is made again after locking rather than reused, since the files may have changed
    // since any preview.
    leerGrados(carpeta, &historial, tablas, conocidos, fallo);
    if (fallo)
        return fallo;
    // A grade open on a screen uses that screen's table instead of the file.
    for (std::size_t i = 0; i < abiertos.size(); ++i)
        if (abiertos[i])
            tablas[i] = abiertos[i]->tabla;
    // Taken after that override, so a grade counts as changed only where the list changed it.
    const std::array<TablaRegistros, 6> antes = tablas;
    resumen.plan = planear(filas, tablas, conocidos);
    // If nothing was added or updated, no copy is made and no file is written; resumen.plan still
    // gives the counts and reasons.
    if (resumen.plan.anadidos + resumen.plan.actualizados == 0)
        return std::nullopt;

    // The copy comes before any write, and if it fails nothing is written.
    if (const auto error = CopiaSeguridad::guardarAnterior(carpeta, QStringLiteral("importar"), resumen.copia))
        return QStringLiteral("No se ha importado la lista: antes hay que guardar una copia de los datos, y ") + *error;

    for (int grado = 1; grado <= 6; ++grado) {
        const auto i = std::size_t(grado - 1);
        // Grades the plan left unchanged are not rewritten.
        if (tablas[i] == antes[i])
            continue;
        std::optional<QString> error;
        if (abiertos[i]) {
            error = abiertos[i]->guardar(tablas[i]);
        } else {
            const QString ruta = CopiaSeguridad::rutaGrado(carpeta, grado);
            ArchivoGrado archivo(ruta);
            error = archivo.abrir(QFileInfo::exists(ruta));
            if (!error)
                error = archivo.escribirTodos(tablas[i]);
            // Closed whether the open or the write failed.
            archivo.cerrar();
        }
        // A failure stops at this grade. Grades already written stay written, and the message
        // points to the copy.
        if (error)
            return *error +
                   QStringLiteral("\nLos datos de antes están en «%1».").arg(QDir::toNativeSeparators(resumen.copia));
    }

    QList<HistorialEvaluaciones::IdentidadEnPlaza> identidades;
    // destinos has one entry per row in the same order, so index f joins a row to its outcome.
    for (qsizetype f = 0; f < filas.size(); ++f) {
        const Destino& destino = resumen.plan.destinos[f];
        // Rows left out, and doubtful rows still unanswered, give the history nothing.
        if (destino.accion == Accion::Omitida || destino.accion == Accion::Dudosa)
            continue;
        const FilaLista& fila = filas[f];
        // The name is read back from the written table. otroAlumno is true only for an explicit
        // "another pupil" answer, never for an unanswered row.
        identidades.append({.archivo = CopiaSeguridad::rutaGrado(carpeta, fila.grado),
                            .numero = destino.numero,
                            .nombre = tablas[std::size_t(fila.grado - 1)][std::size_t(destino.numero - 1)].nombre(),
                            .identificador = fila.identificador,
                            .nacimiento = fila.fechaNacimiento,
                            .sexo = fila.sexo,
                            .otroAlumno = fila.mismoAlumno == false});
    }
    // The history is written last, after every grade file; a failure here leaves the grade files
    // as written.
    if (const auto error = historial.fijarIdentidades(identidades))
        return error;
    return std::nullopt;
}

QString ImportacionLista::textoResumen(const Resumen& resumen)
{
    const Plan& plan = resumen.plan;
    QString texto = QStringLiteral("Lista importada. Alumnos añadidos: %1. Actualizados: %2. No importados: %3.")
                        .arg(plan.anadidos)
                        .arg(plan.actualizados)
                        .arg(plan.omitidos);
    for (std::size_t i = 0; i < plan.sinSitio.size(); ++i)
        if (plan.sinSitio[i] > 0)
            texto += QStringLiteral("\nNo caben en %1, que ya tiene %2 alumnos: %3.")
                         .arg(QLatin1String(CopiaSeguridad::NombresGrado[i]))
                         .arg(ArchivoGrado::NumeroRegistros)
                         .arg(plan.sinSitio[i]);
    if (plan.dudosos > 0)
        texto += QStringLiteral("\nSin importar, porque no se eligió si eran el mismo alumno: %1.").arg(plan.dudosos);
    for (std::size_t i = 0; i < plan.ausentes.size(); ++i) {
        const QStringList& ausentes = plan.ausentes[i];
        if (ausentes.isEmpty())
            continue;
        QStringList nombres;
        // At most AusentesNombrados names. With 11 absent, the message gives 8 names and then " y
        // 3 más".
        for (const QString& nombre : ausentes.mid(0, AusentesNombrados))
            nombres.append(nombre.trimmed());
        QString lista = nombres.join(QStringLiteral("; "));
        if (ausentes.size() > AusentesNombrados)
            lista += QStringLiteral(" y %1 más").arg(ausentes.size() - AusentesNombrados);
        texto += QStringLiteral("\nNo están en la lista de %1: %2. Siguen en el grado; no se ha quitado a nadie.")
                     .arg(QLatin1String(CopiaSeguridad::NombresGrado[i]), lista);
    }
    // The copy's path is empty when nothing was written, and then no line is added.
    if (!resumen.copia.isEmpty())
        texto += QStringLiteral("\nLos datos de antes están guardados en «%1».")
                     .arg(QDir::toNativeSeparators(resumen.copia));
    return texto;
}
