#pragma once
// A captioned box in a colour of its own, the panel behind a row of buttons.

#include <QWidget>

class FormFrame : public QWidget
{
    Q_OBJECT
public:
    FormFrame(const QString& caption, const QColor& background, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};
