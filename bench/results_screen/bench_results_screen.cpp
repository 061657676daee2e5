// The results screen on six full grade files, every pupil's sex remembered: opening it (the table of one grade
// computed, the window laid out and shown), turning to another grade, and the 150 evaluation sheets of a full grade
// written as one PDF document, as the PDF offer writes them, with the size of the document.

#include "app/ScreenSet.h"
#include "app/Screens.h"
#include "bench/support/AllGradeFiles.h"
#include "grade_screen/ClassSheets.h"
#include "grade_screen/GradeForm.h"
#include "grade_screen/GradeInstance.h"
#include "printing/SheetDrawing.h"
#include "records/ArchivoGrado.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadosGrupo.h"
#include "results_screen/ResultsScreen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The six full grade files as the working directory, with a history that knows every pupil's sex.
class Class
{
public:
    Class()
    {
        if (!m_files.isReady() || !QDir::setCurrent(m_files.path()))
            qFatal("cannot write the grade files");
        m_history = std::make_unique<HistorialEvaluaciones>(HistorialEvaluaciones::nombreArchivo());
        if (const auto failure = m_history->abrir())
            qFatal("%s", qPrintable(*failure));
        for (const GradeInstance& instance : GradeInstances) {
            TablaRegistros registros;
            const QString archivo = QString::fromLatin1(instance.archivo);
            if (ArchivoGrado(archivo).leerTabla(registros))
                qFatal("cannot read %s", instance.archivo);
            for (int n = 1; n <= int(registros.size()); ++n)
                m_history->fijarSexo(archivo, n,
                                     registros[std::size_t(n - 1)].textoVisible(RegistroAlumno::Campo::Nombre),
                                     n % 2 ? Sexo::Mujer : Sexo::Hombre);
        }
    }

    HistorialEvaluaciones* history() { return m_history.get(); }
    ScreenSet& screens() { return m_screens; }
    // The grades as the program gives them to the results screen, this grade used last.
    ResultsScreen::Grades grades(int lastUsed)
    {
        return resultsScreenGrades(m_screens, [lastUsed] { return lastUsed; });
    }
    QString file(const char* name) const { return m_files.filePath(QString::fromLatin1(name)); }

private:
    AllGradeFiles m_files;
    std::unique_ptr<HistorialEvaluaciones> m_history;
    ScreenSet m_screens;
};

Class& theClass()
{
    static Class c;
    return c;
}

void BM_OpenResultsScreen(benchmark::State& state)
{
    Class& c = theClass();
    int rows = 0;
    for (auto _ : state) {
        auto* screen = new ResultsScreen(c.screens(), c.history(), c.grades(4));
        screen->show();
        QApplication::processEvents();
        rows = int(screen->alumnos().size());
        state.PauseTiming();
        delete screen;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_TurnToAnotherGrade(benchmark::State& state)
{
    Class& c = theClass();
    ResultsScreen screen(c.screens(), c.history(), c.grades(1));
    screen.show();
    QApplication::processEvents();
    int grado = 1;
    for (auto _ : state) {
        grado = grado % 6 + 1;
        screen.showGrado(grado);
        QApplication::processEvents();
    }
    state.counters["rows"] = double(screen.alumnos().size());
}

void BM_SheetsToOnePdf(benchmark::State& state)
{
    Class& c = theClass();
    ResultsScreen screen(c.screens(), c.history(), c.grades(5));
    screen.reload();
    const QList<ResultadoAlumno> alumnos = screen.alumnos();
    const GradeInstance& instance = GradeInstances[4];
    const QString date = GradeForm::todayText();
    const QString file = c.file("hojas.pdf");
    int pages = 0;
    for (auto _ : state) {
        const QList<SheetDrawing::Sheet> captured = ClassSheets::capture(instance, alumnos, date);
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        if (!SheetDrawing::printPages(captured, pdf))
            state.SkipWithError("the PDF could not be written");
        pages = int(captured.size());
    }
    state.counters["pages"] = pages;
    state.counters["pdf_bytes"] = double(QFileInfo(file).size());
}

BENCHMARK(BM_OpenResultsScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnToAnotherGrade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetsToOnePdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
