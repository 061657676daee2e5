// A copy of the program's shown windows in stock Qt widgets, from what the frame probe wrote of them
// (KEVRA1_PROBE_DUMP): the same window sizes and colours, each text in a stock label, field, button, radio or check
// box of the same place, face and size, each captioned panel as a group box and each picture as a label holding its
// pixmap, as a stock program keeps it. None of the program's code: what it costs above empty windows is what showing
// that content costs in stock widgets, the memory bench's second reference.
//   KEVRA1_SCREENS=FOLDER bench_stock_screens
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

QString unescaped(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            ++i;
            plain += text[i] == QLatin1Char('n') ? QLatin1Char('\n') : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

void fill(QWidget* widget, const QString& colour)
{
    const QStringList rgb = colour.split(QLatin1Char(','));
    if (rgb.size() != 3)
        return;
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt()));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QWidget* make(const QString& kind, const QString& text, const QString& folder, QWidget* window)
{
    if (kind == QLatin1String("label"))
        return new QLabel(text, window);
    if (kind == QLatin1String("field"))
        return new QLineEdit(text, window);
    if (kind == QLatin1String("button"))
        return new QPushButton(text, window);
    if (kind == QLatin1String("radio"))
        return new QRadioButton(text, window);
    if (kind == QLatin1String("check"))
        return new QCheckBox(text, window);
    if (kind == QLatin1String("combo")) {
        auto* combo = new QComboBox(window);
        combo->addItem(text);
        return combo;
    }
    if (kind == QLatin1String("box"))
        return new QGroupBox(text, window);
    if (kind == QLatin1String("picture")) {
        auto* label = new QLabel(window);
        label->setPixmap(QPixmap(folder + QLatin1Char('/') + text));
        return label;
    }
    return new QFrame(window);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString folder = qEnvironmentVariable("KEVRA1_SCREENS");
    QFile file(folder + QStringLiteral("/screens.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QTextStream in(&file);
    std::vector<std::unique_ptr<QWidget>> windows;
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.value(0) == QLatin1String("window") && fields.size() == 6) {
            auto window = std::make_unique<QWidget>();
            window->setFixedSize(fields[1].toInt(), fields[2].toInt());
            fill(window.get(), fields[3]);
            window->setObjectName(fields[4]);
            window->setWindowTitle(unescaped(fields[5]));
            windows.push_back(std::move(window));
        } else if (fields.size() == 11 && !windows.empty()) {
            QWidget* widget = make(fields[0], unescaped(fields[10]), folder, windows.back().get());
            widget->setGeometry(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt());
            QFont font(fields[5]);
            if (fields[6].toInt() > 0)
                font.setPixelSize(fields[6].toInt());
            else
                font.setPointSizeF(fields[7].toDouble());
            font.setBold(fields[8] == QLatin1String("1"));
            widget->setFont(font);
            if (fields[9] != QLatin1String("-"))
                fill(widget, fields[9]);
        }
    }
    for (const auto& window : windows)
        window->show();
    return QApplication::exec();
}
