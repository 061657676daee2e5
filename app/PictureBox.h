#pragma once
// A picture stretched to its box, optionally with a thin border. The drawing is decoded
// the first time the box is painted, so pictures cost nothing before a screen is shown.

#include <QPixmap>
#include <QWidget>

class PictureBox : public QWidget
{
    Q_OBJECT
public:
    PictureBox(const QString& resource, bool border, QWidget* parent = nullptr);

    QString resource() const { return m_resource; }
    bool isLoaded() const { return !m_cache.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_resource;
    bool m_border;
    QPixmap m_cache;
};
