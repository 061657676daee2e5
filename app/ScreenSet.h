#pragma once
// The program's screens: at most one of each, created on first use and afterwards only
// brought to the front. A screen closed by its close box is created afresh next time.

#include "forms/Navigation.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QSessionManager;
class ScreenSet : public QObject, public Navigation
{
    Q_OBJECT
public:
    // A factory builds the screen and runs its creation sequence; it may return nullptr
    // when that sequence ended the program.
    using Factory = std::function<QWidget*(ScreenSet&)>;

    explicit ScreenSet(QObject* parent = nullptr);
    ~ScreenSet() override;

    void add(const QString& name, Factory factory);

    // Shows the screen (creating it first if needed) as a modeless window in front.
    QWidget* show(const QString& name) override;
    QWidget* find(const QString& name) const override;

    // Ends the program at once: no screen is asked, nothing more is saved. Tests replace
    // the ending so that their process survives it.
    void endProgram() override;
    void setEndProgram(std::function<void()> ending);
    bool hasEnded() const override { return m_ended; }

    // Asks each open screen with unsaved work, in turn, then ends; a cancelled question keeps the program going.
    void quit() override;
    // Ends at once, each screen's unsaved work kept where the next start offers it back (SIGTERM, SIGHUP).
    void keepUnsavedWorkAndEnd();
    // The desktop session is about to end: each screen asks as at "SALIR" where the session lets it, and the logout
    // is cancelled when one is cancelled; where nobody may be asked, the unsaved work is saved.
    void commitData(QSessionManager& manager);

private:
    // The open screens that can hold unsaved work.
    QList<class UnsavedWork*> screensWithWork() const;
    // Asks each of them in turn; false at the first that is cancelled.
    bool settleAll();

    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_screens;
    std::function<void()> m_ending;
    bool m_ended = false;
};
