/*
 * Draws the printed class table as QPicture pages of one fixed landscape size. Column widths come
 * from the longest heading word or cell text of each column, scaled to fill the width between the
 * margins. The rows are split into pages of as many rows as fit under the title and the heading
 * row. The summary chart goes below the last rows when there is room, otherwise on an extra page,
 * and the page count in every title includes that extra page.
 */
#include "results_screen/ClassListDrawing.h"

#include "forms/Fonts.h"
#include "results/Columnas.h"
#include "results_screen/SummaryChart.h"

#include <QLocale>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <numeric>
#include <vector>

namespace ClassListDrawing {

namespace {

// The size every page is drawn at: a landscape page at 96 dots per inch, fitted to the paper when printed.
constexpr QSizeF PageSize{1123, 794};
// All lengths are in the page's own units, dots at 96 per inch.
constexpr qreal Margin = 24;
constexpr qreal RowHeight = 17;
constexpr qreal HeaderHeight = 30;
constexpr qreal TitleHeight = 44;
constexpr qreal ChartHeight = 300;

// Ends the painter first, so the recording is closed before its bytes are copied into the sheet.
SheetDrawing::Sheet finish(QPicture& picture, QPainter& painter)
{
    painter.end();
    return SheetDrawing::Sheet{QByteArray(picture.data(), picture.size()), PageSize};
}

// The widths of the columns, as their longest text asks, spread over the page's width.
std::vector<qreal> columnWidths(const QList<ResultadoAlumno>& alumnos, const QFont& body, const QFont& heading)
{
    const QFontMetricsF bodyMetrics(body);
    const QFontMetricsF headingMetrics(heading);
    std::vector<qreal> widths;
    for (Columna columna : Columnas) {
        // A heading may take two lines; its longest word sets the least width.
        qreal width = 0;
        for (const QString& word : encabezado(columna).split(QLatin1Char(' ')))
            width = std::max(width, headingMetrics.horizontalAdvance(word));
        for (const ResultadoAlumno& alumno : alumnos)
            width = std::max(width, bodyMetrics.horizontalAdvance(texto(alumno, columna)));
        // Adds 8 units of padding to each column before the scaling below.
        widths.push_back(width + 8);
    }
    const qreal total = std::accumulate(widths.begin(), widths.end(), qreal(0));
    const qreal available = PageSize.width() - 2 * Margin;
    // Scales every column so the total equals the available width. For example, a natural total of
    // 1500 against the 1075 available (1123 − 2·24) scales each column by about 0.717. Columns can
    // therefore shrink below their text as well as grow.
    for (qreal& width : widths)
        width *= available / total;
    return widths;
}

void drawTitle(QPainter& painter, const QString& grade, const QDate& date, int page, int pageCount)
{
    painter.setPen(Qt::black);
    painter.setFont(Fonts::sansSerif(15, true));
    const QRectF line(Margin, Margin, PageSize.width() - 2 * Margin, TitleHeight - 14);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RESULTADOS DEL GRUPO · %1").arg(grade));
    painter.setFont(Fonts::sansSerif(9.75, true));
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1 · Página %2 de %3")
                         .arg(QLocale().toString(date, QStringLiteral("dd/MM/yyyy")))
                         .arg(page)
                         .arg(pageCount));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(QPointF(Margin, Margin + TitleHeight - 8),
                     QPointF(PageSize.width() - Margin, Margin + TitleHeight - 8));
}

} // namespace

