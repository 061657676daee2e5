/*
 * Runs the results screen's two backup actions through CopiaSeguridad. Making a copy asks for a
 * target file and a password, then has CopiaSeguridad::crear write the data folder into it.
 * Restoring first reads the whole copy, lists what it holds and asks before
 * CopiaSeguridad::restaurar replaces the current data. The slow calls run under a busy cursor, and
 * each outcome ends in a message over the parent widget. The callbacks given at construction close
 * the grade screens before a restore and let the owner react after one.
 */
#include "results_screen/BackupFlow.h"

#include "backup/BackupCipher.h"
#include "backup/CopiaSeguridad.h"
#include "forms/Dialogs.h"
#include "records/SaveFolder.h"
#include "results_screen/PasswordDialog.h"
#include "results_screen/RemovableDrive.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

// The file dialogs' filter. Suffix is appended when the chosen name lacks it.
const QString Filter = QStringLiteral("Copia de KEVRA1 (*.kevra1)");
const QString Suffix = QStringLiteral(".kevra1");

// The slow part (the key's derivation, the hashes) shows the busy pointer.
class BusyCursor
{
public:
    // Pushes the wait cursor on construction and restores it on destruction, so an early return
    // still restores it. Copying is deleted, so each push gets exactly one restore.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

bool isSealed(const QString& file)
{
    QFile copy(file);
    // Only the first 64 bytes are passed to BackupCipher::isSealed. A file that cannot be opened
    // counts as not sealed, so no password is asked and the read goes on with an empty one.
    return copy.open(QIODevice::ReadOnly) && BackupCipher::isSealed(copy.read(64));
}

} // namespace

BackupFlow::BackupFlow(QWidget* parent, QString dataFolder, QMap<int, QString> gradeNames,
                       std::function<bool(QWidget*)> closeGradeScreens, std::function<void()> restored)
    : m_parent(parent), m_dataFolder(std::move(dataFolder)), m_gradeNames(std::move(gradeNames)),
      m_closeGradeScreens(std::move(closeGradeScreens)), m_restored(std::move(restored))
{}

void BackupFlow::makeCopy()
{
    const QString title = QStringLiteral("Copia de seguridad");
    QString target = Dialogs::saveFileName(
        m_parent, title, SaveFolder::filePath(CopiaSeguridad::nombreSugerido(QDate::currentDate())), Filter);
    if (target.isEmpty())
        return;
    // The check ignores case: "copia.KEVRA1" stays as it is, while "copia" becomes "copia.kevra1".
    if (!target.endsWith(Suffix, Qt::CaseInsensitive))
        target += Suffix;
    // The last argument tells the dialog whether the target's folder is on a removable drive. A
    // cancelled dialog gives nullopt and nothing is written. An empty password is a valid answer,
    // and the closing message warns about it.
    const std::optional<QString> password =
        PasswordDialog::ask(m_parent, PasswordDialog::Purpose::Seal, RemovableDrive::holds(QFileInfo(target).path()));
    if (!password)
        return;
    // The inner block ends the busy cursor before any message box appears.
    std::optional<QString> failure;
    {
        BusyCursor busy;
        failure = CopiaSeguridad::crear(m_dataFolder, target, *password);
    }
    if (failure) {
        Dialogs::showError(m_parent, title, QStringLiteral("No se ha hecho la copia de seguridad.\n") + *failure);
        return;
    }
    Dialogs::showSaved(m_parent, title,
                       QStringLiteral("La copia de seguridad está en «%1».%2")
                           .arg(QDir::toNativeSeparators(target),
                                password->isEmpty()
                                    ? QStringLiteral(" No tiene contraseña: guárdela en un lugar seguro.")
                                    : QStringLiteral(" Está protegida con su contraseña: sin ella no se puede "
                                                     "restaurar.")),
                       QFileInfo(target).absolutePath());
}

void BackupFlow::restoreCopy()
{
    const QString title = QStringLiteral("Restaurar copia");
    const QString file = Dialogs::openFileName(m_parent, title, SaveFolder::path(), Filter);
    if (file.isEmpty())
        return;
    // Stays empty for a copy that is not sealed.
    QString password;
    if (isSealed(file)) {
        const std::optional<QString> given = PasswordDialog::ask(m_parent, PasswordDialog::Purpose::Open, false);
        if (!given)
            return;
        password = *given;
    }
    // The copy is read completely before anything is replaced, so the question below can list its
    // contents and date.
    CopiaSeguridad::Contenido contenido;
    std::optional<QString> failure;
    {
        BusyCursor busy;
        failure = CopiaSeguridad::leer(file, password, contenido);
    }
    if (failure) {
        Dialogs::showError(m_parent, title, *failure);
        return;
    }

    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    QStringList holds;
    // Each grade is named as its tab is, and a grade missing from m_gradeNames falls back to its
    // number.
    for (const CopiaSeguridad::Contenido::Grado& grado : std::as_const(contenido.grados))
        holds << QStringLiteral("• %1: %2")
                     .arg(m_gradeNames.value(grado.grado, QString::number(grado.grado)),
                          grado.alumnos == 1 ? QStringLiteral("1 alumno")
                                             : QStringLiteral("%1 alumnos").arg(grado.alumnos));
    if (contenido.historial)
        holds << QStringLiteral("• el historial de evaluaciones");
    if (!contenido.cursos.isEmpty())
        holds << QStringLiteral("• los cursos archivados %1").arg(contenido.cursos.join(QStringLiteral(", ")));
    // The copy's time is shown in local time, with the month written out in Spanish.
    const QString when =
        spanish.toString(contenido.fecha.toLocalTime(), QStringLiteral("d 'de' MMMM 'de' yyyy, HH:mm"));
    const QString question =
        QStringLiteral("La copia es del %1 y guarda:\n%2\n\n¿Restaurarla? Los datos de ahora se sustituyen por los de "
                       "la copia; antes se guarda una copia de ellos en la carpeta «%3».")
            .arg(when, holds.join(u'\n'), QLatin1String(CopiaSeguridad::CarpetaCopiasAnteriores));
    if (!Dialogs::askYesNo(m_parent, title, question))
        return;
    // With no callback the restore goes ahead. If the teacher keeps a grade screen open, nothing
    // is restored.
    if (m_closeGradeScreens && !m_closeGradeScreens(m_parent))
        return;
    {
        BusyCursor busy;
        failure = CopiaSeguridad::restaurar(contenido, m_dataFolder);
    }
    // Runs whether or not restaurar failed, so the owner can pick up whatever the data folder now
    // holds.
    if (m_restored)
        m_restored();
    if (failure) {
        Dialogs::showError(m_parent, title, *failure);
        return;
    }
    Dialogs::showInformation(m_parent, title,
                             QStringLiteral("Se ha restaurado la copia del %1. Los datos de antes están en la carpeta "
                                            "«%2».")
                                 .arg(when, QLatin1String(CopiaSeguridad::CarpetaCopiasAnteriores)));
}
