// The reference of the start-up bench: exactly what the start screen shows, made of stock Qt widgets with none of
// the program's own code. The same window size and background, its four texts in the same faces and pixel sizes at
// the same places, its two pictures as bordered areas of their size, its captioned box with three buttons and the
// fourth button over it, and nothing more. What the program costs above this window is what its own code costs.
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace {

QFont face(const char* family, int pixels)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

void fill(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

QLabel* text(QWidget* parent, const QString& caption, const QFont& font, const QRect& area)
{
    auto* label = new QLabel(caption, parent);
    label->setFont(font);
    label->setGeometry(area);
    return label;
}

void picture(QWidget* parent, const QRect& area, const QColor& colour)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(area);
    fill(frame, colour);
}

void button(QWidget* parent, const QString& caption, const QRect& area)
{
    auto* b = new QPushButton(caption, parent);
    b->setFont(face("Liberation Sans", 13));
    b->setGeometry(area);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("KEVRA1 EDUC. FISICA PARA PRIMARIA"));
    window.setFixedSize(801, 556);
    window.setFont(face("Liberation Sans", 18));
    fill(&window, QColor(255, 192, 128));

    // Places and sizes in pixels, as the start screen has them.
    text(&window, QStringLiteral("EVALUACIÓN DE LA APTITUD FÍSICA"), face("Liberation Mono", 32), {96, 8, 0, 0})
        ->adjustSize();
    text(&window, QStringLiteral("KEVRA1 PARA PRIMARIAS"), face("Liberation Sans", 32), {184, 40, 411, 37})
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture(&window, {24, 80, 251, 447}, QColor(200, 170, 120));
    picture(&window, {272, 80, 504, 357}, QColor(120, 170, 200));
    auto* box = new QGroupBox(QStringLiteral("KEVRA1"), &window);
    box->setGeometry(272, 424, 505, 105);
    fill(box, QColor(255, 128, 0));
    button(box, QStringLiteral("&ENTRAR"), {24, 40, 89, 33});
    button(box, QStringLiteral("&METODOLOGIA"), {240, 40, 121, 33});
    button(box, QStringLiteral("&SALIR"), {376, 40, 97, 33});
    button(&window, QStringLiteral("&FORMATO"), {400, 464, 97, 33});
    text(&window, QStringLiteral("Versión 1.0 · © 2026 Equipo KEVRA1"), face("Liberation Sans", 16), {24, 528, 0, 0})
        ->adjustSize();

    window.show();
    return QApplication::exec();
}
