#pragma once
// A push button that shows its face colour and wraps a caption that does not fit one line
// ("Guardar Registro"), as the screens' button rows are designed.

#include <QPushButton>

class FormButton : public QPushButton
{
    Q_OBJECT
public:
    FormButton(const QString& text, const QColor& face, QWidget* parent = nullptr);

    QColor face() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
