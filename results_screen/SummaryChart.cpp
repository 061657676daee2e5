/*
 * Draws the class summary as one panel per capacity, with bars for each level and each reason for
 * absence, one bar per group side by side. paint is static, so the widget and printing share the
 * same drawing. The widget only keeps a copy of the summary and paints into its own rect. Bar
 * heights share one scale: the largest count over all panels, levels and absences. The counts,
 * level names and means are laid out upward from the bottom of the area.
 */
#include "results_screen/SummaryChart.h"

#include "evaluation/Ausencia.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace {

// How one group looks in the legend, in the row labels and in its bars.
struct GroupLook
{
    const char* name;
    QColor fill;
    Qt::BrushStyle hatch; // over the fill, in black
};

// Light, middle and dark grey, and hatching on the first two, so the three stay apart without colour.
const std::array<GroupLook, ResumenGrupo::NumeroGrupos> Groups{{
    {"Niños", QColor(170, 200, 240), Qt::BDiagPattern},
    {"Niñas", QColor(245, 190, 140), Qt::CrossPattern},
    {"Todos", QColor(90, 90, 90), Qt::NoBrush},
}};

// Fills the bar, adds hatching when there is any, and outlines it. A pen of width 0 is cosmetic,
// so the outline stays one device pixel wide at any scale.
void drawBar(QPainter& painter, const QRectF& bar, const GroupLook& look)
{
    painter.fillRect(bar, look.fill);
    if (look.hatch != Qt::NoBrush) {
        QBrush hatch(QColor(0, 0, 0, 140), look.hatch);
        // The pattern at paper scale too: a printer's resolution would make it a grey film.
        hatch.setTransform(
            QTransform::fromScale(painter.device()->logicalDpiX() / 96.0, painter.device()->logicalDpiY() / 96.0));
        painter.fillRect(bar, hatch);
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(bar);
}

QString meanText(const std::optional<double>& mean)
{
    // One decimal in the default locale; a dash when the group has no mean.
    return mean ? QLocale().toString(*mean, 'f', 1) : QStringLiteral("—");
}

} // namespace

SummaryChart::SummaryChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("resumenGrupo"));
    setAccessibleName(QStringLiteral("Resumen del grupo"));
    // A white background, so the screen looks like the printed page.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void SummaryChart::setResumen(const ResumenGrupo& resumen)
{
    // Only stores the summary and schedules a repaint; the drawing happens in paintEvent.
    m_drawn = resumen;
    update();
}

QSize SummaryChart::sizeHint() const
{
    return {900, 270};
}

QSize SummaryChart::minimumSizeHint() const
{
    return {480, 190};
}

void SummaryChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Leaves a 4-pixel margin on each side of the widget.
    paint(painter, QRectF(rect()).adjusted(4, 4, -4, -4), m_drawn, font());
}

