// "Imprimir hojas" and "Imprimir lista" through the real print path: Qt's CUPS support, a CUPS scheduler of the
// test's own with a PDF-writing queue as the default destination, and the PDF that queue writes.

#include "results_screen/ResultsScreen.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/PrintDialogAnswers.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SheetPage.h"
#include "tests/support/WorkingDirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// One private CUPS scheduler serves every test; each test prints from a fresh working directory
// and reads the PDF that the queue writes.
class ResultsPrintingCupsTest : public QObject
{
    Q_OBJECT

private:
    // Printed PDFs are moved here, out of the queue's output file, and kept until the run ends.
    QTemporaryDir m_dir;
    // Started once in initTestCase() and stopped in cleanupTestCase().
    std::unique_ptr<PrivateCups> m_cups;
    DialogAnswers m_dialogs;
    // Class printing opens the print dialog first; the default printer, every page, unless a test says otherwise.
    PrintDialogAnswers m_print;

    // Prints with the button and takes the queue's one document away.
    QString printed(QWidget* screen, const QString& button, const QString& name)
    {
        // Job count before the click, so that only this click's job is taken.
        const int before = m_cups->completedJobs();
        Gui::click(screen, button);
        // Anything but exactly one more finished job returns an empty string; callers then show
        // the tail of the scheduler's error log.
        if (!m_cups->waitUntilIdle() || m_cups->completedJobs() != before + 1)
            return QString();
        const QString target = m_dir.filePath(name);
        // The output is moved away so the next print writes a fresh file; QFile::rename does not
        // overwrite, so each test uses its own target name.
        return QFile::rename(m_cups->outputFile(), target) ? target : QString();
    }

