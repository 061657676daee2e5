#pragma once
// A captioned box in a colour of its own, the panel behind a row of buttons.

#include <QWidget>

class FormFrame : public QWidget
{
    Q_OBJECT
    // Read by name where the box is described without this class, as the memory bench's stock copy does.
    Q_PROPERTY(QString caption READ caption CONSTANT)
public:
    FormFrame(const QString& caption, const QColor& background, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};
