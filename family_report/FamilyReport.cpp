/*
 * Builds a one-page fitness report for a pupil's family and turns one or more of them into print
 * documents or PDF files. collect gathers what the page shows from a pupil's result row, the
 * school data and the evaluation history, and writes the sentence about change. page then draws
 * that content into a QPicture from top to bottom: title, pupil, test results, levels, change and
 * chart. Each drawing step takes the y where it starts and returns the y where the next one
 * starts. The document overloads and writeFolder wrap one page per pupil for printing or for
 * saving as separate files.
 */
#include "family_report/FamilyReport.h"

#include "evaluation/Ausencia.h"
#include "forms/Fonts.h"
#include "printing/PdfOffer.h"
#include "records/PrivateFiles.h"
#include "results/Columnas.h"
#include "results/CursoEscolar.h"

#include <QDir>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace FamilyReport {

namespace {

// Drawn at 96 dots per inch on a page narrower than Letter and shorter than A4, so that either paper takes it at
// nearly full size.
constexpr QSizeF PageSize{760, 980};
constexpr qreal Margin = 36;
// With a 36 margin on each side, the text column is 760 - 72 = 688 wide, starting at x = 36.
constexpr qreal Width = PageSize.width() - 2 * Margin;

const QColor Ink{0x20, 0x20, 0x20};
const QColor Soft{0x60, 0x60, 0x60};
const QColor Rule{0xB0, 0xB0, 0xB0};
const QColor Band{0xEE, 0xF3, 0xF8};

// Empty for a value outside the four named cases.
QString capacityName(Capacidad capacidad)
{
    switch (capacidad) {
    case Capacidad::Resistencia:
        return QStringLiteral("Resistencia");
    case Capacidad::Velocidad:
        return QStringLiteral("Velocidad");
    case Capacidad::Fuerza:
        return QStringLiteral("Fuerza");
    case Capacidad::Promedio:
        return QStringLiteral("Promedio");
    }
    return {};
}

// A 400 m time as typed (minutes.seconds, one figure being tens) in words; the text as typed when it is no time.
QString timeText(const QString& entrada)
{
    // Whole minutes, then a point or comma, then one or two digits of seconds, with blanks allowed
    // around. Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression time(QStringLiteral("^\\s*(\\d+)[.,](\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = time.match(entrada);
    if (!match.hasMatch())
        return entrada.trimmed();
    QString seconds = match.captured(2);
    // A single figure is tens of seconds: "1.5" becomes "1 min 50 s", while "1,55" gives "1 min 55
    // s".
    if (seconds.size() == 1)
        seconds += QLatin1Char('0');
    return QStringLiteral("%1 min %2 s").arg(match.captured(1), seconds);
}

// An entry as a family reads it, with its unit; the reason where the test was not done.
QString resultText(const QString& entrada, const QString& unit, std::optional<Sexo> sexo, bool time = false)
{
    // Blank is tested first, so an empty cell shows a dash and never reaches the absence test or
    // gets a unit added.
    if (entrada.trimmed().isEmpty())
        return QStringLiteral("—");
    // An absence shows its reason and no unit, because it is no measurement.
    if (const std::optional<Ausencia> ausencia = ausenciaDeEntrada(entrada))
        return QStringLiteral("no la hizo (%1)").arg(palabraAusencia(*ausencia, sexo));
    return time ? timeText(entrada) : QStringLiteral("%1 %2").arg(entrada.trimmed(), unit);
}

QString sexText(const std::optional<Sexo>& sexo)
{
    if (!sexo)
        return QStringLiteral("—");
    return *sexo == Sexo::Hombre ? QStringLiteral("niño") : QStringLiteral("niña");
}

QString referenceText(HistorialEvaluaciones::Referencia referencia)
{
    switch (referencia) {
    case HistorialEvaluaciones::Referencia::PrimeraDelCurso:
        return QStringLiteral("la primera evaluación de este curso");
    case HistorialEvaluaciones::Referencia::Anterior:
        return QStringLiteral("la evaluación anterior");
    case HistorialEvaluaciones::Referencia::UltimaDelCursoAnterior:
        return QStringLiteral("la última evaluación del curso anterior");
    }
    return {};
}

// Always Spanish month names, whatever the user's locale, because the report is written in Spanish
// throughout.
QString dateText(QDate date)
{
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(date, QStringLiteral("d 'de' MMMM 'de' yyyy"));
}

// Wraps a painter it does not own, so the painter must outlive it. text sets the font and pen on
// every call, so no call depends on what earlier drawing left set. The brush is left untouched.
class Pen
{
public:
    explicit Pen(QPainter& painter) : m_painter(painter) {}

