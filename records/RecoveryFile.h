// The changes a grade screen has not saved yet, kept beside its grade file ("<grade file>.recovery") while there are
// any, so that a crash, a killed program or a power cut does not take them: the next opening of the grade offers them
// back. It holds the whole table of 150 records and a checksum; a damaged one is never offered.
#pragma once

#include "records/TablaRegistros.h"

#include <QString>

#include <optional>

class RecoveryFile
{
public:
    explicit RecoveryFile(const QString& gradeFileName);

    static QString pathFor(const QString& gradeFileName);
    const QString& path() const { return m_path; }

    // Replaces the file as a whole, readable by its owner only. False when the folder takes no file: the screen then
    // works on without one, as it always did.
    bool write(const TablaRegistros& table);
    // Nothing when there is no file, or it is not one of these, or its checksum fails.
    std::optional<TablaRegistros> read() const;
    bool exists() const;
    void remove();

private:
    QString m_path;
};
