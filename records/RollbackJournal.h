// The rollback journal that makes each write to a grade file all or nothing. Before a region of the grade file is
// overwritten, the journal goes to "<grade file>-journal" beside it and reaches the disk: which file it was made for
// (its name and identity), the region's old bytes and the file's old size, and the bytes about to be written. The
// journal is removed once the grade file holds the new bytes. A complete journal found later is used only when the
// file is that very file and holds what a save cut short leaves: putting its old bytes back then returns the file to
// where it was before that save. Anything else found by its name is set aside and never used.
#pragma once

#include "records/FileAccess.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <optional>
#include <sys/types.h>

class RollbackJournal
{
public:
    // One write of a region of one grade file.
    struct Entry
    {
        // The grade file the write was made on: its name without the folder, and where it lies on the disk.
        QString fileName;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 oldSize = 0;
        qint64 offset = 0;
        // What the region held as far as the old file reached; the new bytes may run past its end.
        QByteArray oldBytes;
        QByteArray newBytes;

        // The file's size once the write is complete: a write never makes a file shorter.
        qint64 newSize() const;
        // Whether a file of size bytes, whose bytes from offset up to the end of the region or of the file are
        // region, is this write cut short: a size from the old to the new, and each byte of the region the old or
        // the new one. Past the old end a byte may also be NUL, as a cut leaves a page the file grew by unwritten.
        bool isCutShort(qint64 size, QByteArrayView region) const;
        // What the region's file held before the write, given what it holds now: the old bytes back at their offset
        // (a gap before them filled with NUL) and the size cut back to the old one.
        QByteArray appliedTo(QByteArray bytes) const;
    };
    // What stands at the journal's name.
    enum class Found {
        // No journal, or one that was still being written: the grade file was not yet touched.
        Nothing,
        // A complete journal, whose entry says which write it was made for.
        Journal,
        // Something that can prove no write of the grade file: a complete journal of the format before files were
        // named in it, or no plain file at all (a folder, a FIFO, a device, a socket).
        Unusable,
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
    // Where a journal that is not the grade file's goes, beside it, so that nobody takes it for one.
    static QString setAsidePathFor(const QString& gradeFileName);

    // What stands at the journal's name, with the entry of a complete journal. A journal still being written or
    // damaged is removed: the grade file was not yet touched. Returns the message when it cannot be read.
    std::optional<QString> readComplete(Found& found, std::optional<Entry>& entry);
    // The same for a reader that only looks: nothing is removed, whatever the journal holds.
    std::optional<QString> peekComplete(Found& found, std::optional<Entry>& entry) const;
    // After Found::Unusable, or a journal found not to be of the grade file: moves it aside, never to be used, and
    // returns the sentence that tells the teacher so.
    QString setAside();
    // False when a folder stands at the journal's name: nothing can be written there, nor removed from there.
    bool canBeMade() const;
    // Writes the entry and puts it, and its name, on the disk.
    Outcome write(const Entry& entry);
    // Removes the journal once the grade file is safe; when its name cannot be removed, the journal is emptied,
    // which makes it incomplete. False when neither worked: the journal would undo the write at the next opening.
    bool remove();

private:
    std::optional<QString> read(Found& found, std::optional<Entry>& entry, bool& damaged) const;

    QString m_gradeFileName;
    QString m_path;
    QString m_folder;
    FileAccess& m_access;
    QFile m_file;
    // What the last read found by the journal's name, as stat gives it; 0 when nothing.
    mutable mode_t m_foundMode = 0;
};
