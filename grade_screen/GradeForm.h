#pragma once
// A grade screen's controls as they are designed, and no more: labels, entry fields, options, result cells, the
// button row and the pictures, each in its place. The working grade screen adds what they do; a sheet drawn from a
// pupil's data uses them as they stand, without a record book or a grade file.

#include "evaluation/Evaluar.h"
#include "forms/Form.h"
#include "grade_screen/GradeInstance.h"
#include "records/RegistroAlumno.h"

#include <array>
#include <vector>

class FormButton;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace GradeScreenLayout {
struct Button;
struct ResultCell;
} // namespace GradeScreenLayout

class GradeForm : public Form
{
    Q_OBJECT
public:
    explicit GradeForm(const GradeInstance& instance);

    const GradeInstance& instance() const { return m_instance; }

    // Today as a sheet's date label shows it: the locale's short date.
    static QString todayText();

    using Campo = RegistroAlumno::Campo;

    // A button of the row, with the row of the layout it was made from.
    struct RowButton
    {
        const GradeScreenLayout::Button* look;
        FormButton* button;
    };

    QLineEdit* entry(Campo campo) const { return m_entries[std::size_t(campo)]; }
    // Left to right: GradeScreenLayout::ButtonRow.
    const std::vector<RowButton>& rowButtons() const { return m_rowButtons; }
    // The controls the layout leaves off the printed sheet, in the order they were made.
    const std::vector<QWidget*>& hiddenOnSheet() const { return m_hiddenOnSheet; }
    // The sex options, which fill their own background with the window's colour.
    std::array<QRadioButton*, 2> sexOptions() const { return {m_hombre, m_mujer}; }

    // What this screen shows of the pupil (entries, sex, results, date) shown the same on another form of its grade.
    void showSameOn(GradeForm& other) const;

protected:
    void paintEvent(QPaintEvent* event) override;

    // A result cell on the screen, with the cell it shows and the row of the layout it was made from.
    struct ResultCellLabel
    {
        const CeldaResultado* celda;
        const GradeScreenLayout::ResultCell* look;
        QLabel* label;
    };

    // The entry field that holds this test result.
    QLineEdit* entry(Entrada entrada) const;

    void showResult(const ResultCellLabel& cell, const QString& text);
    void clearResults();

    const GradeInstance& m_instance;

    // Indexed by RegistroAlumno::Campo, so each field meets its record field whatever the screen's order.
    std::array<QLineEdit*, RegistroAlumno::NumeroCampos> m_entries{};
    // In the order they are emptied and filled: GradeScreenLayout::ResultCells.
    std::array<ResultCellLabel, 8> m_resultCells{};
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

private:
    void buildControls();
    // Every control is made through this, so that printing knows the ones the layout leaves off the sheet.
    template <typename Widget, typename Look> Widget* made(Widget* control, const Look& look);
    // A table row the screen did not make ends the program at once, before anything relies on it.
    void checkMadeAsLaidOut() const;

    std::vector<RowButton> m_rowButtons;
    std::vector<QWidget*> m_hiddenOnSheet;
};
