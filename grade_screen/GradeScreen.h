#pragma once
// The grade screen: one pupil's entries, their evaluation and the grade's record book.
// The six grades are six instances of this one screen, each set up by its GradeInstance.

#include "evaluation/Evaluar.h"
#include "evaluation/Normas.h"
#include "forms/Form.h"
#include "forms/UnsavedWork.h"
#include "grade_screen/GradeInstance.h"
#include "records/GradeFileLock.h"
#include "records/LibroRegistros.h"
#include "records/RecoveryFile.h"

#include <array>

class FormButton;
class QLabel;
class QLineEdit;
class QRadioButton;
class Navigation;

namespace GradeScreenLayout {
struct ResultCell;
}

class GradeScreen : public Form, public UnsavedWork
{
    Q_OBJECT
public:
    // Builds the screen and runs its creation sequence: the date, the grade file locked and loaded
    // into the table, record 1 shown. When the file cannot be read the failure is shown,
    // the program ends, and there is no screen. When another grade screen, in this program or
    // another, holds the file, that is said and there is no screen, but the program goes on.
    static GradeScreen* create(const GradeInstance& grado, Navigation& navigation,
                               FileAccess& files = FileAccess::local());

    // Work not yet saved: the table, with the entry fields as "Salir" would take them, differs from the grade file.
    // Settling it asks to save it as "Salir" writes it, to drop it, or to cancel; keeping it writes the recovery file.
    bool settleUnsavedWork() override;
    bool saveUnsavedWork() override;
    void keepUnsavedWork() override;

signals:
    // The record book's table changed, or what the grade file holds: a step, a save, changes recovered or dropped.
    void tableChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The close box asks about unsaved work first, and the window stays when the question is cancelled.
    void closeEvent(QCloseEvent* event) override;

private:
    using Campo = RegistroAlumno::Campo;

    // A result cell on the screen, with the row of the layout it was made from.
    struct ResultCellLabel
    {
        const GradeScreenLayout::ResultCell* look;
        QLabel* label;
    };

    GradeScreen(const GradeInstance& grado, Navigation& navigation, FileAccess& files);

    void buildControls();
    void chainTabOrder();

    QLineEdit* entry(Campo campo) const { return m_entries[std::size_t(campo)]; }
    // The entry field that holds this test result.
    QLineEdit* entry(Entrada entrada) const;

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
    void beginStep(int number);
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

    void showResult(const ResultCellLabel& cell, const QString& text);
    void clearResults();
    // An entry that stopped the evaluation shows it, with the reason beside it at once and as its tooltip in place
    // of its hint, until it is edited or an evaluation gets past it; a record step, "Borrar" or a sex choice takes it
    // away too, so that it never flags the next pupil.
    void markEntry(QLineEdit* field, const QString& reason);
    void unmarkEntry();

    const GradeInstance& m_grado;
    Navigation& m_navigation;
    // Held from before the grade file is read until the screen goes, and so released after the record book.
    GradeFileLock m_lock;
    LibroRegistros m_libro;
    RecoveryFile m_recovery;

    // Indexed by RegistroAlumno::Campo, so each field meets its record field whatever the screen's order.
    std::array<QLineEdit*, RegistroAlumno::NumeroCampos> m_entries{};
    // In the order they are emptied and filled: GradeScreenLayout::ResultCells.
    std::array<ResultCellLabel, 8> m_resultCells{};
    QLineEdit* m_marked = nullptr;
    QLabel* m_recordNumber = nullptr; // Label9
    QLabel* m_date = nullptr;         // Label28
    QRadioButton* m_hombre = nullptr; // Option1
    QRadioButton* m_mujer = nullptr;  // Option2

    // The button row, left to right, each named after what it runs.
    FormButton* m_guardarRegistro = nullptr;   // cmdGuardarReg
    FormButton* m_registroSiguiente = nullptr; // cmdRegSiguiente
    FormButton* m_registroAnterior = nullptr;  // cmdRegAnterior
    FormButton* m_returnToMenu = nullptr;      // cmdRegresar
    FormButton* m_clearEntries = nullptr;      // Command1 "Borrar"
    FormButton* m_evaluarHombre = nullptr;     // Command3 "Procesar"
    FormButton* m_evaluarMujer = nullptr;      // Command4 "Datos"
    FormButton* m_printSheet = nullptr;        // Command2 "IMPRIMIR"
    FormButton* m_salir = nullptr;             // cmdSalir
};
