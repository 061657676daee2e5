#include "grade_screen/PrintingState.h"

#include "forms/Form.h"
#include "grade_screen/GradeScreenLayout.h"
#include "grade_screen/SheetPrinter.h"

#include <array>

namespace {

// The option buttons fill their own background with the window's colour, so they turn white and back with it.
constexpr std::array<const char*, 2> OwnBackgroundControls{GradeScreenLayout::HombreOption.name,
                                                           GradeScreenLayout::MujerOption.name};

void setWindowColour(QWidget& widget, const QColor& colour)
{
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, colour);
    widget.setPalette(p);
}

} // namespace

PrintingState::PrintingState(Form& screen) : m_screen(screen), m_ownColour(screen.background())
{
    // A focused control would print its cursor or focus frame, and hiding it would
    // send the focus elsewhere; it gets the focus back at the end.
    m_focus = screen.focusWidget();
    if (m_focus)
        m_focus->clearFocus();

    for (const char* name : SheetPrinter::WorkingControls) {
        QWidget* control = screen.findChild<QWidget*>(QString::fromLatin1(name));
        if (control && !control->isHidden()) {
            control->hide();
            m_hidden.emplace_back(control);
        }
    }
    setBackgrounds(Qt::white);
}

PrintingState::~PrintingState()
{
    setBackgrounds(m_ownColour);
    for (const QPointer<QWidget>& control : m_hidden)
        if (control)
            control->show();
    if (m_focus)
        m_focus->setFocus();
}

void PrintingState::setBackgrounds(const QColor& colour)
{
    for (const char* name : OwnBackgroundControls)
        if (QWidget* control = m_screen.findChild<QWidget*>(QString::fromLatin1(name)))
            setWindowColour(*control, colour);
    m_screen.setBackground(colour);
}
