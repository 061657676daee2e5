#pragma once
// When a document could not be printed: asks whether to save it as a PDF file instead and where, writes the same
// pages there, and says so when that fails too. The file is written by Qt's own PDF writer, which never asks the
// print system anything, so a print system that does not answer cannot hold the offer up.

#include "printing/PrintDocument.h"
#include "printing/PrintJob.h"

#include <QPageLayout>
#include <QString>

#include <optional>

class Form;

class PdfOffer
{
public:
    explicit PdfOffer(Form& screen);

    // failure says why the printer did not print and the page it would have printed; document holds the pages as
    // they were captured for the printer.
    void make(const PrintJob::Failure& failure, const PrintDocument& document);

    // Writes the pages to fileName on layout's paper (the locale's when it is invalid), replacing an earlier file
    // only with a whole new one. Returns the Spanish message to show on failure.
    static std::optional<QString> save(const QString& fileName, const QPageLayout& layout,
                                       const PrintDocument& document);

private:
    Form& m_screen;
};
