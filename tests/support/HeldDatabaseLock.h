#pragma once
// Another program holding a SQLite database's write lock: the sqlite3 shell, started by the test as a process of its
// own, inside a transaction that has taken the lock, until release() commits it and ends the shell.

#include <QProcess>
#include <QString>

class HeldDatabaseLock
{
public:
    // Takes the lock and waits until the shell says it has it.
    explicit HeldDatabaseLock(const QString& database);
    ~HeldDatabaseLock();
    HeldDatabaseLock(const HeldDatabaseLock&) = delete;
    HeldDatabaseLock& operator=(const HeldDatabaseLock&) = delete;

    bool held() const { return m_held; }
    // Why the lock is not held.
    QString reason() const { return m_reason; }
    // Commits and ends the shell; true when it ended well.
    bool release();

private:
    QProcess m_shell;
    bool m_held = false;
    QString m_reason;
};
