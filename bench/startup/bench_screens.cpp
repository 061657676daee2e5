// The in-process part of the start-up and grade-screen figures: each picture drawn the first time at the size of
// its box, the start screen built and painted, and a grade screen opened on a full file and painted. The process
// figures themselves are in bench_startup.
#include "app/ApplicationSetup.h"
#include "app/ScreenSet.h"
#include "app/Screens.h"
#include "bench/support/AllGradeFiles.h"
#include "forms/PictureBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// A fresh screen set, as the program makes it; the windows go with it.
std::unique_ptr<ScreenSet> programScreens()
{
    auto screens = std::make_unique<ScreenSet>();
    registerScreens(*screens);
    screens->setEndProgram([] {});
    return screens;
}

// The screen's first frame: the screen built and shown, then every widget painted once.
void showAndPaint(benchmark::State& state, const QString& name)
{
    for (auto _ : state) {
        auto screens = programScreens();
        QWidget* screen = screens->show(name);
        if (!screen) {
            state.SkipWithError("the screen could not be made");
            return;
        }
        benchmark::DoNotOptimize(screen->grab());
        state.PauseTiming();
        screens.reset();
        state.ResumeTiming();
    }
}

void BM_StartScreen(benchmark::State& state)
{
    showAndPaint(state, QStringLiteral("ENTRADA"));
}
BENCHMARK(BM_StartScreen)->Unit(benchmark::kMillisecond);

// A grade screen opened on its full file: the file read, the screen built, record 1 shown, the first frame painted.
void BM_OpenGradeScreen(benchmark::State& state)
{
    static const char* const names[] = {"PRIMERO", "segundo", "tercero", "cuarto", "quinto", "sexto"};
    showAndPaint(state, QString::fromLatin1(names[state.range(0) - 1]));
}
BENCHMARK(BM_OpenGradeScreen)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// One picture decoded and drawn into a fresh box of the size a screen gives it.
void drawPicture(benchmark::State& state, const QString& resource, bool border, QSize size)
{
    for (auto _ : state) {
        PictureBox box(resource, border);
        box.resize(size);
        benchmark::DoNotOptimize(box.grab());
    }
}

// Every picture box of the start screen, the menu and one grade screen, at its own size.
void registerPictureBenchmarks()
{
    auto screens = programScreens();
    for (const char* name : {"ENTRADA", "frmMenu", "PRIMERO"}) {
        QWidget* screen = screens->show(QString::fromLatin1(name));
        if (!screen)
            continue;
        for (const PictureBox* box : screen->findChildren<PictureBox*>()) {
            const QString resource = box->resource();
            const bool border = box->hasBorder();
            const QSize size = box->size();
            const std::string label = std::string("BM_DrawPicture/") + name + "/" +
                                      QFileInfo(resource).fileName().toStdString() + "/" +
                                      std::to_string(size.width()) + "x" + std::to_string(size.height());
            benchmark::RegisterBenchmark(label.c_str(), [resource, border, size](benchmark::State& state) {
                drawPicture(state, resource, border, size);
            })->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform complains at every raise(); the figures are what this program prints.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    setUpApplication();
    QApplication::setQuitOnLastWindowClosed(false);

    AllGradeFiles files;
    if (!files.isReady() || !QDir::setCurrent(files.path()))
        return 1;
    registerPictureBenchmarks();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
