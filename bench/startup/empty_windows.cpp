// The memory reference: empty Qt windows of the sizes given in KEVRA1_WINDOW_SIZES ("801x556,720x540,..."), all
// shown at once. What they hold is what the windows themselves cost, their surfaces above all. With
// KEVRA1_TABLE_SIZE ("1180x900") also a stock table view of that size showing 150 x 19 texts, as the results screen's
// reference.
#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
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
    QStandardItemModel model(150, 19);
    QTableView table;
    if (const QList<QByteArray> sides = qgetenv("KEVRA1_TABLE_SIZE").split('x'); sides.size() == 2) {
        for (int column = 0; column < model.columnCount(); ++column) {
            model.setHorizontalHeaderItem(column, new QStandardItem(QStringLiteral("Columna\n%1").arg(column + 1)));
            for (int row = 0; row < model.rowCount(); ++row)
                model.setItem(row, column, new QStandardItem(QStringLiteral("%1,%2").arg(row + 1).arg(column * 7)));
        }
        table.setModel(&model);
        table.resize(sides[0].toInt(), sides[1].toInt());
        table.show();
    }
    return QApplication::exec();
}
