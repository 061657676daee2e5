#pragma once
// One document handed to the default printer, or the one chosen in the print dialog, on a thread of its own. Asking the
// print system for its printer and submitting the job can each block for minutes when it does not answer; the window
// waits a bounded time, still painting, and then gives the job up instead of freezing.

#include "printing/PrintChoice.h"
#include "printing/PrintDocument.h"

#include <QPageLayout>
#include <QString>

#include <chrono>
#include <optional>

class PrintJob
{
public:
    // How long the print system has to name its printer and take the sheet.
    static constexpr std::chrono::milliseconds Wait{5000};

    struct Failure
    {
        QString message;
        QPageLayout layout; // the page the printer would have printed; invalid when it is not known
        // The wait ran out while the document was being handed over: it may still come out of the printer.
        bool mayStillPrint = false;
    };

    explicit PrintJob(PrintDocument document);
    // To the printer chosen in the print dialog, with its copies, paper and sides; the pages are the document's.
    PrintJob(PrintDocument document, PrintChoice choice);

    // Sends the document, every page in one job, and waits at most Wait for it, with a busy cursor and the window
    // repainting; the teacher's clicks and keys wait for the end. Nothing when the printer took it.
    std::optional<Failure> run() const;

private:
    PrintDocument m_document;
    std::optional<PrintChoice> m_choice;
};
