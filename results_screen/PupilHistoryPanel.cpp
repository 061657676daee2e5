/*
 * Shows one pupil's saved evaluations as a table, one row per evaluation, beside a chart of each
 * evaluation's mean. showPupil sets the title, writes each row's texts in the order of headings(),
 * and collects a date and mean pair for every evaluation whose mean reads as a number, which it
 * hands to MeanChart. MeanChart keeps only that list and repaints from it. Calls that would show
 * nobody again while nobody is already shown return at once.
 */
#include "results_screen/PupilHistoryPanel.h"

#include "evaluation/Evaluar.h"
#include "forms/Fonts.h"
#include "forms/Palette.h"
#include "results/Edad.h"
#include "results/ResultadoAlumno.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Pairs each Entrada with a pointer to the matching EntradasPrueba field, in the order of the
// columns from «Resist.» to «Sentad.».
constexpr std::array<std::pair<Entrada, QString EntradasPrueba::*>, 5> Entries{{
    {Entrada::Resistencia, &EntradasPrueba::resistencia},
    {Entrada::Velocidad, &EntradasPrueba::velocidad},
    {Entrada::Lagartijas, &EntradasPrueba::lagartijas},
    {Entrada::Abdominales, &EntradasPrueba::abdominales},
    {Entrada::Sentadillas, &EntradasPrueba::sentadillas},
}};

QStringList headings()
{
    QStringList list{QStringLiteral("Fecha"),   QStringLiteral("Grado"),  QStringLiteral("Edad"),
                     QStringLiteral("Resist."), QStringLiteral("Veloc."), QStringLiteral("Lagart."),
                     QStringLiteral("Abdom."),  QStringLiteral("Sentad.")};
    // Four percent headings, such as «Resistencia %», then four level headings in lower case, such
    // as «Nivel resistencia».
    for (const char* capacity : {"Resistencia", "Velocidad", "Fuerza", "Promedio"})
        list << QStringLiteral("%1 %").arg(QLatin1String(capacity));
    for (const char* capacity : {"Resistencia", "Velocidad", "Fuerza", "Promedio"})
        list << QStringLiteral("Nivel %1").arg(QString::fromLatin1(capacity).toLower());
    return list;
}

} // namespace

// The mean of each evaluation, left to right in time, as dots joined by a line, with the scale 0 to 100.
class PupilHistoryPanel::MeanChart : public QWidget
{
public:
    explicit MeanChart(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("graPromedioAlumno"));
        setMinimumSize(120, 80);
        setToolTip(QStringLiteral("El nivel promedio de cada evaluación, de la más antigua a la más reciente"));
    }
    void setMeans(QList<std::pair<QDateTime, int>> means)
    {
        m_means = std::move(means);
        // Schedules a repaint; paintEvent draws from m_means alone.
        update();
    }
    const QList<std::pair<QDateTime, int>>& means() const { return m_means; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::white);
        // The plot area leaves 28 px on the left for the scale numbers, 8 above, 10 on the right
        // and 14 below.
        const QRectF area = QRectF(rect()).adjusted(28, 8, -10, -14);
        painter.setPen(QPen(Qt::lightGray, 1));
        painter.setFont(Fonts::sansSerif(7));
        for (int mark : {0, 50, 100}) {
            // For example, with an area 58 px high, the 50 mark sits 29 px above its bottom edge.
            const qreal y = area.bottom() - area.height() * mark / 100.0;
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            // Black for the number, then back to grey for the next grid line.
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, y - 7, 24, 14), Qt::AlignRight | Qt::AlignVCenter, QString::number(mark));
            painter.setPen(QPen(Qt::lightGray, 1));
        }
        if (m_means.isEmpty())
            return;
        // Time runs along the axis as it ran, so that a year without tests shows as a gap.
        const qint64 first = m_means.front().first.toSecsSinceEpoch();
        // At least one second, so the division never is by zero when all dates are equal. With
        // dates a year apart, a test half that time after the first lands at the middle of the
        // axis.
        const qint64 span = std::max<qint64>(1, m_means.back().first.toSecsSinceEpoch() - first);
        const auto point = [&](const std::pair<QDateTime, int>& mean) {
            const qreal x =
                m_means.size() == 1
                    ? area.center().x()
                    : area.left() + area.width() * qreal(mean.first.toSecsSinceEpoch() - first) / qreal(span);
            // Clamped so that a mean outside 0 to 100 is still drawn inside the area.
            return QPointF(x, area.bottom() - area.height() * std::clamp(mean.second, 0, 100) / 100.0);
        };
        // The path starts on the first point; the loop's first lineTo goes to the same point and
        // adds nothing visible.
        QPainterPath line(point(m_means.front()));
        for (const auto& mean : m_means)
            line.lineTo(point(mean));
        painter.setPen(QPen(Palette::Navy, 2));
        painter.drawPath(line);
        painter.setBrush(Palette::Navy);
        for (const auto& mean : m_means)
            painter.drawEllipse(point(mean), 3, 3);
    }

