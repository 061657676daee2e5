/*
 * Asks whether a sheet that was not printed should be saved as a PDF file and where, then draws
 * the screen into that file through a QPrinter set to PDF output. The screen is held in
 * PrintingState only while the page is drawn. An error dialog follows when the file could not be
 * written.
 */
#include "grade_screen/PdfOffer.h"

#include "forms/Dialogs.h"
#include "forms/Form.h"
#include "grade_screen/PrintingState.h"
#include "grade_screen/SheetDrawing.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace {

// Each character listed here and each control character becomes a dash, and a name that is empty
// after trimming takes the default title; for example " 3º A/B " gives "3º A-B.pdf".
QString suggestedFileName(const QString& documentName)
{
    QString name = documentName.trimmed();
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    if (name.isEmpty())
        name = QStringLiteral("Hoja de evaluación");
    return name + QStringLiteral(".pdf");
}

} // namespace

PdfOffer::PdfOffer(Form& screen, const QColor& ownColour) : m_screen(screen), m_ownColour(ownColour) {}

void PdfOffer::make(const QString& reason, const QPageLayout& page, const QString& documentName)
{
    const QString title = m_screen.windowTitle();
    if (!Dialogs::askYesNo(&m_screen, title, reason + QStringLiteral("\n\n¿Desea guardarla como archivo PDF?")))
        return;
    QString fileName = Dialogs::saveFileName(&m_screen, QStringLiteral("Guardar la hoja de evaluación como PDF"),
                                             QDir::current().filePath(suggestedFileName(documentName)),
                                             QStringLiteral("Documentos PDF (*.pdf)"));
    // An empty name ends the offer with nothing written.
    if (fileName.isEmpty())
        return;
    // A name typed without an extension gets ".pdf", so "notas" becomes "notas.pdf", while
    // "notas.txt" stays as typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");

    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(fileName);
    pdf.setDocName(documentName);
    // An invalid layout leaves QPrinter on its own default paper.
    if (page.isValid())
        pdf.setPageLayout(page);
    bool saved = false;
    {
        PrintingState printing(m_screen, m_ownColour);
        saved = SheetDrawing::printPage(m_screen, pdf);
    }
    if (!saved)
        Dialogs::showError(&m_screen, title,
                           QStringLiteral("No se pudo guardar la hoja de evaluación en «%1».")
                               .arg(QDir::toNativeSeparators(fileName)));
}
