#pragma once
// When a document could not be printed: asks whether to save it as a PDF file instead and where, writes the same
// pages there, and says so when that fails too. The file is written by Qt's own PDF writer, which never asks the
// print system anything, so a print system that does not answer cannot hold the offer up.

#include "grade_screen/PrintDocument.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

class Form;

class PdfOffer
{
public:
    explicit PdfOffer(Form& screen);

    // reason says why the printer did not print; page is the page it would have printed, or an invalid layout
    // when the printer's page is not known; document holds the pages as they were recorded for the printer.
    void make(const QString& reason, const QPageLayout& page, const PrintDocument& document);

    // The paper of the user's locale, A4 or Letter, for a sheet whose printer's paper is not known.
    static QPageSize localePageSize();

private:
    Form& m_screen;
};
