#pragma once
// Keeps an entry field to what its record field can store: its width, only characters that the grade file's
// Windows-1252 can hold, and none of the control characters a teacher never means to put in a name or a result.
//
// What is typed or pasted is taken in NFC, so a letter written with a combining accent becomes the one Windows-1252
// letter it is ("e" and U+0301 become "é"). Control characters in it (U+0000-U+001F and U+007F-U+009F) are taken
// out and the rest is kept: a tab, CR or LF between two words, alone or in a run such as CR LF, becomes one space,
// so cells copied from a spreadsheet row read as words; at either end of what is pasted, or beside a space, it goes,
// as every other control character does. What is left must still fit the field and the code page, or the whole
// edit is refused: never cut to fit. A key typed into a full field is simply not taken; a paste that would overflow
// it says why (tooLong), since the teacher would otherwise not know that nothing was pasted.
//
// Text the record book puts in the field (showRecordText) is kept as it is, and so is what of it the teacher does
// not touch: an old grade file may hold bytes that read as C1 characters, and a record that is only looked at must
// go back to its file unchanged.

#include "records/RegistroAlumno.h"

#include <QString>
#include <QValidator>

class QLineEdit;

class EntryValidator : public QValidator
{
    Q_OBJECT
public:
    EntryValidator(RegistroAlumno::Campo campo, QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;

    // Shows the record book's text in a field that has an EntryValidator, as it is.
    static void showRecordText(QLineEdit* field, const QString& text);

    // Why a paste longer than the field was refused, in the teacher's words.
    static QString tooLongReason(int allowed);

signals:
    // More than one character was pasted or dropped at once, and the field cannot hold the result.
    void tooLong(const QString& reason) const;

private:
    RegistroAlumno::Campo m_campo;
    // The field's text as last accepted; what differs from it is what was just typed or pasted. Qt checks a field
    // through the const validate(), so the field's last text is kept there too.
    mutable QString m_accepted;
};
