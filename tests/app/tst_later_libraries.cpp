// What the start screen does not show is loaded at its first use: the program paints ENTRADA without Qt Svg,
// without Qt's print support and without the C libraries of class lists, copies and the history (libzip and the
// libcrypto it brings, libsodium, FreeXL, SQLite); a picture at a size the build did not render then brings Qt Svg in
// and is drawn, and the first print brings the print module in.

#include "forms/PictureBox.h"
#include "printing/DefaultPrinter.h"
#include "tests/support/ProgramFixture.h"

#include <QFile>
#include <QTest>

namespace {

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

class TestLaterLibraries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { preparePrograms(); }

    void startScreenPaintsWithoutThem()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        QVERIFY(start);
        // Every control of the screen, its pictures too, painted.
        QVERIFY(!start->grab().isNull());
        for (const char* library :
             {"libQt6Svg", "libQt6PrintSupport", "libzip", "libcrypto", "libsodium", "libfreexl", "libsqlite3"})
            QVERIFY2(!mapped(library), library);
    }

    void pictureOfAnotherSizeBringsQtSvg()
    {
        const QImage image = PictureBox::drawn(QStringLiteral(":/pictures/escuela.svg"), QSize(101, 181));
        QCOMPARE(image.size(), QSize(101, 181));
        QVERIFY(mapped("libQt6Svg"));
        // Drawn, not left transparent.
        QCOMPARE(image.pixelColor(50, 90).alpha(), 255);
    }

    void firstPrintBringsThePrintModule()
    {
        QVERIFY(DefaultPrinter::load());
        QVERIFY(mapped("libkevra1_print_support"));
        QVERIFY(mapped("libQt6PrintSupport"));
    }
};

QTEST_MAIN(TestLaterLibraries)
#include "tst_later_libraries.moc"
