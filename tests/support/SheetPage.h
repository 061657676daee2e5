#pragma once
// A printed evaluation sheet read back from its PDF with the poppler tools: page count,
// text, and the colour on paper of a point of the screen it was printed from.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

class SheetPage
{
public:
    // Whether pdfinfo, pdftotext and pdftoppm can be run; else why not.
    static QString missingTools();
    // Captions of what serves only for work on the screen and must never reach the paper.
    static const QStringList& workingCaptions();

    explicit SheetPage(const QString& pdf);

    int pages() const { return m_pages; }
    QString text() const { return m_text; }
    QSizeF pageSizePoints() const { return m_pagePoints; }
    // The first page at 72 dots per inch, one pixel to the point.
    const QImage& image() const { return m_image; }

    // Where a point of a window of the given size lands when the window is drawn scaled
    // to fit printableArea (in points) and centred, as the program prints it.
    static QPointF onPaper(QPointF windowPoint, QSizeF windowSize, const QRectF& printableArea);
    QColor colourAt(QPointF windowPoint, QSizeF windowSize, const QRectF& printableArea) const;

private:
    int m_pages = 0;
    QString m_text;
    QSizeF m_pagePoints;
    QImage m_image;
};
