// Build tool: draws an SVG picture at a given size the way a picture box draws it on screen (stretched to the box,
// antialiased, on transparency), and writes it either as a PNG or, for any other file name, as bare pixels: rows of
// QImage::Format_ARGB32_Premultiplied, four bytes a pixel, which the program shows without decoding anything.
//   kevra1_render_picture INPUT.svg OUTPUT WIDTH HEIGHT
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool isOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

bool writePixels(const QImage& image, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qsizetype row = qsizetype(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        if (file.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) != row)
            return false;
    return file.flush();
}

bool writePng(QImage image, const QString& path)
{
    // Without an alpha channel where none is needed, the file is smaller and decodes into the faster format.
    if (isOpaque(image))
        image.convertTo(QImage::Format_RGB32);
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char* argv[])
{
    // Drawing into an image needs neither a display nor a GUI application; the pictures hold no text.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool okWidth = false;
    bool okHeight = false;
    const int width = args.value(3).toInt(&okWidth);
    const int height = args.value(4).toInt(&okHeight);
    if (args.size() != 5 || !okWidth || !okHeight || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: kevra1_render_picture INPUT.svg OUTPUT WIDTH HEIGHT\n");
        return 2;
    }

    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not a drawable SVG\n", qPrintable(args.at(1)));
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();

    const QString output = args.at(2);
    const bool written =
        output.endsWith(QLatin1String(".png")) ? writePng(std::move(image), output) : writePixels(image, output);
    if (!written) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(output));
        return 1;
    }
    return 0;
}
