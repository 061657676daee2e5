/*
 * Keeps each entry field's text to what its record field admits. validate() finds the stretch that
 * differs from the last accepted text, drops control characters from it, composes it in NFC
 * together with the text before it, and accepts the result only if RegistroAlumno admits it.
 * m_accepted is the state shared between calls: an accepted edit updates it, and showRecordText
 * sets it too, so record text the teacher leaves alone is never rewritten.
 */
#include "grade_screen/EntryValidator.h"

#include <QLineEdit>

#include <algorithm>

namespace {

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x1F || (u >= 0x7F && u <= 0x9F);
}

bool separatesWords(QChar c)
{
    return c == u'\t' || c == u'\r' || c == u'\n';
}

QString withoutControls(QStringView added)
{
    QString kept;
    kept.reserve(added.size());
    bool gap = false;
    for (const QChar c : added) {
        if (separatesWords(c)) {
            gap = true;
            continue;
        }
        if (isControl(c))
            continue;
        // A space is added only between two kept characters. For the added text "a\r\nb", the CR
        // sets gap, the LF keeps it set, and "b" gets one space before it, giving "a b". A leading
        // tab, or one next to a space, adds nothing.
        if (gap && !kept.isEmpty() && !kept.endsWith(u' ') && c != u' ')
            kept += u' ';
        gap = false;
        kept += c;
    }
    return kept;
}

} // namespace

EntryValidator::EntryValidator(RegistroAlumno::Campo campo, QObject* parent) : QValidator(parent), m_campo(campo) {}

QValidator::State EntryValidator::validate(QString& input, int& position) const
{
    // What was typed or pasted lies between the head and the tail the text shares with the one last accepted.
    const qsizetype shorter = std::min(input.size(), m_accepted.size());
    // The tail search stops at shorter - head, so head and tail never overlap. Typing "a" into
    // "aa" gives head 2, tail 0 and added "a".
    qsizetype head = 0;
    while (head < shorter && input[head] == m_accepted[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && input[input.size() - 1 - tail] == m_accepted[m_accepted.size() - 1 - tail])
        ++tail;

    const QStringView added = QStringView(input).sliced(head, input.size() - head - tail);
    qsizetype addedLength = 0;
    if (!added.isEmpty()) {
        const QString kept = withoutControls(added);
        addedLength = kept.size();
        // The head takes part in the composition, so that an accent typed after its letter joins it.
        const QString upToAdded = (input.left(head) + kept).normalized(QString::NormalizationForm_C);
        const QString result = upToAdded + input.right(tail);
        if (result != input) {
            input = result;
            position = int(upToAdded.size());
        }
    }

    // A refused edit leaves m_accepted as it was. tooLong is emitted only when more than one
    // character arrived and the text is wider than the field, so one key pressed in a full field
    // is refused silently.
    if (!RegistroAlumno::admiteTexto(m_campo, input)) {
        if (addedLength > 1 && input.size() > RegistroAlumno::anchura(m_campo))
            emit tooLong(tooLongReason(RegistroAlumno::anchura(m_campo)));
        return Invalid;
    }
    m_accepted = input;
    return Acceptable;
}

void EntryValidator::showRecordText(QLineEdit* field, const QString& text)
{
    if (auto* validator = field->findChild<EntryValidator*>(QString(), Qt::FindDirectChildrenOnly);
        validator && validator == field->validator())
        validator->m_accepted = text;
    field->setText(text);
}

QString EntryValidator::tooLongReason(int allowed)
{
    return QStringLiteral("No se ha pegado: en este campo caben %1 letras como máximo").arg(allowed);
}
