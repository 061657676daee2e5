#include "results/ResultadosGrupo.h"

#include "evaluation/Normas.h"
#include "evaluation/NumberText.h"
#include "records/FileAccess.h"
#include "records/FileFailureMessage.h"
#include "records/RollbackJournal.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace ResultadosGrupo {

namespace {

using Campo = RegistroAlumno::Campo;

QVariant comoDecimal(const QString& texto, const QLocale& locale)
{
    const NumberText::Conversion<double> numero = NumberText::toDouble(texto, locale);
    return numero.ok() ? QVariant(numero.value) : QVariant();
}

// A count is only a number in the table when it is a whole one; "10.5" stays as typed.
QVariant comoEntero(const QString& texto, const QLocale& locale)
{
    const NumberText::Conversion<double> numero = NumberText::toDouble(texto, locale);
    if (!numero.ok() || numero.value != std::trunc(numero.value) || std::abs(numero.value) > 1e9)
        return {};
    return int(numero.value);
}

// The first 150 records as they will be once the grade screen has put back what a save cut short had overwritten.
// Old bytes past record 150 are left out: they are never read here.
QByteArray comoAntes(QByteArray bytes, RollbackJournal::Entry anterior)
{
    anterior.oldBytes.truncate(
        std::clamp<qint64>(ArchivoGrado::TamanoCompleto - anterior.offset, 0, anterior.oldBytes.size()));
    return anterior.appliedTo(std::move(bytes));
}

bool muestraAlgo(const RegistroAlumno& registro)
{
    for (int campo = 0; campo < RegistroAlumno::NumeroCampos; ++campo) {
        if (!registro.textoVisible(Campo(campo)).isEmpty())
            return true;
    }
    return false;
}

} // namespace

QList<ResultadoAlumno> calcular(int grado, const QString& archivo, const Registros& registros,
                                const HistorialEvaluaciones* historial, const QLocale& locale)
{
    const QHash<HistorialEvaluaciones::Clave, HistorialEvaluaciones::Recuerdo> recuerdos =
        historial && historial->disponible() ? historial->recuerdos(archivo)
                                             : QHash<HistorialEvaluaciones::Clave, HistorialEvaluaciones::Recuerdo>();
    QList<ResultadoAlumno> alumnos;
    for (int numero = 1; numero <= int(registros.size()); ++numero) {
        const RegistroAlumno& registro = registros[std::size_t(numero - 1)];
        // A slot that shows nothing on the grade screen is no pupil, whether NUL or spaces.
        if (!muestraAlgo(registro))
            continue;
        ResultadoAlumno alumno;
        alumno.registro = numero;
        alumno.nombre = registro.textoVisible(Campo::Nombre);
        alumno.edad = registro.textoVisible(Campo::Edad);
        alumno.entradas = {.resistencia = registro.textoVisible(Campo::Resistencia),
                           .velocidad = registro.textoVisible(Campo::Velocidad),
                           .lagartijas = registro.textoVisible(Campo::Lagartijas),
                           .abdominales = registro.textoVisible(Campo::Abdominales),
                           .sentadillas = registro.textoVisible(Campo::Sentadillas)};
        alumno.numeros = {.edad = comoEntero(alumno.edad, locale),
                          .resistencia = comoDecimal(alumno.entradas.resistencia, locale),
                          .velocidad = comoDecimal(alumno.entradas.velocidad, locale),
                          .lagartijas = comoEntero(alumno.entradas.lagartijas, locale),
                          .abdominales = comoEntero(alumno.entradas.abdominales, locale),
                          .sentadillas = comoEntero(alumno.entradas.sentadillas, locale)};

        std::optional<int> promedioAnterior;
        if (const auto recuerdo = recuerdos.constFind({numero, alumno.nombre}); recuerdo != recuerdos.cend()) {
            alumno.sexo = recuerdo->sexo;
            alumno.ultimaEvaluacion = recuerdo->ultimaEvaluacion;
            promedioAnterior = recuerdo->promedioAnterior;
        }

        if (alumno.sexo) {
            // As the grade screen evaluates: every cell is written by a run that passes, so what the cells held
            // before does not matter.
            const ResultadoEvaluar r = Evaluar(alumno.entradas, {}, normaPara(*alumno.sexo, grado),
                                               rangoConteoPara(*alumno.sexo, grado), locale);
            if (r.paro == Entrada::Ninguna && !r.celdas.nivelPromedio().isEmpty())
                alumno.fijarCeldas(r.celdas);
            alumno.paro = r.paro;
            alumno.motivo = r.motivo;
        }
        const std::optional<int> promedio = alumno.puntaje(Capacidad::Promedio);
        if (promedio && promedioAnterior)
            alumno.cambioPromedio = *promedio - *promedioAnterior;
        alumnos.append(std::move(alumno));
    }
    return alumnos;
}

std::optional<QString> leerArchivo(const QString& archivo, Registros& registros)
{
    registros.fill(RegistroAlumno());
    // Checked before opening: opening a FIFO could wait for ever.
    struct stat estado
    {};
    errno = 0;
    if (::stat(QFile::encodeName(archivo).constData(), &estado) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return FileFailureMessage::message(FileFailureMessage::Operation::Open, archivo, errno, QFileDevice::OpenError);
    }
    if (!S_ISREG(estado.st_mode))
        return FileFailureMessage::notAPlainFile(archivo, estado.st_mode);

    QFile file(archivo);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        if (errno == ENOENT)
            return std::nullopt;
        return FileFailureMessage::message(FileFailureMessage::Operation::Open, archivo, errno, file.error());
    }
    errno = 0;
    QByteArray bytes = file.read(ArchivoGrado::TamanoCompleto);
    if (file.error() != QFileDevice::NoError)
        return FileFailureMessage::message(FileFailureMessage::Operation::Read, archivo, errno, file.error());
    file.close();
    // A journal beside the file means a save was cut short: the grade screen undoes it the next time it opens the
    // file, so the table shows the file as it was before, and neither file is touched here. The journal is read
    // after the file, so that bytes a save is writing at this moment are put back too.
    std::optional<RollbackJournal::Entry> anterior;
    if (auto error = RollbackJournal(archivo, FileAccess::local()).peekComplete(anterior))
        return error;
    if (anterior)
        bytes = comoAntes(std::move(bytes), std::move(*anterior));
    registros = ArchivoGrado::tablaDe(bytes);
    return std::nullopt;
}

} // namespace ResultadosGrupo
