// "IMPRIMIR" through the real print path: Qt's CUPS support, a CUPS scheduler of the test's
// own with a PDF-writing queue as the default destination, and the PDF that queue writes; a scheduler that stops
// answering while it takes the job.

#include "forms/Twips.h"
#include "tests/grade_screen/PrintedScreen.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/Gui.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SheetPage.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <memory>

namespace {

const QColor LightOrange(255, 192, 128);

// A threshold of 250 rather than exactly 255 lets almost-white pixels of the rendered page count
// as white.
bool isWhite(const QColor& c)
{
    return c.red() >= 250 && c.green() >= 250 && c.blue() >= 250;
}

bool isDark(const QColor& c)
{
    // An invalid colour never counts as dark.
    return c.isValid() && c.lightness() < 100;
}

} // namespace

class SheetPrintingCupsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Held for the whole test case and released in cleanupTestCase.
    std::unique_ptr<PrivateCups> m_cups;
    DialogAnswers m_dialogs;
    // Set by evaluatedPupil and cleared in init, so a test never reaches a screen left from
    // another.
    QWidget* m_grade = nullptr;

    // A fifth-grade girl, evaluated; the texts that the sheet must show.
    QStringList evaluatedPupil(ProgramFixture& program)
    {
        QWidget* grade = program.showActive(QStringLiteral("quinto"));
        const QStringList entries{"Ana Pérez Ñúñez", "10", "2.3", "9.4", "14", "22", "31"};
        // The entries go into Gui::EntryFields in order, Option2 is chosen and Command4 run; the
        // returned list is the entries followed by each result cell's text.
        for (int i = 0; i < Gui::EntryFields.size(); ++i)
            Gui::type(grade, Gui::EntryFields[i], entries[i]);
        Gui::click(grade, QStringLiteral("Option2"));
        Gui::click(grade, QStringLiteral("Command4"));
        QStringList shown = entries;
        for (const QString& cell : Gui::ResultCells) {
            const QString text = Gui::control<QLabel>(grade, cell)->text();
            // An empty cell only warns; its empty text then adds no words in checkSheet, because
            // the split skips empty parts.
            if (text.isEmpty())
                qWarning("%s is empty after the evaluation", qPrintable(cell));
            shown << text;
        }
        m_grade = grade;
        return shown;
    }

    // Takes the queue's output away, so the next job writes a document of its own.
    QString collectOutput(const QString& name)
    {
        const QString target = m_dir.filePath(name);
        // The output is moved, not copied, so the queue's next job can't be mistaken for this one;
        // an empty path tells the caller the move failed.
        if (!QFile::rename(m_cups->outputFile(), target))
            return QString();
        return target;
    }

    void checkSheet(const QString& pdf, const QStringList& shown, QWidget* screen)
    {
        const SheetPage page(pdf);
        QCOMPARE(page.pages(), 1);
        // The printer's own paper, Letter, and its printable area as data/pdf_printer.ppd gives them.
        QCOMPARE(page.pageSizePoints(), QSizeF(612, 792));
        // The printable area in points, 576 wide and 720 high, through which colourAt maps screen
        // points onto the page.
        const QRectF area(QPointF(18, 36), QPointF(594, 756));
        // On paper as text, not as a picture of text.
        QStringList words;
        // Each text is checked word by word.
        for (const QString& text : shown)
            words << text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        words << "QUINTO"
              << "EVALUACION"
              << "INDIVIDUAL"
              << "Mujer"
              << "Hombre"
              << "RESISTENCIA"
              << "NIVEL";
        for (const QString& word : words)
            QVERIFY2(page.text().contains(word), qPrintable(word + " missing from:\n" + page.text()));
        for (const QString& caption : SheetPage::workingCaptions())
            QVERIFY2(!page.text().contains(caption), qPrintable(caption + " printed:\n" + page.text()));

        // White where the screen is coloured; the frame's black rectangle where the screen has it.
        const QSizeF size = screen->size();
        const QRect frame = Gui::control<QWidget>(screen, "Frame1")->geometry();
        const QRect option = Gui::control<QWidget>(screen, "Option1")->geometry();
        const QPointF background(6, 6);
        const QPointF panel = frame.center();
        const QPointF optionBackground(option.right() - 4, option.center().y());
        const QPointF rectangleEdge(Twips::px(360), Twips::px(4000));
        const QImage grab = screen->grab().toImage();
        // The grab confirms these points are orange on the screen, so white there on paper shows
        // the colour was left off rather than never being there.
        QCOMPARE(grab.pixelColor(background.toPoint()), LightOrange);
        QCOMPARE(grab.pixelColor(optionBackground.toPoint()), LightOrange);
        for (const QPointF& p : {background, panel, optionBackground})
            QVERIFY2(isWhite(page.colourAt(p, size, area)), qPrintable(QStringLiteral("not white at %1,%2: %3")
                                                                           .arg(p.x())
                                                                           .arg(p.y())
                                                                           .arg(page.colourAt(p, size, area).name())));
        QVERIFY(isDark(page.colourAt(rectangleEdge, size, area)));
    }

