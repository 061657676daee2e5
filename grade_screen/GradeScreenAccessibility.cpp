#include "grade_screen/GradeScreenAccessibility.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QString>
#include <QToolTip>

#include <array>
#include <functional>
#include <initializer_list>

namespace {

struct EntryHint
{
    const char* field;
    const char* hint;
    const char* placeholder; // the unit, shown while the field is empty
};

// The placeholders fit their fields in the fields' own face: "repeticiones" would be cut to "repeti…", and so it is
// "rep.", written out in the hint.

// "." separates minutes from seconds in every locale, as the norms and the methodology write times.
constexpr std::array<EntryHint, 7> EntryHints{{
    {"txtNombre", "Nombre del alumno o de la alumna", ""},
    {"txtedad", "Edad en años cumplidos, por ejemplo 9", "años"},
    {"txtresistencia", "Tiempo de 400 m en minutos.segundos: 2.35 son 2 min 35 s", "min.seg"},
    {"txtvelocidad", "Tiempo de 50 m en segundos: 9.4 son 9 s y 4 décimas", "seg"},
    {"txtlagartijas", "Lagartijas: número de repeticiones bien hechas, por ejemplo 12", "rep."},
    {"txtabdominales", "Abdominales: número de repeticiones completas, por ejemplo 20", "rep."},
    {"txtsentadillas", "Sentadillas: repeticiones hechas en 20 segundos, por ejemplo 15", "rep."},
}};

struct ButtonShortcut
{
    const char* button;
    const char* tip;
    QKeySequence keys;
};

const EntryHint* hintFor(const QString& field)
{
    for (const EntryHint& h : EntryHints)
        if (field == QLatin1String(h.field))
            return &h;
    return nullptr;
}

QPushButton* button(QWidget& screen, const char* name)
{
    return screen.findChild<QPushButton*>(QString::fromLatin1(name));
}

void addShortcut(QWidget& screen, const QKeySequence& keys, std::function<void()> action)
{
    auto* shortcut = new QShortcut(keys, &screen);
    QObject::connect(shortcut, &QShortcut::activated, &screen, std::move(action));
}

} // namespace

namespace GradeScreenAccessibility {

void attach(QWidget& screen)
{
    for (const EntryHint& h : EntryHints)
        if (auto* field = screen.findChild<QLineEdit*>(QString::fromLatin1(h.field))) {
            field->setToolTip(QString::fromUtf8(h.hint));
            field->setPlaceholderText(QString::fromUtf8(h.placeholder));
        }

    // Key names as a Spanish keyboard prints them.
    const std::initializer_list<ButtonShortcut> shortcuts{
        {"cmdGuardarReg", "Guardar Registro (Ctrl+G)", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"cmdRegSiguiente", "Registro Siguiente (Av Pág)", QKeySequence(Qt::Key_PageDown)},
        {"cmdRegAnterior", "Registro Anterior (Re Pág)", QKeySequence(Qt::Key_PageUp)},
        {"Command2", "IMPRIMIR (Ctrl+P)", QKeySequence(Qt::CTRL | Qt::Key_P)},
    };
    for (const ButtonShortcut& s : shortcuts)
        if (QPushButton* b = button(screen, s.button)) {
            b->setToolTip(QString::fromUtf8(s.tip));
            // click() does nothing while the button is disabled, as a mouse click would.
            addShortcut(screen, s.keys, [b] { b->click(); });
        }

    // One key for evaluating: the button that the sex choice left enabled. Before any choice both are, and the key
    // waits for the choice rather than guess the pupil's sex.
    QPushButton* hombre = button(screen, "Command3");
    QPushButton* mujer = button(screen, "Command4");
    if (hombre && mujer) {
        hombre->setToolTip(QStringLiteral("Procesar: evalúa a un niño (Ctrl+E)"));
        mujer->setToolTip(QStringLiteral("Datos: evalúa a una niña (Ctrl+E)"));
        addShortcut(screen, QKeySequence(Qt::CTRL | Qt::Key_E), [hombre, mujer] {
            if (hombre->isEnabled() != mujer->isEnabled())
                (hombre->isEnabled() ? hombre : mujer)->click();
        });
    }
}

QString hint(const QLineEdit& field)
{
    const EntryHint* h = hintFor(field.objectName());
    return h ? QString::fromUtf8(h->hint) : QString();
}

void showValue(QLabel& label, const QString& text)
{
    label.setText(text);
    // The label's accessible name stays what it is ("NIVEL PROMEDIO puntaje"); its text is the description, which a
    // screen reader speaks after the name and is told of when it changes.
    label.setAccessibleDescription(text);
}

void showReason(QLineEdit& field, const QString& reason)
{
    // Just right of the field, level with it, where the eyes already are; the field's own tooltip says it again on
    // hover once this one is gone.
    QToolTip::showText(field.mapToGlobal(QPoint(field.width(), 0)), reason, &field);
}

} // namespace GradeScreenAccessibility