    // Text in a box, wrapped at its width: the boxes have room for the longest texts the report holds.
    void text(const QRectF& box, const QString& text, const QFont& font, const QColor& colour = Ink,
              int flags = Qt::AlignLeft | Qt::AlignVCenter)
    {
        m_painter.setFont(font);
        m_painter.setPen(colour);
        m_painter.drawText(box, flags | Qt::TextWordWrap, text);
    }

    void rule(qreal y, const QColor& colour = Rule, qreal width = 1)
    {
        m_painter.setPen(QPen(colour, width));
        m_painter.drawLine(QPointF(Margin, y), QPointF(Margin + Width, y));
    }

    // A section's heading, its top at y; returns the y below it.
    qreal heading(qreal y, const QString& title)
    {
        // The title takes 22 units, the rule sits 2 below it, and the returned y leaves 8 more
        // below the rule: y + 32 in all.
        text(QRectF(Margin, y, Width, 22), title, Fonts::sansSerif(11, true));
        rule(y + 24);
        return y + 32;
    }

    QPainter& painter() { return m_painter; }

private:
    QPainter& m_painter;
};

qreal drawTitle(Pen& pen, const Content& content)
{
    QPainter& painter = pen.painter();
    painter.fillRect(QRectF(Margin, Margin, Width, 64), Band);
    // The heading is inset 14 from the band's edge on both sides, hence Width - 28.
    pen.text(QRectF(Margin + 14, Margin + 6, Width - 28, 28), QStringLiteral("Informe de condición física"),
             Fonts::sansSerif(17, true));
    QStringList school;
    if (!content.centro.centro.isEmpty())
        school << content.centro.centro;
    if (!content.centro.localidad.isEmpty())
        school << content.centro.localidad;
    // The school year is always shown, even when the school's name and town are both empty.
    school << QStringLiteral("Curso %1").arg(content.curso);
    pen.text(QRectF(Margin + 14, Margin + 34, Width - 28, 22), school.join(QStringLiteral(" · ")), Fonts::sansSerif(10),
             Soft);
    // 64 for the band plus 8 of gap. At a margin of 36 the next line starts at 108. The teacher
    // line adds 22 and the final gap adds 8, so the function returns 138 with a teacher and 116
    // without.
    qreal y = Margin + 72;
    if (!content.centro.docente.isEmpty()) {
        pen.text(QRectF(Margin, y, Width, 20),
                 QStringLiteral("Docente de educación física: %1").arg(content.centro.docente), Fonts::sansSerif(10));
        y += 22;
    }
    return y + 8;
}

qreal drawPupil(Pen& pen, const Content& content, qreal y)
{
    const ResultadoAlumno& alumno = content.alumno;
    pen.text(QRectF(Margin, y, Width, 28), alumno.nombre.trimmed(), Fonts::sansSerif(15, true));
    y += 30;
    const QString age =
        alumno.edad.trimmed().isEmpty() ? QStringLiteral("—") : QStringLiteral("%1 años").arg(alumno.edad.trimmed());
    const QString date = content.fecha.isValid() ? dateText(content.fecha) : QStringLiteral("no consta");
    const QFont label = Fonts::sansSerif(9.5);
    const QFont value = Fonts::sansSerif(9.5, true);
    // Three columns of 110 and one of Width - 330 (688 - 330 = 358) fill the text column exactly.
    const struct
    {
        QString label, value;
        qreal width;
    } fields[] = {{QStringLiteral("Grado"), content.grado, 110},
                  {QStringLiteral("Edad"), age, 110},
                  {QStringLiteral("Sexo"), sexText(alumno.sexo), 110},
                  {QStringLiteral("Fecha de la prueba"), date, Width - 330}};
    qreal x = Margin;
    for (const auto& field : fields) {
        pen.text(QRectF(x, y, field.width, 16), field.label, label, Soft);
        pen.text(QRectF(x, y + 16, field.width, 20), field.value, value);
        x += field.width;
    }
    // 16 for the labels, 20 for the values and 10 of gap.
    return y + 46;
}

qreal drawResults(Pen& pen, const Content& content, qreal y)
{
    y = pen.heading(y, QStringLiteral("Resultados de las pruebas"));
    // Numbers in the one format of the class table, so that every report of the class writes a time alike.
    const EntradasPrueba entradas = content.alumno.entradasMostradas();
    const std::optional<Sexo> sexo = content.alumno.sexo;
    // The unit for the three strength tests, which are counts.
    const QString times = QStringLiteral("repeticiones");
    // The 400 m row has no unit and is read as a time; the 50 m row shows seconds.
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Carrera de 400 m (resistencia)"), resultText(entradas.resistencia, {}, sexo, true)},
        {QStringLiteral("Carrera de 50 m (velocidad)"), resultText(entradas.velocidad, QStringLiteral("s"), sexo)},
        {QStringLiteral("Lagartijas (fuerza)"), resultText(entradas.lagartijas, times, sexo)},
        {QStringLiteral("Abdominales (fuerza)"), resultText(entradas.abdominales, times, sexo)},
        {QStringLiteral("Sentadillas (fuerza)"), resultText(entradas.sentadillas, times, sexo)},
    };
    // Each row is 21 high, so the five rows take 105, and 10 more are added before the next
    // section.
    for (const auto& [test, result] : rows) {
        pen.text(QRectF(Margin + 8, y, 300, 20), test, Fonts::sansSerif(10));
        pen.text(QRectF(Margin + 310, y, Width - 310, 20), result, Fonts::sansSerif(10, true));
        y += 21;
    }
    return y + 10;
}