private slots:
    void initTestCase()
    {
        preparePrograms();
        QVERIFY(m_dir.isValid());
        QString reason;
        // Returns null on failure, with the cause in reason.
        m_cups = PrivateCups::startForTest(QFINDTESTDATA("data/pdf_printer.ppd"), reason);
        // When mustPrint holds, a scheduler that can't start fails the test case instead of
        // skipping it.
        if (!m_cups && PrivateCups::mustPrint())
            QFAIL(qPrintable(QStringLiteral("cannot print through a private CUPS scheduler: ") + reason));
        if (!m_cups)
            QSKIP(qPrintable(QStringLiteral("no private CUPS scheduler: ") + reason));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        m_dialogs.clear();
        m_grade = nullptr;
    }

    void theDefaultPrinterIsThePrivateQueue()
    {
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), QString::fromLatin1(PrivateCups::Queue));
    }

    void eachClickPrintsOneDocumentOfOnePage()
    {
        ProgramFixture program;
        const QStringList shown = evaluatedPupil(program);
        const int before = m_cups->completedJobs();

        QStringList documents;
        for (int click = 1; click <= 2; ++click) {
            Gui::click(m_grade, QStringLiteral("Command2"));
            // On a timeout the last 3000 characters of the scheduler's error log explain it.
            QVERIFY2(m_cups->waitUntilIdle(), qPrintable(m_cups->errorLog().right(3000)));
            // Each click completes exactly one more job.
            QCOMPARE(m_cups->completedJobs(), before + click);
            const QString pdf = collectOutput(QStringLiteral("hoja%1.pdf").arg(click));
            QVERIFY2(!pdf.isEmpty(), qPrintable(m_cups->errorLog().right(3000)));
            documents << pdf;
            QVERIFY(PrintedScreen::restored(m_grade, LightOrange));
        }
        // A print that goes through asks nothing and reports nothing.
        QVERIFY(m_dialogs.questions().isEmpty());
        QVERIFY(m_dialogs.errors().isEmpty());
        QVERIFY(Gui::control<QWidget>(m_grade, "Command4")->isEnabled());
        QVERIFY(!Gui::control<QWidget>(m_grade, "Command3")->isEnabled());

        for (const QString& pdf : documents) {
            qInfo("%s: %lld bytes", qPrintable(QFileInfo(pdf).fileName()), QFileInfo(pdf).size());
            checkSheet(pdf, shown, m_grade);
        }
    }

    void aRefusedJobRestoresTheScreenAndOffersAPdf()
    {
        ProgramFixture program;
        const QStringList shown = evaluatedPupil(program);
        const int before = m_cups->completedJobs();
        // The queue refuses jobs; accepting is switched back right after the click, before any
        // check can end the test.
        QVERIFY(m_cups->setAccepting(false));
        const QString saveAs = m_dir.filePath(QStringLiteral("rechazada"));
        bool restoredAtQuestion = false;
        m_dialogs.answerQuestions([&] {
            restoredAtQuestion = PrintedScreen::restored(m_grade, LightOrange);
            return true;
        });
        m_dialogs.answerSaveFile(saveAs);

        Gui::click(m_grade, QStringLiteral("Command2"));
        QVERIFY(m_cups->setAccepting(true));

        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].contains(QLatin1String(PrivateCups::Queue)),
                 qPrintable(m_dialogs.questions()[0]));
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("no aceptó")), qPrintable(m_dialogs.questions()[0]));
        QVERIFY(m_dialogs.questions()[0].contains(QStringLiteral("PDF")));
        QVERIFY(restoredAtQuestion);
        QVERIFY(PrintedScreen::restored(m_grade, LightOrange));
        QVERIFY(m_dialogs.errors().isEmpty());
        QVERIFY(m_cups->waitUntilIdle());
        // No job was completed: the refused one was not queued for later.
        QCOMPARE(m_cups->completedJobs(), before);
        checkSheet(saveAs + QStringLiteral(".pdf"), shown, m_grade);
    }

    void aJobCutOffWhileHandedOverIsNeverCalledNotPrinted()
    {
        ProgramFixture program;
        evaluatedPupil(program);
        const int before = m_cups->completedJobs();
        // The print client keeps the document in a file of its own until it hands it over; once that file is there,
        // the scheduler stops answering, as a print server that hangs in the middle of taking a job. Only the
        // document's file counts: the client may first fetch the printer's description into a file of the same folder,
        // and a stop then is a scheduler that never took the job.
        QTemporaryDir spool;
        QVERIFY(spool.isValid());
        const QByteArray tmpdir = qgetenv("TMPDIR");
        // The print client writes its temporary files under TMPDIR, so setting it to the spool
        // folder lets the timer see them.
        qputenv("TMPDIR", spool.path().toLocal8Bit());
        bool stopped = false;
        QTimer watch;
        // stopped is only checked after the click, so this timer has to fire while the click is
        // still running.
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const auto holdsDocument = [&] {
                for (const QFileInfo& file : QDir(spool.path()).entryInfoList(QDir::Files)) {
                    QFile spooled(file.filePath());
                    if (spooled.open(QIODevice::ReadOnly) && spooled.read(4) == "%PDF")
                        return true;
                }
                return false;
            };
            if (!stopped && holdsDocument()) {
                // SIGSTOP freezes the scheduler's process; stopped is only true if the signal was
                // sent, and the timer stops so it is sent once.
                stopped = ::kill(pid_t(m_cups->processId()), SIGSTOP) == 0;
                watch.stop();
            }
        });
        watch.start();
        m_dialogs.answerQuestions(false);

        Gui::click(m_grade, QStringLiteral("Command2"));
        ::kill(pid_t(m_cups->processId()), SIGCONT);
        // TMPDIR is put back as it was, unset when qgetenv returned a null array.
        if (tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpdir);

        QVERIFY(stopped);
        QCOMPARE(m_dialogs.questions().size(), 1);
        const QString question = m_dialogs.questions()[0];
        // The question must say the sheet may still print, and not that it was not printed.
        QVERIFY2(question.contains(QStringLiteral("puede que todavía se imprima")), qPrintable(question));
        QVERIFY2(!question.contains(QStringLiteral("no se imprimió")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("¿Desea guardarla también como archivo PDF?")), qPrintable(question));
        QVERIFY(PrintedScreen::restored(m_grade, LightOrange));
        // And so it does, once the scheduler answers again.
        QVERIFY2(m_cups->waitUntilIdle(), qPrintable(m_cups->errorLog().right(3000)));
        // Up to 30 seconds for the job that was cut off to be completed.
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->completedJobs(), before + 1, 30000);
    }
};

QTEST_MAIN(SheetPrintingCupsTest)
#include "tst_sheet_printing_cups.moc"
