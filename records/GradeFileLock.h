// The lock that keeps a grade file to one grade screen at a time: "<grade file>.lock" beside it, held while the screen
// lives, so that a second copy of the program, on this computer or on another that shares the folder, cannot open the
// same grade and later write its old records over the first copy's saves.
#pragma once

#include <QList>
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include <sys/types.h>

class GradeFileLock
{
public:
    enum class Outcome {
        Locked,
        // Another open grade screen holds it, in this program or another: the grade must not open.
        HeldElsewhere,
        // No lock can be made here (a read-only folder): the grade opens without one, as it always has.
        NotCreated,
        // Something that is no plain file stands at the lock's name (a FIFO, a folder): it is never opened, as
        // reading a FIFO would wait for ever, and the grade must not open.
        NotAPlainFile,
    };

    explicit GradeFileLock(const QString& gradeFileName);
    GradeFileLock(const GradeFileLock&) = delete;
    GradeFileLock& operator=(const GradeFileLock&) = delete;

    QString path() const { return m_lock.fileName(); }

    Outcome acquire();

    // After HeldElsewhere: the Spanish message that names the grade and, when the lock says so, where it is open.
    QString heldElsewhereMessage(const QString& gradeName) const;
    // After NotAPlainFile: the Spanish message that names the lock file and what stands there.
    QString notAPlainFileMessage() const;

    // A grade file and the name its messages give it ("CUARTO GRADO").
    struct Grade
    {
        QString fileName;
        QString name;
    };
    using Held = std::vector<std::unique_ptr<GradeFileLock>>;
    // Locks every grade given, for a change that must find none of them open in between; held keeps the locks.
    // The first grade open in another copy of the program refuses the whole: its message, after refusal (which
    // says what was not done), and the locks taken so far are let go. Returns that message, or nothing.
    static std::optional<QString> lockAll(const QList<Grade>& grades, const QString& refusal, Held& held);

    // After HeldElsewhere: whether the lock was left by another computer, where this one cannot tell whether the
    // grade is still open or the computer went off without closing it.
    bool heldByAnotherComputer() const;
    // The question to take such a lock over, naming the computer and how long ago the lock was made.
    QString takeOverQuestion(const QString& gradeName) const;
    // Takes over another computer's lock once the teacher has said so; HeldElsewhere when it is not that lock any
    // more, or still cannot be taken.
    Outcome takeOver();

private:
    static QString pathFor(const QString& gradeFileName);
    // Looks at the lock's name before QLockFile opens anything there: a link goes, and anything else that is no
    // plain file is refused. False when the name holds such a thing.
    bool plainOrNothing();
    // Tries the lock once; a lock file made is readable by its owner only.
    bool take();
    // The owner QLockFile wrote, read only when a plain file stands at the name.
    bool ownerInfo(qint64* pid, QString* hostName) const;

    QLockFile m_lock;
    // What stood at the lock's name when it was refused, as stat gives it.
    mode_t m_refusedMode = 0;
};
