// The floor of the start-up bench: a bare Qt Widgets program that opens one empty window of the start screen's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(801, 556);
    window.show();
    return QApplication::exec();
}
