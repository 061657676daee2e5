// The pictures as the screens show them: every picture box finds the build's rendering for its size, that rendering
// is the program's own drawing of the SVG, the box paints it pixel for pixel, and a box of any other size still
// draws the SVG.

#include "forms/AppIcon.h"
#include "forms/PictureBox.h"
#include "tests/support/ProgramFixture.h"

#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Checks the pictures as the screens show them: on each listed screen, every picture box must find
// a prebuilt rendering of its resource at the box's inner size, and that rendering must match the
// program's own drawing of the SVG within two per channel. A box must paint that rendering
// unchanged inside its frame, and a size with no rendering must still draw the SVG. The inner size
// is the box less one pixel of border on each side, and it is the key for both the lookup and the
// crop. The icon is checked at each size it offers.
QSize innerSize(const PictureBox* box)
{
    return box->hasBorder() ? box->size() - QSize(2, 2) : box->size();
}

// The largest difference of one channel between two images of the same size; more than any channel can differ
// when the sizes do not match or an image is missing.
int largestDifference(const QImage& a, const QImage& b)
{
    // 256 is more than any channel can differ (0 to 255), so a missing or mismatched image fails
    // both the "<= 2" and the "== 0" checks.
    if (a.isNull() || a.size() != b.size())
        return 256;
    // Both images are converted to one format so that pixel() compares the same kind of values
    // whatever formats they came in.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// An image whose every pixel equals its top-left one, transparent or filled, counts as blank.
bool isBlank(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace

class PictureBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { preparePrograms(); }

    void everyBoxHasItsRendering_data()
    {
        QTest::addColumn<QString>("screen");
        // One data row per screen, named as ProgramFixture::show takes it.
        for (const char* name : {"ENTRADA", "frmMenu", "PRIMERO", "segundo", "tercero", "cuarto", "quinto", "sexto"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyBoxHasItsRendering()
    {
        QFETCH(QString, screen);
        ProgramFixture program;
        QWidget* window = program.show(screen);
        QVERIFY(window);
        const QList<PictureBox*> boxes = window->findChildren<PictureBox*>();
        QVERIFY(!boxes.isEmpty());
        for (const PictureBox* box : boxes) {
            // A framed 251x447 box looks up its rendering at 249x445, since the border is not part
            // of the picture.
            const QSize size = innerSize(box);
            const QImage rendered = PictureBox::rendered(box->resource(), size);
            // A box whose size changed needs its new size in the list of renderings in assets/CMakeLists.txt.
            QVERIFY2(!rendered.isNull(), qPrintable(QStringLiteral("no rendering of %1 at %2x%3")
                                                        .arg(box->resource())
                                                        .arg(size.width())
                                                        .arg(size.height())));
            QCOMPARE(rendered.size(), size);
            // Two per channel is the tolerance between the build's rendering and the drawing made
            // at run time.
            QVERIFY2(largestDifference(rendered, PictureBox::drawn(box->resource(), size)) <= 2,
                     qPrintable(box->resource()));
        }
    }

    void boxPaintsTheRendering_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("border");
        QTest::addColumn<QSize>("box");
        QTest::newRow("school, framed") << ":/pictures/escuela.svg" << true << QSize(251, 447);
        // The logo stands on the window's colour: what it leaves transparent must stay so.
        QTest::newRow("logo, bare") << ":/pictures/logo.svg" << false << QSize(140, 47);
    }

    void boxPaintsTheRendering()
    {
        QFETCH(QString, resource);
        QFETCH(bool, border);
        QFETCH(QSize, box);
        PictureBox picture(resource, border);
        picture.resize(box);
        // The picture is expected to load only when first painted, so it must not be loaded yet
        // and must be loaded after render.
        QVERIFY(!picture.isLoaded());

        QImage shown(box, QImage::Format_ARGB32_Premultiplied);
        // A transparent start keeps what the bare logo leaves transparent so, and the alpha
        // channel takes part in the comparison.
        shown.fill(Qt::transparent);
        picture.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
        QVERIFY(picture.isLoaded());

        const QSize inner = innerSize(&picture);
        // A framed box's picture starts one pixel in, past the border.
        const QPoint at = border ? QPoint(1, 1) : QPoint();
        QCOMPARE(largestDifference(shown.copy(QRect(at, inner)), PictureBox::rendered(resource, inner)), 0);
        if (border) {
            // The opposite corners are border pixels and must be black.
            QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::black));
            QCOMPARE(shown.pixelColor(box.width() - 1, box.height() - 1), QColor(Qt::black));
        }
    }

    void otherSizesDrawTheSvg()
    {
        const QString resource = QStringLiteral(":/pictures/escuela.svg");
        // No rendering exists at this size, as the next line checks, so painting must fall back to
        // the SVG.
        const QSize odd(123, 77);
        QVERIFY(PictureBox::rendered(resource, odd).isNull());

        PictureBox picture(resource, false);
        picture.resize(odd);
        QImage shown(odd, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        picture.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
        QVERIFY(largestDifference(shown, PictureBox::drawn(resource, odd)) <= 2);
        // Without this check, a box and a drawing that both came out empty would still pass the
        // comparison.
        QVERIFY(!isBlank(shown));
    }

    void renderedRefusesWhatItCannotName_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no such picture") << ":/pictures/nada.svg" << QSize(249, 445);
        QTest::newRow("no suffix") << ":/pictures/escuela" << QSize(249, 445);
        QTest::newRow("no folder") << "escuela.svg" << QSize(249, 445);
        // A zero width is refused just like a name that cannot be resolved.
        QTest::newRow("empty size") << ":/pictures/escuela.svg" << QSize(0, 445);
    }

    void renderedRefusesWhatItCannotName()
    {
        QFETCH(QString, resource);
        QFETCH(QSize, size);
        QVERIFY(PictureBox::rendered(resource, size).isNull());
    }

    void windowIconDrawsInEverySizeItOffers()
    {
        const QIcon icon = appIcon();
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(!sizes.isEmpty());
        for (const QSize& size : sizes) {
            const QImage image = icon.pixmap(size).toImage();
            // The pixmap must come at exactly the offered size and must show something.
            QCOMPARE(image.size(), size);
            QVERIFY2(!isBlank(image), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        }
    }
};

QTEST_MAIN(PictureBoxTest)
#include "tst_picture_box.moc"
