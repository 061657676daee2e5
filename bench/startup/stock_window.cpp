// The honest floor of the start-up bench: the start screen's content made of stock Qt widgets, with none of the
// program's own code. The same size, its texts in the same faces and sizes, its four buttons in their box, and its two
// pictures as areas filled from memory, so nothing is read or decoded. What the program costs above this window is
// what its own code costs.
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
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

QLabel* text(QWidget* parent, const QString& caption, const QFont& font, QPoint at)
{
    auto* label = new QLabel(caption, parent);
    label->setFont(font);
    label->move(at);
    label->adjustSize();
    return label;
}

void picture(QWidget* parent, QRect area, QColor colour)
{
    QImage pixels(area.size(), QImage::Format_RGB32);
    pixels.fill(colour);
    auto* label = new QLabel(parent);
    label->setGeometry(area);
    label->setPixmap(QPixmap::fromImage(pixels));
}

QPushButton* button(QWidget* parent, const QString& caption, QRect area)
{
    auto* b = new QPushButton(caption, parent);
    b->setFont(face("Liberation Sans", 13));
    b->setGeometry(area);
    return b;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("KEVRA1 EDUC. FISICA PARA PRIMARIA"));
    window.setFixedSize(801, 556);

    // Places and sizes in pixels, as the start screen has them.
    text(&window, QStringLiteral("EVALUACIÓN DE LA APTITUD FÍSICA"), face("Liberation Mono", 32), {96, 8});
    text(&window, QStringLiteral("KEVRA1 PARA PRIMARIAS"), face("Liberation Sans", 32), {184, 40});
    picture(&window, {24, 80, 251, 447}, QColor(200, 170, 120));
    picture(&window, {272, 80, 504, 357}, QColor(120, 170, 200));
    auto* box = new QGroupBox(QStringLiteral("KEVRA1"), &window);
    box->setFont(face("Liberation Sans", 18));
    box->setGeometry(272, 424, 505, 105);
    button(box, QStringLiteral("&ENTRAR"), {24, 40, 89, 33});
    button(box, QStringLiteral("&METODOLOGIA"), {240, 40, 121, 33});
    button(box, QStringLiteral("&SALIR"), {376, 40, 97, 33});
    button(&window, QStringLiteral("&FORMATO"), {400, 464, 97, 33});
    text(&window, QStringLiteral("Versión 1.0 · © 2026 Equipo KEVRA1"), face("Liberation Sans", 16), {24, 528});

    window.show();
    return QApplication::exec();
}
