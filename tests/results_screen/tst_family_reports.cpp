// The families' reports from the results screen (dlgInformes: which pupils, printed or one PDF each), and the print
// dialog that class printing opens first while IMPRIMIR on a grade screen prints straight away. No print system is
// reachable here: the print dialog is answered through its seam.

#include "evaluation/Normas.h"
#include "results_screen/ResultsScreen.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/PrintDialogAnswers.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SheetPage.h"
#include "tests/support/WorkingDirectory.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Archivo = QStringLiteral("cuarto.dat");
constexpr int Grado = 4;

// A fourth grade of 30 pupils, each evaluated yesterday: names with accents, a comma and two of one name.
QStringList classNames()
{
    // The names are surname-major: index i is last[i / 6] followed by first[i % 6], so index 28 is
    // "Ortega Solà, Martín" and the Zoe it replaces at 29 never appears.
    const QStringList first{"Juan", "Lucía", "Íñigo", "Sofía", "Martín", "Zoe"};
    const QStringList last{"Núñez Peña", "Gómez", "Ibáñez Ruiz", "Pérez", "Ortega Solà"};
    QStringList names;
    for (const QString& surname : last)
        for (const QString& name : first)
            names << surname + QStringLiteral(", ") + name;
    names[29] = names[28]; // "Ortega Solà, Martín" twice
    return names;
}

bool writeClass()
{
    const QStringList names = classNames();
    HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
    // Both calls report failure through a value that tests true; the school's data stored here is
    // what the PDF test later finds on each report.
    if (history.abrir() ||
        history.fijarDatosCentro({QStringLiteral("CEIP Los Almendros"), QStringLiteral("Villanueva del Río"),
                                  QStringLiteral("Marta Ferrándiz Soler")}))
        return false;
    QByteArray bytes;
    // The file gets 150 records: the first 30 hold the class and the rest are written blank from a
    // default ResultadoAlumno.
    for (int i = 0; i < 150; ++i) {
        ResultadoAlumno alumno;
        if (i < names.size()) {
            alumno.nombre = names[i];
            alumno.edad = QStringLiteral("9");
            // Endurance runs from "2.10" to "2.39" and the count entry from 5 to 34, so no two
            // pupils share the same entries.
            alumno.entradas = {QStringLiteral("2.%1").arg(10 + i), QStringLiteral("9.5"), QString::number(5 + i),
                               QStringLiteral("18"), QStringLiteral("16")};
            // Even indexes are boys and odd ones are girls, so index 1, "Núñez Peña, Lucía", is a
            // girl; the same sex picks the norm passed to Evaluar below.
            const Sexo sexo = i % 2 ? Sexo::Mujer : Sexo::Hombre;
            HistorialEvaluaciones::Evaluacion e;
            // Dating the evaluation the day before the run keeps it in the past whatever day the
            // test runs.
            e.fecha = QDateTime(QDate::currentDate().addDays(-1), QTime(10, 0));
            e.archivo = Archivo;
            e.numero = i + 1;
            e.nombre = alumno.nombre;
            e.edad = alumno.edad;
            e.sexo = sexo;
            e.entradas = alumno.entradas;
            e.celdas =
                Evaluar(e.entradas, {}, normaPara(sexo, Grado), rangoConteoPara(sexo, Grado), QLocale::c()).celdas;
            if (history.anotar(e))
                return false;
        }
        bytes += RegistroAlumno::desdeTextos(alumno.textos()).aBytes();
    }
    return writeFile(Archivo, bytes);
}

} // namespace

class FamilyReportsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    DialogAnswers m_dialogs;

    ResultsScreen* showFourth(ProgramFixture& program)
    {
        auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
        // The tabs are zero-based, so grade 4 is at index 3.
        Gui::control<QTabBar>(screen, QStringLiteral("tabGrados"))->setCurrentIndex(Grado - 1);
        return screen;
    }

    // Opens dlgInformes from the menu; null when it does not show.
    static QDialog* openReports(ResultsScreen* screen)
    {
        auto* action = screen->findChild<QAction*>(QStringLiteral("actInformesFamilias"));
        if (!action || !action->isEnabled())
            return nullptr;
        action->trigger();
        QDialog* dialog = nullptr;
        // The lambda assigns dialog while it searches, so on success the pointer is the dialog
        // that became visible; if qWaitFor reaches its default timeout, the method returns null.
        const bool shown = QTest::qWaitFor([&] {
            return (dialog = screen->findChild<QDialog*>(QStringLiteral("dlgInformes"))) && dialog->isVisible();
        });
        return shown ? dialog : nullptr;
    }

    // Opens dlgInformes, sets its choices and takes them with Enter.
    static bool chooseInReports(ResultsScreen* screen, const char* pupils, const char* output)
    {
        QDialog* dialog = openReports(screen);
        if (!dialog)
            return false;
        Gui::control<QRadioButton>(dialog, pupils)->setChecked(true);
        Gui::control<QRadioButton>(dialog, output)->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Return);
        // Success means the dialog no longer exists as a child of the screen, not merely that it
        // is hidden.
        return QTest::qWaitFor([&] { return !screen->findChild<QDialog*>(QStringLiteral("dlgInformes")); });
    }

