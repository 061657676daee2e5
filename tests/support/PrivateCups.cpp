/*
 * Runs a cupsd of the test's own. writeConfiguration lays out the directory, copies the PPD and
 * writes cupsd.conf, cups-files.conf and printers.conf. start() checks the socket path, writes the
 * configuration, points this process's print client at the socket through environment variables,
 * launches cupsd in the foreground and polls until it lists a destination. Job counts and
 * accept/reject go over the client's default connection, so they need start() to have set the
 * environment first. stop() sends SIGTERM and then SIGKILL.
 */
#include "tests/support/PrivateCups.h"

#include "tests/support/GradeFileBytes.h"
#include "tests/support/SheetPage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Lets the event loop run while waiting, as a widget test may need.
bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    // Checks done before the deadline, so a condition that already holds returns true even with no
    // time given; otherwise it polls about every 20 to 40 ms.
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

// Counts the queue's jobs of every user in the set `which` selects, only those in state `only`
// when one is given (0 means any state); -1 when the request fails.
int jobCount(int which, ipp_jstate_t only = ipp_jstate_t(0))
{
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, PrivateCups::Queue, 0, which);
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (only == ipp_jstate_t(0) || jobs[i].state == only)
            ++count;
    cupsFreeJobs(n, jobs);
    return n < 0 ? -1 : count;
}

} // namespace

// m_dir reads m_tmp.path() during construction, which works only because m_tmp is declared before
// m_dir.
PrivateCups::PrivateCups(const QString& ppd) : m_dir(m_tmp.path()), m_ppd(ppd) {}

PrivateCups::~PrivateCups()
{
    stop();
}

QString PrivateCups::outputFile() const
{
    // The same path is the DeviceURI in printers.conf, so every finished job overwrites this file.
    return m_dir + QStringLiteral("/output/sheet.pdf");
}

QString PrivateCups::errorLog() const
{
    QFile log(m_dir + QStringLiteral("/log/error_log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

bool PrivateCups::writeConfiguration()
{
    // The filters run as the scheduler's own user and read the printer description and
    // the spooled documents from here.
    if (!m_tmp.isValid() ||
        !QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther))
        return false;
    QDir dir(m_dir);
    // mkpath also makes parents, so "spool" comes with "spool/tmp"; every folder cups-files.conf
    // names below is made here.
    for (const char* sub : {"spool/tmp", "cache", "state", "log", "ppd", "output"})
        if (!dir.mkpath(QString::fromLatin1(sub)))
            return false;
    // The PPD takes the queue's name, ppd/Hoja.ppd, which is how cupsd ties it to the printer.
    // QFile::copy does not overwrite, so this works in a fresh directory.
    if (!QFile::copy(m_ppd, dir.filePath(QStringLiteral("ppd/%1.ppd").arg(QLatin1String(Queue)))))
        return false;

    // Only a socket of its own, no network port: nothing to collide with a system
    // scheduler or another test. Every operation is open, as nobody else can reach it.
    const QString cupsd = QStringLiteral("Listen %1/cups.sock\n"
                                         "LogLevel info\n"
                                         "Browsing No\n"
                                         "WebInterface No\n"
                                         "DefaultAuthType None\n"
                                         "<Location />\n"
                                         "  Order allow,deny\n"
                                         "  Allow all\n"
                                         "</Location>\n"
                                         "<Policy default>\n"
                                         "  <Limit All>\n"
                                         "    Order deny,allow\n"
                                         "  </Limit>\n"
                                         "</Policy>\n")
                              .arg(m_dir);
    QString files = QStringLiteral("FileDevice Yes\n"
                                   "ServerRoot %1\n"
                                   "RequestRoot %1/spool\n"
                                   "TempDir %1/spool/tmp\n"
                                   "CacheDir %1/cache\n"
                                   "StateDir %1/state\n"
                                   "ErrorLog %1/log/error_log\n"
                                   "AccessLog %1/log/access_log\n"
                                   "PageLog %1/log/page_log\n"
                                   "Printcap %1/printcap\n")
                        .arg(m_dir);
    // As root, no User or Group lines are written, so cupsd's own defaults apply.
    if (geteuid() != 0) {
        // Not root: the scheduler and its filters run as the one who started it.
        const passwd* user = getpwuid(geteuid());
        const group* grp = getgrgid(getegid());
        // If either lookup fails, the lines are left out rather than written half-filled.
        if (user && grp)
            files += QStringLiteral("User %1\nGroup %2\nSystemGroup %2\n")
                         .arg(QString::fromLocal8Bit(user->pw_name), QString::fromLocal8Bit(grp->gr_name));
    }
    // The file: device with a PDF printer's description: each job is filtered to PDF and
    // written to one file, which the test takes away before the next job.
    const QString printers = QStringLiteral("<DefaultPrinter %1>\n"
                                            "Info Hoja de evaluación en PDF\n"
                                            "DeviceURI file://%2\n"
                                            "State Idle\n"
                                            "Accepting Yes\n"
                                            "Shared No\n"
                                            "</DefaultPrinter>\n")
                                 .arg(QLatin1String(Queue), outputFile());
    // Stops at the first file that cannot be written.
    return writeFile(dir.filePath(QStringLiteral("cupsd.conf")), cupsd.toUtf8()) &&
           writeFile(dir.filePath(QStringLiteral("cups-files.conf")), files.toUtf8()) &&
           writeFile(dir.filePath(QStringLiteral("printers.conf")), printers.toUtf8());
}

bool PrivateCups::start()
{
    // Only these sbin folders are searched, not PATH.
    const QString program = QStandardPaths::findExecutable(
        QStringLiteral("cupsd"),
        {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"), QStringLiteral("/sbin")});
    if (program.isEmpty()) {
        m_reason = QStringLiteral("cupsd is not installed");
        return false;
    }
    const QString socket = m_dir + QStringLiteral("/cups.sock");
    // A Unix socket path must fit in sun_path with its terminating NUL, hence >=. With Linux's 108
    // bytes, a 107-byte path passes and a 108-byte one is refused.
    if (socket.toLocal8Bit().size() >= int(sizeof(sockaddr_un::sun_path))) {
        m_reason = QStringLiteral("socket path too long: %1").arg(socket);
        return false;
    }
    if (!writeConfiguration()) {
        m_reason = QStringLiteral("cannot write the scheduler's configuration in %1").arg(m_dir);
        return false;
    }

    // The print client reads these once, at its first call: before anything in this
    // process asks for a printer. The user's own defaults and choices are kept out.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    qputenv("CUPS_SERVERROOT", m_dir.toLocal8Bit());
    qputenv("HOME", m_dir.toLocal8Bit());
    // With these unset, the client's default destination is the scheduler's DefaultPrinter, Hoja.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    m_cupsd.setProgram(program);
    // -f keeps cupsd in the foreground as this QProcess's child, so state() follows it and stop()
    // can end it.
    m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), m_dir + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), m_dir + QStringLiteral("/cups-files.conf")});
    // Both output streams are merged, so the failure reason below gets all of cupsd's own output.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // However this process ends, the scheduler ends with it.
    m_cupsd.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(10000)) {
        m_reason = QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());
        return false;
    }
    const bool answering = waitFor(
        [&] {
            // A dead cupsd returns true to end the wait early, and the check after the wait tells
            // that case apart. While the socket is missing the wait goes on; after that it is
            // ready once at least one destination is listed.
            if (m_cupsd.state() != QProcess::Running || !QFileInfo::exists(socket))
                return m_cupsd.state() != QProcess::Running;
            cups_dest_t* dests = nullptr;
            const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
            cupsFreeDests(n, dests);
            return n > 0;
        },
        20000);
    if (!answering || m_cupsd.state() != QProcess::Running) {
        m_reason = QStringLiteral("the private cupsd did not come up: %1 %2")
                       .arg(QString::fromLocal8Bit(m_cupsd.readAll()).trimmed(), errorLog().right(2000));
        // Ends a scheduler that started but never answered, so that it does not outlive the failed
        // start.
        stop();
        return false;
    }
    return true;
}

