#include "class_import/ImportacionLista.h"

#include "backup/CopiaSeguridad.h"
#include "records/ArchivoGrado.h"
#include "records/GradeFileLock.h"
#include "results/HistorialEvaluaciones.h"
#include "results/NombreAlumno.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Campo = RegistroAlumno::Campo;
using Accion = ImportacionLista::Destino::Accion;

// The identifiers of the pupils who sit in a grade's slots now, where the history knows them.
std::array<QString, 150> identificadoresDe(const QString& ruta, const TablaRegistros& tabla,
                                           const HistorialEvaluaciones* historial)
{
    std::array<QString, 150> identificadores;
    if (!historial || !historial->disponible())
        return identificadores;
    for (int numero = 1; numero <= ArchivoGrado::NumeroRegistros; ++numero) {
        const QString nombre = tabla[std::size_t(numero - 1)].nombre();
        if (nombre.isEmpty())
            continue;
        const auto alumno = historial->alumnoEn(ruta, numero);
        if (alumno && NombreAlumno::mismoAlumno(alumno->nombre, nombre))
            identificadores[std::size_t(numero - 1)] = alumno->identificador;
    }
    return identificadores;
}

void leerGrados(const QString& carpeta, const HistorialEvaluaciones* historial, std::array<TablaRegistros, 6>& tablas,
                ImportacionLista::Identificadores& identificadores, std::optional<QString>& fallo)
{
    for (int grado = 1; grado <= 6; ++grado) {
        const QString ruta = CopiaSeguridad::rutaGrado(carpeta, grado);
        TablaRegistros& tabla = tablas[std::size_t(grado - 1)];
        if (auto error = ArchivoGrado(ruta).leerTabla(tabla); error && !fallo)
            fallo = error;
        identificadores[std::size_t(grado - 1)] = identificadoresDe(ruta, tabla, historial);
    }
}

} // namespace

QString ImportacionLista::edadDe(QDate nacimiento, QDate hoy)
{
    return RegistroAlumno::edadDe(nacimiento, hoy);
}

ImportacionLista::Plan ImportacionLista::planear(const QList<FilaLista>& filas, std::array<TablaRegistros, 6>& tablas,
                                                 const Identificadores& identificadores, QDate hoy)
{
    Plan plan;
    // The identifiers as the plan leaves them, so that a pupil twice in the list is taken once.
    Identificadores ids = identificadores;
    // The slots' names folded once: each row is compared with a whole grade.
    std::array<std::array<QString, 150>, 6> plegados;
    for (std::size_t g = 0; g < tablas.size(); ++g)
        for (std::size_t i = 0; i < plegados[g].size(); ++i)
            plegados[g][i] = NombreAlumno::plegado(tablas[g][i].nombre());
    for (const FilaLista& fila : filas) {
        Destino destino;
        const auto omitir = [&](const QString& motivo) {
            destino.motivoOmision = motivo;
            ++plan.omitidos;
        };
        if (fila.omitida()) {
            omitir(fila.motivoOmision);
        } else if (fila.grado < 1 || fila.grado > 6) {
            omitir(QStringLiteral("Falta el grado: elija el grado de la lista."));
        } else {
            TablaRegistros& tabla = tablas[std::size_t(fila.grado - 1)];
            std::array<QString, 150>& idsGrado = ids[std::size_t(fila.grado - 1)];
            std::array<QString, 150>& plegadosGrado = plegados[std::size_t(fila.grado - 1)];
            const QString plegado = NombreAlumno::plegado(fila.nombre);
            int numero = 0;
            if (!fila.identificador.isEmpty())
                for (int i = 0; i < ArchivoGrado::NumeroRegistros && numero == 0; ++i)
                    if (idsGrado[std::size_t(i)] == fila.identificador && !tabla[std::size_t(i)].nombre().isEmpty())
                        numero = i + 1;
            for (int i = 0; i < ArchivoGrado::NumeroRegistros && numero == 0; ++i)
                if ((fila.identificador.isEmpty() || idsGrado[std::size_t(i)].isEmpty() ||
                     idsGrado[std::size_t(i)] == fila.identificador) &&
                    NombreAlumno::mismosPlegados(plegadosGrado[std::size_t(i)], plegado))
                    numero = i + 1;
            if (numero != 0) {
                RegistroAlumno& registro = tabla[std::size_t(numero - 1)];
                if (registro.textoVisible(Campo::Edad).trimmed().isEmpty())
                    registro.llenarCampo(Campo::Edad, edadDe(fila.fechaNacimiento, hoy));
                if (!fila.identificador.isEmpty())
                    idsGrado[std::size_t(numero - 1)] = fila.identificador;
                destino.accion = Accion::Actualizada;
                ++plan.actualizados;
            } else if (fila.nombreLargo()) {
                omitir(QStringLiteral("El nombre tiene más de %1 letras: acórtelo en la lista.")
                           .arg(FilaLista::LongitudNombre));
            } else {
                for (int i = 0; i < ArchivoGrado::NumeroRegistros && numero == 0; ++i)
                    if (tabla[std::size_t(i)].nombre().isEmpty())
                        numero = i + 1;
                if (numero == 0) {
                    omitir(QStringLiteral("No cabe: %1 ya tiene sus %2 alumnos.")
                               .arg(QLatin1String(CopiaSeguridad::NombresGrado[std::size_t(fila.grado - 1)]))
                               .arg(ArchivoGrado::NumeroRegistros));
                    ++plan.sinSitio[std::size_t(fila.grado - 1)];
                } else {
                    RegistroAlumno registro;
                    registro.llenarCampo(Campo::Nombre, fila.nombre);
                    registro.llenarCampo(Campo::Edad, edadDe(fila.fechaNacimiento, hoy));
                    tabla[std::size_t(numero - 1)] = registro;
                    idsGrado[std::size_t(numero - 1)] = fila.identificador;
                    plegadosGrado[std::size_t(numero - 1)] = NombreAlumno::plegado(registro.nombre());
                    destino.accion = Accion::Anadida;
                    ++plan.anadidos;
                }
            }
            destino.numero = destino.accion == Accion::Omitida ? 0 : numero;
        }
        plan.destinos.append(destino);
    }
    return plan;
}

