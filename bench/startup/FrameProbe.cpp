#include "bench/startup/FrameProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

qint64 nanoseconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

qint64 monotonicNs()
{
    return nanoseconds(CLOCK_MONOTONIC);
}

// On a machine shared with other work the processor time of the process is the steadier figure.
qint64 cpuNs()
{
    return nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
}

void report(const char* what, qint64 value)
{
    std::printf("%s %lld\n", what, static_cast<long long>(value));
    std::fflush(stdout);
}

void installProbe()
{
    FrameProbe::installFromEnvironment();
}

} // namespace

// Runs inside the QApplication constructor of whatever program loaded this library.
Q_COREAPP_STARTUP_FUNCTION(installProbe)

FrameProbe::FrameProbe(Mode mode, int grade, QObject* parent) : QObject(parent), m_mode(mode), m_grade(grade) {}

void FrameProbe::installFromEnvironment()
{
    const QByteArray what = qgetenv("KEVRA1_PROBE");
    Mode mode = Mode::Start;
    int grade = 0;
    if (what == "start") {
        mode = Mode::Start;
    } else if (what == "all") {
        mode = Mode::AllGrades;
    } else if (what.startsWith("grade:")) {
        mode = Mode::Grade;
        grade = what.mid(6).toInt();
        if (grade < 1 || grade > 6)
            return;
    } else {
        return;
    }
    // Inside the QApplication constructor, once the platform plugin is up: what comes before is loading and
    // linking the libraries; what comes after is the program's own start.
    report("qapp", monotonicNs());
    auto* probe = new FrameProbe(mode, grade, QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

bool FrameProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && !m_painted.contains(widget)) {
            m_painted.insert(widget);
            // The frame reaches the window system once the whole paint has been flushed, which is before the event
            // loop takes the next posted call.
            QPointer<QWidget> window(widget);
            QMetaObject::invokeMethod(
                this, [this, window] { framePainted(window); }, Qt::QueuedConnection);
        }
    }
    return false;
}

void FrameProbe::framePainted(QWidget* window)
{
    const qint64 at = monotonicNs();
    const qint64 cpu = cpuNs();
    if (m_finished || !window)
        return;
    if (m_mode == Mode::Start) {
        report("frame", at);
        report("frame_cpu", cpu);
        finish();
        return;
    }
    const QString name = window->objectName();
    if (name == QLatin1String("ENTRADA")) {
        report("frame", at);
        report("frame_cpu", cpu);
        clickIn(name, QStringLiteral("Command1"));
    } else if (name == QLatin1String("frmMenu")) {
        m_clickedAt = monotonicNs();
        m_clickedCpu = cpuNs();
        if (m_mode == Mode::Grade) {
            clickIn(name, QStringLiteral("Command%1").arg(m_grade));
        } else {
            for (int grade = 1; grade <= 6; ++grade)
                clickIn(name, QStringLiteral("Command%1").arg(grade));
        }
    } else if (m_mode == Mode::Grade || ++m_gradesPainted == 6) {
        report("open", at - m_clickedAt);
        report("open_cpu", cpu - m_clickedCpu);
        finish();
    }
}

void FrameProbe::clickIn(const QString& screen, const QString& button)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != screen)
            continue;
        if (auto* target = window->findChild<QAbstractButton*>(button)) {
            target->click();
            return;
        }
    }
    std::fprintf(stderr, "probe: no %s in %s\n", qPrintable(button), qPrintable(screen));
    std::exit(3);
}

void FrameProbe::finish()
{
    // Where the memory is when the last frame is out: heap and anonymous maps, mapped files, shared memory.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            for (const char* field : {"RssAnon:", "RssFile:", "RssShmem:"})
                if (line.startsWith(field))
                    report(field, line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong());
    }
    m_finished = true;
    QCoreApplication::quit();
}
