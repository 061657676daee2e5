// The school years on the results screen: "Nuevo curso" from its dialog to the summary, an open grade screen asked
// about and closed first; a finished year chosen in "Curso" and shown read-only from its archive; old years removed.

#include "backup/CopiaSeguridad.h"
#include "records/ArchivoGrado.h"
#include "results/Columnas.h"
#include "results/CursoEscolar.h"
#include "results_screen/ResultsScreen.h"
#include "results_screen/ResultsTableModel.h"
#include "school_year/NuevoCurso.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WorkingDirectory.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using Campo = RegistroAlumno::Campo;

// The year "Nuevo curso" closes today for the grades in the working folder, with no year started before.
QString finishedToday()
{
    std::array<TablaRegistros, 6> tables{};
    return NuevoCurso::cursoTerminado(QDir::currentPath(), tables, nullptr, QDate::currentDate());
}

QStringList shownNames(QWidget* screen)
{
    QAbstractItemModel* model = Gui::control<QTableView>(screen, QStringLiteral("tblAlumnos"))->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, int(Columna::Nombre)).data().toString();
    return names;
}

ResultsScreen* showFourthGrade(ProgramFixture& program)
{
    auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
    if (screen)
        Gui::control<QTabBar>(screen, QStringLiteral("tabGrados"))->setCurrentIndex(3);
    return screen;
}

// A finished year in the archive: a fourth grade of two pupils, read-only as the new year leaves it.
bool archiveYear(const QString& curso, const QStringList& names)
{
    const QString folder = NuevoCurso::carpetaDelCurso(QDir::currentPath(), curso);
    TablaRegistros tabla{};
    for (qsizetype i = 0; i < names.size(); ++i)
        tabla[std::size_t(i)].llenarCampo(Campo::Nombre, names[i]);
    const QString file = QDir(folder).filePath(ClassFixture::Archivo);
    return QDir().mkpath(folder) && writeFile(file, ArchivoGrado::bytesDe(tabla)) &&
           QFile::setPermissions(file, QFile::ReadOwner);
}

} // namespace

class SchoolYearsTest : public QObject
{
    Q_OBJECT

private:
    DialogAnswers m_dialogs;
    std::unique_ptr<WorkingDirectory> m_directory;

private slots:
    void initTestCase() { preparePrograms(); }

    void init()
    {
        m_dialogs.clear();
        m_directory = std::make_unique<WorkingDirectory>();
        QVERIFY(m_directory->isValid());
        // The class of the year that ends today: placed in it when its sexes were chosen.
        const QDate today = QDate::currentDate();
        QVERIFY(ClassFixture::write(QDateTime(today.month() >= 9 ? today.addYears(-1) : today, QTime(10, 0))));
    }

    void cleanup() { m_directory.reset(); }