qreal drawLevels(Pen& pen, const Content& content, qreal y)
{
    y = pen.heading(y, QStringLiteral("Nivel en cada capacidad"));
    QPainter& painter = pen.painter();
    QStringList absences;
    // Promedio comes last so that the rule drawn above it separates the mean from the three
    // capacities.
    for (Capacidad capacidad : {Capacidad::Resistencia, Capacidad::Velocidad, Capacidad::Fuerza, Capacidad::Promedio}) {
        const bool mean = capacidad == Capacidad::Promedio;
        // Without a result row both texts are empty, so the row shows a dash and falls to "Sin
        // resultado." or the mean's note.
        const QString nivel = content.alumno.celdas ? content.alumno.celdas->nivel(capacidad) : QString();
        const QString puntaje = content.alumno.celdas ? content.alumno.celdas->puntaje(capacidad) : QString();
        const std::optional<int> index = indiceNivel(nivel);
        // Used only when the cell has no level index. A level always wins over an absence.
        const std::optional<Ausencia> ausencia = ausenciaDeCelda(nivel);
        if (mean)
            pen.rule(y - 4);

        pen.text(QRectF(Margin + 8, y, 110, 34), capacityName(capacidad), Fonts::sansSerif(10, mean));
        const QRectF badge(Margin + 120, y + 4, 44, 26);
        painter.setPen(QPen(Soft, 0.8));
        // The badge is filled with the level's colour whether or not there is a level; only its
        // text becomes a dash.
        painter.setBrush(QColor::fromRgb(QRgb(colorNivel(nivel))));
        painter.drawRoundedRect(badge, 4, 4);
        // Reset before the text and any later shape, so nothing else drawn on this painter is
        // filled with the level's colour.
        painter.setBrush(Qt::NoBrush);
        pen.text(badge, index ? nivel : QStringLiteral("—"), Fonts::sansSerif(11, true), Ink, Qt::AlignCenter);
        const QString points = index ? QStringLiteral("%1 puntos").arg(puntaje) : QString();
        pen.text(QRectF(Margin + 172, y, 80, 34), points, Fonts::sansSerif(9.5), Soft);

        // Checked in order: a level, then an absence, then the mean's note that it needs all three
        // levels, then a plain missing result.
        QString meaning;
        if (index)
            meaning = levelMeaning(nivel);
        else if (ausencia) {
            const QString word = palabraAusencia(*ausencia, content.alumno.sexo);
            meaning = QStringLiteral("Sin nivel: no hizo la prueba (%1).").arg(word);
            // Collected for one summary line under the table, which appears only when at least one
            // capacity was missed.
            absences << QStringLiteral("%1 (%2)").arg(capacityName(capacidad).toLower(), word);
        } else if (mean)
            meaning = QStringLiteral("El promedio necesita el nivel de las tres capacidades.");
        else
            meaning = QStringLiteral("Sin resultado.");
        pen.text(QRectF(Margin + 256, y, Width - 256, 34), meaning, Fonts::sansSerif(9.5, mean));
        // Each of the four rows is 34 high plus 4 of gap, 152 in all.
        y += 38;
    }
    if (!absences.isEmpty()) {
        pen.text(QRectF(Margin + 8, y, Width - 8, 20),
                 QStringLiteral("El día de la prueba no pudo hacer: %1.").arg(absences.join(QStringLiteral(", "))),
                 Fonts::sansSerif(9.5, true));
        y += 24;
    }
    pen.text(QRectF(Margin + 8, y, Width - 8, 32),
             QStringLiteral("Cada resultado se compara con las marcas de su grado y sexo. El nivel I es el más alto y "
                            "el IV el más bajo; «SN» quiere decir que aún no llega al nivel IV."),
             Fonts::sansSerif(8.5), Soft, Qt::AlignLeft | Qt::AlignTop);
    return y + 44;
}

