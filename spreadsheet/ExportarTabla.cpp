#include "spreadsheet/ExportarTabla.h"

#include "evaluation/Banda.h"
#include "records/FileFailureMessage.h"
#include "results/Columnas.h"
#include "spreadsheet/XlsxWriterLibrary.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace ExportarTabla {

namespace {

using Operation = FileFailureMessage::Operation;

// Only called once xlsx() has found the library loaded.
const XlsxWriterLibrary& lxw()
{
    return *XlsxWriterLibrary::load();
}

// A sheet name may not be empty, longer than 31 characters, or hold any of []:*?/\.
QByteArray nombreHoja(const QString& titulo)
{
    QString nombre = titulo.trimmed();
    for (QChar& c : nombre) {
        if (QStringView(u"[]:*?/\\").contains(c))
            c = u'-';
    }
    if (nombre.isEmpty())
        nombre = QStringLiteral("Alumnos");
    return nombre.left(31).toUtf8();
}

// Widths in characters of the default font: the longest text of the column, the heading's bold a little wider.
std::array<double, NumeroColumnas> anchuras(const QList<ResultadoAlumno>& alumnos)
{
    std::array<double, NumeroColumnas> anchura{};
    for (const Columna columna : Columnas) {
        qsizetype mas = encabezado(columna).size() * 11 / 10 + 1;
        for (const ResultadoAlumno& alumno : alumnos)
            mas = std::max(mas, texto(alumno, columna).size());
        anchura[std::size_t(columna)] = std::clamp<double>(double(mas) + 2.0, 5.0, 50.0);
    }
    return anchura;
}

struct Formatos
{
    lxw_format* encabezado = nullptr;
    lxw_format* tiempo = nullptr;   // the 400 m time keeps its two digits of seconds
    lxw_format* segundos = nullptr; // the 50 m time keeps a tenth: 8.0, 10.25
    lxw_format* centrado = nullptr; // the slot and the sex, short and apart from the name
    lxw_format* fecha = nullptr;
    lxw_format* cambio = nullptr;
    std::array<lxw_format*, Bandas.size()> niveles{}; // in the order of Bandas

    lxw_format* nivel(const QString& texto) const
    {
        const std::optional<int> indice = indiceNivel(texto);
        return indice ? niveles[std::size_t(*indice)] : nullptr;
    }
};

Formatos formatos(lxw_workbook* libro)
{
    Formatos f;
    f.encabezado = lxw().workbook_add_format(libro);
    lxw().format_set_bold(f.encabezado);
    lxw().format_set_bg_color(f.encabezado, 0xD9D9D9);
    lxw().format_set_bottom(f.encabezado, LXW_BORDER_THIN);
    lxw().format_set_align(f.encabezado, LXW_ALIGN_CENTER);
    lxw().format_set_align(f.encabezado, LXW_ALIGN_VERTICAL_CENTER);

    f.tiempo = lxw().workbook_add_format(libro);
    lxw().format_set_num_format(f.tiempo, "0.00");
    f.segundos = lxw().workbook_add_format(libro);
    lxw().format_set_num_format(f.segundos, "0.0#");
    f.centrado = lxw().workbook_add_format(libro);
    lxw().format_set_align(f.centrado, LXW_ALIGN_CENTER);
    f.fecha = lxw().workbook_add_format(libro);
    lxw().format_set_num_format(f.fecha, "dd/mm/yyyy");
    lxw().format_set_align(f.fecha, LXW_ALIGN_LEFT);
    // The change stays a number for the spreadsheet's sums and sorts, and shows with the table's arrows.
    f.cambio = lxw().workbook_add_format(libro);
    lxw().format_set_num_format(f.cambio, "\"▲ \"0;\"▼ \"0;\"= \"0");

    for (std::size_t i = 0; i < Bandas.size(); ++i) {
        f.niveles[i] = lxw().workbook_add_format(libro);
        lxw().format_set_bg_color(f.niveles[i], colorNivel(Bandas[i].nivel));
        lxw().format_set_pattern(f.niveles[i], LXW_PATTERN_SOLID);
        lxw().format_set_align(f.niveles[i], LXW_ALIGN_CENTER);
    }
    return f;
}

lxw_format* formatoDe(const Formatos& f, Columna columna, const QVariant& v)
{
    if (esNivel(columna))
        return f.nivel(v.toString());
    switch (columna) {
    case Columna::Numero:
    case Columna::Sexo:
        return f.centrado;
    case Columna::Resistencia:
        return f.tiempo;
    case Columna::Velocidad:
        return f.segundos;
    case Columna::UltimaEvaluacion:
        return f.fecha;
    case Columna::Cambio:
        return f.cambio;
    default:
        return nullptr;
    }
}

lxw_error escribirCelda(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col, const QVariant& v, lxw_format* formato)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Double:
        return lxw().worksheet_write_number(hoja, fila, col, v.toDouble(), formato);
    case QMetaType::QDateTime: {
        const QDateTime fecha = v.toDateTime();
        lxw_datetime dt{fecha.date().year(), fecha.date().month(),  fecha.date().day(),
                        fecha.time().hour(), fecha.time().minute(), double(fecha.time().second())};
        return lxw().worksheet_write_datetime(hoja, fila, col, &dt, formato);
    }
    default:
        return lxw().worksheet_write_string(hoja, fila, col, v.toString().toUtf8().constData(), formato);
    }
}

