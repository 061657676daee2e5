// The rollback journal that makes each write to a grade file all or nothing. Before a region of the grade file is
// overwritten, its old bytes and the file's old size go to "<grade file>-journal" beside it, with a checksum, and
// reach the disk; the journal is removed once the grade file holds the new bytes. A complete journal found later
// means a save was cut short: putting its old bytes back returns the grade file to where it was before that save.
#pragma once

#include "records/FileAccess.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

class RollbackJournal
{
public:
    // What a region of the grade file held before a write.
    struct Entry
    {
        qint64 oldSize = 0;
        qint64 offset = 0;
        QByteArray oldBytes;

        // What the region's file held before the write, given what it holds now: the old bytes back at their offset
        // (a gap before them filled with NUL) and the size cut back to the old one.
        QByteArray appliedTo(QByteArray bytes) const;
    };
    enum class Outcome {
        Written,
        // No journal could be made (a read-only folder, a full disk) and none is left: the write goes without one.
        NotCreated,
        // A journal was begun and could neither be finished nor removed: nothing may be written.
        Stuck,
    };

    RollbackJournal(const QString& gradeFileName, FileAccess& access);
    RollbackJournal(const RollbackJournal&) = delete;
    RollbackJournal& operator=(const RollbackJournal&) = delete;

    static QString pathFor(const QString& gradeFileName);

    // The entry of a complete journal, or nothing when there is none. An incomplete or damaged journal is removed:
    // it was still being written, so the grade file was not yet touched. Returns the message when it cannot be read.
    std::optional<QString> readComplete(std::optional<Entry>& entry);
    // The same entry for a reader that only looks: nothing is removed, whatever the journal holds.
    std::optional<QString> peekComplete(std::optional<Entry>& entry) const;
    // Writes the entry and puts it, and its name, on the disk.
    Outcome write(const Entry& entry);
    // Removes the journal once the grade file is safe; when its name cannot be removed, the journal is emptied,
    // which makes it incomplete. False when neither worked: the journal would undo the write at the next opening.
    bool remove();

private:
    // present: whether a plain file stands at the journal's name.
    std::optional<QString> read(std::optional<Entry>& entry, bool& present) const;

    QString m_path;
    QString m_folder;
    FileAccess& m_access;
    QFile m_file;
};