qreal drawChange(Pen& pen, const Content& content, qreal y)
{
    y = pen.heading(y, QStringLiteral("Cómo ha cambiado"));
    // The change sentence gets a fixed 40-high box. Section heights do not depend on how long the
    // texts are.
    pen.text(QRectF(Margin + 8, y, Width - 8, 40), content.cambio, Fonts::sansSerif(10, true), Ink,
             Qt::AlignLeft | Qt::AlignTop);
    return y + 44;
}

// Only exactly 1 takes the singular. changeSentence never passes 0 and turns a drop into a
// positive amount first.
QString points(int amount)
{
    return QStringLiteral("%1 %2").arg(amount).arg(amount == 1 ? QStringLiteral("punto") : QStringLiteral("puntos"));
}

// How the mean moved since the reference, and over which capacities where a missing mean made the table compare
// them alone; else why nothing is compared, never "no other evaluation" for a pupil evaluated on other days.
QString changeSentence(const ResultadoAlumno& alumno, HistorialEvaluaciones::Referencia referencia,
                       const QString& desde, bool otherDays, bool earlierThisYear)
{
    // A known change in the mean decides the sentence. Only when there is none does the text
    // explain why nothing is compared.
    if (const std::optional<int> cambio = alumno.cambioPromedio) {
        const QString amount = *cambio == 0  ? QStringLiteral("se mantiene igual")
                               : *cambio > 0 ? QStringLiteral("ha subido %1").arg(points(*cambio))
                                             : QStringLiteral("ha bajado %1").arg(points(-*cambio));
        // No capacities listed means the full mean was compared. Otherwise the comparison covered
        // only the capacities scored both times, and the sentence names them with one or more
        // wording.
        if (alumno.capacidadesCambio.isEmpty())
            return QStringLiteral("Desde %1, su promedio %2.").arg(desde, amount);
        const QString which =
            alumno.capacidadesCambio.size() == 1
                ? QStringLiteral("su puntaje en %1, la única capacidad calificada las dos veces,")
                : QStringLiteral("su puntaje medio en %1, las capacidades calificadas las dos veces,");
        return QStringLiteral("Desde %1, %2 %3.")
            .arg(desde, which.arg(textoCapacidades(alumno.capacidadesCambio)), amount);
    }
    // No evaluation on another day, so there is truly nothing to compare with.
    if (!otherDays)
        return QStringLiteral("Todavía no hay otra evaluación con la que compararla (%1).").arg(desde);
    switch (referencia) {
    case HistorialEvaluaciones::Referencia::PrimeraDelCurso:
        // Comparing with the first evaluation of the school year, and none came earlier this year,
        // so the test is itself the first. With an earlier one the switch breaks to the final
        // sentence.
        if (!earlierThisYear)
            return QStringLiteral("Es su primera evaluación de este curso: todavía no hay otra de este curso con la "
                                  "que compararla.");
        break;
    case HistorialEvaluaciones::Referencia::UltimaDelCursoAnterior:
        return QStringLiteral("No hay ninguna evaluación suya del curso anterior con la que compararla.");
    case HistorialEvaluaciones::Referencia::Anterior:
        break;
    }
    // Other evaluations exist but share no scored capacity with this one, as far as this sentence
    // is concerned.
    return QStringLiteral("No se puede comparar con %1: ninguna capacidad tiene resultado las dos veces.").arg(desde);
}