QList<SheetDrawing::Sheet> pages(const QString& grade, const QDate& date, const QList<ResultadoAlumno>& alumnos,
                                 const ResumenGrupo& resumen)
{
    const QFont body = Fonts::sansSerif(7.5);
    const QFont heading = Fonts::sansSerif(7.5, true);
    const std::vector<qreal> widths = columnWidths(alumnos, body, heading);

    // With the constants above, tableTop = 24 + 44 = 68, usable = 794 − 24 − 68 − 30 = 672, and
    // rowsPerPage = int(672 / 17) = 39.
    const qreal tableTop = Margin + TitleHeight;
    const qreal usable = PageSize.height() - Margin - tableTop - HeaderHeight;
    const int rowsPerPage = std::max(1, int(usable / RowHeight));
    // Ceiling division, with at least one page even when there are no pupils: 80 pupils at 39 rows
    // per page need 3 pages.
    const int tablePages = std::max<int>(1, int((alumnos.size() + rowsPerPage - 1) / rowsPerPage));
    // The chart follows the last rows when they leave room for it, else it takes a page of its own.
    const qsizetype lastRows = alumnos.size() - qsizetype(tablePages - 1) * rowsPerPage;
    // The space left below the last rows must hold the chart plus one row of gap: 672 −
    // 17·lastRows ≥ 317 holds up to 20 rows. With 80 pupils the last page has 2 rows, so the chart
    // fits there. With no pupils lastRows is 0, so it fits as well.
    const bool chartFits = usable - lastRows * RowHeight >= ChartHeight + RowHeight;
    const int pageCount = tablePages + (chartFits ? 0 : 1);

    QList<SheetDrawing::Sheet> sheets;
    for (int page = 0; page < tablePages; ++page) {
        QPicture picture;
        QPainter painter(&picture);
        painter.fillRect(QRectF(QPointF(), PageSize), Qt::white);
        drawTitle(painter, grade, date, page + 1, pageCount);

        // The heading row.
        qreal x = Margin;
        painter.setFont(heading);
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QRectF cell(x, tableTop, widths[c], HeaderHeight);
            // Heading cells are grey, and their text wraps at word breaks, which is why only the
            // longest word set their width.
            painter.fillRect(cell, QColor(225, 225, 225));
            painter.setPen(QPen(Qt::black, 0.5));
            painter.drawRect(cell);
            painter.drawText(cell.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, encabezado(Columna(c)));
            x += widths[c];
        }

        painter.setFont(body);
        const qsizetype first = qsizetype(page) * rowsPerPage;
        const qsizetype last = std::min<qsizetype>(alumnos.size(), first + rowsPerPage);
        qreal y = tableTop + HeaderHeight;
        for (qsizetype r = first; r < last; ++r, y += RowHeight) {
            const ResultadoAlumno& alumno = alumnos[r];
            x = Margin;
            for (std::size_t c = 0; c < widths.size(); ++c) {
                const auto columna = Columna(c);
                const QRectF cell(x, y, widths[c], RowHeight);
                // A cell with a level is filled with that level's colour first, so the border and
                // text are drawn over it.
                if (const auto n = nivel(alumno, columna))
                    painter.fillRect(cell, QColor::fromRgb(QRgb(colorNivel(*n))));
                painter.setPen(QPen(Qt::black, 0.5));
                painter.drawRect(cell);
                const Qt::Alignment alignment =
                    (columna == Columna::Nombre ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
                QString text = texto(alumno, columna);
                // When the row has a paro entry other than Entrada::Ninguna, the mean level column
                // reads "sin evaluar" in place of its own text.
                if (alumno.paro != Entrada::Ninguna && columna == Columna::NivelPromedio)
                    text = QStringLiteral("sin evaluar");
                painter.drawText(cell.adjusted(3, 0, -3, 0), alignment, text);
                x += widths[c];
            }
        }
        // On the last table page the chart sits against the bottom margin, below the rows.
        if (page == tablePages - 1 && chartFits)
            SummaryChart::paint(
                painter,
                QRectF(Margin, PageSize.height() - Margin - ChartHeight, PageSize.width() - 2 * Margin, ChartHeight),
                resumen, Fonts::sansSerif(9));
        sheets.append(finish(picture, painter));
    }
    if (!chartFits) {
        QPicture picture;
        QPainter painter(&picture);
        painter.fillRect(QRectF(QPointF(), PageSize), Qt::white);
        drawTitle(painter, grade, date, pageCount, pageCount);
        // On its own page the chart starts one row below where the table would begin.
        SummaryChart::paint(painter, QRectF(Margin, tableTop + RowHeight, PageSize.width() - 2 * Margin, ChartHeight),
                            resumen, Fonts::sansSerif(9));
        sheets.append(finish(picture, painter));
    }
    return sheets;
}

} // namespace ClassListDrawing
