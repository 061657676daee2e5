#pragma once
// The grade screen: one pupil's entries, their evaluation and the grade's record book.
// The six grades are six instances of this one screen, each set up by its GradeInstance.

#include "evaluation/Evaluar.h"
#include "evaluation/Sexo.h"
#include "forms/UnsavedWork.h"
#include "grade_screen/GradeForm.h"
#include "grade_screen/GradeInstance.h"
#include "records/GradeFileLock.h"
#include "records/LibroRegistros.h"
#include "records/RecoveryFile.h"
#include "results/HistorialEvaluaciones.h"

#include <QDateTime>
#include <QHash>
#include <QMap>

#include <functional>
#include <optional>

class Navigation;
class QTimer;

class GradeScreen : public GradeForm, public UnsavedWork
{
    Q_OBJECT
public:
    // Builds the screen and runs its creation sequence: the date, the grade file locked and loaded
    // into the table, changes a killed copy left offered back, record 1 shown. When the file cannot be read, or
    // another grade screen, in this program or another, holds it, that is said and there is no screen, but the
    // program and the other grades go on; a lock left by another computer may be taken over. Where no lock or
    // journal can be made beside the file, the teacher is asked whether to go on without that protection.
    static GradeScreen* create(const GradeInstance& instance, Navigation& navigation,
                               FileAccess& files = FileAccess::local());

    // The grade's records as the screen holds them, edits not yet saved included, the entry fields too: the table as
    // "Salir" would write it now.
    TablaRegistros tableAsShown() const { return m_libro.tablaParaGuardar(Obtener_Datos()); }
    // A table written elsewhere (an imported list) becomes the screen's, and is saved as "Salir" saves. Its own
    // changes are settled first. A failed save keeps the table as unsaved changes; the Spanish message says why.
    std::optional<QString> saveTable(const TablaRegistros& tabla);
    // Takes the entry fields into the table, as a record step does, then shows record numero (1 to 150).
    void showRecord(int numero);

    // What the program knows of the pupil who sits in a slot: the name the pupil was last saved with, the sex and
    // the birth date, where known, and the pupil's last recorded evaluation. Given by the program once the screen
    // exists; without it no pupil is known.
    struct KnownPupil
    {
        QString nombre;
        std::optional<Sexo> sexo;
        QDate nacimiento;
        std::optional<HistorialEvaluaciones::Evaluacion> ultima;
    };
    using PupilLookup = std::function<std::optional<KnownPupil>(int numero)>;
    void setPupilLookup(PupilLookup lookup);

    // Work not yet saved: the table, with the entry fields as "Salir" would take them, differs from the grade file.
    // Settling it asks to save it as "Salir" writes it, to drop it, or to cancel; a save that fails asks whether to
    // leave all the same, the changes kept in the recovery file. Keeping it writes the recovery file.
    bool settleUnsavedWork() override;
    bool saveUnsavedWork() override;
    void keepUnsavedWork() override;

signals:
    // The record book's table, the record shown or what the grade file holds changed: a step, a save, Salir,
    // showRecord, changes recovered or dropped.
    void tableChanged();
    // An evaluation of a slot with a name went through every entry (Procesar or Datos), which the history keeps once
    // for each test: the record's number, its name and age as the record keeps them, the sex it was scored for, the
    // five entries and the eight results; setsSex is false when the teacher kept the pupil's stored sex though
    // scoring with the other one's norms.
    void evaluated(int numero, const QString& nombre, const QString& edad, Sexo sexo, const EntradasPrueba& entradas,
                   const CeldasResultado& celdas, bool setsSex);
    // A name saved or evaluated in a slot whose known pupil has another name: the same pupil by the rule
    // (Decision::Regla), or as the teacher answered.
    void pupilNamed(int numero, const QString& before, const QString& nombre, HistorialEvaluaciones::Decision decision);
    // Records whose evaluations since their last save were dropped with the record ("No guardar", changes a killed
    // copy left refused): each record's number with the time of the first such evaluation. The history forgets them.
    void evaluationsDropped(const QMap<int, QDateTime>& since);

protected:
    // The close box asks about unsaved work first, and the window stays when the question is cancelled.
    void closeEvent(QCloseEvent* event) override;

private:
    GradeScreen(const GradeInstance& instance, Navigation& navigation, FileAccess& files);

    void connectControls();
    void chainTabOrder();

