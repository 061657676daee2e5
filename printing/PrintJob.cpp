#include "printing/PrintJob.h"

#include "printing/DefaultPrinter.h"
#include "printing/PrintSystemStatus.h"

#include <QApplication>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// What the window and the printing thread share. The thread holds it too, so it outlives a wait that gave up;
// after that the thread only writes here and never reaches the screen.
struct Shared
{
    QMutex mutex;
    bool abandoned = false;
    // Past the last point where the thread gives up: from here the document may reach the print system.
    bool handingOver = false;
    bool finished = false;
    QPageLayout layout;
    std::optional<PrintJob::Failure> failure;
};

// Runs on the printing thread: Qt's print support and libcups block there, not in the window. libcups keeps its
// connection and its last status per thread, so the status is read on the thread that submitted the job.
void print(Shared& shared, const PrintDocument& document, const std::optional<PrintChoice>& choice)
{
    const auto finish = [&](std::optional<PrintJob::Failure> failure) {
        const QMutexLocker lock(&shared.mutex);
        shared.failure = std::move(failure);
        shared.finished = true;
    };

    const bool chosen = choice && !choice->printer.isEmpty();
    const std::unique_ptr<DefaultPrinter> printer = DefaultPrinter::open(document.name, document.orientation, choice);
    if (!printer && chosen)
        return finish(PrintJob::Failure{QStringLiteral("La impresora «%1» ya no está disponible: %2 %3.")
                                            .arg(choice->printer, document.what, document.notPrinted()),
                                        QPageLayout(), false});
    if (!printer)
        return finish(PrintJob::Failure{
            QStringLiteral("No hay ninguna impresora predeterminada: %1 %2.").arg(document.what, document.notPrinted()),
            QPageLayout(), false});

    const QPageLayout layout = printer->pageLayout();
    {
        const QMutexLocker lock(&shared.mutex);
        shared.layout = layout;
        // The teacher has been told the sheet was not printed; it must not come out of the printer later.
        if (shared.abandoned)
            return;
        shared.handingOver = true;
    }

    // Qt hands the document to the print system when the painter ends, but keeps the
    // answer to itself; the print system still holds it as its last status.
    const bool drawn = SheetDrawing::printPages(document.pages, printer->device());
    const std::optional<PrintSystemStatus> status = PrintSystemStatus::last();
    if (drawn && (!status || status->accepted()))
        return finish(std::nullopt);

    QString message = QStringLiteral("La impresora «%1» no aceptó %2.").arg(printer->name(), document.what);
    if (status && !status->accepted() && !status->reason.isEmpty())
        message += QStringLiteral("\n(%1)").arg(status->reason);
    finish(PrintJob::Failure{message, layout, false});
}

// The wait cursor for as long as the window waits, whichever way the wait ends.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

PrintJob::PrintJob(PrintDocument document) : m_document(std::move(document)) {}

PrintJob::PrintJob(PrintDocument document, PrintChoice choice)
    : m_document(std::move(document)), m_choice(std::move(choice))
{}

std::optional<PrintJob::Failure> PrintJob::run() const
{
    // Loaded here, on the window's thread, with the first print.
    if (!DefaultPrinter::load())
        return Failure{QStringLiteral("Falta una parte del programa que se necesita para imprimir: %1 %2.")
                           .arg(m_document.what, m_document.notPrinted()),
                       QPageLayout(), false};
    const auto shared = std::make_shared<Shared>();
    // The thread gets copies of everything it uses, so nothing it holds dangles when the window stops waiting.
    QThread* thread =
        QThread::create([shared, document = m_document, choice = m_choice] { print(*shared, document, choice); });
    // Deleted once it has ended, however long after; never while it still runs.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);

    {
        const BusyCursor busy;
        QEventLoop loop;
        QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
        // Precise: a coarse timer of seconds may end the wait a twentieth early.
        QTimer::singleShot(Wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        thread->start();
        // Repaints and timers go on; input waits, so the screen cannot change or print again under the job.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    const QMutexLocker lock(&shared->mutex);
    if (shared->finished)
        return shared->failure;
    shared->abandoned = true;
    // The job cannot be called back once it is on its way; the teacher must not print it twice believing it lost.
    if (shared->handingOver)
        return Failure{QStringLiteral("El sistema de impresión no respondió a tiempo mientras recibía %1: %2.")
                           .arg(m_document.what, m_document.mayStillPrint()),
                       shared->layout, true};
    return Failure{QStringLiteral("El sistema de impresión no respondió a tiempo: %1 %2.")
                       .arg(m_document.what, m_document.notPrinted()),
                   shared->layout, false};
}
