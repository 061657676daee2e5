#include "forms/DocumentOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

DocumentOpener::Hook& installedHook()
{
    static DocumentOpener::Hook hook;
    return hook;
}

// False only when the desktop's own registry says that no application takes the type. Where that cannot be asked
// (no xdg-mime, or it does not answer), the opener is left to try.
bool applicationFor(const QString& mimeType)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

DocumentOpener::Outcome DocumentOpener::open(const QUrl& url, const QString& mimeType)
{
    if (installedHook())
        return installedHook()(url);
    if (!applicationFor(mimeType))
        return Outcome::NoApplication;
    return QDesktopServices::openUrl(url) ? Outcome::Opened : Outcome::NoOpener;
}

void DocumentOpener::setHook(Hook hook)
{
    installedHook() = std::move(hook);
}
