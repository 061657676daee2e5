#include "forms/DocumentOpener.h"

#include <QDesktopServices>

namespace {
DocumentOpener::Hook& installedHook()
{
    static DocumentOpener::Hook hook;
    return hook;
}
} // namespace

bool DocumentOpener::open(const QUrl& url)
{
    if (installedHook())
        return installedHook()(url);
    return QDesktopServices::openUrl(url);
}

void DocumentOpener::setHook(Hook hook)
{
    installedHook() = std::move(hook);
}
