#include "docs/DocumentContainer.h"

#include "forms/Dialogs.h"
#include "forms/DocumentOpener.h"
#include "forms/Fonts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies older than this are done with: the word processor read them long ago.
constexpr qint64 CopyLifetimeSeconds = 24 * 60 * 60;

// The program's own folder under the temporary folder, for this user alone (0700), made when first needed. Empty
// when it cannot be had as such: a name taken by another user's folder, or by a link, is not used.
QString privateFolder()
{
    const QString temp = QDir::tempPath();
    // Qt gives an empty temporary folder when the one named does not exist; the copy must not land in the working
    // directory instead.
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        return {};
    const QString folder = temp + QStringLiteral("/kevra1-") + QString::number(::getuid());
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    if ((info.st_mode & 07777) != S_IRWXU && ::chmod(native.constData(), S_IRWXU) != 0)
        return {};
    return folder;
}

// Removes the copies that earlier openings left, once a day has passed; the newer ones may still be open.
void removeOldCopies(const QString& folder)
{
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-CopyLifetimeSeconds);
    const QFileInfoList copies = QDir(folder).entryInfoList({QStringLiteral("*.doc")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& copy : copies)
        if (copy.lastModified().toUTC() < oldest)
            QFile::remove(copy.filePath());
}

} // namespace

DocumentContainer::DocumentContainer(const QString& resource, const QString& caption, QWidget* parent)
    : QWidget(parent), m_resource(resource), m_caption(caption)
{
    setFocusPolicy(Qt::NoFocus);
    setFont(Fonts::sansSerif(8.25));
    setToolTip(QString::fromLatin1(UserType));
    setAccessibleName(caption);
    setAccessibleDescription(QString::fromLatin1(UserType));
}

QString DocumentContainer::activate()
{
    const QString title = window()->windowTitle();
    const QString folder = privateFolder();
    if (!folder.isEmpty())
        removeOldCopies(folder);
    const QString path = folder.isEmpty() ? QString() : writeCopy(folder);
    if (path.isEmpty()) {
        Dialogs::showError(window(), title,
                           QStringLiteral("No se pudo preparar el documento para abrirlo: no se pudo escribir "
                                          "una copia en la carpeta de archivos temporales.\n%1")
                               .arg(QDir::toNativeSeparators(folder.isEmpty() ? QDir::tempPath() : folder)));
        return {};
    }
    const QString where = QStringLiteral("\nEl documento quedó guardado en:\n%1").arg(QDir::toNativeSeparators(path));
    switch (DocumentOpener::open(QUrl::fromLocalFile(path), QString::fromLatin1(MimeType))) {
    case DocumentOpener::Outcome::Opened:
        break;
    case DocumentOpener::Outcome::NoOpener:
        Dialogs::showError(window(), title,
                           QStringLiteral("No se pudo abrir el documento: este equipo no tiene un programa que abra "
                                          "documentos (xdg-open, del paquete xdg-utils).") +
                               where);
        break;
    case DocumentOpener::Outcome::NoApplication:
        Dialogs::showError(window(), title,
                           QStringLiteral("No se pudo abrir el documento: no hay un procesador de textos para "
                                          "documentos de Word (.doc). Instale uno, por ejemplo LibreOffice Writer o "
                                          "AbiWord.") +
                               where);
        break;
    }
    return path;
}

QString DocumentContainer::writeCopy(const QString& folder) const
{
    QFile source(m_resource);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray document = source.readAll();

    // The template gives an unpredictable name, and the file is created for the user alone.
    QTemporaryFile copy(folder + QLatin1Char('/') + QFileInfo(m_resource).completeBaseName() +
                        QStringLiteral("-XXXXXX.doc"));
    copy.setAutoRemove(false);
    if (!copy.open())
        return {};
    const bool written = copy.write(document) == document.size() && copy.flush();
    copy.close();
    // Read-only: whatever the user changes in the word processor has to be saved elsewhere,
    // as the program's documents never change.
    if (!written || !copy.setPermissions(QFileDevice::ReadOwner)) {
        copy.remove();
        return {};
    }
    return copy.fileName();
}

void DocumentContainer::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    activate();
}

void DocumentContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    const QFontMetrics metrics(font());
    const int captionHeight = metrics.height();
    const QRect captionBox(3, height() - captionHeight - 2, width() - 6, captionHeight);
    drawIcon(painter, QRectF(0, 3, width(), captionBox.top() - 4));
    painter.setPen(Qt::black);
    painter.drawText(captionBox, Qt::AlignCenter, metrics.elidedText(m_caption, Qt::ElideRight, captionBox.width()));
}

void DocumentContainer::drawIcon(QPainter& painter, const QRectF& box) const
{
    // A sheet with a folded corner, a few lines of text and the word processor's "W" badge.
    const qreal h = box.height();
    const qreal w = h * 0.78;
    const QRectF page(box.center().x() - w / 2 + h * 0.08, box.top(), w, h);
    const qreal fold = w * 0.3;

    QPainterPath sheet;
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - fold, page.top());
    sheet.lineTo(page.right(), page.top() + fold);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(95, 99, 104), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    painter.setBrush(QColor(218, 220, 224));
    painter.drawPath(corner);

    painter.setPen(QPen(QColor(120, 144, 180), qMax<qreal>(1, h / 16)));
    for (int line = 0; line < 4; ++line) {
        const qreal y = page.top() + h * (0.45 + 0.14 * line);
        painter.drawLine(QPointF(page.left() + w * 0.45, y), QPointF(page.right() - w * 0.15, y));
    }

    const qreal side = h * 0.58;
    const QRectF badge(page.left() - w * 0.3, page.top() + h * 0.3, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(43, 87, 154));
    painter.drawRoundedRect(badge, side * 0.12, side * 0.12);
    QFont letter = font();
    letter.setBold(true);
    letter.setPixelSize(qMax(6, qRound(side * 0.78)));
    painter.setFont(letter);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, QStringLiteral("W"));
    painter.setFont(font());
}