// What the workbook's own failures mean to the teacher; a failure to create or write the file is the system's.
QString mensajeXlsx(lxw_error error, const QString& ruta, int errorSistema)
{
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
        return FileFailureMessage::message(Operation::Create, ruta, errorSistema, QFileDevice::OpenError);
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("No se pudo guardar el archivo \"%1\": no queda memoria suficiente.")
            .arg(QFileInfo(ruta).fileName());
    default:
        return FileFailureMessage::message(Operation::Write, ruta, errorSistema, QFileDevice::WriteError);
    }
}

// Whether the workbook at ruta is whole and on the disk. The library's zip writer may lose a failed write in its
// buffers, so the archive's last record, which comes last, is looked for; then the bytes are forced to the disk,
// where a full disk or a failing one shows too.
bool completoEnDisco(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    // The end of a zip archive without a comment: its signature 22 bytes before the end.
    constexpr qint64 FinZip = 22;
    if (archivo.size() < FinZip || !archivo.seek(archivo.size() - FinZip) ||
        !archivo.read(4).startsWith("PK\x05\x06")) {
        errno = errno ? errno : EIO;
        return false;
    }
    return ::fsync(archivo.handle()) == 0;
}

} // namespace

std::optional<QString> xlsx(const QString& ruta, const QString& titulo, const QList<ResultadoAlumno>& alumnos)
{
    if (!XlsxWriterLibrary::load())
        return QStringLiteral("No se pudo guardar el archivo \"%1\": falta la biblioteca libxlsxwriter, que KEVRA1 "
                              "necesita para escribir hojas de cálculo. Puede exportar como CSV.")
            .arg(QFileInfo(ruta).fileName());
    // A name beside the file, so that the finished workbook takes the file's name in one step and a failure
    // leaves an earlier file of that name as it was.
    QTemporaryFile provisional(QFileInfo(ruta).absolutePath() + QStringLiteral("/.kevra1-XXXXXX.xlsx"));
    errno = 0;
    if (!provisional.open())
        return FileFailureMessage::message(Operation::Create, ruta, errno, provisional.error());
    provisional.close();

    lxw_workbook* libro = lxw().workbook_new(QFile::encodeName(provisional.fileName()).constData());
    if (!libro)
        return mensajeXlsx(LXW_ERROR_MEMORY_MALLOC_FAILED, ruta, ENOMEM);
    QByteArray tituloUtf8 = titulo.toUtf8();
    lxw_doc_properties propiedades{};
    propiedades.title = tituloUtf8.data();
    lxw().workbook_set_properties(libro, &propiedades);

    lxw_worksheet* hoja = lxw().workbook_add_worksheet(libro, nombreHoja(titulo).constData());
    const Formatos f = formatos(libro);
    lxw_error error = LXW_NO_ERROR;
    const auto anotar = [&](lxw_error e) {
        if (error == LXW_NO_ERROR)
            error = e;
    };

    const std::array<double, NumeroColumnas> anchura = anchuras(alumnos);
    for (const Columna columna : Columnas) {
        const auto col = lxw_col_t(columna);
        anotar(lxw().worksheet_set_column(hoja, col, col, anchura[std::size_t(columna)], nullptr));
        anotar(lxw().worksheet_write_string(hoja, 0, col, encabezado(columna).toUtf8().constData(), f.encabezado));
    }
    lxw_row_t fila = 1;
    for (const ResultadoAlumno& alumno : alumnos) {
        for (const Columna columna : Columnas) {
            const QVariant v = valor(alumno, columna);
            if (v.isNull())
                continue;
            anotar(escribirCelda(hoja, fila, lxw_col_t(columna), v, formatoDe(f, columna, v)));
        }
        if (const std::optional<Columna> columna = columnaDe(alumno.paro); columna && !alumno.motivo.isEmpty())
            anotar(lxw().worksheet_write_comment(hoja, fila, lxw_col_t(*columna), alumno.motivo.toUtf8().constData()));
        ++fila;
    }
    // The heading row and the slot and name columns stay in view; the heading row gets the spreadsheet's filters
    // and is printed on every page, across one page wide, landscape.
    lxw().worksheet_freeze_panes(hoja, 1, lxw_col_t(Columna::Nombre) + 1);
    anotar(lxw().worksheet_autofilter(hoja, 0, 0, std::max<lxw_row_t>(fila - 1, 1), NumeroColumnas - 1));
    lxw().worksheet_set_landscape(hoja);
    anotar(lxw().worksheet_repeat_rows(hoja, 0, 0));
    lxw().worksheet_fit_to_pages(hoja, 1, 0);

    errno = 0;
    const lxw_error cierre = lxw().workbook_close(libro);
    const int errorSistema = errno;
    anotar(cierre);
    if (error != LXW_NO_ERROR)
        return mensajeXlsx(error, ruta, errorSistema);

    errno = 0;
    if (!completoEnDisco(provisional.fileName()))
        return FileFailureMessage::message(Operation::Write, ruta, errno, QFileDevice::WriteError);
    errno = 0;
    if (std::rename(QFile::encodeName(provisional.fileName()).constData(), QFile::encodeName(ruta).constData()) != 0)
        return FileFailureMessage::message(Operation::Save, ruta, errno, QFileDevice::RenameError);
    provisional.setAutoRemove(false);
    // A temporary file is only for its owner; the exported table is an ordinary document.
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    return std::nullopt;
}