private:
    QList<std::pair<QDateTime, int>> m_means;
};

PupilHistoryPanel::PupilHistoryPanel(std::function<QString(const QString& archivo)> gradeOf, QWidget* parent)
    : QWidget(parent), m_gradeOf(std::move(gradeOf))
{
    setObjectName(QStringLiteral("pnlHistorialAlumno"));
    // The table's font, given before the table is made: set on the table, it would travel again through its headers,
    // scroll bars and viewport.
    setFont(Fonts::sansSerif(8.25));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblHistorialAlumno"));
    m_title->setFont(Fonts::sansSerif(9.75, true));
    layout->addWidget(m_title);

    auto* row = new QHBoxLayout;
    const QStringList columns = headings();
    m_table = new QTableWidget(0, int(columns.size()), this);
    m_table->setObjectName(QStringLiteral("tblHistorialAlumno"));
    m_table->setHorizontalHeaderLabels(columns);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    // Rows 20 px high, shorter than the default, so more evaluations fit.
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->horizontalHeader()->setFont(Fonts::sansSerif(8.25, true));
    // Beside the class's summary the panel is narrow: the evaluations get most of it.
    row->addWidget(m_table, 3);
    m_chart = new MeanChart(this);
    row->addWidget(m_chart, 2);
    layout->addLayout(row);
    showPupil({}, {});
}

const QList<std::pair<QDateTime, int>>& PupilHistoryPanel::means() const
{
    // The list last handed to the chart, as showPupil built it.
    return m_chart->means();
}

void PupilHistoryPanel::showPupil(const QString& nombre, const QList<HistorialEvaluaciones::Evaluacion>& evaluaciones,
                                  QDate nacimiento)
{
    // Every reload of the table asks again while no pupil is chosen; the empty panel is already as it should be.
    const bool nobody = nombre.isEmpty() && evaluaciones.isEmpty();
    // Only the no-pupil case is skipped; a named pupil without evaluations is redrawn each time.
    if (nobody && m_showsNobody)
        return;
    m_showsNobody = nobody;
    if (nombre.isEmpty())
        m_title->setText(QStringLiteral("Historial del alumno: elija un alumno en la tabla"));
    else if (evaluaciones.isEmpty())
        m_title->setText(QStringLiteral("Historial de %1: sin evaluaciones guardadas").arg(nombre.trimmed()));
    else
        m_title->setText(QStringLiteral("Historial de %1").arg(nombre.trimmed()));

    // Setting the row count to the new number of evaluations drops rows left from the previous
    // pupil; setItem replaces the rest.
    m_table->setRowCount(int(evaluaciones.size()));
    QList<std::pair<QDateTime, int>> means;
    for (int row = 0; row < int(evaluaciones.size()); ++row) {
        const HistorialEvaluaciones::Evaluacion& e = evaluaciones[row];
        // The age on the day of each test where the birth date is known; the one the record held then elsewhere.
        const QString age = Edad::texto(nacimiento, e.fecha.date());
        // The date as dd/MM/yyyy, the grade named from the evaluation's file by m_gradeOf, and the
        // computed age, or the stored age trimmed when none can be computed.
        QStringList texts{QLocale().toString(e.fecha.date(), QStringLiteral("dd/MM/yyyy")), m_gradeOf(e.archivo),
                          age.isEmpty() ? e.edad.trimmed() : age};
        // Stored as typed; shown in the class table's one format.
        for (const auto& [entrada, entry] : Entries)
            texts << entradaMostrada(entrada, e.entradas.*entry, QLocale());
        // Each cell's member pointer reads that results text as the evaluation stored it.
        for (const CeldaResultado& cell : TablaCeldas)
            texts << e.celdas.*cell.texto;
        for (int column = 0; column < int(texts.size()); ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // Only the date column is left-aligned; every other column is centred.
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            m_table->setItem(row, column, item);
        }
        // Only evaluations whose label19 reads as a number reach the chart; the rest still get
        // their table row.
        if (const std::optional<int> mean = numeroPuntaje(e.celdas.label19))
            means.append({e.fecha, *mean});
    }
    m_table->resizeColumnsToContents();
    // Brings the last row into view, the last evaluation in the list given.
    if (!evaluaciones.isEmpty())
        m_table->scrollToBottom();
    m_chart->setMeans(std::move(means));
}
