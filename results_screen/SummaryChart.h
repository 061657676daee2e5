#pragma once
// The class summary as a bar chart: for each capacity and the mean, how many boys, girls and pupils in all are at
// each level, with the counts written beneath in a row for each group and the class means under them. Boys, girls and
// all are told apart by grey and hatching as well as by colour, so that a black-and-white printout reads the same.

#include "results/ResumenGrupo.h"

#include <QWidget>

class QPainter;

class SummaryChart : public QWidget
{
    Q_OBJECT
public:
    explicit SummaryChart(QWidget* parent = nullptr);

    // What the chart draws from now on.
    void setResumen(const ResumenGrupo& resumen);

    // Draws the chart into area: the same drawing on the screen and on paper.
    static void paint(QPainter& painter, const QRectF& area, const ResumenGrupo& resumen, const QFont& font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Kept to paint again; the screen holds the summary it counts and prints from.
    ResumenGrupo m_drawn;
};
