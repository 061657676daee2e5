#pragma once
// The grade screen: one pupil's entries, their evaluation and the grade's record book.
// The six grades are six instances of this one screen, each set up by its GradoInstancia.

#include "Form.h"
#include "GradoInstancia.h"
#include "Normas.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;
class ScreenSet;

class GradeScreen : public Form
{
    Q_OBJECT
public:
    GradeScreen(const GradoInstancia& grado, ScreenSet& screens);

    const GradoInstancia& grado() const { return m_grado; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void chooseSex(QRadioButton* option);
    void clearEntries();
    void clearResults();
    void setResultCell(QLabel* cell, const QString& text);
    void evaluate(Sexo sexo);
    // An entry that stopped the evaluation shows it, with the reason as its tooltip,
    // until it is edited or an evaluation gets past it.
    void markEntry(QLineEdit* entry, const QString& reason);
    void unmarkEntry();

    const GradoInstancia& m_grado;
    ScreenSet& m_screens;
    // In record order: Nombre, Edad, Resistencia, Velocidad, Lagartijas, Abdominales, Sentadillas
    // as the screen lists them.
    std::array<QLineEdit*, 7> m_entries{};
    // Label11, Label12, Label13, Label19, Label23, Label24, Label25, Label26.
    std::array<QLabel*, 8> m_results{};
    QLineEdit* m_marked = nullptr;
};
