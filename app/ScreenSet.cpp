/*
 * Keeps one top-level window per registered name, made by its factory on first show and found
 * through a QPointer afterwards. Ending sets m_ended, hides every window and runs m_ending; after
 * that, show creates and shows nothing. Quitting, termination and session logout all go through
 * the screens that implement UnsavedWork: asked in turn, kept unasked, or saved unasked.
 */
#include "app/ScreenSet.h"

#include "forms/UnsavedWork.h"

#include <QCoreApplication>
#include <QSessionManager>

// By default the ending leaves the event loop with code 0.
ScreenSet::ScreenSet(QObject* parent) : QObject(parent), m_ending([] { QCoreApplication::exit(0); }) {}

ScreenSet::~ScreenSet()
{
    // The windows have no owner; whatever is still open goes with the set.
    for (const QPointer<QWidget>& screen : std::as_const(m_screens))
        delete screen.data();
}

void ScreenSet::add(const QString& name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

QWidget* ScreenSet::find(const QString& name) const
{
    // A name never shown, or whose window was deleted, gives a null pointer, so show builds it
    // again.
    return m_screens.value(name).data();
}

QWidget* ScreenSet::show(const QString& name)
{
    if (m_ended)
        return nullptr;
    QWidget* screen = find(name);
    if (!screen) {
        const auto factory = m_factories.constFind(name);
        if (factory == m_factories.cend())
            return nullptr;
        // The factory gets the set itself, which the new screen uses as its navigation.
        screen = (*factory)(*this);
        if (!screen)
            return nullptr;
        // The program was told to end while the screen was being made (a question of its creation was up).
        if (m_ended) {
            delete screen;
            return nullptr;
        }
        // Replaces any dead pointer left under the name.
        m_screens.insert(name, screen);
    }
    screen->show();
    screen->raise();
    screen->activateWindow();
    return screen;
}

void ScreenSet::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    // Every window goes without a close event, as the program ends at once.
    for (const QPointer<QWidget>& screen : std::as_const(m_screens))
        if (screen)
            screen->hide();
    m_ending();
}

void ScreenSet::setEndProgram(std::function<void()> ending)
{
    m_ending = std::move(ending);
}

QList<UnsavedWork*> ScreenSet::screensWithWork() const
{
    QList<UnsavedWork*> screens;
    for (const QPointer<QWidget>& screen : std::as_const(m_screens))
        if (auto* work = dynamic_cast<UnsavedWork*>(screen.data()))
            screens.append(work);
    return screens;
}

bool ScreenSet::settleAll()
{
    // Screens after the first cancelled one are not asked.
    for (UnsavedWork* screen : screensWithWork())
        if (!screen->settleUnsavedWork())
            return false;
    return true;
}

void ScreenSet::quit()
{
    if (settleAll())
        endProgram();
}

void ScreenSet::keepUnsavedWorkAndEnd()
{
    for (UnsavedWork* screen : screensWithWork())
        screen->keepUnsavedWork();
    endProgram();
}

void ScreenSet::commitData(QSessionManager& manager)
{
    // Nobody may be asked: each screen saves, and what fails to save is kept for the next start.
    if (!manager.allowsInteraction()) {
        for (UnsavedWork* screen : screensWithWork())
            if (!screen->saveUnsavedWork())
                screen->keepUnsavedWork();
        return;
    }
    const bool settled = settleAll();
    // Released before the possible cancel, so other programs may go on interacting with the
    // session.
    manager.release();
    if (!settled)
        manager.cancel();
}
