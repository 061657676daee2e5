#include "printing/PdfOffer.h"

#include "printing/PaperSize.h"

#include "forms/Dialogs.h"
#include "forms/Form.h"
#include "records/FileFailureMessage.h"
#include "records/PrivateFiles.h"
#include "records/SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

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
    // A job that may still print is offered as a PDF as well, not instead.
    const QString as =
        failure.mayStillPrint ? QStringLiteral("también como archivo PDF") : QStringLiteral("como archivo PDF");
    const QString question = document.plural ? QStringLiteral("\n\n¿Desea guardarlas %1?").arg(as)
                                             : QStringLiteral("\n\n¿Desea guardarla %1?").arg(as);
    if (!Dialogs::askYesNo(&m_screen, title, failure.message + question))
        return;
    QString fileName = Dialogs::saveFileName(&m_screen, QStringLiteral("Guardar %1 como PDF").arg(document.what),
                                             SaveFolder::filePath(suggestedFileName(document.name)),
                                             QStringLiteral("Documentos PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");

    if (const std::optional<QString> failed = save(fileName, failure.layout, document)) {
        Dialogs::showError(&m_screen, title, *failed);
        return;
    }
    const QString saved =
        document.plural ? QStringLiteral("Se guardaron %1 en «%2».") : QStringLiteral("Se guardó %1 en «%2».");
    Dialogs::showSaved(&m_screen, title, saved.arg(document.what, QDir::toNativeSeparators(fileName)),
                       QFileInfo(fileName).absolutePath());
}

std::optional<QString> PdfOffer::save(const QString& fileName, const QPageLayout& layout, const PrintDocument& document)
{
    const auto failed = [&](int systemError, QFileDevice::FileError kind) {
        return QStringLiteral("No se pudo guardar %1 en «%2»: %3.")
            .arg(document.what, QDir::toNativeSeparators(fileName), FileFailureMessage::reason(systemError, kind));
    };
    // Written beside the file and given its name only once whole and on the disk, so that a full disk or a failing
    // one leaves an earlier file of that name as it was.
    QSaveFile file(fileName);
    errno = 0;
    if (!PrivateFiles::openForWriting(file))
        return failed(errno, file.error());
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(document.name);
        if (layout.isValid()) {
            pdf.setPageLayout(layout);
        } else {
            pdf.setPageSize(PaperSize::choose());
            pdf.setPageOrientation(document.orientation);
        }
        errno = 0;
        if (!SheetDrawing::printPages(document.pages, pdf)) {
            file.cancelWriting();
            return failed(errno, file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError);
        }
    }
    // commit() would let a failure of its own last flush and of the disk's sync pass (a full disk then leaves an
    // empty or cut file); both are asked here.
    errno = 0;
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        const int error = errno;
        file.cancelWriting();
        return failed(error, QFileDevice::WriteError);
    }
    errno = 0;
    if (!file.commit())
        return failed(errno, file.error());
    return std::nullopt;
}
