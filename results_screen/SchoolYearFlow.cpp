/*
 * Runs the results screen's two year-level actions. startNewYear opens NewYearDialog with a
 * callback that plans the new year from the folder and the current history. On acceptance,
 * applyNewYear has every grade screen closed, uses the screen's history or opens one from the
 * folder, applies NuevoCurso and reports the result. removeOldYears lists the archived years and
 * asks how many to keep. It then names the older years, asks for confirmation, removes them and
 * reports. Both dialogs open without blocking and delete themselves on close, and the changed
 * callback tells the screen to reload.
 */
#include "results_screen/SchoolYearFlow.h"

#include "backup/CopiaSeguridad.h"
#include "forms/Dialogs.h"
#include "results/CursoEscolar.h"
#include "results/HistorialEvaluaciones.h"
#include "results_screen/NewYearDialog.h"
#include "results_screen/RemoveYearsDialog.h"
#include "school_year/CursosArchivados.h"
#include "school_year/NuevoCurso.h"

#include <QDir>

#include <optional>

namespace {

// Titles shared by every message box of each action.
const QString NewYearTitle = QStringLiteral("Nuevo curso");
const QString RemoveTitle = QStringLiteral("Quitar cursos antiguos");

} // namespace

// Parented to the screen, so the flow is deleted along with it.
SchoolYearFlow::SchoolYearFlow(QWidget* screen, HistorialEvaluaciones* history, QString folder,
                               std::function<bool(QWidget*)> closeGrades, std::function<void()> changed)
    : QObject(screen), m_screen(screen), m_history(history), m_folder(std::move(folder)),
      m_closeGrades(std::move(closeGrades)), m_changed(std::move(changed))
{}

void SchoolYearFlow::startNewYear()
{
    // The lambda reads m_history each time it is called, so a history set later through setHistory
    // is used by the plans that follow.
    auto* dialog = new NewYearDialog(
        [this](const NuevoCurso::Repetidores& repiten) { return NuevoCurso::planear(m_folder, m_history, repiten); },
        m_screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { applyNewYear(dialog->repiten()); });
    // open() returns at once; the rest of the work runs from the accepted signal.
    dialog->open();
}

void SchoolYearFlow::applyNewYear(NuevoCurso::Repetidores repiten)
{
    // A grade screen holds its own table and its lock: it is settled and closed before its file moves up a grade.
    if (m_closeGrades && !m_closeGrades(m_screen)) {
        // Cancelled before anything was touched: no changed callback is needed.
        Dialogs::showInformation(m_screen, NewYearTitle,
                                 QStringLiteral("No se ha empezado el nuevo curso: no se ha cambiado nada."));
        return;
    }
    // When the screen has no history yet, one is opened from the folder's file and lives only for
    // this call.
    std::optional<HistorialEvaluaciones> own;
    HistorialEvaluaciones* history = m_history;
    if (!history)
        history = &own.emplace(QDir(m_folder).filePath(HistorialEvaluaciones::nombreArchivo()));
    NuevoCurso::Resumen resumen;
    // aplicar returns a message only on failure; otherwise the summary of what moved is shown.
    if (const auto failure = NuevoCurso::aplicar(m_folder, *history, repiten, resumen))
        Dialogs::showError(m_screen, NewYearTitle, *failure);
    else
        Dialogs::showInformation(m_screen, NewYearTitle, NuevoCurso::textoResumen(resumen));
    // Called after a failure too, since a failed start can leave the grade files half changed.
    if (m_changed)
        m_changed();
}

// The history's own current year comes first; otherwise the year that contains today, from the
// history's calendar or the system's.
QString SchoolYearFlow::currentYear() const
{
    if (m_history && !m_history->cursoActual().isEmpty())
        return m_history->cursoActual();
    return (m_history ? m_history->calendario() : CursoEscolar(InicioCurso::delSistema())).de(QDate::currentDate());
}

void SchoolYearFlow::removeOldYears()
{
    // The list is read when the dialog opens; the years to remove are worked out again after
    // acceptance.
    auto* dialog = new RemoveYearsDialog(CursosArchivados::lista(m_folder), m_screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const int kept = dialog->yearsKept();
        // For example, keeping 5 in 2026-2027 gives a limit of 2021, so 2020-2021 and older go.
        const QStringList old = CursosArchivados::anteriores(m_folder, currentYear(), kept);
        if (old.isEmpty()) {
            Dialogs::showInformation(m_screen, RemoveTitle,
                                     QStringLiteral("No hay cursos guardados de hace más de %1 años: no se ha quitado "
                                                    "nada.")
                                         .arg(kept));
            return;
        }
        const QString question =
            QStringLiteral("¿Quitar %1 %2?\nSe borran sus archivos de la carpeta «%3» y no se pueden recuperar. Las "
                           "evaluaciones del historial no se borran.")
                .arg(old.size() == 1 ? QStringLiteral("el curso") : QStringLiteral("los cursos"),
                     old.join(QStringLiteral(", ")),
                     QDir::toNativeSeparators(QDir(m_folder).filePath(QLatin1String(CopiaSeguridad::CarpetaCursos))));
        if (!Dialogs::askYesNo(m_screen, RemoveTitle, question))
            return;
        QStringList removed;
        // quitar goes on after a failure, so some years may be removed and an error shown as well.
        const auto failure = CursosArchivados::quitar(m_folder, old, removed);
        if (!removed.isEmpty())
            Dialogs::showInformation(
                m_screen, RemoveTitle,
                QStringLiteral("Se han quitado %1 %2.")
                    .arg(removed.size() == 1 ? QStringLiteral("el curso") : QStringLiteral("los cursos"),
                         removed.join(QStringLiteral(", "))));
        if (failure)
            Dialogs::showError(m_screen, RemoveTitle, *failure);
        // Reached on any attempt at removal, whether whole or partial.
        if (m_changed)
            m_changed();
    });
    dialog->open();
}
