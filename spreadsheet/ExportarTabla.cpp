#include "spreadsheet/ExportarTabla.h"

#include "evaluation/Banda.h"
#include "evaluation/NumberText.h"
#include "records/FileFailureMessage.h"
#include "records/PrivateFiles.h"
#include "results/CampoCsv.h"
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
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <memory>
#include <unistd.h>

namespace ExportarTabla {

namespace {

using Operation = FileFailureMessage::Operation;

// libxlsxwriter writes every number with the C library's printf, which follows LC_NUMERIC: under es_ES a cell would
// hold "9,4", which no spreadsheet reads as a number. The process keeps LC_NUMERIC "C"
// (NumberText::keepCNumericLocale), but a library that sets it again from the environment (a desktop's file dialog
// may) would undo that; so the thread that writes a workbook writes it in a C locale of its own, whatever the
// process's.
class CNumbersOnThisThread
{
public:
    CNumbersOnThisThread()
    {
        // newlocale takes the copy over when it succeeds and leaves it to us when it fails.
        const locale_t process = ::duplocale(LC_GLOBAL_LOCALE);
        if (process)
            m_c = ::newlocale(LC_NUMERIC_MASK, "C", process);
        if (!m_c && process)
            ::freelocale(process);
        if (m_c)
            m_before = ::uselocale(m_c);
    }
    ~CNumbersOnThisThread()
    {
        if (!m_c)
            return;
        ::uselocale(m_before);
        ::freelocale(m_c);
    }
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

private:
    locale_t m_c = nullptr;
    locale_t m_before = nullptr;
};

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

// A column of the file: one of the table's, or the 400 m as it was typed, kept beside the time it reads as.
struct ColumnaArchivo
{
    Columna columna;
    bool escrita = false;
};

inline constexpr int NumeroColumnasArchivo = NumeroColumnas + 1;

constexpr std::array<ColumnaArchivo, NumeroColumnasArchivo> ColumnasArchivo = [] {
    std::array<ColumnaArchivo, NumeroColumnasArchivo> columnas{};
    std::size_t i = 0;
    for (const Columna columna : Columnas) {
        columnas[i++] = {columna};
        if (columna == Columna::Resistencia)
            columnas[i++] = {columna, true};
    }
    return columnas;
}();

lxw_col_t indiceArchivo(Columna columna)
{
    return lxw_col_t(columna) + (columna > Columna::Resistencia ? 1 : 0);
}

QString encabezadoArchivo(ColumnaArchivo c)
{
    return c.escrita ? QStringLiteral("400 m, como se escribió") : encabezado(c.columna);
}

// The 400 m entry read as m.ss, in seconds: "1.52" is 1 min 52 s, and "1.4" 1 min 40 s, as the norms read it. None
// where the number is no such time (seconds past 59, more than two digits of them, a sign).
std::optional<int> segundosResistencia(const ResultadoAlumno& alumno)
{
    const QVariant numero = alumno.numeros.resistencia;
    if (!numero.isValid())
        return std::nullopt;
    const double valor = numero.toDouble();
    const double centesimas = valor * 100.0;
    if (valor < 0.0 || valor >= 1000.0 || std::abs(centesimas - std::round(centesimas)) > 1e-6)
        return std::nullopt;
    const auto entero = static_cast<int>(std::lround(centesimas));
    if (entero % 100 >= 60)
        return std::nullopt;
    return entero / 100 * 60 + entero % 100;
}

// "m:ss", as a stopwatch shows the time.
QString textoMinutos(int segundos)
{
    return QStringLiteral("%1:%2").arg(segundos / 60).arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

// The text a column shows in the file, for widths: the time as m:ss, the 400 m as typed in its own column.
QString textoArchivo(const ResultadoAlumno& alumno, ColumnaArchivo c)
{
    if (!c.escrita && c.columna == Columna::Resistencia) {
        const std::optional<int> segundos = segundosResistencia(alumno);
        return segundos ? textoMinutos(*segundos) : QString();
    }
    return texto(alumno, c.columna);
}

// Widths in characters of the default font: the longest text of the column, the heading's bold a little wider.
std::array<double, NumeroColumnasArchivo> anchuras(const QList<ResultadoAlumno>& alumnos)
{
    std::array<double, NumeroColumnasArchivo> anchura{};
    for (std::size_t i = 0; i < ColumnasArchivo.size(); ++i) {
        qsizetype mas = encabezadoArchivo(ColumnasArchivo[i]).size() * 11 / 10 + 1;
        for (const ResultadoAlumno& alumno : alumnos)
            mas = std::max(mas, textoArchivo(alumno, ColumnasArchivo[i]).size());
        anchura[i] = std::clamp<double>(double(mas) + 2.0, 5.0, 50.0);
    }
    return anchura;
}

struct Formatos
{
    lxw_format* encabezado = nullptr;
    lxw_format* tiempo = nullptr;   // the 400 m time, a duration shown as a stopwatch shows it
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
    lxw().format_set_num_format(f.tiempo, "[m]:ss");
    lxw().format_set_align(f.tiempo, LXW_ALIGN_RIGHT);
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
    // An earlier file of that name passes its mode on; a new one stays the teacher's alone, as the temporary file
    // is made.
    const QFileInfo anterior(ruta);
    const std::optional<QFileDevice::Permissions> modoAnterior =
        anterior.isFile() ? std::optional(anterior.permissions()) : std::nullopt;
    // A name beside the file, so that the finished workbook takes the file's name in one step and a failure
    // leaves an earlier file of that name as it was.
    QTemporaryFile provisional(QFileInfo(ruta).absolutePath() + QStringLiteral("/.kevra1-XXXXXX.xlsx"));
    errno = 0;
    if (!provisional.open())
        return FileFailureMessage::message(Operation::Create, ruta, errno, provisional.error());
    provisional.close();

    const CNumbersOnThisThread numerosC;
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

    const std::array<double, NumeroColumnasArchivo> anchura = anchuras(alumnos);
    for (std::size_t i = 0; i < ColumnasArchivo.size(); ++i) {
        const auto col = lxw_col_t(i);
        anotar(lxw().worksheet_set_column(hoja, col, col, anchura[i], nullptr));
        anotar(lxw().worksheet_write_string(hoja, 0, col, encabezadoArchivo(ColumnasArchivo[i]).toUtf8().constData(),
                                            f.encabezado));
    }
    const lxw_col_t escrita = indiceArchivo(Columna::Resistencia) + 1;
    lxw_row_t fila = 1;
    for (const ResultadoAlumno& alumno : alumnos) {
        for (const Columna columna : Columnas) {
            const lxw_col_t col = indiceArchivo(columna);
            if (columna == Columna::Resistencia) {
                // A duration in days, as spreadsheets count time; an entry that is no time is only in its own
                // column.
                if (const std::optional<int> segundos = segundosResistencia(alumno))
                    anotar(lxw().worksheet_write_number(hoja, fila, col, *segundos / 86400.0, f.tiempo));
                if (!alumno.entradas.resistencia.isEmpty())
                    anotar(lxw().worksheet_write_string(hoja, fila, escrita,
                                                        alumno.entradas.resistencia.toUtf8().constData(), nullptr));
                continue;
            }
            const QVariant v = valor(alumno, columna);
            if (v.isNull())
                continue;
            anotar(escribirCelda(hoja, fila, col, v, formatoDe(f, columna, v)));
        }
        // The reason a run stopped goes on the entry as typed.
        if (const std::optional<Columna> columna = columnaDe(alumno.paro); columna && !alumno.motivo.isEmpty())
            anotar(lxw().worksheet_write_comment(hoja, fila,
                                                 *columna == Columna::Resistencia ? escrita : indiceArchivo(*columna),
                                                 alumno.motivo.toUtf8().constData()));
        ++fila;
    }
    // The heading row and the slot and name columns stay in view; the heading row gets the spreadsheet's filters
    // and is printed on every page, across one page wide, landscape.
    lxw().worksheet_freeze_panes(hoja, 1, indiceArchivo(Columna::Nombre) + 1);
    anotar(lxw().worksheet_autofilter(hoja, 0, 0, std::max<lxw_row_t>(fila - 1, 1), NumeroColumnasArchivo - 1));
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
    if (modoAnterior)
        provisional.setPermissions(*modoAnterior);
    errno = 0;
    if (std::rename(QFile::encodeName(provisional.fileName()).constData(), QFile::encodeName(ruta).constData()) != 0)
        return FileFailureMessage::message(Operation::Save, ruta, errno, QFileDevice::RenameError);
    provisional.setAutoRemove(false);
    return std::nullopt;
}

namespace {

// The texts as the table shows them, the numbers among the entries read and written in the file's locale.
QString campoCsv(const ResultadoAlumno& alumno, ColumnaArchivo c, const QLocale& locale)
{
    if (c.escrita)
        return alumno.entradas.resistencia;
    const EntradasPrueba& e = alumno.entradas;
    switch (c.columna) {
    case Columna::Cambio:
        return alumno.cambioPromedio ? NumberText::fixed(*alumno.cambioPromedio, 0, locale) : QString();
    case Columna::Resistencia:
        return textoArchivo(alumno, c);
    case Columna::Velocidad:
        return entradaMostrada(Entrada::Velocidad, e.velocidad, locale);
    case Columna::Lagartijas:
        return entradaMostrada(Entrada::Lagartijas, e.lagartijas, locale);
    case Columna::Abdominales:
        return entradaMostrada(Entrada::Abdominales, e.abdominales, locale);
    case Columna::Sentadillas:
        return entradaMostrada(Entrada::Sentadillas, e.sentadillas, locale);
    default:
        return texto(alumno, c.columna);
    }
}

} // namespace

std::optional<QString> csv(const QString& ruta, const QList<ResultadoAlumno>& alumnos, const QLocale& locale)
{
    const QChar separador = CampoCsv::separador(locale);
    QString texto;
    const auto linea = [&texto, separador](const QStringList& campos) {
        texto += campos.join(separador);
        texto += QStringLiteral("\r\n");
    };
    QStringList campos;
    for (const ColumnaArchivo c : ColumnasArchivo)
        campos << CampoCsv::campo(encabezadoArchivo(c), separador, locale);
    linea(campos);
    for (const ResultadoAlumno& alumno : alumnos) {
        campos.clear();
        for (const ColumnaArchivo c : ColumnasArchivo)
            campos << CampoCsv::campo(campoCsv(alumno, c, locale), separador, locale);
        linea(campos);
    }

    QSaveFile archivo(ruta);
    errno = 0;
    if (!PrivateFiles::openForWriting(archivo))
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
