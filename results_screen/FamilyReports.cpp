/*
 * Drives the family reports of one grade. start keeps only the evaluated pupils, plus the subset
 * of them whose slot is in the table's selection, and opens ReportsDialog over the screen. When
 * the dialog is accepted, printing or saving is queued on the screen. Both paths build one
 * FamilyReport::Content per pupil through contents: print hands them as one document to the print
 * dialog, and save writes them into a chosen folder behind a cancellable progress bar.
 */
#include "results_screen/FamilyReports.h"

#include "family_report/FamilyReport.h"
#include "forms/Dialogs.h"
#include "forms/Form.h"
#include "printing/PrintOrOfferPdf.h"
#include "records/SaveFolder.h"
#include "results_screen/ReportsDialog.h"

#include <QDir>
#include <QProgressDialog>

namespace {

const QString Title = QStringLiteral("Informes para las familias");

// Every content gets the same grade-wide values: the grade's name, history, school data and
// reference.
QList<FamilyReport::Content> contents(const FamilyReports::Grade& grade, const QList<ResultadoAlumno>& alumnos)
{
    QList<FamilyReport::Content> all;
    for (const ResultadoAlumno& alumno : alumnos)
        all << FamilyReport::collect(alumno, FamilyReport::gradeName(grade.grado), grade.history, grade.centro,
                                     grade.referencia);
    return all;
}

} // namespace

void FamilyReports::start(Form& screen, Grade grade)
{
    QList<ResultadoAlumno> evaluated;
    QList<ResultadoAlumno> selected;
    for (const ResultadoAlumno& alumno : grade.alumnos) {
        if (!alumno.evaluado())
            continue;
        evaluated << alumno;
        if (grade.selected.contains(alumno.numero))
            selected << alumno;
    }
    // The message appears only when nobody is evaluated. An empty selection is still offered,
    // since the dialog can report on all evaluated pupils.
    if (evaluated.isEmpty()) {
        Dialogs::showError(
            &screen, Title,
            QStringLiteral("En %1 no hay ningún alumno evaluado: no hay informes que hacer.").arg(grade.label));
        return;
    }

    // The dialog deletes itself once closed. open() does not block, so start returns straight
    // away.
    auto* dialog = new ReportsDialog(grade.label, int(evaluated.size()), int(selected.size()), &screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // grade and both lists are captured by value, because start has already returned by the time
    // the dialog is accepted.
    QObject::connect(dialog, &QDialog::accepted, &screen, [&screen, dialog, grade, evaluated, selected] {
        // The choices are read from the dialog inside this handler, while it still exists. Only
        // copies of them reach the queued call.
        const QList<ResultadoAlumno> chosen = dialog->selectedOnly() ? selected : evaluated;
        const bool toPdf = dialog->toPdf();
        // Once the dialog has closed: the progress bar lets events run, and with them the dialog's deletion.
        QMetaObject::invokeMethod(
            &screen,
            [&screen, grade, chosen, toPdf] {
                if (toPdf)
                    save(screen, grade, chosen);
                else
                    print(screen, grade, chosen);
            },
            Qt::QueuedConnection);
    });
    dialog->open();
}

QString FamilyReports::suggestedFolder(int grado, QDate day)
{
    return SaveFolder::filePath(
        QStringLiteral("Informes %1 %2").arg(FamilyReport::gradeName(grado), day.toString(Qt::ISODate)));
}

void FamilyReports::print(Form& screen, const Grade& grade, const QList<ResultadoAlumno>& alumnos)
{
    printThroughDialog(screen, FamilyReport::document(FamilyReport::gradeName(grade.grado), contents(grade, alumnos)));
}

void FamilyReports::save(Form& screen, const Grade& grade, const QList<ResultadoAlumno>& alumnos)
{
    const QString folder =
        Dialogs::folderName(&screen, QStringLiteral("Carpeta para los informes"), suggestedFolder(grade.grado));
    // Cancelling the folder choice ends the save with nothing written.
    if (folder.isEmpty())
        return;

    QProgressDialog progress(QStringLiteral("Guardando los informes de %1…").arg(grade.label),
                             QStringLiteral("Cancelar"), 0, int(alumnos.size()), &screen);
    progress.setObjectName(QStringLiteral("dlgProgresoInformes"));
    progress.setWindowTitle(Title);
    progress.setWindowModality(Qt::WindowModal);
    // A class takes a second or two; a pupil or two need no bar.
    progress.setMinimumDuration(300);
    // writeFolder sets this to the number of reports written, including after a failure or a
    // cancel.
    int written = 0;
    const std::optional<QString> failed = FamilyReport::writeFolder(
        folder, contents(grade, alumnos),
        [&progress](int done) {
            progress.setValue(done);
            return !progress.wasCanceled();
        },
        written);
    // Hides the bar before any closing message.
    progress.reset();

    const QString where = QDir::toNativeSeparators(folder);
    if (failed) {
        // When some reports were already written, the error also says how many and where they are.
        Dialogs::showError(&screen, Title,
                           written == 0 ? *failed
                                        : QStringLiteral("%1\n\nLos %2 informes anteriores están en la carpeta «%3».")
                                              .arg(*failed)
                                              .arg(written)
                                              .arg(where));
        return;
    }
    const QString count =
        written == 1 ? QStringLiteral("Se guardó 1 informe") : QStringLiteral("Se guardaron %1 informes").arg(written);
    // A cancel is not treated as a failure. It shows up only as written being below the count: for
    // example, 25 pupils with 10 written reads "faltan 15".
    const QString stopped =
        written < alumnos.size()
            ? QStringLiteral(" (se canceló antes de terminar: faltan %1)").arg(alumnos.size() - written)
            : QString();
    Dialogs::showSaved(&screen, Title, QStringLiteral("%1%2 en la carpeta «%3».").arg(count, stopped, where), folder);
}
