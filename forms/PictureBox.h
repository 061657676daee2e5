#pragma once
// A picture stretched to its box, optionally with a thin border. The drawing is decoded
// the first time the box is painted, so pictures cost nothing before a screen is shown.

#include <QImage>
#include <QWidget>

class PictureBox : public QWidget
{
    Q_OBJECT
public:
    PictureBox(const QString& resource, bool border, QWidget* parent = nullptr);

    // The build's rendering of an SVG resource at exactly this size (":/pictures/WxH/NAME.argb32" beside
    // ":/pictures/NAME.svg"), or a null image when the build made none.
    static QImage rendered(const QString& resource, QSize size);
    // The SVG resource drawn now at exactly this size, antialiased on a transparent ground: what a box shows when
    // the build made no rendering for its size, and what the build's renderings must match. Null when the resource
    // is not an SVG that can be drawn.
    static QImage drawn(const QString& resource, QSize size);

    QString resource() const { return m_resource; }
    bool hasBorder() const { return m_border; }
    bool isLoaded() const { return !m_cache.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_resource;
    bool m_border;
    QImage m_cache;
};
