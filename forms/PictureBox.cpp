#include "forms/PictureBox.h"

#include <QImageReader>
#include <QPainter>
#include <QResource>

QImage PictureBox::drawn(const QString& resource, QSize size)
{
    // Through Qt's image plugin for SVG, which loads Qt Svg with the first picture drawn: the start screen shows only
    // the build's renderings and starts without it.
    QImageReader reader(resource, "svg");
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage PictureBox::rendered(const QString& resource, QSize size)
{
    const qsizetype slash = resource.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
    if (slash < 0 || dot <= slash || size.isEmpty())
        return {};
    const QResource pixels(QStringLiteral("%1/%2x%3/%4.argb32")
                               .arg(resource.left(slash))
                               .arg(size.width())
                               .arg(size.height())
                               .arg(resource.mid(slash + 1, dot - slash - 1)));
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    if (!pixels.isValid() || pixels.uncompressedSize() != bytesPerLine * size.height())
        return {};
    const uchar* data = pixels.data();
    if (pixels.compressionAlgorithm() == QResource::NoCompression && quintptr(data) % alignof(quint32) == 0) {
        // The image reads the pixels where the program's binary holds them, and copies them only if written to.
        return QImage(data, size.width(), size.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied);
    }
    const QByteArray unpacked = pixels.uncompressedData();
    return QImage(reinterpret_cast<const uchar*>(unpacked.constData()), size.width(), size.height(), bytesPerLine,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

PictureBox::PictureBox(const QString& resource, bool border, QWidget* parent)
    : QWidget(parent), m_resource(resource), m_border(border)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inner = m_border ? rect().adjusted(1, 1, -1, -1) : rect();
    const qreal ratio = devicePixelRatioF();
    const QSize wanted = inner.size() * ratio;
    if (!m_resource.isEmpty() && !wanted.isEmpty() && m_cache.size() != wanted) {
        // The build's rendering costs nothing to show; parsing and drawing the SVG is the price of any other size,
        // paid once.
        QImage image = rendered(m_resource, wanted);
        if (image.isNull())
            image = drawn(m_resource, wanted);
        if (!image.isNull()) {
            image.setDevicePixelRatio(ratio);
            m_cache = std::move(image);
        }
    }
    if (!m_cache.isNull())
        painter.drawImage(inner.topLeft(), m_cache);
    if (m_border) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