namespace {

// A spreadsheet runs a field that starts as a formula does ("=", "+", "-", "@"), so a name typed as one could run
// when the teacher opens the file. Such a text gets an apostrophe in front and stays text; a plain number stays as
// it is.
QString sinFormula(const QString& campo)
{
    static const QString inicios = QStringLiteral("=+-@\t\r");
    if (campo.isEmpty() || !inicios.contains(campo.front()))
        return campo;
    bool esNumero = false;
    campo.toDouble(&esNumero);
    return esNumero ? campo : u'\'' + campo;
}

QString campoCsv(const ResultadoAlumno& alumno, Columna columna)
{
    if (columna == Columna::Cambio)
        return alumno.cambioPromedio ? QString::number(*alumno.cambioPromedio) : QString();
    return sinFormula(texto(alumno, columna));
}

QString citado(const QString& campo)
{
    const bool hace = campo.contains(u';') || campo.contains(u'"') || campo.contains(u'\n') || campo.contains(u'\r') ||
                      (!campo.isEmpty() && (campo.front().isSpace() || campo.back().isSpace()));
    if (!hace)
        return campo;
    QString c = campo;
    c.replace(u'"', QStringLiteral("\"\""));
    return u'"' + c + u'"';
}

} // namespace

std::optional<QString> csv(const QString& ruta, const QList<ResultadoAlumno>& alumnos)
{
    QString texto;
    const auto linea = [&texto](const QStringList& campos) {
        texto += campos.join(u';');
        texto += QStringLiteral("\r\n");
    };
    QStringList campos;
    for (const Columna columna : Columnas)
        campos << citado(encabezado(columna));
    linea(campos);
    for (const ResultadoAlumno& alumno : alumnos) {
        campos.clear();
        for (const Columna columna : Columnas)
            campos << citado(campoCsv(alumno, columna));
        linea(campos);
    }

    QSaveFile archivo(ruta);
    errno = 0;
    if (!archivo.open(QIODevice::WriteOnly))
        return FileFailureMessage::message(Operation::Create, ruta, errno, archivo.error());
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
    errno = 0;
    if (archivo.write(bytes) != bytes.size())
        return FileFailureMessage::message(Operation::Write, ruta, errno, archivo.error());
    // commit() would let a failure of its own last flush and of the disk's sync pass (a full disk then leaves an
    // empty file); both are asked here.
    errno = 0;
    if (!archivo.flush() || ::fsync(archivo.handle()) != 0) {
        const int error = errno;
        archivo.cancelWriting();
        return FileFailureMessage::message(Operation::Write, ruta, error, QFileDevice::WriteError);
    }
    errno = 0;
    if (!archivo.commit())
        return FileFailureMessage::message(Operation::Save, ruta, errno, archivo.error());
    return std::nullopt;
}

} // namespace ExportarTabla
