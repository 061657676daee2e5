// The lock that keeps a grade file to one grade screen at a time: "<grade file>.lock" beside it, held while the screen
// lives, so that a second copy of the program, on this computer or on another that shares the folder, cannot open the
// same grade and later write its old records over the first copy's saves.
#pragma once

#include <QLockFile>
#include <QString>

class GradeFileLock
{
public:
    enum class Outcome {
        Locked,
        // Another open grade screen holds it, in this program or another: the grade must not open.
        HeldElsewhere,
        // No lock can be made here (a read-only folder): the grade opens without one, as it always has.
        NotCreated,
    };

    explicit GradeFileLock(const QString& gradeFileName);
    GradeFileLock(const GradeFileLock&) = delete;
    GradeFileLock& operator=(const GradeFileLock&) = delete;

    QString path() const { return m_lock.fileName(); }

    Outcome acquire();

    // After HeldElsewhere: the Spanish message that names the grade and, when the lock says so, where it is open.
    QString heldElsewhereMessage(const QString& gradeName) const;

private:
    static QString pathFor(const QString& gradeFileName);

    QLockFile m_lock;
};
