#pragma once
// Hands a file to the desktop, which opens it in the application registered for its type.
// Tests put a function of their own in its place so that nothing is launched.

#include <QString>
#include <QUrl>

#include <functional>

class DocumentOpener
{
public:
    enum class Outcome {
        Opened,        // the desktop took the file; whether the application then shows it is its own affair
        NoOpener,      // nothing on this desktop opens files (no xdg-open)
        NoApplication, // the desktop opens files, but no application takes this type
    };
    using Hook = std::function<Outcome(const QUrl& url)>;

    // mimeType is the file's type, asked of the desktop before anything is launched, as a file that no application
    // takes would otherwise vanish without a word.
    static Outcome open(const QUrl& url, const QString& mimeType);

    // An empty function restores the desktop.
    static void setHook(Hook hook);
};
