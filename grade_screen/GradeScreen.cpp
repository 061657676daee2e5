/*
 * Turns the grade form into the working screen. It locks the grade file, loads the record book,
 * and wires the entries, options and button row to record steps, saves, evaluations and printing.
 * Most steps that change the table end in afterTableChange, which writes or removes the recovery
 * file through keepChanges and emits tableChanged. A single-shot timer also keeps typed changes
 * 1500 ms after the last edit. A failed save goes through saveFailed, which keeps the changes and
 * may close the screen. Closing asks through settleUnsavedWork, and evaluations and renamings are
 * reported by signals using the m_pupils lookup.
 */
#include "grade_screen/GradeScreen.h"

#include "evaluation/Normas.h"
#include "forms/Dialogs.h"
#include "forms/FormButton.h"
#include "forms/Navigation.h"
#include "grade_screen/EntryValidator.h"
#include "grade_screen/GradeScreenAccessibility.h"
#include "grade_screen/GradeScreenLayout.h"
#include "grade_screen/GradeSheet.h"
#include "grade_screen/SheetPrinter.h"
#include "records/RollbackJournal.h"
#include "results/Edad.h"
#include "results/NombreAlumno.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

using namespace GradeScreenLayout;

namespace {

// Long enough that a name typed at the usual pace is written once, short enough that little is lost to a power cut.
constexpr int KeepTypedAfterMs = 1500;

} // namespace

// create returns nullptr, after deleting the half-made screen, in three cases: the lock is neither
// taken nor NotCreated, the book fails to load, or the teacher declines to open without the
// protecting files.
GradeScreen* GradeScreen::create(const GradeInstance& instance, Navigation& navigation, FileAccess& files)
{
    auto* screen = new GradeScreen(instance, navigation, files);
    const GradeFileLock::Outcome locked = screen->lock();
    if (locked != GradeFileLock::Outcome::Locked && locked != GradeFileLock::Outcome::NotCreated) {
        delete screen;
        return nullptr;
    }
    if (const auto failure = screen->m_libro.cargar()) {
        // Only this grade is lost; a recovery file of its changes stays for an opening that works.
        Dialogs::showError(nullptr, screen->windowTitle(), *failure);
        delete screen;
        return nullptr;
    }
    // Notices from loading are shown one by one and do not stop the opening.
    for (const QString& notice : screen->m_libro.tomarAvisos())
        Dialogs::showError(nullptr, screen->windowTitle(), notice);
    const QString gradeFile = QString::fromLatin1(instance.archivo);
    // The question is asked when the lock file was not created, or when a rollback journal cannot
    // be made beside the grade file.
    if ((locked == GradeFileLock::Outcome::NotCreated || !RollbackJournal(gradeFile, files).canBeMade()) &&
        !Dialogs::askYesNo(nullptr, screen->windowTitle(),
                           QStringLiteral("KEVRA1 puede cambiar el archivo \"%1\", pero no crear junto a él los "
                                          "archivos que protegen sus guardados: si el equipo se apaga a mitad de un "
                                          "guardado, o si el %2 se abre a la vez en otra ventana o en otro equipo, se "
                                          "pueden perder datos. ¿Desea abrirlo de todos modos?")
                               .arg(gradeFile, QString::fromLatin1(instance.label)))) {
        delete screen;
        return nullptr;
    }
    // Recovery is offered only after loading, because it compares the kept table with the loaded
    // one. Update_Form then shows the current record, whether recovered or not.
    screen->offerRecovery();
    screen->Update_Form();
    return screen;
}

GradeFileLock::Outcome GradeScreen::lock()
{
    const QString grade = QString::fromLatin1(m_instance.label);
    GradeFileLock::Outcome locked = m_lock.acquire();
    // The teacher is asked whether to take over another computer's lock, and the takeover's
    // outcome replaces the first one. A refusal returns HeldElsewhere without the held-elsewhere
    // message.
    if (locked == GradeFileLock::Outcome::HeldElsewhere && m_lock.heldByAnotherComputer()) {
        // Only the teacher knows whether the grade is still open on that computer.
        if (!Dialogs::askYesNo(nullptr, windowTitle(), m_lock.takeOverQuestion(grade)))
            return locked;
        locked = m_lock.takeOver();
    }
    if (locked == GradeFileLock::Outcome::HeldElsewhere)
        Dialogs::showError(nullptr, windowTitle(), m_lock.heldElsewhereMessage(grade));
    else if (locked == GradeFileLock::Outcome::NotAPlainFile)
        Dialogs::showError(nullptr, windowTitle(), m_lock.notAPlainFileMessage());
    return locked;
}

