// Start-up, first opening of a grade screen and memory with every grade open, each measured in fresh processes of
// the real program. Start-up is measured against the start screen's content in stock widgets, memory against a bare
// Qt window. The processes run in pairs (reference, program, program, reference, ...) so that a busy machine weighs
// on both alike, and the counters give medians. The probe library, preloaded into every program, reports when
// frames reach the window system; see FrameProbe.h.
#include "bench/support/AllGradeFiles.h"
#include "bench/support/Spread.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The program measured: this build's, unless --program=PATH names another build of it to compare.
std::string programPath = KEVRA1_PROGRAM;

AllGradeFiles& gradeFiles()
{
    static AllGradeFiles files;
    return files;
}

// What one process reported. Times are in nanoseconds from just before it was spawned, memory in MiB.
struct Run
{
    bool ok = false;
    qint64 qapp = 0;     // the probe installed, inside the QApplication constructor
    qint64 frame = 0;    // first frame of the first window
    qint64 open = 0;     // click to grade screen(s) painted, as the process measured it
    qint64 frameCpu = 0; // processor time of the process up to its first frame
    qint64 openCpu = 0;  // processor time from the click to the grade screen(s) painted
    qint64 exited = 0;
    double peakMiB = 0;
    // Resident at the last frame: heap and anonymous maps, mapped files, shared memory.
    double anonMiB = 0;
    double fileMiB = 0;
    double shmemMiB = 0;
    // Resident at the last frame by mapping, in MiB (FrameProbe.cpp), and the sizes of the windows then shown.
    std::map<std::string, double> mappedMiB;
    std::string windowSizes;
    std::string resultsSize; // the results screen's window, where it was opened
};

// The offscreen platform's display is 800 x 600 unless told otherwise, smaller than the start screen with its title
// bar: the program would fit its screens into it and draw their pictures at sizes the build never rendered, which
// a teacher's display never asks. Both programs get a display of the size Xvfb is given.
std::string offscreenPlatform()
{
    const QString config = gradeFiles().path() + QStringLiteral("/offscreen-display.json");
    QFile file(config);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                   R"( "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})");
    return "QT_QPA_PLATFORM=offscreen:configfile=" + QFile::encodeName(config).toStdString();
}

