// The pictures of printed sheets: each drawn on the page where its box is, and shared by all the sheets of a
// document, so that a class's sheets hold each picture once instead of once a page.

#include "grade_screen/GradeInstance.h"
#include "grade_screen/GradeSheet.h"
#include "printing/SheetDrawing.h"
#include "tests/support/ProgramFixture.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

namespace {

// Plays a captured sheet onto a white image of the sheet's own size, so two captures of the same
// sheet can be compared pixel by pixel.
QImage played(const SheetDrawing::Sheet& sheet)
{
    QImage image(sheet.size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    SheetDrawing::play(sheet, painter, QRectF(QPointF(), sheet.size));
    return image;
}

// Takes the sheet by value and blanks only the images, keeping each picture's area, so the
// caller's sheet keeps its pictures and the result differs from it in nothing else.
SheetDrawing::Sheet withoutPictures(SheetDrawing::Sheet sheet)
{
    for (SheetDrawing::SheetPicture& picture : sheet.pictures)
        picture.image = QImage();
    return sheet;
}

// Prints the sheets into a PDF held in memory on Letter pages and returns its size in bytes, or -1
// when printPages fails; the difference between two such sizes is what the pictures cost.
qint64 pdfBytes(const QList<SheetDrawing::Sheet>& sheets)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    if (!SheetDrawing::printPages(sheets, pdf))
        return -1;
    return buffer.size();
}

} // namespace

class TestSheetPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { preparePrograms(); }

    void picturesAreDrawnInTheirBoxes_data()
    {
        QTest::addColumn<int>("grade");
        // One row per grade from 1 to 6, each one picking GradeInstances[grade - 1].
        for (int grade = 1; grade <= 6; ++grade)
            QTest::addRow("grade %d", grade) << grade;
    }

    void picturesAreDrawnInTheirBoxes()
    {
        QFETCH(int, grade);
        GradeSheet sheet(GradeInstances[grade - 1]);
        const SheetDrawing::Sheet captured = sheet.capture();
        QVERIFY(!captured.pictures.isEmpty());
        const QImage shown = played(captured);
        const QImage bare = played(withoutPictures(captured));
        for (const SheetDrawing::SheetPicture& picture : captured.pictures) {
            // The box is clipped to the image so only the part of a picture that lies on the sheet
            // is checked; a box wholly outside it fails.
            const QRect area = picture.area.toAlignedRect() & shown.rect();
            QVERIFY(!area.isEmpty());
            // The same sheet played without pictures is the reference, so any difference inside
            // the box comes from the picture.
            QVERIFY2(shown.copy(area) != bare.copy(area), "a picture's box is left as if it had no picture");
        }
    }

    void sheetsOfADocumentHoldEachPictureOnce()
    {
        GradeSheet sheet(GradeInstances[4]);
        QList<SheetDrawing::Sheet> sheets;
        for (int i = 0; i < 20; ++i)
            sheets.append(sheet.capture());
        // Equal cache keys on the first and the twentieth capture mean the captures share one
        // image rather than each holding its own.
        for (qsizetype p = 0; p < sheets.first().pictures.size(); ++p)
            QCOMPARE(sheets.last().pictures[p].image.cacheKey(), sheets.first().pictures[p].image.cacheKey());

        QList<SheetDrawing::Sheet> bare;
        for (const SheetDrawing::Sheet& s : sheets)
            bare.append(withoutPictures(s));
        // For example, if one sheet's pictures add 40000 bytes, twenty sheets may add less than
        // 60000, far below the 800000 that a copy on every page would take.
        const qint64 onePicture = pdfBytes(sheets.mid(0, 1)) - pdfBytes(bare.mid(0, 1));
        const qint64 twentyPictures = pdfBytes(sheets) - pdfBytes(bare);
        QVERIFY(onePicture > 0);
        // Twenty pages add only the references to the pictures the first one holds.
        QVERIFY2(twentyPictures < onePicture * 3 / 2,
                 qPrintable(QStringLiteral("one sheet's pictures %1 bytes, twenty sheets' %2 bytes")
                                .arg(onePicture)
                                .arg(twentyPictures)));
    }
};

QTEST_MAIN(TestSheetPictures)
#include "tst_sheet_pictures.moc"