void GradeScreen::offerRecovery()
{
    // A recovery path that is not a plain file is reported and left in place.
    if (const std::optional<QString> stranger = m_recovery.notAPlainFile()) {
        Dialogs::showError(nullptr, windowTitle(), *stranger);
        return;
    }
    if (!m_recovery.exists())
        return;
    const std::optional<RecoveryFile::Kept> kept = m_recovery.read();
    // When read gives nothing, or the kept table holds the same data as the loaded one, there is
    // nothing to offer and the file is removed.
    if (!kept || LibroRegistros::mismosDatos(kept->table, m_libro.tabla())) {
        m_recovery.remove();
        return;
    }
    const QString gradeFileName = QFileInfo(QString::fromLatin1(m_instance.archivo)).fileName();
    // Changes kept for another grade or another grade file name are set aside, neither offered nor
    // removed. The message names the aside file only when setAside returns a name.
    if (kept->formatKnowsItsGrade() && (kept->grade != m_instance.grado || kept->gradeFileName != gradeFileName)) {
        const QString aside = RecoveryFile::setAside(kept->path);
        QString message =
            QStringLiteral("El archivo \"%1\" guarda cambios de otro grado (\"%2\"), que no se ofrecen "
                           "en el %3.")
                .arg(QFileInfo(kept->path).fileName(), kept->gradeFileName, QString::fromLatin1(m_instance.label));
        if (!aside.isEmpty())
            message += QStringLiteral(" Quedó aparte, sin cambios, como \"%1\".").arg(aside);
        Dialogs::showError(nullptr, windowTitle(), message);
        return;
    }

    QString question =
        QStringLiteral("KEVRA1 se cerró sin guardar los cambios del %1.").arg(QString::fromLatin1(m_instance.label));
    // Older recovery files carry no grade or digest, so only a warning is added. Newer ones are
    // checked against the digest of the table now in the grade file.
    if (!kept->formatKnowsItsGrade())
        question += QStringLiteral("\nLos guardó una versión anterior de KEVRA1, que no anotaba de qué grado eran ni "
                                   "cómo estaba entonces el archivo del grado: pueden no estar al día.");
    else if (kept->baseDigest != RecoveryFile::digestOf(m_libro.tablaEnArchivo()))
        question += QStringLiteral("\nEl archivo \"%1\" cambió después de esos cambios (por ejemplo, se copió otra "
                                   "vez desde una copia de seguridad): si los recupera, reemplazan lo que tiene ahora.")
                        .arg(gradeFileName);
    question += QStringLiteral("\n¿Desea recuperarlos? Si responde que no, se descartan.");
    const bool recover = Dialogs::askYesNo(nullptr, windowTitle(), question);
    // Ended while the question was up (SIGTERM, SIGHUP, logout): no answer, and the file stays for the next start.
    if (m_navigation.hasEnded())
        return;
    // Recovered changes go into the book but are not written to the grade file, and their
    // evaluations stay unsaved with their recorded times.
    if (recover) {
        m_libro.recuperar(kept->table);
        m_unsavedEvaluations = kept->evaluations;
        return;
    }
    // The lost evaluations are worked out from the kept table before the file is removed.
    const QMap<int, QDateTime> dropped = evaluationsLostWith(kept->table, kept->evaluations);
    m_recovery.remove();
    // Told once the program has tied this screen to the history, which it does after the screen is made.
    if (!dropped.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, dropped] { emit evaluationsDropped(dropped); }, Qt::QueuedConnection);
}

// An evaluation counts as lost when its key is a record number from 1 to NumeroRegistros and that
// record in the given table differs from the record in the grade file. Key 3 reads slot 2; keys
// outside the range are skipped.
QMap<int, QDateTime> GradeScreen::evaluationsLostWith(const TablaRegistros& table,
                                                      const QMap<int, QDateTime>& evaluations) const
{
    QMap<int, QDateTime> lost;
    for (auto e = evaluations.cbegin(); e != evaluations.cend(); ++e) {
        const std::size_t slot = std::size_t(e.key() - 1);
        if (e.key() >= 1 && e.key() <= LibroRegistros::NumeroRegistros &&
            !LibroRegistros::mismoRegistro(table[slot], m_libro.tablaEnArchivo()[slot]))
            lost.insert(e.key(), e.value());
    }
    return lost;
}

GradeScreen::GradeScreen(const GradeInstance& instance, Navigation& navigation, FileAccess& files)
    : GradeForm(instance), m_navigation(navigation), m_lock(QString::fromLatin1(instance.archivo)),
      m_libro(QString::fromLatin1(instance.archivo), files),
      m_recovery(QString::fromLatin1(instance.archivo), instance.grado), m_keepTyped(new QTimer(this))
{
    // Single-shot, so each textEdited restarts one wait instead of queueing timeouts.
    m_keepTyped->setSingleShot(true);
    m_keepTyped->setInterval(KeepTypedAfterMs);
    // Each timeout writes the recovery file through keepChanges. keepChanges stops the timer
    // itself, so a save in between also cancels a pending write.
    connect(m_keepTyped, &QTimer::timeout, this, [this] { keepChanges(); });
    connectControls();
    chainTabOrder();
    GradeScreenAccessibility::attach(*this);
    if (instance.clientAtTwips)
        placeClientAt(instance.clientAtTwips->x(), instance.clientAtTwips->y());

    GradeScreenAccessibility::showValue(*m_date, todayText());
    entry(Campo::Nombre)->setFocus();
    setEnterAsTab(true);
}

