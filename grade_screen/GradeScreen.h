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

class Navigation;

class GradeScreen : public GradeForm, public UnsavedWork
{
    Q_OBJECT
public:
    // Builds the screen and runs its creation sequence: the date, the grade file locked and loaded
    // into the table, record 1 shown. When the file cannot be read the failure is shown,
    // the program ends, and there is no screen. When another grade screen, in this program or
    // another, holds the file, that is said and there is no screen, but the program goes on; a lock
    // left by another computer may be taken over. Where no lock or journal can be made beside the
    // file, the teacher is asked whether to go on without that protection.
    static GradeScreen* create(const GradeInstance& instance, Navigation& navigation,
                               FileAccess& files = FileAccess::local());

    // The grade's records as the screen holds them, edits not yet saved included, the entry fields too: the table as
    // "Salir" would write it now.
    TablaRegistros tableAsShown() const { return m_libro.tablaParaGuardar(Obtener_Datos()); }
    // Takes the entry fields into the table, as a record step does, then shows record numero (1 to 150).
    void showRecord(int numero);

    // Work not yet saved: the table, with the entry fields as "Salir" would take them, differs from the grade file.
    // Settling it asks to save it as "Salir" writes it, to drop it, or to cancel; keeping it writes the recovery file.
    bool settleUnsavedWork() override;
    bool saveUnsavedWork() override;
    void keepUnsavedWork() override;

signals:
    // The record book's table, the record shown or what the grade file holds changed: a step, a save, Salir,
    // showRecord, changes recovered or dropped.
    void tableChanged();
    // An evaluation went through every entry (Procesar or Datos): the record's number, its name and age as the
    // record keeps them, the sex it was scored for, the five entries and the eight results.
    void evaluated(int numero, const QString& nombre, const QString& edad, Sexo sexo, const EntradasPrueba& entradas,
                   const CeldasResultado& celdas);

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
    // A grade file that cannot be used ends the program after saying why.
    void fail(const QString& message);
    // Changes a copy of the program left unsaved when it ended abnormally: offered back, or dropped.
    void offerRecovery();
    // After every change of the table: the recovery file follows it, and whoever watches the table hears of it.
    void afterTableChange();
    // The table back to what the grade file holds.
    void dropChanges();

    void returnToMenu();
    void clearEntries();
    void chooseSexo(Sexo sexo);
    // "Procesar" for a boy, "Datos" for a girl: the five test entries scored into the result cells.
    void evaluar(Sexo sexo);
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

    QLineEdit* m_marked = nullptr;
};
