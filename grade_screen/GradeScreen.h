#pragma once
// The grade screen: one pupil's entries, their evaluation and the grade's record book.
// The six grades are six instances of this one screen, each set up by its GradeInstance.

#include "evaluation/Normas.h"
#include "forms/Form.h"
#include "grade_screen/GradeInstance.h"
#include "records/LibroRegistros.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;
class Navigation;

class GradeScreen : public Form
{
    Q_OBJECT
public:
    // Builds the screen and runs its creation sequence: the date, the grade file loaded
    // into the table, record 1 shown. When the file cannot be read the failure is shown,
    // the program ends, and there is no screen.
    static GradeScreen* create(const GradeInstance& grado, Navigation& navigation,
                               FileAccess& files = FileAccess::local());

    const GradeInstance& grado() const { return m_grado; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GradeScreen(const GradeInstance& grado, Navigation& navigation, FileAccess& files);

    void buildControls();
    // The record book's moves between the current record and the entry fields.
    void Update_Form();
    LibroRegistros::Textos Obtener_Datos() const;
    void saveCurrent();
    void step(bool forward);
    void saveAllAndEnd();
    // A grade file that cannot be used ends the program after saying why.
    void fail(const QString& message);

    void chooseSex(QRadioButton* option);
    void clearEntries();
    void clearResults();
    void setResultCell(std::size_t index, const QString& text);
    void evaluate(Sexo sexo);
    // An entry that stopped the evaluation shows it, with the reason as its tooltip,
    // until it is edited or an evaluation gets past it.
    void markEntry(QLineEdit* entry, const QString& reason);
    void unmarkEntry();

    const GradeInstance& m_grado;
    Navigation& m_navigation;
    LibroRegistros m_libro;
    // As the screen lists them: Nombre, Edad, Resistencia, Velocidad, Lagartijas, Abdominales, Sentadillas.
    std::array<QLineEdit*, 7> m_entries{};
    // Label11, Label12, Label13, Label19, Label23, Label24, Label25, Label26.
    std::array<QLabel*, 8> m_results{};
    QLineEdit* m_marked = nullptr;
    QLabel* m_recordNumber = nullptr;
};