void SummaryChart::paint(QPainter& painter, const QRectF& area, const ResumenGrupo& resumen, const QFont& font)
{
    // Paired with restore at the end, so a caller printing several pages gets its painter back
    // unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    // Measured against the painter's device, so on a printer the line height is in printer pixels
    // and the whole layout scales with it.
    const QFontMetricsF metrics(font, painter.device());
    const qreal line = metrics.height();

    // The legend across the top.
    qreal x = area.left();
    const qreal legendTop = area.top();
    painter.setPen(Qt::black);
    for (const GroupLook& look : Groups) {
        // The swatch is 1.4 lines wide and 0.8 high; x then moves past the name plus a gap of 1.2
        // lines to the next entry.
        const QRectF swatch(x, legendTop + line * 0.15, line * 1.4, line * 0.8);
        drawBar(painter, swatch, look);
        const QString name = QString::fromUtf8(look.name);
        painter.drawText(QPointF(swatch.right() + line * 0.3, legendTop + metrics.ascent()), name);
        x = swatch.right() + line * 0.3 + metrics.horizontalAdvance(name) + line * 1.2;
    }
    painter.drawText(
        QPointF(x, legendTop + metrics.ascent()),
        QStringLiteral("Alumnos en cada nivel o sin la prueba. Debajo, el puntaje medio de niños · niñas · todos"));

    // The counts are written in rows of their own under the bars, one row a group named at the left: over bars a
    // few pixels wide, three numbers side by side would run into one ("000").
    qreal names = 0;
    for (const GroupLook& look : Groups)
        names = std::max(names, metrics.horizontalAdvance(QString::fromUtf8(look.name)));
    const qreal swatchWidth = line * 0.8;
    // The left column holds a small swatch, a gap, the widest group name and a margin; the panels
    // start to its right.
    const qreal labels = swatchWidth + line * 0.3 + names + line * 0.6;

    // One panel per capacity, side by side, right of the groups' names.
    const QRectF panels = area.adjusted(labels, line * 1.5, 0, 0);
    const qreal gap = line;
    // The panels share the width left over after one-line gaps between neighbouring panels.
    const qreal panelWidth =
        (panels.width() - gap * (ResumenGrupo::NumeroCapacidades - 1)) / ResumenGrupo::NumeroCapacidades;
    // Starting at 1 avoids a division by zero: with every count at zero, the heights are zero and
    // no bars are drawn.
    int most = 1;
    for (const auto& capacidad : resumen.conteos)
        for (const auto& grupo : capacidad)
            most = std::max(most, *std::max_element(grupo.begin(), grupo.end()));
    for (const auto& capacidad : resumen.ausencias)
        for (const auto& grupo : capacidad)
            most = std::max(most, *std::max_element(grupo.begin(), grupo.end()));
    // The five levels, then a column for each reason a test was not done.
    constexpr int Slots = ResumenGrupo::NumeroNiveles + ResumenGrupo::NumeroAusencias;
    // Slots below NumeroNiveles are levels; the rest index Ausencias, so slot NumeroNiveles is the
    // first reason for absence.
    const auto countAt = [&resumen](Capacidad capacidad, Grupo grupo, int slot) {
        return slot < ResumenGrupo::NumeroNiveles
                   ? resumen.conteo(capacidad, grupo, slot)
                   : resumen.conteo(capacidad, grupo, Ausencias[std::size_t(slot - ResumenGrupo::NumeroNiveles)]);
    };
    const auto slotName = [](int slot) {
        return slot < ResumenGrupo::NumeroNiveles
                   ? textoNivel(slot)
                   : textoAusencia(Ausencias[std::size_t(slot - ResumenGrupo::NumeroNiveles)]);
    };

    // Below the bars: the level names, a row of counts for each group, then the means.
    const qreal meansTop = panels.bottom() - line;
    const qreal countsTop = meansTop - line * ResumenGrupo::NumeroGrupos;
    const qreal levelsTop = countsTop - line;
    for (int g = 0; g < ResumenGrupo::NumeroGrupos; ++g) {
        const GroupLook& look = Groups[std::size_t(g)];
        const qreal top = countsTop + g * line;
        // Each counts row starts with the group's swatch and name, so each row of numbers is
        // labelled.
        drawBar(painter, QRectF(area.left(), top + line * 0.2, swatchWidth, line * 0.6), look);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left() + swatchWidth + line * 0.3, top, names + line * 0.3, line),
                         Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(look.name));
    }
    for (int c = 0; c < ResumenGrupo::NumeroCapacidades; ++c) {
        const auto capacidad = Capacidad(c);
        const QRectF panel(panels.left() + c * (panelWidth + gap), panels.top(), panelWidth, panels.height());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(panel.left(), panel.top(), panel.width(), line), Qt::AlignHCenter | Qt::AlignTop,
                         nombreCapacidad(capacidad));
        // The plot runs from 1.3 lines below the panel's top, under the capacity name, to 0.1 line
        // above the level names.
        const QRectF plot(panel.left(), panel.top() + line * 1.3, panel.width(), levelsTop - panel.top() - line * 1.4);
        const qreal slot = plot.width() / Slots;
        // The bars of one slot share 80% of it: a 20-pixel slot gives bars of about 5.3 pixels
        // each, and never less than 1.
        const qreal barWidth = std::max<qreal>(slot * 0.8 / ResumenGrupo::NumeroGrupos, 1);
        for (int n = 0; n < Slots; ++n) {
            // The 10% offset centres the 80% block of bars in its slot.
            const qreal slotLeft = plot.left() + n * slot + slot * 0.1;
            for (int g = 0; g < ResumenGrupo::NumeroGrupos; ++g) {
                const int count = countAt(capacidad, Grupo(g), n);
                // Proportional to the shared maximum: a count of 6 when the largest is 12 fills
                // half the plot's height.
                const qreal height = plot.height() * count / most;
                // A zero draws no bar, which would otherwise show as a bare outline on the base
                // line.
                if (count > 0)
                    drawBar(painter, QRectF(slotLeft + g * barWidth, plot.bottom() - height, barWidth, height),
                            Groups[std::size_t(g)]);
                // A nought in grey, so that the pupils stand out.
                painter.setPen(count > 0 ? QColor(Qt::black) : QColor(150, 150, 150));
                // The number sits in its group's row, centred under the slot's column.
                painter.drawText(QRectF(plot.left() + n * slot, countsTop + g * line, slot, line),
                                 Qt::AlignHCenter | Qt::AlignTop, QString::number(count));
            }
            // "Aus.", "Les." and "Exe." are wider than a narrow column: smaller, they stay apart.
            const QString name = slotName(n);
            const qreal room = slot * 0.85;
            const qreal width = metrics.horizontalAdvance(name);
            QFont smaller = font;
            // Shrinks the font by room/width: a name 30 pixels wide in 17 pixels of room is drawn
            // at 17/30 size. Point-sized fonts are scaled in points, pixel-sized ones in pixels.
            if (width > room && font.pointSizeF() > 0)
                smaller.setPointSizeF(font.pointSizeF() * room / width);
            else if (width > room)
                smaller.setPixelSize(std::max(1, int(font.pixelSize() * room / width)));
            painter.setFont(smaller);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(plot.left() + n * slot, levelsTop, slot, line), Qt::AlignHCenter | Qt::AlignTop,
                             name);
            // Restores the full font for the counts of the next slot.
            painter.setFont(font);
        }
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
        // Boys, girls and all, in the same order as the legend.
        const QString means = QStringLiteral("%1 · %2 · %3")
                                  .arg(meanText(resumen.media(capacidad, Grupo::Hombres)),
                                       meanText(resumen.media(capacidad, Grupo::Mujeres)),
                                       meanText(resumen.media(capacidad, Grupo::Todos)));
        painter.drawText(QRectF(panel.left(), meansTop, panel.width(), line), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("Media: ") + means);
    }
    painter.restore();
}
