// The results screen on six full grade files, every pupil's sex remembered: opening it (the table of one grade
// computed, the window laid out and shown), the same with ten school years of history behind every pupil (goal under
// 50 ms), turning to another grade, and the 150 evaluation sheets of a full grade written as one PDF document, as the
// PDF offer writes them, with the size of the document. And the first showing as the teacher meets it, against a
// stock table view of the same texts.

#include "app/ScreenSet.h"
#include "app/Screens.h"
#include "bench/support/AllGradeFiles.h"
#include "bench/support/Spread.h"
#include "grade_screen/ClassSheets.h"
#include "grade_screen/GradeForm.h"
#include "grade_screen/GradeInstance.h"
#include "printing/SheetDrawing.h"
#include "records/ArchivoGrado.h"
#include "results/CursoEscolar.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadosGrupo.h"
#include "results_screen/ResultsScreen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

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

// Ten school years up to this one: every year each grade's 150 slots hold pupils who sat one grade lower in the same
// slot the year before, each evaluated in the autumn, the winter and the spring. This year's pupils carry the names
// the grade files hold. 27,000 evaluations of 2,250 pupils.
class TenYears
{
public:
    static constexpr int Years = 10;

    TenYears()
    {
        if (!m_files.isReady() || !QDir::setCurrent(m_files.path()))
            qFatal("cannot write the grade files");
        if (const auto failure = HistorialEvaluaciones(HistorialEvaluaciones::nombreArchivo()).abrir())
            qFatal("%s", qPrintable(*failure));
        if (!fill())
            qFatal("cannot fill ten years of history");
        m_history = std::make_unique<HistorialEvaluaciones>(HistorialEvaluaciones::nombreArchivo());
        if (const auto failure = m_history->abrir())
            qFatal("%s", qPrintable(*failure));
    }

    QString path() const { return m_files.path(); }
    HistorialEvaluaciones* history() { return m_history.get(); }
    ScreenSet& screens() { return m_screens; }
    ResultsScreen::Grades grades()
    {
        return resultsScreenGrades(m_screens, [] { return 4; });
    }

private:
    // One transaction of a connection of the bench's own: the program's own writes would only slow the preparation.
    bool fill()
    {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(HistorialEvaluaciones::nombreArchivo());
            ok = db.open() && db.transaction();
            const int firstYear = CursoEscolar().de(QDate::currentDate()).left(4).toInt() - Years + 1;
            QHash<std::pair<int, int>, qint64> pupils; // by the year the pupil started first grade, and the slot
            for (int year = firstYear; ok && year < firstYear + Years; ++year) {
                const QString curso = QStringLiteral("%1-%2").arg(year).arg(year + 1);
                for (const GradeInstance& instance : GradeInstances) {
                    const QString archivo = QString::fromLatin1(instance.archivo);
                    TablaRegistros registros;
                    ok = ok && !ArchivoGrado(archivo).leerTabla(registros);
                    for (int numero = 1; ok && numero <= int(registros.size()); ++numero) {
                        const std::pair cohort{year - instance.grado, numero};
                        if (!pupils.contains(cohort)) {
                            // Named now as the slot of the grade the pupil is in this school year.
                            const int gradeNow = firstYear + Years - 1 - cohort.first;
                            QString nombre = QStringLiteral("Alumno %1-%2").arg(cohort.first).arg(numero);
                            if (gradeNow >= 1 && gradeNow <= 6) {
                                TablaRegistros now;
                                ok = ok && !ArchivoGrado(QString::fromLatin1(GradeInstances[gradeNow - 1].archivo))
                                                .leerTabla(now);
                                nombre = now[std::size_t(numero - 1)].textoVisible(RegistroAlumno::Campo::Nombre);
                            }
                            QSqlQuery pupil(db);
                            pupil.prepare(QStringLiteral("INSERT INTO alumnos (nombre, sexo) VALUES (?, ?)"));
                            pupil.addBindValue(nombre);
                            pupil.addBindValue(numero % 2 ? QStringLiteral("M") : QStringLiteral("H"));
                            ok = ok && pupil.exec();
                            pupils.insert(cohort, pupil.lastInsertId().toLongLong());
                        }
                        const qint64 id = pupils.value(cohort);
                        QSqlQuery place(db);
                        place.prepare(QStringLiteral(
                            "INSERT INTO plazas (curso, archivo, registro, alumno) VALUES (?, ?, ?, ?)"));
                        for (const QVariant& v : QVariantList{curso, archivo, numero, id})
                            place.addBindValue(v);
                        ok = ok && place.exec();
                        for (int term = 0; ok && term < 3; ++term) {
                            QSqlQuery insert(db);
                            insert.prepare(QStringLiteral(
                                "INSERT INTO evaluaciones (fecha, archivo, registro, nombre, edad, sexo, resistencia, "
                                "velocidad, lagartijas, abdominales, sentadillas, label11, label12, label13, label19, "
                                "label23, label24, label25, label26, alumno) VALUES (?, ?, ?, 'x', '9', ?, '1.5', "
                                "'8.5', '20', '22', '21', '50', '50', '50', ?, 'III', 'III', 'III', 'III', ?)"));
                            for (const QVariant& v :
                                 QVariantList{QDateTime(QDate(year, 10, 1).addMonths(3 * term), QTime(10, 0))
                                                  .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")),
                                              archivo, numero, numero % 2 ? QStringLiteral("M") : QStringLiteral("H"),
                                              QString::number(40 + 5 * term + year % 7), id})
                                insert.addBindValue(v);
                            ok = insert.exec();
                        }
                    }
                }
            }
            ok = ok && db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        return ok;
    }