// The means over the evaluations as a line on a grid from 0 to 100, each point with its value and date.
void drawChart(Pen& pen, const Content& content, qreal y)
{
    y = pen.heading(y, QStringLiteral("Su promedio en cada evaluación"));
    // The chart takes whatever height remains down to 24 above the bottom margin: 980 - 36 - 24 =
    // 920. The plot is kept at least 60 high even if earlier sections left less room.
    const qreal bottom = PageSize.height() - Margin - 24;
    const QRectF plot(Margin + 40, y + 8, Width - 70, std::max<qreal>(60, bottom - y - 24));
    QPainter& painter = pen.painter();
    const QFont small = Fonts::sansSerif(8);
    // Five lines, at 0, 25, 50, 75 and 100. The zero line is darker and thicker, like an axis.
    for (int value = 0; value <= 100; value += 25) {
        const qreal lineY = plot.bottom() - plot.height() * value / 100;
        painter.setPen(QPen(value == 0 ? Soft : Rule, value == 0 ? 1 : 0.5));
        painter.drawLine(QPointF(plot.left(), lineY), QPointF(plot.right(), lineY));
        pen.text(QRectF(Margin, lineY - 8, 34, 16), QString::number(value), small, Soft,
                 Qt::AlignRight | Qt::AlignVCenter);
    }
    const QList<std::pair<QDate, int>>& means = content.promedios;
    // Texts sit between two lines of the grid, never across one: the grid's lines are a quarter of the plot apart.
    const qreal quarter = plot.height() / 4;
    if (means.isEmpty()) {
        // Centred 1.5 quarters below the top, midway between the 75 and 50 lines, so the message
        // crosses neither.
        pen.text(QRectF(plot.left(), plot.top() + quarter * 1.5 - 10, plot.width(), 20),
                 QStringLiteral("Sin evaluaciones con promedio."), Fonts::sansSerif(9.5), Soft, Qt::AlignCenter);
        return;
    }
    // Each point sits in the middle of an equal slot. With 4 points on a 618-wide plot the slots
    // are 154.5 wide, and the first point is 77.25 from the left.
    const qreal step = means.size() > 1 ? plot.width() / qreal(means.size()) : plot.width();
    QList<QPointF> points;
    for (qsizetype i = 0; i < means.size(); ++i)
        points << QPointF(plot.left() + step * (qreal(i) + 0.5),
                          plot.bottom() - plot.height() * std::clamp(means[i].second, 0, 100) / 100);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2F, 0x6D, 0xB0), 2));
    // All the connecting lines are drawn before any dot, so the dots sit on top of the line.
    for (qsizetype i = 1; i < points.size(); ++i)
        painter.drawLine(points[i - 1], points[i]);
    painter.setBrush(QColor(0x2F, 0x6D, 0xB0));
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Set again on every pass because pen.text changes the pen for each label.
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(points[i], 4, 4);
        // Above its point, unless a line of the grid or the heading's runs there; then below, where the next line is
        // far enough.
        const qreal fromLine = std::fmod(plot.bottom() - points[i].y(), quarter);
        // fromLine is the distance above the nearest grid line below the point. Take a plot 400
        // high, where a quarter is 100. A mean of 30 is 20 above the 25 line, and 20 + 22 < 100,
        // so its label goes above. A mean of 95 is 80 above the 75 line, and 80 + 22 ≥ 100, so its
        // label goes below. A mean of 100 is also labelled below, since above would leave the
        // plot.
        const bool above = fromLine + 22 < quarter && points[i].y() - 22 >= plot.top();
        const qreal labelTop = above ? points[i].y() - 22 : points[i].y() + 6;
        pen.text(QRectF(points[i].x() - 40, labelTop, 80, 16), QString::number(means[i].second),
                 Fonts::sansSerif(9, true), Ink, Qt::AlignCenter);
        // Every date is written under the plot's bottom line, centred under its point.
        pen.text(QRectF(points[i].x() - 50, plot.bottom() + 4, 100, 16),
                 means[i].first.toString(QStringLiteral("dd/MM/yyyy")), small, Soft, Qt::AlignCenter);
    }
    painter.setBrush(Qt::NoBrush);
}

} // namespace

