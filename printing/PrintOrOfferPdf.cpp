/*
 * Two entry points that run a bounded print job and, when PrintJob::run returns a failure, hand
 * that failure and the very pages it tried to print to a PDF offer.
 */
#include "printing/PrintOrOfferPdf.h"

#include "forms/Form.h"
#include "printing/PdfOffer.h"
#include "printing/PrintDialogSeam.h"
#include "printing/PrintDocument.h"
#include "printing/PrintJob.h"

void printOrOfferPdf(Form& screen, const PrintDocument& document)
{
    // An empty result means the printer took the document, so no offer is shown.
    if (const std::optional<PrintJob::Failure> failure = PrintJob(document).run())
        PdfOffer(screen).make(*failure, document);
}

void printThroughDialog(Form& screen, const PrintDocument& document)
{
    const std::optional<PrintChoice> choice = PrintDialogSeam::ask(&screen, document);
    if (!choice)
        return;
    PrintDocument chosen = document;
    // Qt leaves the pages to print to the program; a PDF offered after a failure holds the same pages.
    if (!choice->pages.isEmpty()) {
        chosen.pages.clear();
        // Page ranges count from 1, so sheet index i is page i+1; for example, range 2-3 over five
        // sheets keeps indices 1 and 2.
        for (qsizetype i = 0; i < document.pages.size(); ++i)
            if (choice->pages.contains(int(i) + 1))
                chosen.pages << document.pages[i];
        // A range that matches no sheet prints nothing and offers no PDF.
        if (chosen.pages.isEmpty())
            return;
    }
    if (const std::optional<PrintJob::Failure> failure = PrintJob(chosen, *choice).run())
        PdfOffer(screen).make(*failure, chosen);
}
