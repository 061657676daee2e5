// "IMPRIMIR" around the page itself: the screen before and after printing, what happens when
// there is no printer, the sheet saved as a PDF instead, and how the sheet is fitted to a page.
// No print system is reachable here, so there is never a default printer.

#include "printing/SheetDrawing.h"
#include "results/HistorialEvaluaciones.h"
#include "tests/grade_screen/PrintedScreen.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SheetPage.h"
#include "tests/support/SmallDisk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// What printing may not change: texts, choices and enabled states of every control.
QStringList controlState(QWidget* screen)
{
    QStringList state;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        // Each line is the object name, then E or D for enabled or not, then a label's or line
        // edit's text or X or - for a button; e.g. an enabled, checked Option1 gives "Option1EX".
        QString line = w->objectName() + QLatin1Char(w->isEnabled() ? 'E' : 'D');
        if (auto* label = qobject_cast<QLabel*>(w))
            line += label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            line += edit->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            line += QLatin1Char(button->isChecked() ? 'X' : '-');
        // The whole list is compared, so a control that is added, lost or changed anywhere on the
        // screen shows up.
        state << line;
    }
    return state;
}

} // namespace

class SheetPrintingTest : public QObject
{
    Q_OBJECT

private:
    // Serves as HOME and holds the print settings and the saved PDFs of every test in this file.
    QTemporaryDir m_dir;
    // Answers the program's dialogs as each test sets it up and records the questions, errors,
    // suggested file names, informations and folders shown.
    DialogAnswers m_dialogs;

private slots:
    void initTestCase()
    {
        preparePrograms();
        QVERIFY(m_dir.isValid());
        // Sends the print client to a scheduler that is not there, so it can find no printer.
        PrivateCups::pointAtNoScheduler(m_dir.path());
        // With HOME in the temporary directory, the suggested PDF path under Documents also lands
        // there.
        qputenv("HOME", m_dir.path().toLocal8Bit());
        // LPDEST and PRINTER could name a destination, so both are cleared before checking that
        // there is no default printer.
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    }

    // Runs before every test function and data row, so the recorded dialogs of one never count in
    // another.
    void init() { m_dialogs.clear(); }

