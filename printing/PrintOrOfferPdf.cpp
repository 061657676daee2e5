#include "printing/PrintOrOfferPdf.h"

#include "printing/PdfOffer.h"
#include "printing/PrintDocument.h"
#include "printing/PrintJob.h"

void printOrOfferPdf(Form& screen, const PrintDocument& document)
{
    if (const std::optional<PrintJob::Failure> failure = PrintJob(document).run())
        PdfOffer(screen).make(*failure, document);
}