    AllGradeFiles m_files;
    std::unique_ptr<HistorialEvaluaciones> m_history;
    ScreenSet m_screens;
};

void BM_OpenResultsScreen(benchmark::State& state)
{
    Class& c = theClass();
    QDir::setCurrent(c.file("."));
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

// Goal under 50 ms.
void BM_OpenResultsScreenWithTenYearsOfHistory(benchmark::State& state)
{
    static TenYears years;
    QDir::setCurrent(years.path());
    int rows = 0;
    int changes = 0;
    for (auto _ : state) {
        auto* screen = new ResultsScreen(years.screens(), years.history(), years.grades());
        screen->show();
        QApplication::processEvents();
        rows = int(screen->alumnos().size());
        changes = int(std::count_if(screen->alumnos().cbegin(), screen->alumnos().cend(),
                                    [](const ResultadoAlumno& row) { return row.cambioPromedio.has_value(); }));
        state.PauseTiming();
        delete screen;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // Every pupil known, with a change since the autumn, or the history was not used.
    if (changes != rows)
        state.SkipWithError("not every pupil showed a change");
    state.counters["rows"] = rows;
}

void BM_TurnToAnotherGrade(benchmark::State& state)
{
    Class& c = theClass();
    QDir::setCurrent(c.file("."));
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
    QDir::setCurrent(c.file("."));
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

// The same 150 sheets against themselves without their pictures (the pictures' areas left empty), in interleaved
// rounds: each round writes both documents and gives the ratios of their times and sizes. Every picture of the
// class is drawn once and held once by the document, so the pictures cost little above the sheets themselves.
void BM_SheetsToOnePdfAgainstNoPictures(benchmark::State& state)
{
    Class& c = theClass();
    QDir::setCurrent(c.file("."));
    ResultsScreen screen(c.screens(), c.history(), c.grades(5));
    screen.reload();
    const QList<ResultadoAlumno> alumnos = screen.alumnos();
    const GradeInstance& instance = GradeInstances[4];
    const QString date = GradeForm::todayText();
    qsizetype pages = 0;
    // Milliseconds and bytes of one document.
    auto write = [&](bool pictures, const QString& file) {
        QElapsedTimer timer;
        timer.start();
        QList<SheetDrawing::Sheet> captured = ClassSheets::capture(instance, alumnos, date);
        pages = captured.size();
        if (!pictures) {
            for (SheetDrawing::Sheet& sheet : captured)
                for (SheetDrawing::SheetPicture& picture : sheet.pictures)
                    picture.image = QImage();
        }
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        if (!SheetDrawing::printPages(captured, pdf))
            state.SkipWithError("the PDF could not be written");
        return std::pair<double, double>(double(timer.nsecsElapsed()) / 1e6, double(QFileInfo(file).size()));
    };
    std::vector<double> withMs, withoutMs, timeRatio, sizeRatio, withBytes, withoutBytes;
    bool picturesFirst = true;
    for (auto _ : state) {
        std::pair<double, double> with, without;
        if (picturesFirst) {
            with = write(true, c.file("con.pdf"));
            without = write(false, c.file("sin.pdf"));
        } else {
            without = write(false, c.file("sin.pdf"));
            with = write(true, c.file("con.pdf"));
        }
        picturesFirst = !picturesFirst;
        state.SetIterationTime(with.first / 1e3);
        withMs.push_back(with.first);
        withoutMs.push_back(without.first);
        timeRatio.push_back(with.first / without.first);
        withBytes.push_back(with.second);
        withoutBytes.push_back(without.second);
        sizeRatio.push_back(with.second / without.second);
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t half = values.size() / 2;
        return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
    };
    state.counters["pages"] = double(pages);
    state.counters["pictures_ms"] = median(withMs);
    state.counters["no_pictures_ms"] = median(withoutMs);
    state.counters["time_ratio"] = median(timeRatio);
    state.counters["time_ratio_min"] = *std::min_element(timeRatio.begin(), timeRatio.end());
    state.counters["time_ratio_max"] = *std::max_element(timeRatio.begin(), timeRatio.end());
    state.counters["pictures_bytes"] = median(withBytes);
    state.counters["no_pictures_bytes"] = median(withoutBytes);
    state.counters["size_ratio"] = median(sizeRatio);
}

// Process CPU time and monotonic time, in milliseconds.
struct Clocks
{
    double cpu = 0;
    double wall = 0;

    static Clocks now()
    {
        timespec cpu{}, wall{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        clock_gettime(CLOCK_MONOTONIC, &wall);
        return {double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6,
                double(wall.tv_sec) * 1e3 + double(wall.tv_nsec) / 1e6};
    }
    Clocks operator-(const Clocks& other) const { return {cpu - other.cpu, wall - other.wall}; }
};

// Waits until the window has painted its first frame: its first paint flushed, which is done before the event loop
// takes the next posted call. Then, separately, until the events the showing posted have run.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(const Clocks& start) : m_start(start) { QApplication::instance()->installEventFilter(this); }
    ~FirstFrame() override { QApplication::instance()->removeEventFilter(this); }

    // The time from start to the first frame of window, and to the end of what the showing posted.
    std::pair<Clocks, Clocks> wait(QWidget* window)
    {
        m_window = window;
        while (!m_framed)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        return {m_frame - m_start, Clocks::now() - m_start};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_window && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_frame = Clocks::now();
                    m_framed = true;
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    Clocks m_start;
    Clocks m_frame;
    QWidget* m_window = nullptr;
    bool m_painted = false;
    bool m_framed = false;
};

// The results screen's first showing as the teacher meets it: the program's screens just made, the history on disk
// not yet opened, the grade's pupils evaluated with ten years behind them; "RESULTADOS DEL GRUPO" pressed, measured to
// the first frame. The reference is a stock table view of the window's size showing the same 150 x 19 texts in the
// table's fonts, column widths and row height, its model filled and shown, also to its first frame. Both run in the
// same process in interleaved rounds, the order turned each round; each round gives the ratio of the pair, in CPU time
// (the machine may be busy) and in wall time. settled_ms: to the end of what the showing posted, the history's figures
// included.
void BM_FirstShowingAgainstStockTable(benchmark::State& state)
{
    static TenYears years;
    QDir::setCurrent(years.path());
    QApplication::setQuitOnLastWindowClosed(false);

    // The texts the screen shows, and its window's size, from one showing before the rounds.
    QStringList headings;
    QList<QStringList> rows;
    QSize size;
    // How the screen's table shows them: its fonts, column widths and row height, so that the reference paints the
    // same texts, not only the columns its default widths leave in view.
    QFont font, headerFont;
    QList<int> widths;
    int rowHeight = 0;
    {
        ScreenSet screens;
        registerScreens(screens);
        QWidget* window = screens.show(QStringLiteral("frmResultados"));
        FirstFrame(Clocks::now()).wait(window);
        const QTableView* table = window->findChild<QTableView*>(QStringLiteral("tblAlumnos"));
        const QAbstractItemModel* model = table->model();
        font = table->font();
        headerFont = table->horizontalHeader()->font();
        rowHeight = table->verticalHeader()->defaultSectionSize();
        for (int column = 0; column < model->columnCount(); ++column)
            widths << table->columnWidth(column);
        for (int column = 0; column < model->columnCount(); ++column)
            headings << model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->index(row, column).data().toString();
            rows << texts;
        }
        size = window->size();
    }
    QApplication::processEvents();

    auto screen = [&] {
        // The screens are registered when the program starts; the teacher's wait begins at the button.
        auto screens = std::make_unique<ScreenSet>();
        registerScreens(*screens);
        const Clocks start = Clocks::now();
        QWidget* window = screens->show(QStringLiteral("frmResultados"));
        const auto times = FirstFrame(start).wait(window);
        screens.reset();
        QApplication::processEvents();
        return times;
    };
    auto stock = [&] {
        const Clocks start = Clocks::now();
        auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(headings.size()));
        model->setHorizontalHeaderLabels(headings);
        for (int row = 0; row < rows.size(); ++row)
            for (int column = 0; column < rows[row].size(); ++column)
                model->setItem(row, column, new QStandardItem(rows[row][column]));
        auto view = std::make_unique<QTableView>();
        view->setModel(model.get());
        view->setFont(font);
        view->horizontalHeader()->setFont(headerFont);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
        for (int column = 0; column < widths.size(); ++column)
            view->setColumnWidth(column, widths[column]);
        view->resize(size);
        view->show();
        const auto times = FirstFrame(start).wait(view.get());
        view.reset();
        QApplication::processEvents();
        return times;
    };

    std::vector<double> screenCpu, stockCpu, screenWall, stockWall, cpuRatio, wallRatio, settledCpu;
    bool screenFirst = true;
    for (auto _ : state) {
        std::pair<Clocks, Clocks> ours, theirs;
        if (screenFirst) {
            ours = screen();
            theirs = stock();
        } else {
            theirs = stock();
            ours = screen();
        }
        screenFirst = !screenFirst;
        state.SetIterationTime(ours.first.wall / 1e3);
        screenCpu.push_back(ours.first.cpu);
        stockCpu.push_back(theirs.first.cpu);
        screenWall.push_back(ours.first.wall);
        stockWall.push_back(theirs.first.wall);
        cpuRatio.push_back(ours.first.cpu / theirs.first.cpu);
        wallRatio.push_back(ours.first.wall / theirs.first.wall);
        settledCpu.push_back(ours.second.cpu);
    }
    state.counters["rows"] = double(rows.size());
    state.counters["columns"] = double(headings.size());
    state.counters["screen_cpu_ms"] = median(screenCpu);
    state.counters["stock_cpu_ms"] = median(stockCpu);
    state.counters["screen_wall_ms"] = median(screenWall);
    state.counters["stock_wall_ms"] = median(stockWall);
    state.counters["screen_settled_cpu_ms"] = median(settledCpu);
    reportSpread(state, "cpu_ratio", cpuRatio);
    reportSpread(state, "wall_ratio", wallRatio);
}

BENCHMARK(BM_OpenResultsScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenResultsScreenWithTenYearsOfHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnToAnotherGrade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetsToOnePdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstShowingAgainstStockTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK(BM_SheetsToOnePdfAgainstNoPictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