private slots:
    void initTestCase()
    {
        preparePrograms();
        QVERIFY(m_dir.isValid());
        // SheetPage reads the PDFs the program produces; without its tools none of the PDF checks
        // could run, so the whole test fails at once.
        PrivateCups::pointAtNoScheduler(m_dir.path());
        const QString missing = SheetPage::missingTools();
        if (!missing.isEmpty())
            QFAIL(qPrintable(missing));
    }

    // m_dialogs is shared by every test, so its recorded questions, errors and folders are cleared
    // before each one.
    void init() { m_dialogs.clear(); }

    void aClassGetsOnePdfEachInANewFolder()
    {
        WorkingDirectory directory;
        QVERIFY(writeClass());
        ProgramFixture program(directory);
        ResultsScreen* screen = showFourth(program);
        const QString folder = QDir::current().filePath(QStringLiteral("informes/Informes 4º"));
        // The folder dialog is answered in advance, and suggestedFolders records what the program
        // proposed to it.
        m_dialogs.answerFolder(folder);
        QVERIFY(chooseInReports(screen, "optEvaluados", "optPdf"));

        const QString suggested =
            QStringLiteral("Informes 4º %1").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(m_dialogs.suggestedFolders().size(), 1);
        QCOMPARE(QFileInfo(m_dialogs.suggestedFolders()[0]).fileName(), suggested);
        QCOMPARE(QFileInfo(m_dialogs.suggestedFolders()[0]).path(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/KEVRA1"));

        QStringList expected;
        for (const QString& name : classNames())
            expected << QStringLiteral("4º - %1.pdf").arg(name);
        // The second "Ortega Solà, Martín" gets " (2)" instead of overwriting the first one's
        // file; both lists are sorted because entryList's order need not follow the class order.
        expected[29] = QStringLiteral("4º - Ortega Solà, Martín (2).pdf");
        expected.sort();
        QStringList files = QDir(folder).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, expected);
        // Neither the group nor others may read the new folder.
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        // Each file holds its own pupil only.
        const SheetPage lucia(QDir(folder).filePath(QStringLiteral("4º - Núñez Peña, Lucía.pdf")));
        QCOMPARE(lucia.pages(), 1);
        QVERIFY(lucia.text().contains(QStringLiteral("Núñez Peña, Lucía")));
        // The school's data as "Datos del centro" keeps them.
        QVERIFY(lucia.text().contains(QStringLiteral("CEIP Los Almendros")));
        QVERIFY(lucia.text().contains(QStringLiteral("Marta Ferrándiz Soler")));
        // "Juan" is a first name in the class but not part of Lucía's name, so finding it would
        // mean another pupil's data had reached her file.
        QVERIFY(!lucia.text().contains(QStringLiteral("Juan")));

        QCOMPARE(m_dialogs.errors(), QStringList());
        QCOMPARE(m_dialogs.informations(),
                 QStringList{QStringLiteral("Se guardaron 30 informes en la carpeta «%1».").arg(folder)});
    }

    void theSelectedPupilsArePrintedThroughThePrintDialog()
    {
        WorkingDirectory directory;
        QVERIFY(writeClass());
        ProgramFixture program(directory);
        ResultsScreen* screen = showFourth(program);
        auto* table = Gui::control<QTableView>(screen, QStringLiteral("tblAlumnos"));
        // selectRow replaces the selection and the second call adds row 5, so two pupils are
        // selected, which the dialog's label reports as "(2)".
        table->selectRow(2);
        table->selectionModel()->select(table->model()->index(5, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        PrintDialogAnswers print;
        // With nullopt the print dialog acts as cancelled, while documents still records what was
        // sent to it.
        print.answer(std::nullopt);

        // What the dialog offers at first; Esc leaves it with nothing done.
        QDialog* dialog = openReports(screen);
        QVERIFY(dialog);
        QVERIFY(Gui::control<QRadioButton>(dialog, "optEvaluados")->isChecked());
        QVERIFY(Gui::control<QRadioButton>(dialog, "optImprimir")->isChecked());
        QCOMPARE(Gui::control<QRadioButton>(dialog, "optSeleccionados")->text(),
                 QStringLiteral("Los alumnos &seleccionados en la tabla (2)"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgInformes")));
        QVERIFY(print.documents().isEmpty());

        QVERIFY(chooseInReports(screen, "optSeleccionados", "optImprimir"));

        QCOMPARE(print.documents(), QStringList{QStringLiteral("4º - informes para las familias")});
        // One page per selected pupil: two pupils give two pages, all in a single document.
        QCOMPARE(print.pageCounts(), QList<int>{2});
        // Cancelled: nothing printed, nothing asked.
        QCOMPARE(m_dialogs.questions(), QStringList());
        QCOMPARE(m_dialogs.errors(), QStringList());
    }

    void classPrintingAsksFirstAndImprimirDoesNot()
    {
        WorkingDirectory directory;
        QVERIFY(writeClass());
        ProgramFixture program(directory);
        ResultsScreen* screen = showFourth(program);
        PrintDialogAnswers print;
        print.answer(std::nullopt);
        Gui::click(screen, QStringLiteral("cmdImprimirHojas"));
        Gui::click(screen, QStringLiteral("cmdImprimirLista"));
        QCOMPARE(print.documents(), (QStringList{QStringLiteral("CUARTO GRADO - hojas de evaluación"),
                                                 QStringLiteral("CUARTO GRADO - lista del grupo")}));
        // The class sheets take one page per pupil, 30 for this class.
        QCOMPARE(print.pageCounts().constFirst(), 30);
        QCOMPARE(m_dialogs.questions(), QStringList());

        // Chosen, but no printer is there: the PDF is offered as before.
        print.answer(PrintChoice{});
        Gui::click(screen, QStringLiteral("cmdImprimirLista"));
        QCOMPARE(print.documents().size(), 3);
        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("No hay ninguna impresora")),
                 qPrintable(m_dialogs.questions()[0]));

        // IMPRIMIR goes to the default printer without a dialog.
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        // documents stays at 3 because Command2 opens no print dialog, yet it meets the same
        // missing printer and asks the same question.
        Gui::click(grade, QStringLiteral("Command2"));
        QCOMPARE(print.documents().size(), 3);
        QCOMPARE(m_dialogs.questions().size(), 2);
        QVERIFY2(m_dialogs.questions()[1].contains(QStringLiteral("No hay ninguna impresora")),
                 qPrintable(m_dialogs.questions()[1]));
    }
};

QTEST_MAIN(FamilyReportsTest)
#include "tst_family_reports.moc"
