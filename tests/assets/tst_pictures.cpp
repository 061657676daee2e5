// The pictures as the screens load them: each one is in the resources, is an SVG that QtSvg can draw, keeps
// roughly the shape of the box it is stretched to, and draws a real picture at that box's size.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void drawsInItsBox_data();
    void drawsInItsBox();
};

void PicturesTest::drawsInItsBox_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("box");
    // Scenes fill their whole box; the icon and the logo stand on the window's colour.
    QTest::addColumn<bool>("fillsBox");

    QTest::newRow("icon, title bar") << ":/pictures/icon.svg" << QSize(16, 16) << false;
    QTest::newRow("icon, large") << ":/pictures/icon.svg" << QSize(256, 256) << false;
    QTest::newRow("logo") << ":/pictures/logo.svg" << QSize(140, 47) << false;
    QTest::newRow("school") << ":/pictures/escuela.svg" << QSize(251, 447) << true;
    QTest::newRow("pupils") << ":/pictures/alumnos.svg" << QSize(504, 357) << true;
    QTest::newRow("sit-ups, menu") << ":/pictures/abdominales.svg" << QSize(113, 145) << true;
    QTest::newRow("sit-ups, grade 1") << ":/pictures/abdominales.svg" << QSize(168, 279) << true;
    QTest::newRow("victory, grade 2") << ":/pictures/victoria.svg" << QSize(168, 279) << true;
    QTest::newRow("gym, grade 3") << ":/pictures/gimnasio.svg" << QSize(168, 279) << true;
    QTest::newRow("track, grade 4") << ":/pictures/pista.svg" << QSize(168, 279) << true;
    QTest::newRow("path, grade 5") << ":/pictures/sendero.svg" << QSize(168, 279) << true;
    QTest::newRow("runner, grade 6") << ":/pictures/corredora.svg" << QSize(168, 279) << true;
}

void PicturesTest::drawsInItsBox()
{
    QFETCH(QString, resource);
    QFETCH(QSize, box);
    QFETCH(bool, fillsBox);

    QVERIFY2(QFile::exists(resource), qPrintable(resource + " is not in the resources"));
    QSvgRenderer renderer(resource);
    QVERIFY2(renderer.isValid(), qPrintable(resource + " does not parse as SVG"));

    // The picture is stretched without keeping its aspect, so a drawing made for another shape comes out
    // visibly squashed.
    const QRectF viewBox = renderer.viewBoxF();
    QVERIFY(!viewBox.isEmpty());
    const double stretch = (viewBox.width() / viewBox.height()) / (double(box.width()) / box.height());
    QVERIFY2(stretch > 0.8 && stretch < 1.25, qPrintable(QString("stretched by %1").arg(stretch)));

    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), box));
    painter.end();

    QSet<QRgb> colours;
    qsizetype covered = 0;
    qsizetype opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(line[x]);
            covered += qAlpha(line[x]) > 0;
            opaque += qAlpha(line[x]) == 255;
        }
    }
    const qsizetype pixels = qsizetype(box.width()) * box.height();
    if (fillsBox)
        QCOMPARE(opaque, pixels);
    else
        QVERIFY2(covered * 4 > pixels, qPrintable(QString("only %1 of %2 pixels drawn").arg(covered).arg(pixels)));
    // A drawing, not a flat shape: shading, outlines and several coloured parts.
    QVERIFY2(colours.size() >= 12, qPrintable(QString("only %1 colours").arg(colours.size())));
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
