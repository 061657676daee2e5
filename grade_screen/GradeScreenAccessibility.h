#pragma once
// What lets a grade screen be used from the keyboard alone and heard through a screen reader: the entry fields'
// hints and placeholders, the shortcuts of the button row, the values of the result cells, the reason an
// evaluation stopped shown at once beside its field, and the prompt for a sex when the evaluation key comes first.

class GradeForm;
class QLabel;
class QLineEdit;
class QString;

namespace GradeScreenAccessibility {

// Hints and placeholders on the entry fields and shortcuts for the buttons, as the layout's rows give them. The
// buttons' captions and the tab order stay as they are; each shortcut is named in its button's tooltip. The keys
// work from every control of the screen: an entry field does not keep one of them for itself (Ctrl+E is "end of
// line" to a line edit on some desktops). The evaluation key pressed before a sex is chosen shows the sex prompt.
void attach(GradeForm& screen);

// "Elija Hombre o Mujer" beside the sex options (lblElijaSexo), hidden until the evaluation key asks for a sex.
QLabel* sexPrompt(const GradeForm& screen);

// The hint one of the screen's entry fields shows on hover while it is not marked.
QString hint(const GradeForm& screen, const QLineEdit& field);

// A label's new text, which a screen reader hears beside the label's fixed name.
void showValue(QLabel& label, const QString& text);

// The reason an evaluation stopped at this field, shown beside it at once without the mouse.
void showReason(QLineEdit& field, const QString& reason);

} // namespace GradeScreenAccessibility
