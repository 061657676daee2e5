// The cells of a list file's first sheet as text, row by row, or why the file could not be read.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct SheetData
{
    QList<QStringList> rows; // rows may differ in length; empty trailing cells may be left out
    QString error;           // for the teacher, in Spanish; empty when the file was read

    // Far beyond any class list: cells past these are not read, so a stray cell at the sheet's far corner costs
    // nothing.
    static constexpr qsizetype MaxRows = 100000;
    static constexpr qsizetype MaxColumns = 256;
};
