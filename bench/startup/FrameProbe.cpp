#include "bench/startup/FrameProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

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
    } else if (what == "results") {
        mode = Mode::AllGradesAndResults;
    } else if (what.startsWith("windows:")) {
        mode = Mode::Windows;
        grade = what.mid(8).toInt();
        if (grade < 1)
            return;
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
    if (m_mode == Mode::Windows) {
        if (++m_windowsPainted == 1) {
            report("frame", at);
            report("frame_cpu", cpu);
        }
        if (m_windowsPainted == m_grade) {
            report("open", 1);
            finish();
        }
        return;
    }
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
    } else if (name == QLatin1String("frmResultados")) {
        // Once what the screen fills in after its first frame is there too.
        std::printf("results_size %dx%d\n", window->width(), window->height());
        QTimer::singleShot(200, this, [this] { finish(); });
    } else if (m_mode == Mode::AllGradesAndResults && ++m_gradesPainted == 6) {
        report("open", at - m_clickedAt);
        report("open_cpu", cpu - m_clickedCpu);
        clickIn(QStringLiteral("frmMenu"), QStringLiteral("cmdResultados"));
    } else if (m_mode == Mode::Grade || (m_mode == Mode::AllGrades && ++m_gradesPainted == 6)) {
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

namespace {

// The resident memory by what it holds, from /proc/self/smaps, in KiB: the window surfaces (shared memory the window
// system reads), the program's own binary, the pages of the libraries, other mapped files, and the heap with the
// anonymous maps, where the offscreen platform keeps its surfaces too. Read line by line through a buffer on the
// stack: reading the whole file into the heap would count its own copy, larger for the process with more mappings.
void reportMapping()
{
    std::FILE* smaps = std::fopen("/proc/self/smaps", "re");
    if (!smaps)
        return;
    char binary[4096] = {};
    const ssize_t binaryLength = readlink("/proc/self/exe", binary, sizeof binary - 1);
    if (binaryLength > 0)
        binary[binaryLength] = '\0';
    char buffer[BUFSIZ];
    std::setvbuf(smaps, buffer, _IOFBF, sizeof buffer);
    qint64 surfaces = 0, program = 0, libraries = 0, files = 0, heap = 0;
    qint64* current = &heap;
    char line[4352];
    while (std::fgets(line, sizeof line, smaps)) {
        long long kib = 0;
        if (std::sscanf(line, "Rss: %lld", &kib) == 1) {
            *current += kib;
            continue;
        }
        // A mapping's first line: address range, permissions, offset, device, inode, then its path if any.
        char permissions[8] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%*x-%*x %7s %*x %*s %*u %n", permissions, &pathAt) != 1 || std::strlen(permissions) != 4)
            continue;
        const char* path = line + pathAt;
        line[std::strcspn(line, "\n")] = '\0';
        if (std::strncmp(path, "/dev/shm", 8) == 0 || std::strncmp(path, "/memfd:", 7) == 0 ||
            std::strncmp(path, "/SYSV", 5) == 0)
            current = &surfaces;
        else if (binaryLength > 0 && std::strcmp(path, binary) == 0)
            current = &program;
        else if (std::strstr(path, ".so"))
            current = &libraries;
        else if (path[0] == '/')
            current = &files;
        else
            current = &heap;
    }
    std::fclose(smaps);
    report("map_surfaces", surfaces);
    report("map_binary", program);
    report("map_libraries", libraries);
    report("map_files", files);
    report("map_heap", heap);
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1Char(' '));
}

QString colourOf(const QWidget* widget)
{
    if (!widget->autoFillBackground() && !widget->isWindow())
        return QStringLiteral("-");
    const QColor colour = widget->palette().color(widget->backgroundRole());
    return QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// With KEVRA1_PROBE_DUMP naming a folder, what the shown windows hold, for a copy in stock widgets
// (stock_screens.cpp): one line per window and per widget in it, tab-separated, and each picture as a PNG of what it
// shows. Kinds: label, field, button, radio, check, combo, box (a captioned panel), picture, area (anything else
// that fills its background).
void dumpScreens(const QString& folder)
{
    QFile file(folder + QStringLiteral("/screens.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    int pictures = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        out << "window\t" << window->width() << '\t' << window->height() << '\t' << colourOf(window) << '\t'
            << window->objectName() << '\t' << oneLine(window->windowTitle()) << '\n';
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(window) || widget->isWindow())
                continue;
            QString kind, text;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                kind = QStringLiteral("label");
                text = label->text();
            } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
                if (qobject_cast<QComboBox*>(widget->parentWidget()))
                    continue;
                kind = QStringLiteral("field");
                text = field->text();
            } else if (qobject_cast<QRadioButton*>(widget)) {
                kind = QStringLiteral("radio");
                text = static_cast<QAbstractButton*>(widget)->text();
            } else if (qobject_cast<QCheckBox*>(widget)) {
                kind = QStringLiteral("check");
                text = static_cast<QAbstractButton*>(widget)->text();
            } else if (qobject_cast<QPushButton*>(widget)) {
                kind = QStringLiteral("button");
                text = static_cast<QAbstractButton*>(widget)->text();
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                kind = QStringLiteral("combo");
                text = combo->currentText();
            } else if (widget->property("caption").isValid()) {
                kind = QStringLiteral("box");
                text = widget->property("caption").toString();
            } else if (QByteArrayView(widget->metaObject()->className()) == "PictureBox") {
                kind = QStringLiteral("picture");
                text = QStringLiteral("picture%1.png").arg(++pictures);
                widget->grab().save(folder + QLatin1Char('/') + text);
            } else if (widget->autoFillBackground()) {
                kind = QStringLiteral("area");
            } else {
                continue;
            }
            const QPoint at = widget->mapTo(window, QPoint(0, 0));
            const QFont font = widget->font();
            out << kind << '\t' << at.x() << '\t' << at.y() << '\t' << widget->width() << '\t' << widget->height()
                << '\t' << font.family() << '\t' << font.pixelSize() << '\t' << font.pointSizeF() << '\t'
                << int(font.bold()) << '\t' << colourOf(widget) << '\t' << oneLine(text) << '\n';
        }
    }
}

} // namespace

void FrameProbe::finish()
{
    reportMapping();
    // The windows' sizes, for a reference that opens empty windows of the same sizes.
    QByteArray sizes;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            sizes += QByteArray::number(window->width()) + 'x' + QByteArray::number(window->height()) + ',';
    std::printf("sizes %s\n", sizes.constData());
    if (const QString folder = qEnvironmentVariable("KEVRA1_PROBE_DUMP"); !folder.isEmpty())
        dumpScreens(folder);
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
