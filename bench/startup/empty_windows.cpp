// The memory reference: empty Qt windows of the sizes given in KEVRA1_WINDOW_SIZES ("801x556,720x540,..."), all
// shown at once. What they hold is what the windows themselves cost, their surfaces above all.
#include <QApplication>
#include <QWidget>

#include <memory>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const QByteArray& size : qgetenv("KEVRA1_WINDOW_SIZES").split(',')) {
        const QList<QByteArray> sides = size.split('x');
        if (sides.size() != 2)
            continue;
        auto window = std::make_unique<QWidget>();
        window->setFixedSize(sides[0].toInt(), sides[1].toInt());
        window->show();
        windows.push_back(std::move(window));
    }
    return QApplication::exec();
}