    // Each word of a name is looked for on its own in the PDF text, not the whole name.
    static QStringList words(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

private slots:
    void initTestCase()
    {
        preparePrograms();
        QVERIFY(m_dir.isValid());
        QString reason;
        // The printer description comes from the grade screen tests' data.
        m_cups = PrivateCups::startForTest(QFINDTESTDATA("../grade_screen/data/pdf_printer.ppd"), reason);
        // Where printing is required, a scheduler that cannot start fails the run; otherwise the
        // whole test case is skipped.
        if (!m_cups && PrivateCups::mustPrint())
            QFAIL(qPrintable(QStringLiteral("cannot print through a private CUPS scheduler: ") + reason));
        if (!m_cups)
            QSKIP(qPrintable(QStringLiteral("no private CUPS scheduler: ") + reason));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        m_dialogs.clear();
        m_print.clear();
        // An empty PrintChoice means the default printer and every page.
        m_print.answer(PrintChoice{});
    }

    void sheetsAndListGoOutAsOneJobEach()
    {
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write());
        ProgramFixture program(directory);
        auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
        Gui::control<QTabBar>(screen, QStringLiteral("tabGrados"))->setCurrentIndex(3);

        QList<ClassFixture::Pupil> evaluated;
        for (const ClassFixture::Pupil& pupil : ClassFixture::pupils())
            if (pupil.sexo && ClassFixture::evaluated(pupil, *pupil.sexo).paro == Entrada::Ninguna)
                evaluated << pupil;
        QCOMPARE(evaluated.size(), 4);

        // One page for each evaluated pupil, each the sheet IMPRIMIR prints.
        const QString sheets = printed(screen, QStringLiteral("cmdImprimirHojas"), QStringLiteral("hojas.pdf"));
        QVERIFY2(!sheets.isEmpty(), qPrintable(m_cups->errorLog().right(3000)));
        const SheetPage sheetsPdf(sheets);
        QCOMPARE(sheetsPdf.pages(), int(evaluated.size()));
        // 612 × 792 points is US Letter in portrait, 72 points to the inch.
        QCOMPARE(sheetsPdf.pageSizePoints(), QSizeF(612, 792));
        for (const ClassFixture::Pupil& pupil : evaluated) {
            for (const QString& word : words(pupil.nombre))
                QVERIFY2(sheetsPdf.text().contains(word), qPrintable(word + " missing from:\n" + sheetsPdf.text()));
            QVERIFY(sheetsPdf.text().contains(ClassFixture::evaluated(pupil, *pupil.sexo).celdas.label26));
        }
        QVERIFY(sheetsPdf.text().contains(QStringLiteral("CUARTO GRADO")));
        QVERIFY(sheetsPdf.text().contains(QStringLiteral("EVALUACION INDIVIDUAL")));
        // Captions that only the on-screen sheet shows must not reach paper.
        for (const QString& caption : SheetPage::workingCaptions())
            QVERIFY2(!sheetsPdf.text().contains(caption), qPrintable(caption + " printed"));

        // The class list: landscape, every pupil's name, the grade and the date.
        const QString list = printed(screen, QStringLiteral("cmdImprimirLista"), QStringLiteral("lista.pdf"));
        QVERIFY2(!list.isEmpty(), qPrintable(m_cups->errorLog().right(3000)));
        const SheetPage listPdf(list);
        QVERIFY(listPdf.pages() >= 1);
        // Landscape on the printer's own portrait paper: the print system turns the pages onto it.
        QCOMPARE(listPdf.pageSizePoints(), QSizeF(612, 792));
        for (const ClassFixture::Pupil& pupil : ClassFixture::pupils())
            for (const QString& word : words(pupil.nombre))
                QVERIFY2(listPdf.text().contains(word), qPrintable(word + " missing from:\n" + listPdf.text()));
        QVERIFY(listPdf.text().contains(QStringLiteral("CUARTO GRADO")));
        // The list is dated with today's date as dd/MM/yyyy.
        QVERIFY(listPdf.text().contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        QVERIFY(listPdf.text().contains(QStringLiteral("RESISTENCIA")));

        QVERIFY(m_dialogs.questions().isEmpty());
        QVERIFY(m_dialogs.errors().isEmpty());
        // Title of each print job, in the order printed.
        QCOMPARE(m_print.documents(), (QStringList{QStringLiteral("CUARTO GRADO - hojas de evaluación"),
                                                   QStringLiteral("CUARTO GRADO - lista del grupo")}));
    }

    void thePrinterAndPagesChosenInTheDialogAreUsed()
    {
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write());
        ProgramFixture program(directory);
        auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
        Gui::control<QTabBar>(screen, QStringLiteral("tabGrados"))->setCurrentIndex(3);
        PrintChoice choice;
        choice.printer = QStringLiteral("Hoja");
        // Pages 2 and 3 only, so two of the four sheets.
        choice.pages.addRange(2, 3);
        m_print.answer(choice);

        const QString sheets = printed(screen, QStringLiteral("cmdImprimirHojas"), QStringLiteral("paginas.pdf"));
        QVERIFY2(!sheets.isEmpty(), qPrintable(m_cups->errorLog().right(3000)));
        const SheetPage pdf(sheets);
        QCOMPARE(pdf.pages(), 2);
        // The evaluated pupils in slot order are José, María, Zoe and Último: the second and third only.
        for (const QString& name : {QStringLiteral("María"), QStringLiteral("Zoe")})
            QVERIFY2(pdf.text().contains(name), qPrintable(name + " missing from:\n" + pdf.text()));
        for (const QString& name : {QStringLiteral("José"), QStringLiteral("Último")})
            QVERIFY2(!pdf.text().contains(name), qPrintable(name));
        QVERIFY(m_dialogs.questions().isEmpty());
    }

