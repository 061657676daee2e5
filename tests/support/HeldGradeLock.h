#pragma once
// Another copy of the program with a grade open: the test's own executable started again, holding the grade file's
// lock until release() lets it go. The test's main calls holdIfAsked first, so that the second process holds the
// lock instead of running the tests.

#include <QProcess>
#include <QString>

#include <optional>

class HeldGradeLock
{
public:
    // Starts the holder for the grade file at path and waits until it holds the lock.
    explicit HeldGradeLock(const QString& gradeFile);
    ~HeldGradeLock();
    HeldGradeLock(const HeldGradeLock&) = delete;
    HeldGradeLock& operator=(const HeldGradeLock&) = delete;

    bool held() const { return m_held; }
    // Why the lock is not held.
    QString reason() const { return m_reason; }
    qint64 processId() const { return m_holder.processId(); }
    // Lets the lock go and waits for the holder to end; true when it ended well.
    bool release();

    // In the holder: holds the lock the arguments name until a line comes in, and returns the exit code. Nothing
    // when the arguments are a test run's.
    static std::optional<int> holdIfAsked(int argc, char* argv[]);

private:
    QProcess m_holder;
    bool m_held = false;
    QString m_reason;
};