void PrivateCups::stop()
{
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    // cupsd gets ten seconds to shut down on SIGTERM before it is killed.
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

bool PrivateCups::waitUntilIdle()
{
    // A failed request gives -1, not 0, so an unreachable scheduler counts as busy until the
    // 60-second timeout.
    return waitFor([] { return jobCount(CUPS_WHICHJOBS_ACTIVE) == 0; }, 60000);
}

int PrivateCups::completedJobs() const
{
    // CUPS's completed set also holds cancelled and aborted jobs; only jobs that actually finished
    // are counted.
    return jobCount(CUPS_WHICHJOBS_COMPLETED, IPP_JSTATE_COMPLETED);
}

bool PrivateCups::setAccepting(bool accepting)
{
    ipp_t* request = ippNewRequest(accepting ? IPP_OP_CUPS_ACCEPT_JOBS : IPP_OP_CUPS_REJECT_JOBS);
    char uri[HTTP_MAX_URI];
    // The host in the URI is nominal: the request goes over the default connection, which
    // CUPS_SERVER points at the private socket.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", Queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest frees the request; the response, if any, is deleted here.
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    // Status codes up to successful-ok-events-complete form the successful range; any error is
    // higher.
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::unique_ptr<PrivateCups> PrivateCups::startForTest(const QString& ppd, QString& reason)
{
    // The poppler tools are checked first, so no scheduler is started for a test that could not
    // read its pages back.
    reason = SheetPage::missingTools();
    if (!reason.isEmpty())
        return nullptr;
    auto cups = std::make_unique<PrivateCups>(ppd);
    if (cups->start())
        return cups;
    // The reason is copied before the unique_ptr is destroyed, and destroying it stops the
    // scheduler.
    reason = cups->reason();
    return nullptr;
}

bool PrivateCups::mustPrint()
{
    // Only the exact value "true" counts.
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

void PrivateCups::pointAtNoScheduler(const QString& folder)
{
    // Nothing listens on this socket, so every client call fails to connect instead of reaching a
    // real scheduler.
    qputenv("CUPS_SERVER", QDir(folder).filePath(QStringLiteral("no-scheduler.sock")).toLocal8Bit());
    qputenv("CUPS_SERVERROOT", folder.toLocal8Bit());
}