    void aCancelledDialogPrintsNothing()
    {
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write());
        ProgramFixture program(directory);
        auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
        Gui::control<QTabBar>(screen, QStringLiteral("tabGrados"))->setCurrentIndex(3);
        // No answer means the print dialog is cancelled.
        m_print.answer(std::nullopt);
        const int before = m_cups->completedJobs();
        Gui::click(screen, QStringLiteral("cmdImprimirHojas"));
        Gui::click(screen, QStringLiteral("cmdImprimirLista"));
        // Waiting until the scheduler is idle lets any job that had been sent be counted.
        QVERIFY(m_cups->waitUntilIdle());
        QCOMPARE(m_cups->completedJobs(), before);
        // The print dialog was still offered for both documents.
        QCOMPARE(m_print.documents().size(), 2);
        QVERIFY(m_dialogs.questions().isEmpty());
    }

    void aRefusedBatchIsOfferedAsOnePdf()
    {
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write());
        ProgramFixture program(directory);
        auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
        Gui::control<QTabBar>(screen, QStringLiteral("tabGrados"))->setCurrentIndex(3);
        // The queue refuses jobs, so both documents come back as a question offering a PDF
        // instead.
        QVERIFY(m_cups->setAccepting(false));
        m_dialogs.answerQuestions(true);
        const QString sheets = m_dir.filePath(QStringLiteral("hojas-rechazadas"));
        // Each save answer is set just before its click, so each document gets its own file.
        m_dialogs.answerSaveFile(sheets);
        Gui::click(screen, QStringLiteral("cmdImprimirHojas"));
        const QString list = m_dir.filePath(QStringLiteral("lista-rechazada.pdf"));
        m_dialogs.answerSaveFile(list);
        Gui::click(screen, QStringLiteral("cmdImprimirLista"));
        // The queue accepts again so that later tests can print.
        QVERIFY(m_cups->setAccepting(true));

        QCOMPARE(m_dialogs.questions().size(), 2);
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("no aceptó las hojas de evaluación")),
                 qPrintable(m_dialogs.questions()[0]));
        QVERIFY(m_dialogs.questions()[0].contains(QStringLiteral("¿Desea guardarlas como archivo PDF?")));
        QVERIFY2(m_dialogs.questions()[1].contains(QStringLiteral("no aceptó la lista del grupo")),
                 qPrintable(m_dialogs.questions()[1]));
        QCOMPARE(QFileInfo(m_dialogs.suggestedFileNames()[0]).fileName(),
                 QStringLiteral("CUARTO GRADO - hojas de evaluación.pdf"));
        QVERIFY(m_dialogs.errors().isEmpty());

        // A chosen name without an ending gets ".pdf" added.
        const SheetPage sheetsPdf(sheets + QStringLiteral(".pdf"));
        QCOMPARE(sheetsPdf.pages(), 4);
        QVERIFY(sheetsPdf.text().contains(QStringLiteral("Zoe")));
        // Written by the program itself, the list's pages are landscape.
        const SheetPage listPdf(list);
        // 792 × 612 points: Letter paper in landscape.
        QCOMPARE(listPdf.pageSizePoints(), QSizeF(792, 612));
        QVERIFY(listPdf.text().contains(QStringLiteral("Ortega")));
    }

    void aLongClassListTakesSeveralPages()
    {
        WorkingDirectory directory;
        // A full grade: 150 pupils.
        QByteArray bytes;
        const ClassFixture::Pupil model = ClassFixture::pupils()[0];
        for (int slot = 1; slot <= 150; ++slot) {
            ClassFixture::Pupil p = model;
            // Zero-padded to three digits, "Alumno 001" to "Alumno 150", so no name is found
            // inside another.
            p.nombre = QStringLiteral("Alumno %1").arg(slot, 3, 10, QLatin1Char('0'));
            bytes += ClassFixture::record(p).aBytes();
        }
        // Written straight into cuarto.dat, in place of the fixture's class file.
        QVERIFY(writeFile(QStringLiteral("cuarto.dat"), bytes));
        ProgramFixture program(directory);
        auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
        Gui::control<QTabBar>(screen, QStringLiteral("tabGrados"))->setCurrentIndex(3);
        const QString list = printed(screen, QStringLiteral("cmdImprimirLista"), QStringLiteral("larga.pdf"));
        QVERIFY2(!list.isEmpty(), qPrintable(m_cups->errorLog().right(3000)));
        const SheetPage pdf(list);
        QVERIFY2(pdf.pages() >= 4, qPrintable(QString::number(pdf.pages())));
        for (const QString& name : {QStringLiteral("Alumno 001"), QStringLiteral("Alumno 150")})
            QVERIFY2(pdf.text().contains(name), qPrintable(name));
        // The last page's footer shows the total on both sides, for example "Página 4 de 4".
        QVERIFY(pdf.text().contains(QStringLiteral("Página %1 de %1").arg(pdf.pages())));
    }
};

QTEST_MAIN(ResultsPrintingCupsTest)
#include "tst_results_printing_cups.moc"
