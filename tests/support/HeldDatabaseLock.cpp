/*
 * Runs the sqlite3 shell as a child process on the database, opens an immediate transaction in it,
 * and waits up to ten seconds for a marker line showing that the shell got that far. release()
 * commits and quits, and the destructor kills any shell still running.
 */
#include "tests/support/HeldDatabaseLock.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

HeldDatabaseLock::HeldDatabaseLock(const QString& database)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        m_reason = QStringLiteral("the sqlite3 shell is missing (scripts/setup.sh test installs it)");
        return;
    }
    m_shell.start(shell, {QStringLiteral("-batch"), database});
    if (!m_shell.waitForStarted()) {
        m_reason = m_shell.errorString();
        return;
    }
    // SQLite joins the two halves, so "lockheld" can appear on the output only as the query's
    // result.
    m_shell.write("BEGIN IMMEDIATE;\nSELECT 'lock' || 'held';\n");
    QByteArray said;
    const QDeadlineTimer deadline(10000);
    while (!said.contains("lockheld") && !deadline.hasExpired() && m_shell.state() == QProcess::Running) {
        m_shell.waitForReadyRead(int(deadline.remainingTime()));
        said += m_shell.readAllStandardOutput();
    }
    m_held = said.contains("lockheld");
    if (!m_held)
        m_reason = QStringLiteral("sqlite3 did not take the lock: %1")
                       .arg(QString::fromLocal8Bit(said + m_shell.readAllStandardError()));
}

HeldDatabaseLock::~HeldDatabaseLock()
{
    // A shell that was never released is killed, and its uncommitted transaction goes with it.
    if (m_shell.state() != QProcess::NotRunning) {
        m_shell.kill();
        m_shell.waitForFinished();
    }
}

bool HeldDatabaseLock::release()
{
    if (m_shell.state() != QProcess::Running)
        return false;
    m_shell.write("COMMIT;\n.quit\n");
    m_shell.closeWriteChannel();
    m_held = false;
    return m_shell.waitForFinished(10000) && m_shell.exitStatus() == QProcess::NormalExit && m_shell.exitCode() == 0;
}
