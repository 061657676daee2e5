/*
 * Starts the test executable again with --hold-grade and the grade file. In that child,
 * holdIfAsked takes the GradeFileLock, prints "held" and blocks reading stdin. The parent waits
 * for that first line; release() sends a newline so that the child returns 0, and the destructor
 * kills any holder still running.
 */
#include "tests/support/HeldGradeLock.h"

#include "records/GradeFileLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

const QString HoldGrade = QStringLiteral("--hold-grade");

} // namespace

HeldGradeLock::HeldGradeLock(const QString& gradeFile)
{
    // Only the child's stderr goes to the test's own, so stdout stays readable for the "held"
    // line.
    m_holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_holder.start(QCoreApplication::applicationFilePath(), {HoldGrade, gradeFile});
    if (!m_holder.waitForStarted()) {
        m_reason = m_holder.errorString();
        return;
    }
    // Each wait may take 30 seconds; a holder that exits without writing a line makes
    // waitForReadyRead fail, and that ends the loop.
    while (!m_holder.canReadLine())
        if (!m_holder.waitForReadyRead(30'000)) {
            m_reason = QStringLiteral("the holder said nothing: %1").arg(m_holder.errorString());
            return;
        }
    m_held = m_holder.readLine().trimmed() == "held";
    if (!m_held)
        m_reason = QStringLiteral("the holder could not lock %1").arg(gradeFile);
}

HeldGradeLock::~HeldGradeLock()
{
    if (m_holder.state() != QProcess::NotRunning) {
        m_holder.kill();
        m_holder.waitForFinished();
    }
}

bool HeldGradeLock::release()
{
    if (m_holder.state() != QProcess::Running)
        return false;
    m_holder.write("\n");
    m_held = false;
    return m_holder.waitForFinished(30'000) && m_holder.exitStatus() == QProcess::NormalExit &&
           m_holder.exitCode() == 0;
}

std::optional<int> HeldGradeLock::holdIfAsked(int argc, char* argv[])
{
    // Only a call with exactly --hold-grade and one path makes this process a holder.
    if (argc != 3 || QString::fromLocal8Bit(argv[1]) != HoldGrade)
        return std::nullopt;
    GradeFileLock lock(QString::fromLocal8Bit(argv[2]));
    if (lock.acquire() != GradeFileLock::Outcome::Locked)
        return 1;
    // endl flushes the line, so the parent's canReadLine sees it at once.
    QTextStream(stdout) << "held" << Qt::endl;
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 2;
    // Returns once a line arrives or input ends, for example when the parent goes.
    input.readLine();
    return 0;
}