Content collect(const ResultadoAlumno& alumno, const QString& grado, const HistorialEvaluaciones* history,
                const DatosCentro& centro, HistorialEvaluaciones::Referencia referencia)
{
    // The test date is the day of the pupil's latest evaluation. curso, promedios and cambio are
    // filled in below.
    Content content{.centro = centro,
                    .grado = grado,
                    .alumno = alumno,
                    .fecha = alumno.ultimaEvaluacion.date(),
                    .curso = {},
                    .referencia = referenceText(referencia),
                    .promedios = {},
                    .cambio = {}};
    // Without a history, school years are reckoned from the system's start of year.
    const CursoEscolar calendario = history ? history->calendario() : CursoEscolar(InicioCurso::delSistema());
    const QString cursoPrueba = content.fecha.isValid() ? calendario.de(content.fecha) : QString();
    bool otherDays = false;
    bool earlierThisYear = false;
    // History is read only when one is given and available and the pupil has a nonzero id.
    // Otherwise the chart is empty and the sentence says there is nothing to compare with.
    if (history && history->disponible() && alumno.alumno != 0) {
        for (const HistorialEvaluaciones::Evaluacion& evaluacion : history->evaluacionesDe(alumno.alumno)) {
            // Only evaluations whose mean cell reads as a number become chart points.
            if (const std::optional<int> mean = numeroPuntaje(evaluacion.celdas.promedio()))
                content.promedios.append({evaluacion.fecha.date(), *mean});
            const QDate day = evaluacion.fecha.date();
            // Any evaluation on another day counts for otherDays. earlierThisYear also needs that
            // day to be earlier and in the same school year as the test.
            if (day != content.fecha) {
                otherDays = true;
                if (day < content.fecha && calendario.de(day) == cursoPrueba)
                    earlierThisYear = true;
            }
        }
    }
    // Built from the full history, before the chart's points are cut down below.
    content.cambio = changeSentence(alumno, referencia, content.referencia, otherDays, earlierThisYear);
    // Too many points would crowd the small chart; the latest ones tell the family most.
    constexpr qsizetype MostPoints = 10;
    if (content.promedios.size() > MostPoints)
        content.promedios = content.promedios.mid(content.promedios.size() - MostPoints);
    // Without a valid test date, the school year shown is today's.
    content.curso = calendario.de(content.fecha.isValid() ? content.fecha : QDate::currentDate());
    return content;
}

