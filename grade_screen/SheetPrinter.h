#pragma once
// Prints a grade screen as the pupil's evaluation sheet: one page on the default printer,
// with the working controls hidden and a white background only while the page is recorded.
// When the page does not reach the printer, or the print system does not answer in time, the same page can be
// saved as a PDF file.

#include <QString>

#include <array>

class Form;

class SheetPrinter
{
public:
    // The controls that serve only for work on the screen, in the order they are hidden.
    static constexpr std::array<const char*, 13> WorkingControls{
        "Frame1",   "Label9",   "Label10",  "cmdGuardarReg", "cmdRegAnterior", "cmdRegSiguiente", "cmdRegresar",
        "cmdSalir", "Command1", "Command3", "Command2",      "Command4",       "Image1"};

    explicit SheetPrinter(Form& screen);

    // One document of one page, named documentName in the print queue. When there is no printer, it refuses the
    // job or the print system does not answer within PrintJob::Wait, says so and offers to save the same page as a
    // PDF file.
    void print(const QString& documentName);

private:
    Form& m_screen;
};
