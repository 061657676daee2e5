// What one printed sheet costs: the size of the job handed to the print system and the time
// to draw it, as the program draws it (the screen's painting replayed as text, lines and
// shapes) and with Qt's own QWidget::render onto the printer, which rasterises the window at
// the printer's resolution. Both write the PDF that Qt's CUPS support would send.

#include "app/ScreenSet.h"
#include "grade_screen/GradeScreen.h"
#include "grade_screen/PrintingState.h"
#include "printing/SheetDrawing.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// A fifth-grade girl evaluated, on a screen held in its printing state.
class Sheet
{
public:
    Sheet()
    {
        QDir::setCurrent(m_dir.path());
        m_screen = GradeScreen::create(GradeInstances[4], m_screens);
        m_screen->show();
        const QStringList fields{"txtNombre",     "txtedad",        "txtresistencia", "txtvelocidad",
                                 "txtlagartijas", "txtabdominales", "txtsentadillas"};
        const QStringList entries{"Ana Pérez Ñúñez", "10", "2.3", "9.4", "14", "22", "31"};
        for (int i = 0; i < fields.size(); ++i)
            m_screen->findChild<QLineEdit*>(fields[i])->setText(entries[i]);
        m_screen->findChild<QRadioButton*>(QStringLiteral("Option2"))->click();
        m_screen->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
        m_printing.emplace(*m_screen);
    }

    GradeScreen& screen() { return *m_screen; }
    QString file(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir m_dir;
    ScreenSet m_screens;
    GradeScreen* m_screen = nullptr;
    // Gone before the screen set takes the screen with it.
    std::optional<PrintingState> m_printing;
};

Sheet& sheet()
{
    static Sheet s;
    return s;
}

enum class Drawing { AsText, Rasterised };

// One Letter page at the given resolution; the size of the PDF written.
qint64 printPage(Drawing drawing, int dpi)
{
    GradeScreen& screen = sheet().screen();
    const QString file = sheet().file("hoja.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QPainter painter(&printer);
    const QRectF area(QPointF(), QSizeF(printer.pageLayout().paintRectPixels(printer.resolution()).size()));
    if (drawing == Drawing::AsText) {
        SheetDrawing::draw(screen, painter, area);
    } else {
        const qreal scale = std::min(area.width() / screen.width(), area.height() / screen.height());
        painter.translate(area.center());
        painter.scale(scale, scale);
        painter.translate(-screen.width() / 2.0, -screen.height() / 2.0);
        screen.render(&painter);
    }
    painter.end();
    return QFileInfo(file).size();
}

void run(benchmark::State& state, Drawing drawing)
{
    const int dpi = static_cast<int>(state.range(0));
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = printPage(drawing, dpi);
    state.counters["job_bytes"] = static_cast<double>(bytes);
}

void BM_SheetAsText(benchmark::State& state)
{
    run(state, Drawing::AsText);
}

void BM_SheetRasterised(benchmark::State& state)
{
    run(state, Drawing::Rasterised);
}

BENCHMARK(BM_SheetAsText)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetRasterised)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);

} // namespace
