#pragma once
// The ways the system ends the program, tied to the screen set: the desktop session's logout asks about unsaved work
// as "SALIR" does, and SIGTERM or SIGHUP keep it for the next start and end the program normally.

#include <QObject>

class QSocketNotifier;
class ScreenSet;

class SystemEnding : public QObject
{
    Q_OBJECT
public:
    // One at a time: the signals reach the program through one pair of sockets.
    explicit SystemEnding(ScreenSet& screens);
    ~SystemEnding() override;

private:
    QSocketNotifier* m_notifier = nullptr;
};
