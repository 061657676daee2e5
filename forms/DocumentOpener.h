#pragma once
// Hands a file to the desktop, which opens it in the application registered for its type.
// Tests put a function of their own in its place so that nothing is launched.

#include <QUrl>

#include <functional>

class DocumentOpener
{
public:
    using Hook = std::function<bool(const QUrl& url)>;

    // True when the desktop took the file; whether the application then shows it is its own affair.
    static bool open(const QUrl& url);

    // An empty function restores the desktop.
    static void setHook(Hook hook);
};
