#pragma once
// A CUPS scheduler of the test's own: configuration, socket, spool and logs in one directory,
// with a single queue "Hoja" that writes each job as a PDF file and is the default destination.
// This process's print client is pointed at it, so the user's own printers are never touched.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class PrivateCups
{
public:
    static constexpr const char* Queue = "Hoja";

    // ppd describes the PDF-writing printer. Everything goes in a temporary directory of its own.
    explicit PrivateCups(const QString& ppd);
    ~PrivateCups();

    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // A started scheduler for a test that also reads its pages back (SheetPage's tools); null, with the reason, where
    // that cannot be.
    static std::unique_ptr<PrivateCups> startForTest(const QString& ppd, QString& reason);
    // Points this process's print client at a scheduler that is not there, its socket in folder: whatever the machine
    // has, no page leaves the test.
    static void pointAtNoScheduler(const QString& folder);
    // Whether a test that cannot print fails instead of skipping: the set-up script installs all of it for CI, where a
    // skip would only hide a missing package.
    static bool mustPrint();

    // Starts the scheduler and waits until it answers; on false, reason() says why.
    bool start();
    void stop();
    QString reason() const { return m_reason; }
    // The scheduler's process, for a test that stops it for a while (SIGSTOP, SIGCONT).
    qint64 processId() const { return m_cupsd.processId(); }

    // The file the queue writes a finished job to.
    QString outputFile() const;
    QString errorLog() const;

    // Waits until no job is pending or printing; false when the wait times out.
    bool waitUntilIdle();
    int completedJobs() const;
    // Whether the queue takes new jobs, as the administrator's "cupsreject" and "cupsaccept" set it.
    bool setAccepting(bool accepting);

private:
    bool writeConfiguration();

    QTemporaryDir m_tmp;
    QString m_dir;
    QString m_ppd;
    QProcess m_cupsd;
    QString m_reason;
};