    // The record book's moves between the current record and the entry fields.
    void Update_Form();
    LibroRegistros::Textos Obtener_Datos() const;
    // The buttons "Guardar Registro", "Registro Anterior", "Registro Siguiente" and "Salir", each running the
    // record book's operation of the same name.
    void guardarRegistro();
    void registroAnterior();
    void registroSiguiente();
    void salir();
    // What either record step does before the record book moves, even one it refuses: the number it leads to, the
    // focus back on the name, the result cells emptied and the mark taken away.
    void beginStep(int numero);
    // The grade file's lock, taken over from another computer when the teacher says so; a lock that is refused is
    // told of. The grade opens only when Locked, or NotCreated where no lock can be made.
    GradeFileLock::Outcome lock();
    // What the teacher was doing when a save failed.
    enum class SaveMode { Staying, Leaving, Settling };
    // After a save that failed, nothing is lost: the changes stay on the screen and in the recovery file, and the
    // message says what failed and where they are. A grade file that is no file any more closes this screen alone,
    // its changes kept. Leaving asks whether to go all the same. True when the teacher may go (or the screen went).
    bool saveFailed(const QString& failure, SaveMode mode);
    // The recovery file follows the table with the entry fields as "Salir" would take them; nothing when there is
    // nothing to keep (and then no recovery file).
    std::optional<RecoveryFile::Place> keepChanges();
    // Whether the grade file's name holds something that is no file (a folder), which no save can mend.
    bool gradeFileUnusable() const;
    // "Salir" never empties a pupil's record in the grade file without asking (as after "Borrar"): the pupil's data
    // deleted, the record kept as the file holds it, or neither (false).
    bool confirmEmptiedRecord();
    // The evaluations of records that differ from the grade file in this table, which dropping it loses.
    QMap<int, QDateTime> evaluationsLostWith(const TablaRegistros& table,
                                             const QMap<int, QDateTime>& evaluations) const;
    // Changes a copy of the program left unsaved when it ended abnormally: offered back, or dropped. Another grade's
    // are set aside and never offered; a question a system ending interrupted keeps them for the next start.
    void offerRecovery();
    // After every change of the table: the recovery file follows it, and whoever watches the table hears of it.
    void afterTableChange();
    // The table back to what the grade file holds.
    void dropChanges();

    // The pupil's known sex chosen for the record shown, as the teacher's own choice would; an unknown one leaves
    // the choice as it is.
    void followPupilSex();
    void followPupilSex(const std::optional<KnownPupil>& known);
    // A pupil shown by a step, showRecord or the opening: the known sex chosen, the age brought up to today from the
    // birth date, and the results of the entries as stored in the result cells, never recorded.
    void showKnownPupil();
    // The slot's known pupil when the name shown is that pupil's by the rule.
    std::optional<KnownPupil> shownPupil() const;
    // The age the printed sheet gives: the pupil's on the day of the test, when the birth date is known and that
    // differs from the field's; the last recorded test when the entries and sex shown are its, today otherwise.
    std::optional<QString> ageOnSheet() const;
    // The slot's known pupil when the name shown or saved is clearly someone else's asks, once for each name, whether
    // it is that pupil with a corrected name; a name by the rule is the same pupil. None when no pupil is known or the
    // name is the known one. Asked only when ask is true; otherwise only the rule decides.
    std::optional<HistorialEvaluaciones::Decision> decideName(int numero, const QString& nombre, bool ask);
    // After a save: every slot whose name changed tells the history who its pupil now is.
    void namesSaved(const TablaRegistros& before, bool ask);

    void returnToMenu();
    void clearEntries();
    void chooseSexo(Sexo sexo);
    // "Procesar" for a boy, "Datos" for a girl: the five test entries scored into the result cells.
    void evaluar(Sexo sexo);
    EntradasPrueba shownEntries() const;
    void printSheet();
    // An entry that stopped the evaluation shows it, with the reason beside it at once and as its tooltip in place
    // of its hint, until it is edited or an evaluation gets past it; a record step, "Borrar" or a sex choice takes it
    // away too, so that it never flags the next pupil.
    void markEntry(QLineEdit* field, const QString& reason);
    void unmarkEntry();

    Navigation& m_navigation;
    // Held from before the grade file is read until the screen goes, and so released after the record book.
    GradeFileLock m_lock;
    LibroRegistros m_libro;
    RecoveryFile m_recovery;
    // Typed work reaches the recovery file a moment after the typing stops, never at every key.
    QTimer* m_keepTyped = nullptr;
    // Records evaluated since their last save, with the time of the first such evaluation.
    QMap<int, QDateTime> m_unsavedEvaluations;
    // The teacher chose to leave with changes the disk did not take: they are in the recovery file, asked no more.
    bool m_leaving = false;
    bool m_closingKept = false;

    QLineEdit* m_marked = nullptr;

    PupilLookup m_pupils;
    // The teacher's answers for this screen: whether a name is the slot's pupil corrected, by slot and name; and for
    // the record shown, whether to keep the stored sex when scoring with the other one.
    QHash<int, std::pair<QString, bool>> m_sameAnswers;
    std::optional<bool> m_changeSexAnswer;
};