ImportacionLista::Plan ImportacionLista::planear(const QList<FilaLista>& filas, const QString& carpeta,
                                                 const HistorialEvaluaciones* historial)
{
    std::array<TablaRegistros, 6> tablas{};
    Identificadores identificadores;
    std::optional<QString> fallo;
    leerGrados(carpeta, historial, tablas, identificadores, fallo);
    return planear(filas, tablas, identificadores);
}

std::optional<QString> ImportacionLista::importar(const QList<FilaLista>& filas, const QString& carpeta,
                                                  HistorialEvaluaciones& historial, Resumen& resumen,
                                                  const GradosAbiertos& abiertos)
{
    resumen = {};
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
    GradeFileLock::Held cerrojos;
    if (const auto fallo = GradeFileLock::lockAll(
            grados, QStringLiteral("No se puede importar la lista ahora: no se ha cambiado nada."), cerrojos))
        return fallo;

    if (!historial.disponible())
        if (const auto fallo = historial.abrir())
            return fallo;
    std::array<TablaRegistros, 6> tablas{};
    Identificadores identificadores;
    std::optional<QString> fallo;
    leerGrados(carpeta, &historial, tablas, identificadores, fallo);
    if (fallo)
        return fallo;
    for (std::size_t i = 0; i < abiertos.size(); ++i)
        if (abiertos[i])
            tablas[i] = abiertos[i]->tabla;
    const std::array<TablaRegistros, 6> antes = tablas;
    resumen.plan = planear(filas, tablas, identificadores);
    if (resumen.plan.anadidos + resumen.plan.actualizados == 0)
        return std::nullopt;

    if (const auto error = CopiaSeguridad::guardarAnterior(carpeta, QStringLiteral("importar"), resumen.copia))
        return QStringLiteral("No se ha importado la lista: antes hay que guardar una copia de los datos, y ") + *error;

    for (int grado = 1; grado <= 6; ++grado) {
        const auto i = std::size_t(grado - 1);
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
            archivo.cerrar();
        }
        if (error)
            return *error +
                   QStringLiteral("\nLos datos de antes están en «%1».").arg(QDir::toNativeSeparators(resumen.copia));
    }

    QList<HistorialEvaluaciones::IdentidadEnPlaza> identidades;
    for (qsizetype f = 0; f < filas.size(); ++f) {
        const Destino& destino = resumen.plan.destinos[f];
        if (destino.accion == Accion::Omitida)
            continue;
        const FilaLista& fila = filas[f];
        identidades.append({.archivo = CopiaSeguridad::rutaGrado(carpeta, fila.grado),
                            .numero = destino.numero,
                            .nombre = tablas[std::size_t(fila.grado - 1)][std::size_t(destino.numero - 1)].nombre(),
                            .identificador = fila.identificador,
                            .nacimiento = fila.fechaNacimiento,
                            .sexo = fila.sexo});
    }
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
    if (!resumen.copia.isEmpty())
        texto += QStringLiteral("\nLos datos de antes están guardados en «%1».")
                     .arg(QDir::toNativeSeparators(resumen.copia));
    return texto;
}