void GradeScreen::connectControls()
{
    for (QLineEdit* edit : m_entries)
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            // Any text change to the marked field takes its mark away, whether typed or set by a
            // record step.
            if (edit == m_marked)
                unmarkEntry();
        });
    // Only the teacher's own edits, not the texts a record step shows; each one starts the wait afresh.
    for (QLineEdit* edit : m_entries)
        connect(edit, &QLineEdit::textEdited, m_keepTyped, qOverload<>(&QTimer::start));
    // GradeForm gives every entry an EntryValidator, so the cast finds the validator whose tooLong
    // reason is shown beside that field.
    for (QLineEdit* edit : m_entries)
        connect(qobject_cast<const EntryValidator*>(edit->validator()), &EntryValidator::tooLong, this,
                [edit](const QString& reason) { GradeScreenAccessibility::showReason(*edit, reason); });
    connect(m_hombre, &QRadioButton::clicked, this, [this] { chooseSexo(Sexo::Hombre); });
    connect(m_mujer, &QRadioButton::clicked, this, [this] { chooseSexo(Sexo::Mujer); });

    connect(m_guardarRegistro, &QPushButton::clicked, this, &GradeScreen::guardarRegistro);
    connect(m_registroSiguiente, &QPushButton::clicked, this, &GradeScreen::registroSiguiente);
    connect(m_registroAnterior, &QPushButton::clicked, this, &GradeScreen::registroAnterior);
    connect(m_returnToMenu, &QPushButton::clicked, this, &GradeScreen::returnToMenu);
    connect(m_clearEntries, &QPushButton::clicked, this, &GradeScreen::clearEntries);
    connect(m_evaluarHombre, &QPushButton::clicked, this, [this] { evaluar(Sexo::Hombre); });
    connect(m_evaluarMujer, &QPushButton::clicked, this, [this] { evaluar(Sexo::Mujer); });
    connect(m_printSheet, &QPushButton::clicked, this, &GradeScreen::printSheet);
    connect(m_salir, &QPushButton::clicked, this, &GradeScreen::salir);
}