SheetDrawing::Sheet page(const Content& content)
{
    QPicture picture;
    QPainter painter(&picture);
    // Anything drawn past the page's edges is cut off rather than stored in the picture.
    painter.setClipRect(QRectF(QPointF(), PageSize));
    Pen pen(painter);
    // The order matters: each step starts at the y the one before returned, and the chart fills
    // whatever height is left.
    qreal y = drawTitle(pen, content);
    y = drawPupil(pen, content, y);
    y = drawResults(pen, content, y);
    y = drawLevels(pen, content, y);
    y = drawChange(pen, content, y);
    drawChart(pen, content, y);
    // The picture's data is only complete once painting has ended, so this must come before
    // picture.data() is read.
    painter.end();
    return SheetDrawing::Sheet{QByteArray(picture.data(), picture.size()), PageSize};
}

QString levelMeaning(QStringView nivel)
{
    switch (indiceNivel(nivel).value_or(-1)) {
    case 0:
        return QStringLiteral("Muy buen resultado, de los mejores de su grado.");
    case 1:
        return QStringLiteral("Buen resultado, por encima de lo habitual en su grado.");
    case 2:
        return QStringLiteral("Resultado dentro de lo habitual en su grado.");
    case 3:
        return QStringLiteral("Resultado por debajo de lo habitual: le conviene practicar más.");
    case 4:
        return QStringLiteral("Aún no llega al nivel IV: necesita apoyo y práctica.");
    default:
        return {};
    }
}

QString fileName(const QString& grado, const QString& nombre)
{
    // Whitespace is collapsed first. Each character that file systems refuse, and each control
    // character, then becomes "-". So "  Ana/ María " gives "Ana- María" and the file "3º - Ana-
    // María.pdf" for grado "3º".
    QString name = nombre.simplified();
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    // A name of dots alone would name no file, or a folder above.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Alumno");
    return QStringLiteral("%1 - %2.pdf").arg(grado, name);
}

QString gradeName(int grado)
{
    // 3 gives "3º".
    return QStringLiteral("%1º").arg(grado);
}

PrintDocument document(const Content& content)
{
    // One page. name and what carry the pupil's name with its whitespace collapsed.
    return PrintDocument{.pages = {page(content)},
                         .name = QStringLiteral("%1 - %2").arg(content.grado, content.alumno.nombre.simplified()),
                         .what = QStringLiteral("el informe de %1").arg(content.alumno.nombre.simplified())};
}

PrintDocument document(const QString& grado, const QList<Content>& contents)
{
    PrintDocument pages{.pages = {},
                        .name = QStringLiteral("%1 - informes para las familias").arg(grado),
                        .what = QStringLiteral("los informes para las familias"),
                        .plural = true};
    // One page per pupil, in the order given.
    for (const Content& content : contents)
        pages.pages << page(content);
    return pages;
}

std::optional<QString> writeFolder(const QString& folder, const QList<Content>& contents,
                                   const std::function<bool(int written)>& progress, int& written)
{
    // Reset first, so on any return it counts exactly the files saved by this call.
    written = 0;
    if (const std::optional<QString> failed = PrivateFiles::makeFolder(folder))
        return failed;
    const QDir dir(folder);
    QSet<QString> taken;
    for (const Content& content : contents) {
        QString name = fileName(content.grado, content.alumno.nombre);
        // Names are compared case-folded, so two that differ only in letter case count as the same
        // file. Two pupils named "Ana López" in 3º give "3º - Ana López.pdf" and "3º - Ana López
        // (2).pdf"; a third gets "(3)".
        for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
            name = fileName(content.grado, QStringLiteral("%1 (%2)").arg(content.alumno.nombre.simplified()).arg(n));
        taken.insert(name.toCaseFolded());
        // The first failed save ends the run with its message. The files saved before it remain,
        // and written counts them.
        if (const std::optional<QString> failed = PdfOffer::save(dir.filePath(name), QPageLayout(), document(content)))
            return failed;
        ++written;
        // The callback gets the running count after each file. Returning false stops the run, and
        // it still ends with nullopt, so the caller compares written with the number of pupils to
        // tell a stop from a finish.
        if (progress && !progress(written))
            break;
    }
    return std::nullopt;
}

} // namespace FamilyReport
