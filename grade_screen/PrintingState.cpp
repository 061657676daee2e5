#include "grade_screen/PrintingState.h"

#include "grade_screen/GradeForm.h"
#include "grade_screen/GradeScreenLayout.h"

#include <QRadioButton>

namespace {

void setWindowColour(QWidget& widget, const QColor& colour)
{
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, colour);
    widget.setPalette(p);
}

} // namespace

PrintingState::PrintingState(GradeForm& screen) : m_screen(screen), m_ownColour(screen.background())
{
    // A focused control would print its cursor or focus frame, and hiding it would
    // send the focus elsewhere; it gets the focus back at the end.
    m_focus = screen.focusWidget();
    if (m_focus)
        m_focus->clearFocus();

    for (QWidget* control : screen.hiddenOnSheet()) {
        if (!control->isHidden()) {
            control->hide();
            m_hidden.emplace_back(control);
        }
    }
    // An empty field's placeholder names the unit to type; on paper it would read as a result.
    for (const GradeScreenLayout::EntryField& f : GradeScreenLayout::EntryFields) {
        QLineEdit* field = screen.entry(f.campo);
        if (!field->placeholderText().isEmpty()) {
            field->setPlaceholderText(QString());
            m_withoutPlaceholder.emplace_back(field, f.placeholder);
        }
    }
    setBackgrounds(Qt::white);
}

PrintingState::~PrintingState()
{
    setBackgrounds(m_ownColour);
    for (const auto& [field, placeholder] : m_withoutPlaceholder)
        if (field)
            field->setPlaceholderText(QString::fromUtf8(placeholder));
    for (const QPointer<QWidget>& control : m_hidden)
        if (control)
            control->show();
    if (m_focus)
        m_focus->setFocus();
}

void PrintingState::setBackgrounds(const QColor& colour)
{
    // The option buttons fill their own background with the window's colour, so they turn white and back with it.
    for (QRadioButton* option : m_screen.sexOptions())
        setWindowColour(*option, colour);
    m_screen.setBackground(colour);
}