void GradeScreen::chainTabOrder()
{
    // Down the entry column, on through the two options, then along the button row left to right; from the last
    // button Tab comes back to the name.
    const std::array<QWidget*, 18> order{entry(Campo::Nombre),
                                         entry(Campo::Edad),
                                         entry(Campo::Resistencia),
                                         entry(Campo::Velocidad),
                                         entry(Campo::Lagartijas),
                                         entry(Campo::Abdominales),
                                         entry(Campo::Sentadillas),
                                         m_hombre,
                                         m_mujer,
                                         m_guardarRegistro,
                                         m_registroSiguiente,
                                         m_registroAnterior,
                                         m_returnToMenu,
                                         m_clearEntries,
                                         m_evaluarHombre,
                                         m_evaluarMujer,
                                         m_printSheet,
                                         m_salir};
    // Each call puts order[i] right after order[i - 1] in the focus chain.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void GradeScreen::Update_Form()
{
    // Record text goes through showRecordText, so the validators start from it as already
    // accepted.
    const LibroRegistros::Textos texts = m_libro.mostrarActual();
    for (const EntryField& f : EntryFields)
        EntryValidator::showRecordText(entry(f.campo), texts[std::size_t(f.campo)]);
}

LibroRegistros::Textos GradeScreen::Obtener_Datos() const
{
    // The fields are read in EntryFields' order into slots indexed by Campo.
    LibroRegistros::Textos texts;
    for (const EntryField& f : EntryFields)
        texts[std::size_t(f.campo)] = entry(f.campo)->text();
    return texts;
}

void GradeScreen::guardarRegistro()
{
    // The fields are handed to the book first. The file's table is copied before the save so
    // namesSaved can compare the names before and after.
    m_libro.tomarDatos(Obtener_Datos());
    const TablaRegistros before = m_libro.tablaEnArchivo();
    const auto failure = m_libro.guardarRegistro();
    if (failure) {
        saveFailed(*failure, SaveMode::Staying);
        return;
    }
    // The saved record's evaluation is no longer unsaved; other records keep theirs.
    m_unsavedEvaluations.remove(m_libro.registroActual());
    namesSaved(before, true);
    afterTableChange();
}

void GradeScreen::registroAnterior()
{
    // The target number is shown before the step, clamped so that at record 1 the label reads 1,
    // not 0. The screen is refreshed only when registroAnterior reports that the book moved.
    beginStep(std::max(m_libro.registroActual() - 1, 1));
    if (m_libro.registroAnterior(Obtener_Datos())) {
        Update_Form();
        showKnownPupil();
        afterTableChange();
    }
}

void GradeScreen::registroSiguiente()
{
    // At the last record the clamp keeps the label at NumeroRegistros; as above, the refresh waits
    // on the book's answer.
    beginStep(std::min(m_libro.registroActual() + 1, LibroRegistros::NumeroRegistros));
    if (m_libro.registroSiguiente(Obtener_Datos())) {
        Update_Form();
        showKnownPupil();
        afterTableChange();
    }
}

void GradeScreen::showRecord(int numero)
{
    // The number is clamped to 1..NumeroRegistros, so 0 becomes 1. The shown fields are taken into
    // the table before the move, so they are not lost.
    numero = std::clamp(numero, 1, LibroRegistros::NumeroRegistros);
    beginStep(numero);
    m_libro.tomarDatos(Obtener_Datos());
    m_libro.irA(numero);
    Update_Form();
    showKnownPupil();
    afterTableChange();
}

// Clears what belonged to the previous record: results, the mark, and the remembered answer to the
// sex question, so the next pupil is asked afresh.
void GradeScreen::beginStep(int numero)
{
    entry(Campo::Nombre)->setFocus();
    GradeScreenAccessibility::showValue(*m_recordNumber, QString::number(numero));
    clearResults();
    unmarkEntry();
    m_changeSexAnswer.reset();
}

void GradeScreen::salir()
{
    if (!confirmEmptiedRecord())
        return;
    // The fields are in the table even when the save fails, and the recovery file keeps them then.
    const TablaRegistros before = m_libro.tablaEnArchivo();
    const auto failure = m_libro.salir(Obtener_Datos());
    if (failure) {
        // The screen stays when the teacher does not want to leave after a failed save, or when
        // saveFailed has already closed it. Otherwise m_leaving makes settleUnsavedWork skip its
        // question for this screen while quit runs.
        if (!saveFailed(*failure, SaveMode::Leaving) || m_closingKept)
            return;
        m_leaving = true;
    } else {
        m_unsavedEvaluations.clear();
        namesSaved(before, true);
        afterTableChange();
    }
    // The other grade screens may hold work of their own, and are asked about it.
    m_navigation.quit();
    // Reset after quit returns, so later closes ask again.
    m_leaving = false;
}

bool GradeScreen::confirmEmptiedRecord()
{
    // The question comes only when the shown fields would empty a record that holds data in the
    // file. Erasing returns true; keeping restores the record from the file and shows it;
    // cancelling returns false so the caller stops.
    if (!m_libro.vaciariaRegistro(Obtener_Datos()))
        return true;
    const int numero = m_libro.registroActual();
    const QString name = m_libro.tablaEnArchivo()[std::size_t(numero - 1)].nombre();
    const QString question =
        QStringLiteral("Los campos del registro %1 están vacíos, pero en el archivo ese registro es de %2.\n¿Desea "
                       "borrar los datos de %2 del archivo, o conservar el registro como está en el archivo?")
            .arg(numero)
            .arg(name);
    switch (Dialogs::askChoice(isVisible() ? this : nullptr, windowTitle(), question,
                               QStringLiteral("Borrar los datos"), QStringLiteral("Conservar el registro"))) {
    case Dialogs::Choice::First:
        return true;
    case Dialogs::Choice::Second:
        m_libro.conservarRegistro();
        Update_Form();
        return true;
    case Dialogs::Choice::Cancel:
        break;
    }
    return false;
}

bool GradeScreen::saveFailed(const QString& failure, SaveMode mode)
{
    // tableChanged goes out first, because the book's table holds the fields even when the save
    // fails. The recovery file is written right after.
    emit tableChanged();
    const std::optional<RecoveryFile::Place> kept = keepChanges();
    const QString label = QString::fromLatin1(m_instance.label);
    const QString keptPath = kept ? m_recovery.pathOf(*kept) : QString();
    QWidget* parent = isVisible() ? this : nullptr;
    // When the changes were kept in a file and the grade's path exists but is not a plain file,
    // the screen closes, except while settling, where the caller decides. m_closingKept then lets
    // closeEvent accept without asking.
    if (!keptPath.isEmpty() && gradeFileUnusable()) {
        Dialogs::showError(parent, windowTitle(),
                           failure + QStringLiteral("\nLa pantalla del %1 se cierra. Sus cambios quedan en \"%2\" y "
                                                    "KEVRA1 los ofrecerá cuando el grado se pueda abrir otra vez.")
                                         .arg(label, keptPath));
        if (mode != SaveMode::Settling) {
            m_closingKept = true;
            close();
        }
        return true;
    }
    QString message = failure;
    // The message depends on where the changes went: beside the grade file, in the state folder,
    // or, for any other kept place, in no file.
    if (kept == RecoveryFile::Place::Beside)
        message += QStringLiteral("\nLos cambios no se perdieron: siguen en la pantalla y en \"%1\".").arg(keptPath);
    else if (kept == RecoveryFile::Place::StateFolder)
        message += QStringLiteral("\nLos cambios no se perdieron: siguen en la pantalla y, como la carpeta del grado "
                                  "no admite más archivos, en \"%1\".")
                       .arg(keptPath);
    else if (kept)
        message += QStringLiteral("\nLos cambios siguen en la pantalla, pero no se pudieron copiar a ningún archivo.");
    if (kept)
        message += QStringLiteral(" Libere espacio en el disco o revise la carpeta, y vuelva a guardar.");
    Dialogs::showError(parent, windowTitle(), message);
    // When staying, the result false means stay. With nothing to keep, leaving goes on (true).
    // Otherwise the teacher decides.
    if (mode == SaveMode::Staying)
        return false;
    if (!kept)
        return true;
    const QString question =
        keptPath.isEmpty()
            ? QStringLiteral("¿Desea salir de todos modos? Los cambios del %1 se perderán.").arg(label)
            : QStringLiteral("¿Desea salir de todos modos? Los cambios del %1 quedan en \"%2\" y KEVRA1 los ofrecerá "
                             "la próxima vez que abra el grado.")
                  .arg(label, keptPath);
    return Dialogs::askYesNo(parent, windowTitle(), question);
}

std::optional<RecoveryFile::Place> GradeScreen::keepChanges()
{
    // Stopping the timer keeps a pending timeout from repeating the write. With no changes the
    // recovery file is removed and nullopt returned, which saveFailed reads as nothing kept.
    m_keepTyped->stop();
    const LibroRegistros::Textos shown = Obtener_Datos();
    if (!m_libro.hayCambios(shown)) {
        m_recovery.remove();
        return std::nullopt;
    }
    // Alongside the table to save go the digest of the grade file's table and the unsaved
    // evaluation times, which offerRecovery checks on the next opening.
    return m_recovery.write(m_libro.tablaParaGuardar(shown), RecoveryFile::digestOf(m_libro.tablaEnArchivo()),
                            m_unsavedEvaluations);
}

bool GradeScreen::gradeFileUnusable() const
{
    const QFileInfo info(QString::fromLatin1(m_instance.archivo));
    // The file counts as unusable only when the path exists and is something other than a file,
    // such as a folder; a missing file is not unusable.
    return info.exists() && !info.isFile();
}

bool GradeScreen::settleUnsavedWork()
{
    // No question when Salir is already quitting this screen, or when the book reports no changes
    // in the shown fields.
    if (m_leaving || !m_libro.hayCambios(Obtener_Datos()))
        return true;
    const QString question = QStringLiteral("¿Desea guardar los cambios del %1?\nSi no los guarda, se perderán.")
                                 .arg(QString::fromLatin1(m_instance.label));
    switch (Dialogs::askUnsavedChanges(isVisible() ? this : nullptr, windowTitle(), question)) {
    case Dialogs::UnsavedChoice::Save: {
        if (!confirmEmptiedRecord())
            return false;
        const TablaRegistros before = m_libro.tablaEnArchivo();
        const auto failure = m_libro.salir(Obtener_Datos());
        // On failure, saveFailed's answer is returned: true lets the close go on with the changes
        // kept in the recovery file.
        if (failure)
            return saveFailed(*failure, SaveMode::Settling);
        m_unsavedEvaluations.clear();
        namesSaved(before, true);
        afterTableChange();
        return true;
    }
    case Dialogs::UnsavedChoice::Drop:
        dropChanges();
        return true;
    case Dialogs::UnsavedChoice::Cancel:
        break;
    }
    return false;
}

bool GradeScreen::saveUnsavedWork()
{
    // The system is ending the session: no question now, so only the rule says who a renamed pupil is.
    const TablaRegistros before = m_libro.tablaEnArchivo();
    const auto failure = m_libro.salir(Obtener_Datos());
    if (failure) {
        Dialogs::showError(isVisible() ? this : nullptr, windowTitle(), *failure);
    } else {
        m_unsavedEvaluations.clear();
        // With ask false, renamings are settled by the rule or by earlier answers, never by a
        // dialog.
        namesSaved(before, false);
    }
    // Runs whether or not the save failed, so the recovery file matches the fields either way.
    afterTableChange();
    return !failure;
}

void GradeScreen::keepUnsavedWork()
{
    keepChanges();
}

std::optional<QString> GradeScreen::saveTable(const TablaRegistros& tabla)
{
    // The given table replaces the book's data and is shown, with the sex options following the
    // known pupil, before guardarTodo writes it.
    m_libro.recuperar(tabla);
    Update_Form();
    followPupilSex();
    const std::optional<QString> failure = m_libro.guardarTodo();
    afterTableChange();
    return failure;
}

void GradeScreen::afterTableChange()
{
    keepUnsavedWork();
    emit tableChanged();
}

void GradeScreen::dropChanges()
{
    // The lost evaluations are worked out against the table as shown, before discarding. The
    // signal goes out last, once the screen shows the file's data.
    const QMap<int, QDateTime> dropped = evaluationsLostWith(tableAsShown(), m_unsavedEvaluations);
    m_unsavedEvaluations.clear();
    m_libro.descartarCambios();
    Update_Form();
    clearResults();
    unmarkEntry();
    followPupilSex();
    afterTableChange();
    if (!dropped.isEmpty())
        emit evaluationsDropped(dropped);
}

void GradeScreen::closeEvent(QCloseEvent* event)
{
    // A screen closing itself after a failed save whose changes were kept does not ask again.
    if (m_closingKept || settleUnsavedWork())
        event->accept();
    else
        event->ignore();
}

void GradeScreen::returnToMenu()
{
    m_navigation.show(QStringLiteral("frmMenu"));
}

void GradeScreen::clearEntries()
{
    for (const EntryField& f : EntryFields)
        entry(f.campo)->clear();
    // The level cells go too: left alone they would sit beside empty fields and print
    // on the next pupil's sheet.
    clearResults();
    unmarkEntry();
}

void GradeScreen::chooseSexo(Sexo sexo)
{
    // Any click hides the sex prompt and clears the results and the mark. The evaluate buttons
    // follow only if the clicked option ended up checked.
    GradeScreenAccessibility::sexPrompt(*this)->hide();
    clearResults();
    unmarkEntry();
    const QRadioButton* chosen = sexo == Sexo::Hombre ? m_hombre : m_mujer;
    if (!chosen->isChecked())
        return;
    m_evaluarHombre->setEnabled(sexo == Sexo::Hombre);
    m_evaluarMujer->setEnabled(sexo == Sexo::Mujer);
}

EntradasPrueba GradeScreen::shownEntries() const
{
    return {.resistencia = entry(Entrada::Resistencia)->text(),
            .velocidad = entry(Entrada::Velocidad)->text(),
            .lagartijas = entry(Entrada::Lagartijas)->text(),
            .abdominales = entry(Entrada::Abdominales)->text(),
            .sentadillas = entry(Entrada::Sentadillas)->text()};
}

void GradeScreen::evaluar(Sexo sexo)
{
    const EntradasPrueba entradas = shownEntries();
    CeldasResultado antes;
    // Each cell's current text goes into antes through the member pointer its CeldaResultado
    // names, so Evaluar sees what the screen shows.
    for (const ResultCellLabel& cell : m_resultCells)
        antes.*cell.celda->texto = cell.label->text();
    // QLocale() is the user's own number format (the system's, unless a test sets another).
    const ResultadoEvaluar r =
        Evaluar(entradas, antes, normaPara(sexo, m_instance.grado), rangoConteoPara(sexo, m_instance.grado), QLocale());

    for (const ResultCellLabel& cell : m_resultCells)
        showResult(cell, r.celdas.*cell.celda->texto);

    unmarkEntry();
    // The focus moves first: a focus change takes away a tooltip, and the mark shows one.
    entry(Campo::Nombre)->setFocus();
    // Evaluar names the entry where it stopped, and that field is marked with its reason.
    if (r.paro != Entrada::Ninguna)
        markEntry(entry(r.paro), r.motivo);

    // Name and age as the record would keep them, so the history meets the record in the table.
    const RegistroAlumno asKept = RegistroAlumno::desdeTextos(Obtener_Datos());
    const QString nombre = asKept.textoVisible(Campo::Nombre);
    // The results of a slot without a name are shown, but they are nobody's to record.
    if (r.paro == Entrada::Ninguna && !NombreAlumno::plegado(nombre).isEmpty()) {
        const int numero = m_libro.registroActual();
        // Whose evaluation it is must be known before it is stored.
        if (const auto decision = decideName(numero, nombre, true))
            emit pupilNamed(numero, m_pupils(numero)->nombre, nombre, *decision);
        bool setsSex = true;
        const std::optional<KnownPupil> known = m_pupils ? m_pupils(numero) : std::nullopt;
        // The sex question comes only when the known pupil has a recorded sex that differs and the
        // name is the same pupil. The answer stays in m_changeSexAnswer until beginStep resets it,
        // so evaluating the record again does not ask again.
        if (known && known->sexo && *known->sexo != sexo && NombreAlumno::mismoAlumno(known->nombre, nombre)) {
            if (!m_changeSexAnswer) {
                const auto word = [](Sexo s) {
                    return s == Sexo::Hombre ? QStringLiteral("Hombre") : QStringLiteral("Mujer");
                };
                m_changeSexAnswer = Dialogs::askYesNo(
                    isVisible() ? this : nullptr, windowTitle(),
                    QStringLiteral("KEVRA1 tiene anotado que el sexo de %1 es \"%2\", y se ha evaluado como \"%3\".\n"
                                   "¿Desea cambiar el sexo anotado a \"%3\"? Si responde que no, la evaluación se "
                                   "guarda igual y el sexo anotado sigue siendo \"%2\".")
                        .arg(nombre.trimmed(), word(*known->sexo), word(sexo)));
            }
            setsSex = *m_changeSexAnswer;
        }
        // A record's first unsaved evaluation time is kept: value() gives the stored time if there
        // is one, otherwise now.
        m_unsavedEvaluations.insert(numero, m_unsavedEvaluations.value(numero, QDateTime::currentDateTime()));
        emit evaluated(numero, nombre, asKept.textoVisible(Campo::Edad), sexo, entradas, r.celdas, setsSex);
    }
}

void GradeScreen::setPupilLookup(PupilLookup lookup)
{
    // Refreshes at once, so the current record shows its pupil's sex and age.
    m_pupils = std::move(lookup);
    showKnownPupil();
}

std::optional<GradeScreen::KnownPupil> GradeScreen::shownPupil() const
{
    std::optional<KnownPupil> known = m_pupils ? m_pupils(m_libro.registroActual()) : std::nullopt;
    // The known pupil counts only while the shown name is the same pupil by NombreAlumno's rule;
    // typing another name over it hides the lookup.
    if (!known || !NombreAlumno::mismoAlumno(known->nombre, entry(Campo::Nombre)->text()))
        return std::nullopt;
    return known;
}

void GradeScreen::followPupilSex()
{
    followPupilSex(shownPupil());
}

void GradeScreen::followPupilSex(const std::optional<KnownPupil>& known)
{
    // Without a recorded sex, the options stay as the teacher set them.
    if (!known || !known->sexo)
        return;
    (*known->sexo == Sexo::Hombre ? m_hombre : m_mujer)->setChecked(true);
    m_evaluarHombre->setEnabled(*known->sexo == Sexo::Hombre);
    m_evaluarMujer->setEnabled(*known->sexo == Sexo::Mujer);
}

void GradeScreen::showKnownPupil()
{
    const std::optional<KnownPupil> known = shownPupil();
    followPupilSex(known);
    if (!known)
        return;
    // The age written at the import in September is stale by the first birthday: today's replaces it, and is saved
    // as any change is. The same age written otherwise (" 9", "09") is no change, and without a birth date the
    // teacher's age stays.
    QLineEdit* age = entry(Campo::Edad);
    const std::optional<int> today = Edad::cumplida(known->nacimiento, QDate::currentDate());
    bool isNumber = false;
    const int written = age->text().trimmed().toInt(&isNumber);
    // toInt fails on text such as "9 años", which then counts as different and is replaced by the
    // computed age. The field also has to admit the number's text.
    if (today && (!isNumber || written != *today) && RegistroAlumno::admiteTexto(Campo::Edad, QString::number(*today)))
        EntryValidator::showRecordText(age, QString::number(*today));
    if (!known->sexo)
        return;
    // The results of the entries as stored, as the class table shows them: seen, not evaluated again. Entries that
    // do not make a whole evaluation show nothing, and nothing is marked, until the teacher evaluates.
    const ResultadoEvaluar r = Evaluar(shownEntries(), {}, normaPara(*known->sexo, m_instance.grado),
                                       rangoConteoPara(*known->sexo, m_instance.grado), QLocale());
    if (r.paro != Entrada::Ninguna)
        return;
    for (const ResultCellLabel& cell : m_resultCells)
        showResult(cell, r.celdas.*cell.celda->texto);
}

std::optional<QString> GradeScreen::ageOnSheet() const
{
    const std::optional<KnownPupil> known = shownPupil();
    if (!known || !known->nacimiento.isValid())
        return std::nullopt;
    // The sex the options show now, or none if neither is checked.
    const std::optional<Sexo> chosen = m_hombre->isChecked()  ? std::optional(Sexo::Hombre)
                                       : m_mujer->isChecked() ? std::optional(Sexo::Mujer)
                                                              : std::nullopt;
    // The age is taken at the last recorded evaluation's date only when the checked sex and the
    // shown entries match that evaluation; otherwise it is taken at today's date.
    const bool recordedTest = known->ultima && chosen == known->ultima->sexo &&
                              HistorialEvaluaciones::mismasEntradas(known->ultima->entradas, shownEntries());
    const QString age =
        Edad::texto(known->nacimiento, recordedTest ? known->ultima->fecha.date() : QDate::currentDate());
    // No age is returned when it cannot be computed or already equals the field's text.
    if (age.isEmpty() || age == entry(Campo::Edad)->text().trimmed())
        return std::nullopt;
    return age;
}

std::optional<HistorialEvaluaciones::Decision> GradeScreen::decideName(int numero, const QString& nombre, bool ask)
{
    const std::optional<KnownPupil> known = m_pupils ? m_pupils(numero) : std::nullopt;
    // No decision when no pupil is known, the new name is blank, or it is unchanged to the letter.
    if (!known || nombre.trimmed().isEmpty() || known->nombre == nombre)
        return std::nullopt;
    // Names the rule judges to be the same pupil need no question.
    if (NombreAlumno::mismoAlumno(known->nombre, nombre))
        return HistorialEvaluaciones::Decision::Regla;
    // A remembered answer counts only for exactly the same new name in this slot, so a different
    // spelling asks again.
    if (const auto answer = m_sameAnswers.constFind(numero); answer != m_sameAnswers.cend() && answer->first == nombre)
        return answer->second ? HistorialEvaluaciones::Decision::MismoAlumno
                              : HistorialEvaluaciones::Decision::OtroAlumno;
    if (!ask)
        return HistorialEvaluaciones::Decision::Regla;
    const QString question =
        QStringLiteral(
            "El registro %1 era de %2 y ahora dice %3.\n¿Es %2 con el nombre corregido, o es otro alumno? Si "
            "es otro alumno, %2 deja este registro y conserva sus evaluaciones.")
            .arg(numero)
            .arg(known->nombre.trimmed(), nombre.trimmed());
    const Dialogs::Choice choice =
        Dialogs::askChoice(isVisible() ? this : nullptr, windowTitle(), question, QStringLiteral("Nombre corregido"),
                           QStringLiteral("Otro alumno"));
    // Cancelling leaves it to the rule, which keeps two clearly different names apart.
    if (choice == Dialogs::Choice::Cancel)
        return HistorialEvaluaciones::Decision::Regla;
    const bool same = choice == Dialogs::Choice::First;
    // Only a real answer is remembered; after a cancel the question comes again next time.
    m_sameAnswers.insert(numero, {nombre, same});
    return same ? HistorialEvaluaciones::Decision::MismoAlumno : HistorialEvaluaciones::Decision::OtroAlumno;
}

void GradeScreen::namesSaved(const TablaRegistros& before, bool ask)
{
    if (!m_pupils)
        return;
    const TablaRegistros& after = m_libro.tablaEnArchivo();
    // All records are walked, comparing visible names before and after the save; numero is 1-based
    // and slot 0-based.
    for (int numero = 1; numero <= LibroRegistros::NumeroRegistros; ++numero) {
        const std::size_t slot = std::size_t(numero - 1);
        const QString nombre = after[slot].textoVisible(Campo::Nombre);
        if (nombre == before[slot].textoVisible(Campo::Nombre))
            continue;
        if (const auto decision = decideName(numero, nombre, ask))
            emit pupilNamed(numero, before[slot].textoVisible(Campo::Nombre), nombre, *decision);
    }
}

void GradeScreen::printSheet()
{
    // A prompt for the teacher, not part of the pupil's sheet.
    GradeScreenAccessibility::sexPrompt(*this)->hide();
    // Named after the grade and the pupil, as the teacher finds it in the print queue.
    SheetPrinter(*this).print(GradeSheet::documentName(m_instance, entry(Campo::Nombre)->text()), ageOnSheet());
}

void GradeScreen::markEntry(QLineEdit* field, const QString& reason)
{
    // Only one field is marked at a time. evaluar unmarks before marking, and m_marked is what
    // unmarkEntry and the textChanged handlers look at.
    m_marked = field;
    QPalette p = field->palette();
    p.setColor(QPalette::Base, QColor(255, 210, 210));
    field->setPalette(p);
    field->setToolTip(reason);
    field->setAccessibleDescription(reason);
    GradeScreenAccessibility::showReason(*field, reason);
}

void GradeScreen::unmarkEntry()
{
    if (!m_marked)
        return;
    // A default palette takes away the pale red, and the field's usual hint returns as its
    // tooltip.
    m_marked->setPalette(QPalette());
    m_marked->setToolTip(GradeScreenAccessibility::hint(*this, *m_marked));
    m_marked->setAccessibleDescription(QString());
    m_marked = nullptr;
}
