// The changes a grade screen has not saved yet, kept beside its grade file ("<grade file>.recovery") while there are
// any, so that a crash, a killed program or a power cut does not take them: the next opening of the grade offers them
// back. Where the grade's folder takes no file (a full disk, a folder made read-only), they go to the user's own state
// folder instead, under a name made from the grade file's full path, and the next opening looks there too.
//
// The file names its grade (the grade file's name and the grade's number) and the state of the grade file it was
// based on (a SHA-256 of the 150 records as the file held them), so that the screen never offers another grade's
// changes and says so when the grade file changed since. It holds the whole table of 150 records, the records
// evaluated since their last save, and a checksum; a damaged one is never offered. A file of the first format (the
// table alone) still reads, with nothing known of its grade or its base.
#pragma once

#include "records/TablaRegistros.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

class RecoveryFile
{
public:
    // Where the changes went.
    enum class Place { Beside, StateFolder, Nowhere };

    // What a recovery file holds.
    struct Kept
    {
        // Empty, 0 and empty in a file of the first format, which did not say.
        QString gradeFileName;
        int grade = 0;
        QByteArray baseDigest;
        TablaRegistros table{};
        // Each record evaluated since its last save, with the time of the first such evaluation.
        QMap<int, QDateTime> evaluations;
        // Where it was read.
        QString path;

        bool formatKnowsItsGrade() const { return grade != 0; }
    };

    RecoveryFile(const QString& gradeFileName, int grade);

    static QString pathFor(const QString& gradeFileName);
    // The user's own folder for what the program keeps: $XDG_STATE_HOME/kevra1, by default ~/.local/state/kevra1.
    static QString stateFolder();
    // The file beside the grade file, and the one in the state folder.
    const QString& path() const { return m_path; }
    const QString& statePath() const { return m_statePath; }
    QString pathOf(Place place) const;

    // The SHA-256 of a table's 150 records as a grade file holds them.
    static QByteArray digestOf(const TablaRegistros& table);

    // Replaces the file as a whole, readable by its owner only: beside the grade file, or in the state folder when
    // the grade's folder takes none. Whichever copy is not written is removed, so only the newest is ever found.
    Place write(const TablaRegistros& table, const QByteArray& baseDigest,
                const QMap<int, QDateTime>& evaluations = {});
    // The newest of the two copies; nothing when there is none, or it is not one of these, or its checksum fails.
    std::optional<Kept> read() const;
    bool exists() const;
    // The message when something that is no file (a FIFO, a device, a folder) stands at either name: it is never
    // opened, replaced or removed, and the changes go to the other place.
    std::optional<QString> notAPlainFile() const;
    // Both copies.
    void remove();
    // Moves a copy out of the way under a name that says it belongs to another grade; the new name, or empty when
    // it could not be moved.
    static QString setAside(const QString& path);

private:
    QString m_path;
    QString m_statePath;
    QString m_gradeFileName;
    int m_grade = 0;
};