    // Alt+N or Archivo > Nuevo curso shows the plan; Enter starts the year once the open fourth grade's unsaved age is
    // saved or dropped as the teacher answers, Esc and a cancelled question leave everything as it was.
    void newYearFromTheScreen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("save the grade") << QStringLiteral("save");
        QTest::newRow("drop the grade's change") << QStringLiteral("drop");
        QTest::newRow("cancel at the grade") << QStringLiteral("cancel");
        QTest::newRow("escape") << QStringLiteral("escape");
    }
    void newYearFromTheScreen()
    {
        QFETCH(QString, how);
        const QByteArray before = fileBytes(ClassFixture::Archivo);
        ProgramFixture program(*m_directory);
        QPointer<QWidget> grade = program.show(QStringLiteral("cuarto"));
        QVERIFY(grade);
        Gui::type(grade, QStringLiteral("txtedad"), QStringLiteral("12"));
        m_dialogs.answerUnsavedChanges(how == u"save"   ? Dialogs::UnsavedChoice::Save
                                       : how == u"drop" ? Dialogs::UnsavedChoice::Drop
                                                        : Dialogs::UnsavedChoice::Cancel);

        ResultsScreen* screen = showFourthGrade(program);
        QVERIFY(screen);
        // The menu's entry does what the button does.
        if (how == u"escape")
            screen->findChild<QAction*>(QStringLiteral("actNuevoCurso"))->trigger();
        else
            QTest::keyClick(screen, Qt::Key_N, Qt::AltModifier);
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<QDialog*>(QStringLiteral("dlgNuevoCurso"))) && dialog->isVisible());
        const QString finished = finishedToday();
        QVERIFY2(Gui::control<QLabel>(dialog, QStringLiteral("lblCursos"))
                     ->text()
                     .startsWith(QStringLiteral("Termina el curso %1 y empieza el ").arg(finished)),
                 qPrintable(Gui::control<QLabel>(dialog, QStringLiteral("lblCursos"))->text()));
        auto* fourth = Gui::control<QTableWidget>(dialog, QStringLiteral("tblGrado4"));
        QCOMPARE(fourth->rowCount(), 6); // the slot of spaces holds nobody
        QCOMPARE(fourth->item(0, 1)->text(), QStringLiteral("José Núñez"));
        QCOMPARE(fourth->item(0, 3)->text(), QStringLiteral("Pasa a 5º (número 1)"));
        // Zoe repeats: she keeps her slot, which no third-grade pupil takes.
        fourth->item(4, 2)->setCheckState(Qt::Checked);
        QCOMPARE(fourth->item(4, 1)->text(), QStringLiteral("Zoe Ibáñez"));
        QCOMPARE(fourth->item(4, 3)->text(), QStringLiteral("Se queda en 4º (número 7)"));

        if (how == u"escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
            QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgNuevoCurso")));
            QVERIFY(m_dialogs.informations().isEmpty());
            QVERIFY(m_dialogs.questions().isEmpty());
            QVERIFY(grade && grade->isVisible());
            QCOMPARE(fileBytes(ClassFixture::Archivo), before);
            QVERIFY(!QFileInfo::exists(QStringLiteral("Cursos")));
            return;
        }
        // Yes to closing the open grade screen; then the screen asks about its own change.
        m_dialogs.answerQuestions(true);
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgNuevoCurso")));
        QCOMPARE(m_dialogs.questions().size(), 2);
        for (const QString& question : m_dialogs.questions())
            QVERIFY2(question.contains(QStringLiteral("CUARTO GRADO")), qPrintable(question));
        QCOMPARE(m_dialogs.errors(), QStringList());
        QCOMPARE(m_dialogs.informations().size(), 1);
        if (how == u"cancel") {
            QCOMPARE(m_dialogs.informations()[0],
                     QStringLiteral("No se ha empezado el nuevo curso: no se ha cambiado nada."));
            QVERIFY(grade && grade->isVisible());
            QCOMPARE(fileBytes(ClassFixture::Archivo), before);
            QVERIFY(!QFileInfo::exists(QStringLiteral("Cursos")));
            return;
        }
        QVERIFY2(m_dialogs.informations()[0].startsWith(QStringLiteral("Ha empezado el curso")),
                 qPrintable(m_dialogs.informations()[0]));
        // The grade screen went, and its lock with it.
        QVERIFY(!grade);
        QVERIFY(!QFileInfo::exists(QStringLiteral("cuarto.dat.lock")));

        const TablaRegistros fifth = ArchivoGrado::tablaDe(fileBytes(QStringLiteral("quinto.dat")));
        QCOMPARE(fifth[0].textoVisible(Campo::Nombre), QStringLiteral("José Núñez"));
        QCOMPARE(fifth[0].textoVisible(Campo::Edad), how == u"save" ? QStringLiteral("13") : QStringLiteral("10"));
        QCOMPARE(fifth[0].textoVisible(Campo::Resistencia), QString());
        const TablaRegistros fourthNow = ArchivoGrado::tablaDe(fileBytes(ClassFixture::Archivo));
        QCOMPARE(fourthNow[6].textoVisible(Campo::Nombre), QStringLiteral("Zoe Ibáñez"));
        QCOMPARE(fourthNow[0], RegistroAlumno());
        const QByteArray archived =
            fileBytes(QDir(NuevoCurso::carpetaDelCurso(QDir::currentPath(), finished)).filePath(ClassFixture::Archivo));
        if (how == u"drop")
            QCOMPARE(archived, before);
        else
            QCOMPARE(ArchivoGrado::tablaDe(archived)[0].textoVisible(Campo::Edad), QStringLiteral("12"));

        // The screen shows the new year, and offers the finished one.
        auto* years = Gui::control<QComboBox>(screen, QStringLiteral("cmbCurso"));
        QCOMPARE(years->count(), 2);
        QCOMPARE(years->itemText(1), finished);
        QCOMPARE(shownNames(screen), (QStringList{QStringLiteral("Zoe Ibáñez")}));
    }

    // A finished year shows its archive's pupils and nothing in it can be written: the sex cell takes no edit, a
    // double click opens no grade screen, and import and the new year are off until the current year is back.
    void archivedYearReadOnly()
    {
        QVERIFY(archiveYear(QStringLiteral("2024-2025"), {QStringLiteral("Pau Ferrer"), QStringLiteral("Rosa Vidal")}));
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QVERIFY(screen);
        const QStringList current = shownNames(screen);
        auto* years = Gui::control<QComboBox>(screen, QStringLiteral("cmbCurso"));
        QCOMPARE(years->count(), 2);
        QCOMPARE(years->itemText(0), QStringLiteral("Curso actual"));

        years->setFocus();
        QTest::keyClick(years, Qt::Key_Down);
        QCOMPARE(screen->curso(), QStringLiteral("2024-2025"));
        QCOMPARE(shownNames(screen), (QStringList{QStringLiteral("Pau Ferrer"), QStringLiteral("Rosa Vidal")}));
        auto* archived = Gui::control<QLabel>(screen, QStringLiteral("lblCursoGuardado"));
        QVERIFY(archived->isVisible());
        QCOMPARE(archived->text(), QStringLiteral("Curso 2024-2025, terminado: solo se puede consultar"));
        auto* view = Gui::control<QTableView>(screen, QStringLiteral("tblAlumnos"));
        const QModelIndex sex = view->model()->index(0, int(Columna::Sexo));
        QVERIFY(!(sex.flags() & Qt::ItemIsEditable));
        QVERIFY(!view->model()->setData(sex, QStringLiteral("M")));
        for (const char* writer : {"cmdImportar", "cmdNuevoCurso"})
            QVERIFY2(!Gui::control<QPushButton>(screen, writer)->isEnabled(), writer);
        for (const char* writer : {"actImportar", "actNuevoCurso"})
            QVERIFY2(!screen->findChild<QAction*>(writer)->isEnabled(), writer);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, int(Columna::Nombre)));
        QTest::keyClick(view, Qt::Key_Return);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(0, int(Columna::Nombre))).center());
        QVERIFY(!program.screens().find(QStringLiteral("cuarto")));
        QCOMPARE(fileBytes(QDir(NuevoCurso::carpetaDelCurso(QDir::currentPath(), QStringLiteral("2024-2025")))
                               .filePath(ClassFixture::Archivo))
                     .size(),
                 ArchivoGrado::TamanoCompleto);

        QTest::keyClick(years, Qt::Key_Up);
        QCOMPARE(screen->curso(), QString());
        QCOMPARE(shownNames(screen), current);
        QVERIFY(!archived->isVisible());
        for (const char* writer : {"cmdImportar", "cmdNuevoCurso"})
            QVERIFY2(Gui::control<QPushButton>(screen, writer)->isEnabled(), writer);
        for (const char* writer : {"actImportar", "actNuevoCurso"})
            QVERIFY2(screen->findChild<QAction*>(writer)->isEnabled(), writer);
        QVERIFY(view->model()->index(0, int(Columna::Sexo)).flags() & Qt::ItemIsEditable);
    }

    // Datos del centro, dteInicioCurso: the day the school year starts, with the years it makes said below it, kept
    // for the class on Enter and left on Esc; «Cambio» is measured again in the school year it makes.
    void theStartOfTheYearIsSetInTheSchoolData()
    {
        const QDate today = QDate::currentDate();
        {
            // José was slower ten days ago (mean 33) than two days ago and now (67).
            ClassFixture::Pupil earlier = ClassFixture::pupils()[0];
            earlier.entradas = {"2.0", "9.5", "15", "18", "16"};
            HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
            QCOMPARE(history.abrir(), std::nullopt);
            QCOMPARE(history.anotar(
                         ClassFixture::evaluation(earlier, QDateTime(today.addDays(-10), QTime(10, 0)), Sexo::Hombre)),
                     std::nullopt);
            QCOMPARE(history.anotar(ClassFixture::evaluation(ClassFixture::pupils()[0],
                                                             QDateTime(today.addDays(-2), QTime(10, 0)), Sexo::Hombre)),
                     std::nullopt);
        }
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QVERIFY(screen);
        const auto change = [screen] {
            const QAbstractItemModel* model = Gui::control<QTableView>(screen, QStringLiteral("tblAlumnos"))->model();
            return model->index(0, int(Columna::Cambio)).data().toString();
        };
        const auto open = [screen] {
            Gui::control<QAction>(screen, QStringLiteral("actDatosCentro"))->trigger();
            QDialog* dialog = nullptr;
            [&] { QTRY_VERIFY((dialog = screen->findChild<QDialog*>(QStringLiteral("dlgDatosCentro")))); }();
            return dialog;
        };
        const auto stored = [] {
            HistorialEvaluaciones reading(HistorialEvaluaciones::nombreArchivo());
            reading.abrir();
            return reading.datosCentro().inicioCurso;
        };
        // The country's start is kept as none, so that it follows the system.
        const auto kept = [](const InicioCurso& inicio) {
            return inicio == InicioCurso::delSistema() ? std::nullopt : std::optional(inicio);
        };
        const auto yearsSaid = [](const InicioCurso& inicio) {
            const CursoEscolar calendario(inicio);
            const QString curso = calendario.de(QDate::currentDate());
            const QLocale spanish(QLocale::Spanish, QLocale::Spain);
            const QString format = QStringLiteral("d 'de' MMMM 'de' yyyy");
            return QStringLiteral("Este curso, %1, empezó el %2; el curso %3 empieza el %4.")
                .arg(curso, spanish.toString(calendario.primerDia(curso), format), calendario.siguiente(curso),
                     spanish.toString(calendario.primerDia(calendario.siguiente(curso)), format));
        };

        // Under the C locale, no country: 1 September.
        QDialog* dialog = open();
        QVERIFY(dialog);
        auto* start = Gui::control<QDateEdit>(dialog, QStringLiteral("dteInicioCurso"));
        auto* monday = Gui::control<QCheckBox>(dialog, QStringLiteral("chkInicioLunes"));
        auto* years = Gui::control<QLabel>(dialog, QStringLiteral("lblInicioCurso"));
        QCOMPARE(start->text(), QStringLiteral("1 de septiembre"));
        QVERIFY(!monday->isChecked());
        QCOMPARE(years->text(), yearsSaid({9, 1, false}));
        // A year that began five days ago leaves the first test in the year before: no change to show.
        const QDate fiveDaysAgo = today.addDays(-5);
        start->setDate(QDate(2000, fiveDaysAgo.month(), fiveDaysAgo.day()));
        QCOMPARE(years->text(), yearsSaid({fiveDaysAgo.month(), fiveDaysAgo.day(), false}));
        monday->setChecked(true);
        QCOMPARE(years->text(), yearsSaid({fiveDaysAgo.month(), fiveDaysAgo.day(), true}));
        monday->setChecked(false);
        QTest::keyClick(start, Qt::Key_Return);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgDatosCentro")));
        QCOMPARE(stored(), kept({fiveDaysAgo.month(), fiveDaysAgo.day(), false}));
        QTRY_COMPARE(change(), QString());

        // Twenty days ago: both tests are of this year.
        dialog = open();
        QVERIFY(dialog);
        start = Gui::control<QDateEdit>(dialog, QStringLiteral("dteInicioCurso"));
        QCOMPARE(start->date(), QDate(2000, fiveDaysAgo.month(), fiveDaysAgo.day()));
        const QDate twentyDaysAgo = today.addDays(-20);
        start->setDate(QDate(2000, twentyDaysAgo.month(), twentyDaysAgo.day()));
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgDatosCentro")));
        QTRY_COMPARE(change(), QStringLiteral("▲ 34"));

        // Esc keeps what was stored; 1 September again is the country's, stored as none.
        dialog = open();
        QVERIFY(dialog);
        Gui::control<QDateEdit>(dialog, QStringLiteral("dteInicioCurso"))->setDate(QDate(2000, 1, 15));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgDatosCentro")));
        QCOMPARE(stored(), kept({twentyDaysAgo.month(), twentyDaysAgo.day(), false}));
        dialog = open();
        QVERIFY(dialog);
        Gui::control<QDateEdit>(dialog, QStringLiteral("dteInicioCurso"))->setDate(QDate(2000, 9, 1));
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgDatosCentro")));
        QCOMPARE(stored(), std::nullopt);
        QCOMPARE(m_dialogs.errors(), QStringList());
    }

    // Archivo > Quitar cursos antiguos, dlgQuitarCursos: Enter with three years kept asks about the older ones by name
    // and removes them once the teacher says yes; "No" and Esc remove nothing.
    void oldYearsRemoved_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("yes") << QStringLiteral("yes");
        QTest::newRow("no") << QStringLiteral("no");
        QTest::newRow("escape") << QStringLiteral("escape");
    }
    void oldYearsRemoved()
    {
        QFETCH(QString, how);
        // Years counted back from the current one, whatever today is.
        const int start = CursoEscolar().de(QDate::currentDate()).left(4).toInt();
        const auto year = [start](int back) { return QStringLiteral("%1-%2").arg(start - back).arg(start - back + 1); };
        for (int back : {1, 3, 4, 6})
            QVERIFY(archiveYear(year(back), {QStringLiteral("Pau Ferrer")}));
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QVERIFY(screen);
        auto* years = Gui::control<QComboBox>(screen, QStringLiteral("cmbCurso"));
        QCOMPARE(years->count(), 5);
        m_dialogs.answerQuestions(how == u"yes");

        screen->findChild<QAction*>(QStringLiteral("actQuitarCursos"))->trigger();
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<QDialog*>(QStringLiteral("dlgQuitarCursos"))) && dialog->isVisible());
        auto* kept = Gui::control<QSpinBox>(dialog, QStringLiteral("spnCursos"));
        QCOMPARE(dialog->focusWidget(), kept);
        kept->setValue(3);
        QTest::keyClick(kept, how == u"escape" ? Qt::Key_Escape : Qt::Key_Return);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgQuitarCursos")));

        const bool removed = how == u"yes";
        if (how == u"escape") {
            QVERIFY(m_dialogs.questions().isEmpty());
        } else {
            QCOMPARE(m_dialogs.questions().size(), 1);
            QVERIFY2(
                m_dialogs.questions()[0].startsWith(QStringLiteral("¿Quitar los cursos %1, %2?").arg(year(4), year(6))),
                qPrintable(m_dialogs.questions()[0]));
        }
        QCOMPARE(m_dialogs.informations(),
                 removed ? QStringList{QStringLiteral("Se han quitado los cursos %1, %2.").arg(year(4), year(6))}
                         : QStringList());
        QCOMPARE(years->count(), removed ? 3 : 5);
        for (int back : {1, 3, 4, 6})
            QCOMPARE(QFileInfo::exists(NuevoCurso::carpetaDelCurso(QDir::currentPath(), year(back))),
                     back <= 3 || !removed);
    }
};

QTEST_MAIN(SchoolYearsTest)
#include "tst_school_years.moc"
