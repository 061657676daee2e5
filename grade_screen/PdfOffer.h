#pragma once
// When the sheet could not be printed: asks whether to save it as a PDF file instead and where, writes the same
// page there, and says so when that fails too.

#include <QColor>
#include <QPageLayout>
#include <QString>

class Form;

class PdfOffer
{
public:
    // ownColour is the screen's background, which writing the page turns white and back.
    PdfOffer(Form& screen, const QColor& ownColour);

    // reason says why the printer did not print; page is the page it would have printed, or an invalid layout
    // for Qt's default page.
    void make(const QString& reason, const QPageLayout& page, const QString& documentName);

private:
    Form& m_screen;
    QColor m_ownColour;
};
