/*
 * Ties the system's ways of ending the program to the screen set. The session's commit-data
 * request goes straight to ScreenSet::commitData. SIGTERM and SIGHUP are turned into one byte on a
 * socket pair, and a QSocketNotifier reads that byte in the event loop and calls
 * keepUnsavedWorkAndEnd. The pair is file-level state, so only one instance may exist at a time.
 * The destructor restores default handling and closes both ends.
 */
#include "app/SystemEnding.h"

#include "app/ScreenSet.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may only write to a descriptor; the event loop reads the other end and does the work.
int signalSockets[2] = {-1, -1};

void onSignal(int)
{
    // write may change errno while the interrupted code is about to read it, so the value is put
    // back.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

constexpr int EndingSignals[] = {SIGTERM, SIGHUP};

} // namespace

SystemEnding::SystemEnding(ScreenSet& screens)
{
    // A direct connection makes commitData run inside the request itself, before it returns to the
    // session manager.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &screens, &ScreenSet::commitData,
                     Qt::DirectConnection);

    Q_ASSERT(signalSockets[0] == -1);
    // If the pair cannot be made, no handlers are installed and both signals keep their default
    // effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, &screens, [this, &screens] {
        // The notifier is disabled after the first byte, so repeated signals only leave unread
        // bytes and the ending runs once.
        m_notifier->setEnabled(false);
        char byte;
        [[maybe_unused]] const auto read = ::read(signalSockets[1], &byte, 1);
        screens.keepUnsavedWorkAndEnd();
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls cut short by a signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : EndingSignals)
        ::sigaction(signal, &action, nullptr);
}

SystemEnding::~SystemEnding()
{
    if (signalSockets[0] == -1)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int signal : EndingSignals)
        ::sigaction(signal, &action, nullptr);
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    // Resetting to -1 lets a later instance pass the constructor's assertion.
    signalSockets[0] = signalSockets[1] = -1;
}
