// "IMPRIMIR" with a print server that takes the connection and never answers: the window keeps turning its event
// loop, gives the print system a bounded wait, then offers the sheet as a PDF without asking the print system again.
// The job it gave up ends later, when the server goes, without harm.

#include "printing/PaperSize.h"
#include "printing/PrintJob.h"
#include "tests/grade_screen/PrintedScreen.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SheetPage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A print server on a local socket that accepts every connection and never says a word.
class SilentServer
{
public:
    explicit SilentServer(const QString& path)
    {
        const QByteArray name = path.toLocal8Bit();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= int(sizeof address.sun_path))
            return;
        qstrcpy(address.sun_path, name.constData());
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 16) != 0) {
            close();
            return;
        }
        m_path = name;
        m_notifier = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
                m_connections.push_back(connection);
        });
    }
    ~SilentServer() { close(); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool listening() const { return m_socket >= 0; }
    int connections() const { return int(m_connections.size()); }

    // Hangs up on everyone and goes away, as a print server that is switched off.
    void close()
    {
        m_notifier.reset();
        for (int connection : m_connections)
            ::close(connection);
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
        m_path.clear();
    }

private:
    int m_socket = -1;
    QByteArray m_path;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<int> m_connections;
};

// The threads of this process; a job given up is a thread that is still running.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

class SheetPrintingSilentServerTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SilentServer> m_server;
    DialogAnswers m_dialogs;
    QElapsedTimer m_clock;

private slots:
    void initTestCase()
    {
        preparePrograms();
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<SilentServer>(m_dir.filePath(QStringLiteral("silent.sock")));
        QVERIFY(m_server->listening());
        // The print client reads these at its first call: before anything in this process asks for a printer.
        qputenv("CUPS_SERVER", m_dir.filePath(QStringLiteral("silent.sock")).toLocal8Bit());
        qputenv("CUPS_SERVERROOT", m_dir.path().toLocal8Bit());
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
    }

    void theWindowAnswersWhileThePrintSystemIsSilent()
    {
        if (const QString missing = SheetPage::missingTools(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("quinto"));
        Gui::control<QLineEdit>(grade, "txtNombre")->setText(QStringLiteral("Beto Ñandú"));
        const QString saveAs = m_dir.filePath(QStringLiteral("hoja de Beto"));
        qint64 questionAt = -1;
        m_dialogs.answerQuestions([&] {
            questionAt = m_clock.elapsed();
            return true;
        });
        m_dialogs.answerSaveFile(saveAs);
        const int threadsBefore = threadCount();
        qint64 timerAt = -1;
        bool busyWhileWaiting = false;
        QTimer::singleShot(0, grade, [&] {
            timerAt = m_clock.elapsed();
            busyWhileWaiting =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });

        m_clock.start();
        Gui::click(grade, QStringLiteral("Command2"));
        const qint64 returnedAt = m_clock.elapsed();
        qInfo("question after %lld ms, click returned after %lld ms, wait %lld ms", questionAt, returnedAt,
              qint64(PrintJob::Wait.count()));

        QVERIFY2(m_server->connections() > 0, "the print system was never asked");
        // The event loop turned while the print system was waited for, under a busy cursor that is gone again.
        QVERIFY(timerAt >= 0);
        QVERIFY2(timerAt < questionAt, qPrintable(QString::number(timerAt)));
        QVERIFY(busyWhileWaiting);
        QVERIFY(!QApplication::overrideCursor());
        // The print system had its wait, and no more than that.
        QVERIFY2(questionAt >= PrintJob::Wait.count(), qPrintable(QString::number(questionAt)));
        QVERIFY2(returnedAt < PrintJob::Wait.count() + 5000, qPrintable(QString::number(returnedAt)));

        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("no respondió a tiempo")),
                 qPrintable(m_dialogs.questions()[0]));
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("¿Desea guardarla como archivo PDF?")),
                 qPrintable(m_dialogs.questions()[0]));
        QVERIFY(m_dialogs.errors().isEmpty());
        QVERIFY(PrintedScreen::restored(grade, QColor(255, 192, 128)));

        // The printer's paper is not known: the sheet is on the locale's.
        const SheetPage page(saveAs + QStringLiteral(".pdf"));
        QCOMPARE(page.pages(), 1);
        for (const QString& text : {QStringLiteral("Beto"), QStringLiteral("Ñandú")})
            QVERIFY2(page.text().contains(text), qPrintable(text + " missing from:\n" + page.text()));
        QCOMPARE(page.pageSizePoints(), QSizeF(PaperSize::choose().sizePoints()));

        // The server goes away: the job given up ends, and the window prints as before, to no printer now.
        m_server->close();
        QTRY_VERIFY2_WITH_TIMEOUT(threadCount() <= threadsBefore, qPrintable(QString::number(threadCount())), 30000);
        m_dialogs.answerQuestions(false);
        Gui::click(grade, QStringLiteral("Command2"));
        QCOMPARE(m_dialogs.questions().size(), 2);
        QVERIFY2(m_dialogs.questions()[1].contains(QStringLiteral("No hay ninguna impresora")),
                 qPrintable(m_dialogs.questions()[1]));
        QVERIFY(PrintedScreen::restored(grade, QColor(255, 192, 128)));
    }

    void theLocalePaperIsA4OrLetter()
    {
        const QPageSize::PageSizeId paper = PaperSize::choose().id();
        QVERIFY2(paper == QPageSize::A4 || paper == QPageSize::Letter, qPrintable(PaperSize::choose().name()));
    }
};

QTEST_MAIN(SheetPrintingSilentServerTest)
#include "tst_sheet_printing_silent_server.moc"
