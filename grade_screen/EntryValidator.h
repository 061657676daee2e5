#pragma once
// Keeps an entry field to what its record field can store: its width, and only
// characters that the grade file's Windows-1252 can hold.

#include "records/RegistroAlumno.h"

#include <QValidator>

class EntryValidator : public QValidator
{
    Q_OBJECT
public:
    EntryValidator(RegistroAlumno::Campo campo, QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;

private:
    RegistroAlumno::Campo m_campo;
};
