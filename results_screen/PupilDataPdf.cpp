/*
 * Builds everything kept about one pupil as HTML, a heading per section over a two-column table,
 * then lays it out with QTextDocument and prints it through QPdfWriter into an in-memory buffer,
 * returning the bytes. The sections are identity, the grade-file record when there is one, the
 * school years of the history and one table per evaluation. Every text is escaped before it goes
 * into the HTML.
 */
#include "results_screen/PupilDataPdf.h"

#include "evaluation/Ausencia.h"
#include "printing/PaperSize.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

// Every label and value passes through here so that a name containing «<» or «&» cannot break the
// markup.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Label and value per row, the label bold in a column 35% wide; the trailing break separates
// consecutive tables.
QString table(const QList<std::pair<QString, QString>>& rows)
{
    QString html = QStringLiteral("<table border='1' cellspacing='0' cellpadding='3' width='100%'>");
    for (const auto& [label, value] : rows)
        html +=
            QStringLiteral("<tr><td width='35%'><b>%1</b></td><td>%2</td></tr>").arg(escaped(label), escaped(value));
    return html + QStringLiteral("</table><br>");
}

} // namespace

namespace PupilDataPdf {

QByteArray bytes(const DatosAlumno& datos, QDate today)
{
    QString html = QStringLiteral("<h2>Datos guardados de %1</h2><p>Todo lo que KEVRA1 guarda de %2, a %3.</p>")
                       .arg(escaped(datos.alumno.nombre),
                            segunSexo(datos.alumno.sexo, QStringLiteral("este alumno"), QStringLiteral("esta alumna")),
                            today.toString(QStringLiteral("dd/MM/yyyy")));
    html += QStringLiteral("<h3>Identidad</h3>") + table(datos.identidad());
    // Only when the pupil has a record in the grade file; otherwise the section is left out
    // entirely.
    if (datos.registro)
        html += QStringLiteral("<h3>En el archivo del grado</h3>") + table(datos.textosRegistro());
    html += QStringLiteral("<h3>Cursos</h3>");
    if (datos.plazas.isEmpty()) {
        html += QStringLiteral("<p>Ninguno guardado en el historial.</p>");
    } else {
        QList<std::pair<QString, QString>> rows;
        for (const HistorialEvaluaciones::Plaza& plaza : datos.plazas)
            rows.append(
                {plaza.curso, QStringLiteral("%1, Nº %2").arg(DatosAlumno::grado(plaza.archivo)).arg(plaza.numero)});
        html += table(rows);
    }
    html += QStringLiteral("<h3>Evaluaciones</h3>");
    // The heading is always written; with no evaluations the message stands under it and the loop
    // below adds nothing.
    if (datos.evaluaciones.isEmpty())
        html += QStringLiteral("<p>Ninguna guardada en el historial.</p>");
    const QStringList headings = DatosAlumno::encabezadoEvaluaciones();
    for (const HistorialEvaluaciones::Evaluacion& evaluacion : datos.evaluaciones) {
        const QStringList fields = datos.filaEvaluacion(evaluacion);
        QList<std::pair<QString, QString>> rows;
        // The date heads the table; the rest follow as the CSV's columns do.
        for (qsizetype i = 1; i < headings.size() && i < fields.size(); ++i)
            rows.append({headings[i], fields[i]});
        html += QStringLiteral("<h4>Evaluación del %1</h4>").arg(escaped(fields.value(0))) + table(rows);
    }

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Margins of 15 mm on every side, on the paper PaperSize::choose gives.
        writer.setPageLayout(QPageLayout(PaperSize::choose(), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Datos guardados de %1").arg(datos.alumno.nombre));
        writer.setCreator(QStringLiteral("KEVRA1"));
        QTextDocument document;
        // In points: the program's own font is sized in pixels for the screens, which the page's resolution shrinks.
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(10);
        document.setDefaultFont(font);
        document.setHtml(html);
        document.print(&writer);
    }
    return pdf;
}

} // namespace PupilDataPdf