    void screenComesBackAsItWas_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("option"); // the sex chosen before printing, if any
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("procesarEnabled");
        QTest::addColumn<bool>("datosEnabled");
        // Each row gives the screen's own background colour and whether Command3 and Command4 must
        // be enabled after printing with that choice.
        QTest::newRow("grade 5, Hombre") << "quinto"
                                         << "Option1" << QColor(255, 192, 128) << true << false;
        QTest::newRow("grade 5, Mujer") << "quinto"
                                        << "Option2" << QColor(255, 192, 128) << false << true;
        QTest::newRow("grade 6, no choice") << "sexto" << QString() << QColor(192, 255, 255) << true << true;
        QTest::newRow("grade 3, Mujer") << "tercero"
                                        << "Option2" << QColor(192, 255, 192) << false << true;
    }

    void screenComesBackAsItWas()
    {
        QFETCH(QString, screen);
        QFETCH(QString, option);
        QFETCH(QColor, colour);
        QFETCH(bool, procesarEnabled);
        QFETCH(bool, datosEnabled);
        // A new ProgramFixture per row, so each row starts on a screen untouched by the others.
        ProgramFixture program;
        QWidget* grade = program.showActive(screen);
        if (!option.isEmpty())
            Gui::click(grade, option);
        Gui::control<QLineEdit>(grade, "txtNombre")->setText(QStringLiteral("Luis"));
        Gui::fillResults(grade, QStringLiteral("75"));
        // The snapshot is taken after the name and results are filled in, so printing must leave
        // those texts as well.
        const QStringList before = controlState(grade);
        bool restoredAtQuestion = false;
        // The callback runs while the question is open, so it records whether the screen was
        // already put back then; returning false declines the PDF, so no file dialog may follow.
        m_dialogs.answerQuestions([&] {
            restoredAtQuestion = PrintedScreen::restored(grade, colour);
            return false;
        });

        Gui::click(grade, QStringLiteral("Command2"));

        // No printer: the question comes, on the screen already put back.
        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY(restoredAtQuestion);
        QVERIFY(PrintedScreen::restored(grade, colour));
        QCOMPARE(Gui::control<QWidget>(grade, "Command3")->isEnabled(), procesarEnabled);
        QCOMPARE(Gui::control<QWidget>(grade, "Command4")->isEnabled(), datosEnabled);
        QCOMPARE(controlState(grade), before);
        // The button that was clicked still has the focus.
        QCOMPARE(QApplication::focusWidget(), Gui::control<QWidget>(grade, "Command2"));
        // Declining the PDF means no file name is ever suggested.
        QCOMPARE(m_dialogs.suggestedFileNames().size(), 0);
        QVERIFY(m_dialogs.errors().isEmpty());
    }

    void noPrinterOffersTheSheetAsAPdf()
    {
        // SheetPage needs tools outside the program to read the PDF; the test is skipped naming
        // those that are missing.
        if (const QString missing = SheetPage::missingTools(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("quinto"));
        Gui::click(grade, QStringLiteral("Option1"));
        const QStringList cells{"75", "II", "50", "III", "100", "I", "75", "II"}; // in the order of Gui::ResultCells
        Gui::control<QLineEdit>(grade, "txtNombre")->setText(QStringLiteral("Beto Ñandú"));
        for (int i = 0; i < Gui::ResultCells.size(); ++i)
            Gui::control<QLabel>(grade, Gui::ResultCells[i])->setText(cells[i]);
        // The name is expected as its two words, along with every cell's text.
        const QStringList shown = QStringList{"Beto", "Ñandú"} + cells;
        // Given without a suffix; the program is expected to write the file as saveAs plus ".pdf".
        const QString saveAs = m_dir.filePath(QStringLiteral("hoja de Beto"));
        m_dialogs.answerQuestions(true);
        m_dialogs.answerSaveFile(saveAs);

        Gui::click(grade, QStringLiteral("Command2"));

        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("impresora")), qPrintable(m_dialogs.questions()[0]));
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("¿Desea guardarla como archivo PDF?")),
                 qPrintable(m_dialogs.questions()[0]));
        QCOMPARE(m_dialogs.suggestedFileNames().size(), 1);
        // The suggestion lies under HOME, which is the temporary directory, and joins the grade's
        // title with the pupil's name.
        QCOMPARE(m_dialogs.suggestedFileNames()[0],
                 QDir::home().filePath(QStringLiteral("Documents/KEVRA1/QUINTO GRADO - Beto Ñandú.pdf")));
        QVERIFY(m_dialogs.errors().isEmpty());
        QVERIFY(PrintedScreen::restored(grade, QColor(255, 192, 128)));
        // A word that the file is there, and where, with its folder to open.
        QCOMPARE(m_dialogs.informations(),
                 QStringList{QStringLiteral("Se guardó la hoja de evaluación en «%1.pdf».").arg(saveAs)});
        // The saved file's folder is offered, not the path of the file itself.
        QCOMPARE(m_dialogs.savedFolders(), QStringList{m_dir.path()});

        const SheetPage page(saveAs + QStringLiteral(".pdf"));
        QCOMPARE(page.pages(), 1);
        for (const QString& text : shown)
            QVERIFY2(page.text().contains(text), qPrintable(text + " missing from:\n" + page.text()));
        // None of the working captions may reach the paper.
        for (const QString& caption : SheetPage::workingCaptions())
            QVERIFY2(!page.text().contains(caption), qPrintable(caption + " printed:\n" + page.text()));
        // A white page: the screen's orange would cover most of it.
        int orange = 0;
        // Only exact matches of the screen's orange are counted, so colours blended at edges don't
        // count; up to 49 pixels are allowed.
        for (int y = 0; y < page.image().height(); ++y)
            for (int x = 0; x < page.image().width(); ++x)
                orange += page.image().pixelColor(x, y) == QColor(255, 192, 128);
        QVERIFY2(orange < 50, qPrintable(QString::number(orange)));
    }

    // The sheet is drawn from the cells: a test not done reaches the paper as its code and its reason's word, and
    // the mean as "—".
    void testsNotDoneArePrintedWithTheirReason()
    {
        if (const QString missing = SheetPage::missingTools(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        Gui::click(grade, QStringLiteral("Option2"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Rosa"));
        Gui::type(grade, QStringLiteral("txtresistencia"), QStringLiteral("AUS"));
        Gui::type(grade, QStringLiteral("txtvelocidad"), QStringLiteral("9.0"));
        Gui::type(grade, QStringLiteral("txtlagartijas"), QStringLiteral("LES"));
        Gui::click(grade, QStringLiteral("Command4"));
        // After Command4 the AUS and LES entries fill both cells of their test with Aus. or Les.,
        // the 9.0 gives 75 and II, and the last two cells, the mean, are "—".
        QCOMPARE(Gui::resultTexts(grade), (QStringList{"Aus.", "Aus.", "75", "II", "Les.", "Les.", "—", "—"}));
        const QString saveAs = m_dir.filePath(QStringLiteral("hoja de Rosa"));
        m_dialogs.answerQuestions(true);
        m_dialogs.answerSaveFile(saveAs);

        Gui::click(grade, QStringLiteral("Command2"));

        const SheetPage page(saveAs + QStringLiteral(".pdf"));
        QCOMPARE(page.pages(), 1);
        // Both the codes typed and the words shown in the cells must be on the page.
        for (const char* text : {"Rosa", "AUS", "LES", "Aus.", "Les.", "75", "II", "—"})
            QVERIFY2(page.text().contains(QString::fromUtf8(text)),
                     qPrintable(QString::fromUtf8(text) + " missing from:\n" + page.text()));
    }

    // A pupil evaluated in March, the day before the birthday, is printed with that day's age however old the
    // screen says the pupil is now; printing records nothing.
    void theSheetGivesTheAgeOnTheDayOfTheTest()
    {
        if (const QString missing = SheetPage::missingTools(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        // A fresh working directory where the class file and the history are written and where the
        // program then starts.
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(ClassFixture::write());
        const ClassFixture::Pupil& jose = ClassFixture::pupils()[0];
        // The evaluation is dated one day before the ninth birthday set below, so the age on the
        // day of the test is 8.
        const QDateTime march(QDate(2026, 3, 2), QTime(10, 0));
        qint64 alumno = 0;
        {
            HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
            // Each call returns std::nullopt when it succeeds, as these comparisons require.
            QCOMPARE(history.abrir(), std::nullopt);
            QCOMPARE(history.anotar(ClassFixture::evaluation(jose, march, Sexo::Hombre)), std::nullopt);
            QCOMPARE(history.fijarIdentidad(ClassFixture::Archivo, 1, jose.nombre, {}, QDate(2017, 3, 3)),
                     std::nullopt);
            // The pupil's id, kept to count the pupil's evaluations after printing.
            alumno = history.alumnoEn(ClassFixture::Archivo, 1)->id;
        }
        ProgramFixture program(directory);
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        const QString today = Gui::control<QLineEdit>(grade, QStringLiteral("txtedad"))->text();
        // Today's age of at least 9 keeps it apart from the 8 that must be printed.
        QVERIFY2(today.toInt() >= 9, qPrintable(today));
        const QString saveAs = m_dir.filePath(QStringLiteral("hoja de José"));
        m_dialogs.answerQuestions(true);
        m_dialogs.answerSaveFile(saveAs);

        Gui::click(grade, QStringLiteral("Command2"));

        const SheetPage page(saveAs + QStringLiteral(".pdf"));
        const auto printed = [&](const QString& word) {
            // A match only counts bounded by whitespace or the text's ends, so "8" inside "18" or
            // "2.8" doesn't count.
            return page.text().contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(word)));
        };
        QVERIFY2(printed(QStringLiteral("8")), qPrintable(page.text()));
        QVERIFY2(!printed(today), qPrintable(page.text()));
        QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtedad"))->text(), today);
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        // Still one evaluation: printing added nothing to the history.
        QCOMPARE(history.evaluacionesDe(alumno).size(), 1);
    }

    void pdfAnswerDecidesWhatIsSaved_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("fileName"); // relative to the test's directory; empty: cancelled
        QTest::addColumn<int>("fileDialogs");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("error");
        // In the "no" row the file name is never used, since no file dialog is opened.
        QTest::newRow("no") << false << "hoja.pdf" << 0 << false << false;
        QTest::newRow("yes, then cancel") << true << QString() << 1 << false << false;
        QTest::newRow("yes, with the suffix") << true << "hoja.pdf" << 1 << true << false;
        QTest::newRow("yes, another suffix kept") << true << "hoja.PDF" << 1 << true << false;
        // A missing folder must produce one error naming the path and no file.
        QTest::newRow("yes, folder missing") << true << "no/existe/hoja.pdf" << 1 << false << true;
    }

    void pdfAnswerDecidesWhatIsSaved()
    {
        QFETCH(bool, answer);
        QFETCH(QString, fileName);
        QFETCH(int, fileDialogs);
        QFETCH(bool, saved);
        QFETCH(bool, error);
        QTemporaryDir where;
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("segundo"));
        // An empty name is the file dialog being cancelled.
        const QString saveAs = fileName.isEmpty() ? QString() : where.filePath(fileName);
        m_dialogs.answerQuestions(answer);
        m_dialogs.answerSaveFile(saveAs);

        Gui::click(grade, QStringLiteral("Command2"));

        QCOMPARE(m_dialogs.questions().size(), 1);
        QCOMPARE(m_dialogs.suggestedFileNames().size(), fileDialogs);
        // Without a name the suggestion is the grade's.
        if (fileDialogs)
            QCOMPARE(QFileInfo(m_dialogs.suggestedFileNames()[0]).fileName(), QStringLiteral("SEGUNDO GRADO.pdf"));
        QCOMPARE(QFileInfo(saveAs).size() > 0, saved);
        // The folder holds exactly one file when saved and none otherwise, so nothing temporary is
        // left beside it.
        QCOMPARE(QDir(where.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), saved ? 1 : 0);
        QCOMPARE(m_dialogs.errors().size(), error ? 1 : 0);
        if (error)
            QVERIFY2(m_dialogs.errors()[0].contains(QDir::toNativeSeparators(saveAs)),
                     qPrintable(m_dialogs.errors()[0]));
        QVERIFY(PrintedScreen::restored(grade, QColor(255, 192, 128)));
    }

    void aSavedPdfIsTheTeachersAloneAndAnEarlierOneKeepsItsMode_data()
    {
        QTest::addColumn<int>("earlierMode"); // 0: no file before
        QTest::addColumn<int>("mode");
        // 0600 is read and write for the owner only, even though umask 022 alone would make a new
        // file 0644.
        QTest::newRow("new") << 0 << 0600;
        QTest::newRow("over one for everyone to read") << 0644 << 0644;
    }

    void aSavedPdfIsTheTeachersAloneAndAnEarlierOneKeepsItsMode()
    {
        QFETCH(int, earlierMode);
        QFETCH(int, mode);
        // The usual umask, under which a file made by it is readable by every user of the computer.
        ::umask(022);
        QTemporaryDir where;
        QVERIFY(where.isValid());
        const QString saveAs = where.filePath(QStringLiteral("hoja.pdf"));
        if (earlierMode != 0) {
            QVERIFY(writeFile(saveAs, "an earlier sheet"));
            QCOMPARE(::chmod(QFile::encodeName(saveAs).constData(), mode_t(earlierMode)), 0);
        }
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("segundo"));
        m_dialogs.answerQuestions(true);
        m_dialogs.answerSaveFile(saveAs);

        Gui::click(grade, QStringLiteral("Command2"));

        QVERIFY(m_dialogs.errors().isEmpty());
        QVERIFY(fileBytes(saveAs).startsWith("%PDF"));
        struct stat info
        {};
        QCOMPARE(::stat(QFile::encodeName(saveAs).constData(), &info), 0);
        // The mask keeps the permission bits and the setuid, setgid and sticky bits, dropping the
        // file type.
        QCOMPARE(int(info.st_mode & 07777), mode);
    }

    void aFullDiskKeepsTheEarlierPdfByteForByte()
    {
        if (!SmallDisk::possible())
            QSKIP(SmallDisk::skipReason());
        QTemporaryDir where;
        QVERIFY(where.isValid());
        // A small file system mounted on the temporary directory, so it can be filled up.
        SmallDisk disk(where.path());
        QVERIFY(disk.mounted());
        const QString saveAs = where.filePath(QStringLiteral("hoja.pdf"));
        const QByteArray earlier = "%PDF-1.4 an earlier sheet, kept whole\n%%EOF\n";
        QVERIFY(writeFile(saveAs, earlier));
        QVERIFY(disk.fill(0));
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("segundo"));
        m_dialogs.answerQuestions(true);
        m_dialogs.answerSaveFile(saveAs);

        Gui::click(grade, QStringLiteral("Command2"));

        QCOMPARE(m_dialogs.errors().size(), 1);
        QVERIFY2(m_dialogs.errors()[0].contains(QStringLiteral("no queda espacio en el disco")),
                 qPrintable(m_dialogs.errors()[0]));
        QVERIFY2(m_dialogs.errors()[0].contains(QDir::toNativeSeparators(saveAs)), qPrintable(m_dialogs.errors()[0]));
        // The failed save left the earlier file exactly as it was.
        QCOMPARE(fileBytes(saveAs), earlier);
        // Only the filling file and the earlier sheet are there: no partial or temporary file is
        // left behind.
        QCOMPARE(listing(where.path()), (QStringList{QStringLiteral("filling"), QStringLiteral("hoja.pdf")}));

        // With room again the sheet replaces it.
        QVERIFY(disk.empty());
        Gui::click(grade, QStringLiteral("Command2"));
        // Still the one error from before: the second click adds none.
        QCOMPARE(m_dialogs.errors().size(), 1);
        QVERIFY(fileBytes(saveAs).startsWith("%PDF"));
        QVERIFY(fileBytes(saveAs) != earlier);
    }

    void sheetFitsTheAreaCentred_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QRectF>("area");
        // The first two rows let only the height or only the width limit the sheet; the third
        // places the area off the page's origin.
        QTest::newRow("wide area: full height") << QSize(2400, 900) << QRectF(0, 0, 2400, 900);
        QTest::newRow("tall area: full width") << QSize(900, 2400) << QRectF(0, 0, 900, 2400);
        QTest::newRow("area with margins") << QSize(1000, 1000) << QRectF(100, 300, 700, 500);
    }

    void sheetFitsTheAreaCentred()
    {
        QFETCH(QSize, page);
        QFETCH(QRectF, area);
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        QImage image(page, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Draws the live screen, not a capture, into the area of a white image.
        SheetDrawing::draw(*grade, painter, area);
        painter.end();

        // The screen's grey fills its whole window, so the grey is where the sheet lies.
        QRect grey;
        // The bounding box of every pixel in the exact grey; uniting with the null QRect that
        // starts it gives the first pixel's rectangle.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(192, 192, 192))
                    grey |= QRect(x, y, 1, 1);
        // The expected placement comes from fitToArea for the screen's size.
        const QRectF expected = SheetDrawing::fitToArea(grade->size(), area);
        // right() and bottom() of a QRect are its last pixel, hence the +1 to compare with
        // QRectF's edges; 2 pixels allow for rounding.
        QVERIFY2(qAbs(grey.left() - expected.left()) <= 2 && qAbs(grey.right() + 1 - expected.right()) <= 2 &&
                     qAbs(grey.top() - expected.top()) <= 2 && qAbs(grey.bottom() + 1 - expected.bottom()) <= 2,
                 qPrintable(QStringLiteral("grey %1,%2 %3x%4, expected %5,%6 %7x%8")
                                .arg(grey.x())
                                .arg(grey.y())
                                .arg(grey.width())
                                .arg(grey.height())
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(expected.width())
                                .arg(expected.height())));
    }
};

QTEST_MAIN(SheetPrintingTest)
#include "tst_sheet_printing.moc"
