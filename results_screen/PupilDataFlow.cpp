/*
 * Runs the two pupil-data actions of the results screen. exportData builds the pupil's
 * DatosAlumno, asks for a folder and writes a CSV and a PDF with one base name, stopping at the
 * first failure. erase asks whether to erase only from current data or also from archived years,
 * closes the grade screens through the given callback, erases, runs the erased callback and
 * reports what went or what failed.
 */
#include "results_screen/PupilDataFlow.h"

#include "forms/Dialogs.h"
#include "pupil_data/BorradoAlumno.h"
#include "pupil_data/DatosAlumno.h"
#include "records/PrivateFiles.h"
#include "records/SaveFolder.h"
#include "results_screen/PupilDataPdf.h"

#include <QDir>

PupilDataFlow::PupilDataFlow(QWidget* parent, HistorialEvaluaciones* history, QString dataFolder,
                             std::function<bool(QWidget*)> closeGradeScreens, std::function<void()> erased)
    : m_parent(parent), m_history(history), m_dataFolder(std::move(dataFolder)),
      m_closeGradeScreens(std::move(closeGradeScreens)), m_erased(std::move(erased))
{}

void PupilDataFlow::exportData(const Pupil& pupil)
{
    const QString title = QStringLiteral("Exportar sus datos");
    // The record as the grade file keeps it, its age too, rather than as the table shows it.
    RegistroAlumno::Textos record = pupil.row.textos();
    // Replaces the age text with edadRegistro, the age as the record holds it.
    record[std::size_t(RegistroAlumno::Campo::Edad)] = pupil.row.edadRegistro;
    const DatosAlumno datos = DatosAlumno::de({pupil.archivo, pupil.row.numero, record}, m_history, pupil.row.alumno);
    const QString folder = Dialogs::folderName(m_parent, title, SaveFolder::path());
    // An empty folder name means the choice was cancelled; nothing is created or written.
    if (folder.isEmpty())
        return;
    // Read once, so both file names and the date printed in the PDF agree even across midnight.
    const QDate today = QDate::currentDate();
    const QString base = QDir(folder).filePath(datos.nombreArchivos(today));
    // Each step runs only while no earlier step failed: folder, then CSV, then PDF. If the CSV
    // fails, the PDF is not written and only the CSV's message is shown.
    std::optional<QString> failure = PrivateFiles::makeFolder(folder);
    if (!failure)
        failure = datos.escribirCsv(base + QStringLiteral(".csv"));
    if (!failure)
        failure = PrivateFiles::write(base + QStringLiteral(".pdf"), PupilDataPdf::bytes(datos, today));
    if (failure) {
        Dialogs::showError(m_parent, title, *failure);
        return;
    }
    Dialogs::showSaved(m_parent, title,
                       QStringLiteral("Los datos de %1 están en la carpeta «%2», en dos archivos: «%3.pdf», para "
                                      "leer, y «%3.csv», para una hoja de cálculo.")
                           .arg(pupil.row.nombre, QDir::toNativeSeparators(folder), datos.nombreArchivos(today)),
                       folder);
}

void PupilDataFlow::erase(const Pupil& pupil)
{
    const QString title = QStringLiteral("Borrar sus datos");
    const BorradoAlumno::Alumno alumno{pupil.row.nombre, pupil.archivo, pupil.row.numero, pupil.gradeName,
                                       pupil.row.alumno};
    const Dialogs::Choice choice =
        Dialogs::askChoice(m_parent, title, BorradoAlumno::pregunta(alumno), QStringLiteral("Borrar"),
                           QStringLiteral("Borrar también de los cursos archivados"));
    // Choice::Second is the «also archived courses» answer, passed on as the flag to borrar.
    if (choice == Dialogs::Choice::Cancel)
        return;
    // A false answer from the callback abandons the erase; with no callback this step is skipped.
    if (m_closeGradeScreens && !m_closeGradeScreens(m_parent))
        return;
    BorradoAlumno::Borrado borrado;
    const std::optional<QString> failure =
        BorradoAlumno(m_dataFolder, m_history).borrar(alumno, choice == Dialogs::Choice::Second, borrado);
    // Runs whether or not borrar failed, before either message is shown.
    if (m_erased)
        m_erased();
    if (failure) {
        // When borrado.registro is set the summary of what went comes first, then the failure on
        // its own line; otherwise only the failure is shown.
        Dialogs::showError(m_parent, title,
                           borrado.registro ? BorradoAlumno::resumen(alumno, borrado) + u'\n' + *failure : *failure);
        return;
    }
    Dialogs::showInformation(m_parent, title, BorradoAlumno::resumen(alumno, borrado));
}
