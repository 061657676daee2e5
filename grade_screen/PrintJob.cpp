#include "grade_screen/PrintJob.h"

#include "grade_screen/PrintSystemStatus.h"

#include <QApplication>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QPrinter>
#include <QPrinterInfo>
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
    bool finished = false;
    QPageLayout layout;
    std::optional<PrintJob::Failure> failure;
};

// Runs on the printing thread: Qt's print support and libcups block there, not in the window. libcups keeps its
// connection and its last status per thread, so the status is read on the thread that submitted the job.
void printOnDefaultPrinter(Shared& shared, const SheetDrawing::Sheet& sheet, const QString& documentName)
{
    const auto finish = [&](std::optional<PrintJob::Failure> failure) {
        const QMutexLocker lock(&shared.mutex);
        shared.failure = std::move(failure);
        shared.finished = true;
    };

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return finish(PrintJob::Failure{
            QStringLiteral("No hay ninguna impresora predeterminada: la hoja de evaluación no se imprimió."),
            QPageLayout()});

    QPrinter printer(info, QPrinter::HighResolution);
    // Qt starts from its own default paper, not the one the printer is set up with.
    if (info.defaultPageSize().isValid())
        printer.setPageSize(info.defaultPageSize());
    printer.setDocName(documentName);
    const QPageLayout layout = printer.pageLayout();
    {
        const QMutexLocker lock(&shared.mutex);
        shared.layout = layout;
        // The teacher has been told the sheet was not printed; it must not come out of the printer later.
        if (shared.abandoned)
            return;
    }

    // Qt hands the document to the print system when the painter ends, but keeps the
    // answer to itself; the print system still holds it as its last status.
    const bool drawn = SheetDrawing::printPage(sheet, printer);
    const std::optional<PrintSystemStatus> status = PrintSystemStatus::last();
    if (drawn && (!status || status->accepted()))
        return finish(std::nullopt);

    QString message = QStringLiteral("La impresora «%1» no aceptó la hoja de evaluación.").arg(info.printerName());
    if (status && !status->accepted() && !status->reason.isEmpty())
        message += QStringLiteral("\n(%1)").arg(status->reason);
    finish(PrintJob::Failure{message, layout});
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

PrintJob::PrintJob(SheetDrawing::Sheet sheet, QString documentName)
    : m_sheet(std::move(sheet)), m_documentName(std::move(documentName))
{}

std::optional<PrintJob::Failure> PrintJob::run() const
{
    const auto shared = std::make_shared<Shared>();
    // The thread gets copies of everything it uses, so nothing it holds dangles when the window stops waiting.
    QThread* thread = QThread::create([shared, sheet = m_sheet, documentName = m_documentName] {
        printOnDefaultPrinter(*shared, sheet, documentName);
    });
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
    return Failure{
        QStringLiteral("El sistema de impresión no respondió a tiempo: la hoja de evaluación no se imprimió."),
        shared->layout};
}