Run runProcess(const char* program, const char* mode, const std::vector<std::string>& extraVariables = {})
{
    Run run;
    int out[2];
    if (pipe(out) != 0)
        return run;

    std::vector<std::string> variables{std::string("LD_PRELOAD=") + KEVRA1_PROBE_LIBRARY,
                                       std::string("KEVRA1_PROBE=") + mode};
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool offscreen = platform && std::strcmp(platform, "offscreen") == 0;
    if (offscreen)
        variables.push_back(offscreenPlatform());
    variables.insert(variables.end(), extraVariables.begin(), extraVariables.end());
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "KEVRA1_PROBE=", 13) != 0 &&
            !(offscreen && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) == 0))
            env.push_back(*e);
    for (std::string& v : variables)
        env.push_back(v.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The platform's chatter would bury the results.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const std::string workDir = QFile::encodeName(gradeFiles().path()).toStdString();
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    char* argv[] = {const_cast<char*>(program), nullptr};

    const qint64 start = monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }

    std::string text;
    char buffer[256];
    pollfd wait{out[0], POLLIN, 0};
    for (;;) {
        const int ready = poll(&wait, 1, 30'000);
        if (ready <= 0) {
            // A process that hangs is killed and its run discarded.
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    close(out[0]);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exited = monotonicNs() - start;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;

    std::map<std::string, long long> reported;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        const std::size_t space = line.find(' ');
        if (line.rfind("sizes ", 0) == 0)
            run.windowSizes = line.substr(6);
        else if (line.rfind("results_size ", 0) == 0)
            run.resultsSize = line.substr(13);
        else if (space != std::string::npos)
            reported[line.substr(0, space)] = std::atoll(line.c_str() + space + 1);
        at = end + 1;
    }
    auto since = [&reported, start](const char* what) {
        const long long at = reported[what];
        return at ? at - start : 0;
    };
    run.qapp = since("qapp");
    run.frame = since("frame");
    run.open = reported["open"];
    run.frameCpu = reported["frame_cpu"];
    run.openCpu = reported["open_cpu"];
    run.anonMiB = double(reported["RssAnon:"]) / 1024.0;
    run.fileMiB = double(reported["RssFile:"]) / 1024.0;
    run.shmemMiB = double(reported["RssShmem:"]) / 1024.0;
    for (const auto& [name, kib] : reported)
        if (name.rfind("map_", 0) == 0)
            run.mappedMiB[name.substr(4)] = double(kib) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.frame > 0;
    return run;
}

bool prepared(benchmark::State& state)
{
    if (!gradeFiles().isReady()) {
        state.SkipWithError("could not write the grade files");
        return false;
    }
    // One untimed round brings the programs and their libraries into the page cache.
    runProcess(KEVRA1_FLOOR_PROGRAM, "start");
    runProcess(KEVRA1_STOCK_PROGRAM, "start");
    runProcess(programPath.c_str(), "start");
    return true;
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// Process start to the first frame of ENTRADA, against the reference: the same texts, faces, buttons and picture
// areas in stock widgets (stock_window.cpp), also to its first frame. The two run in interleaved rounds, the order
// turned each round so that neither always follows the other, and each round gives one ratio; the median of those
// ratios is the figure, with its spread. The iteration time is the program's.
void BM_StartUp(benchmark::State& state)
{
    if (!prepared(state))
        return;
    std::vector<double> stockFrame, programFrame, ratio, stockCpu, programCpu, cpuRatio, stockQapp, programQapp;
    bool programFirst = false;
    for (auto _ : state) {
        Run stock, program;
        if (programFirst) {
            program = runProcess(programPath.c_str(), "start");
            stock = runProcess(KEVRA1_STOCK_PROGRAM, "start");
        } else {
            stock = runProcess(KEVRA1_STOCK_PROGRAM, "start");
            program = runProcess(programPath.c_str(), "start");
        }
        programFirst = !programFirst;
        if (!stock.ok || !program.ok) {
            state.SkipWithError("a process did not paint its first frame");
            return;
        }
        state.SetIterationTime(double(program.frame) / 1e9);
        stockQapp.push_back(ms(stock.qapp));
        programQapp.push_back(ms(program.qapp));
        stockFrame.push_back(ms(stock.frame));
        programFrame.push_back(ms(program.frame));
        ratio.push_back(double(program.frame) / double(stock.frame));
        stockCpu.push_back(ms(stock.frameCpu));
        programCpu.push_back(ms(program.frameCpu));
        cpuRatio.push_back(double(program.frameCpu) / double(stock.frameCpu));
    }
    state.counters["stock_qapp_ms"] = median(stockQapp);
    state.counters["kevra1_qapp_ms"] = median(programQapp);
    state.counters["stock_ms"] = median(stockFrame);
    state.counters["kevra1_ms"] = median(programFrame);
    state.counters["stock_cpu_ms"] = median(stockCpu);
    state.counters["kevra1_cpu_ms"] = median(programCpu);
    reportSpread(state, "ratio", ratio);
    reportSpread(state, "cpu_ratio", cpuRatio);
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(41);

// The first opening of one grade screen in a fresh program, its file full: the click on the menu's button to the
// screen's first frame.
void BM_FirstGradeOpening(benchmark::State& state)
{
    if (!prepared(state))
        return;
    const std::string mode = "grade:" + std::to_string(state.range(0));
    std::vector<double> open, openCpu;
    for (auto _ : state) {
        const Run program = runProcess(programPath.c_str(), mode.c_str());
        if (!program.ok || program.open <= 0) {
            state.SkipWithError("the grade screen did not paint");
            return;
        }
        state.SetIterationTime(double(program.open) / 1e9);
        open.push_back(ms(program.open));
        openCpu.push_back(ms(program.openCpu));
    }
    state.counters["median_ms"] = median(open);
    state.counters["median_cpu_ms"] = median(openCpu);
    state.counters["max_ms"] = *std::max_element(open.begin(), open.end());
}
BENCHMARK(BM_FirstGradeOpening)->DenseRange(1, 6)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// Peak memory of the program with ENTRADA, the menu and all six grade screens open, against the bare window's.
void BM_AllGradesOpenPeakMemory(benchmark::State& state)
{
    if (!prepared(state))
        return;
    std::vector<double> floorPeak, programPeak, above, anon, file, shmem, open;
    for (auto _ : state) {
        const Run floor = runProcess(KEVRA1_FLOOR_PROGRAM, "start");
        const Run program = runProcess(programPath.c_str(), "all");
        if (!floor.ok || !program.ok || program.open <= 0) {
            state.SkipWithError("a process did not paint its windows");
            return;
        }
        state.SetIterationTime(double(program.open) / 1e9);
        floorPeak.push_back(floor.peakMiB);
        programPeak.push_back(program.peakMiB);
        above.push_back(program.peakMiB - floor.peakMiB);
        anon.push_back(program.anonMiB - floor.anonMiB);
        file.push_back(program.fileMiB - floor.fileMiB);
        shmem.push_back(program.shmemMiB - floor.shmemMiB);
        open.push_back(ms(program.open));
    }
    state.counters["floor_MiB"] = median(floorPeak);
    state.counters["kevra1_MiB"] = median(programPeak);
    state.counters["above_floor_MiB"] = median(above);
    state.counters["anon_above_MiB"] = median(anon);
    state.counters["file_above_MiB"] = median(file);
    state.counters["shmem_above_MiB"] = median(shmem);
    state.counters["six_open_ms"] = median(open);
}
BENCHMARK(BM_AllGradesOpenPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// Resident memory with ENTRADA, the menu and all six grade screens open, against empty windows of the same sizes
// (their surfaces are the floor any program with these windows pays), in interleaved pairs; the ratio of each pair
// and, by mapping, where the difference lies: surfaces, library pages, the program's binary, other files, heap.
// With results, the results screen is opened after them, and the reference shows a stock table view of its window's
// size with 150 x 19 texts in its place. Without, the same rounds also run a copy of the eight windows in stock
// widgets (stock_screens.cpp, from what the probe wrote of the program's windows), the cost of showing that content
// with no code of the program's own: stock_ratio is that copy against the empty windows, ratio_to_stock the program
// against the copy.
void memoryByMapping(benchmark::State& state, bool results)
{
    if (!prepared(state))
        return;
    const char* mode = results ? "results" : "all";
    // The windows' sizes as the program shows them.
    const Run first = runProcess(programPath.c_str(), mode);
    if (!first.ok || first.windowSizes.empty() || (results && first.resultsSize.empty())) {
        state.SkipWithError("the program did not open its windows");
        return;
    }
    std::string sizes = first.windowSizes;
    if (!sizes.empty() && sizes.back() == ',')
        sizes.pop_back();
    const std::string count = "windows:" + std::to_string(std::count(sizes.begin(), sizes.end(), ',') + 1);
    std::vector<std::string> windows;
    if (results) {
        // The results window's own size leaves the empty windows for the table view.
        const std::size_t at = ("," + sizes + ",").find("," + first.resultsSize + ",");
        if (at == std::string::npos) {
            state.SkipWithError("the results screen was not among the windows");
            return;
        }
        sizes.erase(at, std::min(sizes.size() - at, first.resultsSize.size() + 1));
        if (!sizes.empty() && sizes.back() == ',')
            sizes.pop_back();
        windows.push_back("KEVRA1_TABLE_SIZE=" + first.resultsSize);
    }
    windows.push_back("KEVRA1_WINDOW_SIZES=" + sizes);
    // The stock copy, from one more showing that writes down what the windows hold.
    const std::string screensFolder = QFile::encodeName(gradeFiles().path() + QStringLiteral("/screens")).toStdString();
    if (!results) {
        QDir().mkpath(QFile::decodeName(screensFolder.c_str()));
        if (!runProcess(programPath.c_str(), mode, {"KEVRA1_PROBE_DUMP=" + screensFolder}).ok) {
            state.SkipWithError("the program did not describe its windows");
            return;
        }
    }
    const std::vector<std::string> stockScreens{"KEVRA1_SCREENS=" + screensFolder};
    std::vector<double> ratio, programMiB, floorMiB, stockMiB, stockRatio, ratioToStock;
    std::map<std::string, std::vector<double>> above;
    bool programFirst = false;
    for (auto _ : state) {
        Run floor, program;
        if (programFirst) {
            program = runProcess(programPath.c_str(), mode);
            floor = runProcess(KEVRA1_WINDOWS_PROGRAM, count.c_str(), windows);
        } else {
            floor = runProcess(KEVRA1_WINDOWS_PROGRAM, count.c_str(), windows);
            program = runProcess(programPath.c_str(), mode);
        }
        programFirst = !programFirst;
        if (!floor.ok || !program.ok || floor.mappedMiB.empty() || program.mappedMiB.empty()) {
            state.SkipWithError("a process did not paint its windows");
            return;
        }
        state.SetIterationTime(double(program.frame) / 1e9);
        double programTotal = 0, floorTotal = 0;
        for (const auto& [name, mib] : program.mappedMiB) {
            programTotal += mib;
            floorTotal += floor.mappedMiB.at(name);
            above[name + "_above_MiB"].push_back(mib - floor.mappedMiB.at(name));
        }
        programMiB.push_back(programTotal);
        floorMiB.push_back(floorTotal);
        ratio.push_back(programTotal / floorTotal);
        if (!results) {
            const Run stock = runProcess(KEVRA1_STOCK_SCREENS_PROGRAM, count.c_str(), stockScreens);
            if (!stock.ok || stock.mappedMiB.empty()) {
                state.SkipWithError("the stock copy did not paint its windows");
                return;
            }
            double stockTotal = 0;
            for (const auto& [name, mib] : stock.mappedMiB)
                stockTotal += mib;
            stockMiB.push_back(stockTotal);
            stockRatio.push_back(stockTotal / floorTotal);
            ratioToStock.push_back(programTotal / stockTotal);
        }
    }
    state.counters["windows_MiB"] = median(floorMiB);
    state.counters["kevra1_MiB"] = median(programMiB);
    reportSpread(state, "ratio", ratio);
    if (!results) {
        state.counters["stock_MiB"] = median(stockMiB);
        reportSpread(state, "stock_ratio", stockRatio);
        reportSpread(state, "ratio_to_stock", ratioToStock);
    }
    for (const auto& [name, values] : above)
        state.counters[name] = median(values);
}

void BM_AllGradesOpenMemoryByMapping(benchmark::State& state)
{
    memoryByMapping(state, false);
}
BENCHMARK(BM_AllGradesOpenMemoryByMapping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_ResultsOpenMemoryByMapping(benchmark::State& state)
{
    memoryByMapping(state, true);
}
BENCHMARK(BM_ResultsOpenMemoryByMapping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

int main(int argc, char* argv[])
{
    const std::string option = "--program=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option.c_str(), option.size()) == 0)
            programPath = argv[i] + option.size();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("program", programPath);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
