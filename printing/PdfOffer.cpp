#include "printing/PdfOffer.h"

#include "forms/Dialogs.h"
#include "forms/Form.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPdfWriter>

#if defined(__GLIBC__)
#include <langinfo.h>
#endif

namespace {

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

PdfOffer::PdfOffer(Form& screen) : m_screen(screen) {}

void PdfOffer::make(const PrintJob::Failure& failure, const PrintDocument& document)
{
    const QString title = m_screen.windowTitle();
    const QString question = document.plural ? QStringLiteral("\n\n¿Desea guardarlas como archivo PDF?")
                                             : QStringLiteral("\n\n¿Desea guardarla como archivo PDF?");
    if (!Dialogs::askYesNo(&m_screen, title, failure.message + question))
        return;
    QString fileName = Dialogs::saveFileName(&m_screen, QStringLiteral("Guardar %1 como PDF").arg(document.what),
                                             QDir::current().filePath(suggestedFileName(document.name)),
                                             QStringLiteral("Documentos PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");

    QPdfWriter pdf(fileName);
    pdf.setTitle(document.name);
    if (failure.layout.isValid()) {
        pdf.setPageLayout(failure.layout);
    } else {
        pdf.setPageSize(localePageSize());
        pdf.setPageOrientation(document.orientation);
    }
    if (!SheetDrawing::printPages(document.pages, pdf))
        Dialogs::showError(
            &m_screen, title,
            QStringLiteral("No se pudo guardar %1 en «%2».").arg(document.what, QDir::toNativeSeparators(fileName)));
}

QPageSize PdfOffer::localePageSize()
{
#if defined(__GLIBC__)
    // The C library knows the paper of the locale's country (LC_PAPER), in millimetres: the Americas mostly
    // print on Letter although they measure in metres.
    union {
        char* string;
        unsigned int millimetres;
    } width{}, height{};
    width.string = nl_langinfo(_NL_PAPER_WIDTH);
    height.string = nl_langinfo(_NL_PAPER_HEIGHT);
    if (width.millimetres == 216 && height.millimetres == 279)
        return QPageSize(QPageSize::Letter);
    if (width.millimetres == 210 && height.millimetres == 297)
        return QPageSize(QPageSize::A4);
#endif
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}
