// The class's data kept safe from the results screen's menu: a copy made with a password and restored over changed
// data, a wrong password and a refused restore changing nothing, the open grade screen closed first; the password
// dialog itself; a pupil's data exported for the family and erased from the file and the history.

#include "backup/CopiaSeguridad.h"
#include "records/ArchivoGrado.h"
#include "results/HistorialEvaluaciones.h"
#include "results_screen/PasswordDialog.h"
#include "results_screen/RemovableDrive.h"
#include "results_screen/ResultsScreen.h"
#include "results_screen/ResultsTableModel.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SheetPage.h"
#include "tests/support/WorkingDirectory.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The passphrase used to seal and open copies in the tests below; the wrong one at the restore
// differs from it only in the hour.
const QString Password = QStringLiteral("recreo de las 11");
// Dates of the first pupil's two evaluations written in init(); the export test looks for both,
// printed as dd/MM/yyyy HH:mm (for example "02/03/2026 10:00").
const QDateTime March(QDate(2026, 3, 2), QTime(10, 0));
const QDateTime May(QDate(2026, 5, 4), QTime(9, 30));

QTableView* table(QWidget* screen)
{
    // Looked up again on every call, so the helpers below always read the table that is on screen
    // now.
    return Gui::control<QTableView>(screen, QStringLiteral("tblAlumnos"));
}

QStringList shownNames(QWidget* screen)
{
    // Reads column 1 of every row, blank names included, so the list's size is the number of rows
    // and not the number of named pupils.
    QAbstractItemModel* model = table(screen)->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 1).data().toString();
    return names;
}

// Matches the slot number stored under NumeroRole in column 0; if no row matches, the current row
// is left as it was.
void selectSlot(QWidget* screen, int numero)
{
    QAbstractItemModel* model = table(screen)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(ResultsTableModel::NumeroRole).toInt() == numero)
            table(screen)->setCurrentIndex(model->index(row, 0));
}

ResultsScreen* showFourthGrade(ProgramFixture& program)
{
    // Tab index 3 is the fourth grade, since tabs count from 0; a failed cast returns null and
    // leaves the tabs untouched.
    auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
    if (screen)
        Gui::control<QTabBar>(screen, QStringLiteral("tabGrados"))->setCurrentIndex(3);
    return screen;
}

void trigger(QWidget* screen, const char* action)
{
    // A failed QVERIFY records the failure and returns from this helper only; the calling test
    // then goes on with its later checks.
    auto* found = screen->findChild<QAction*>(QLatin1String(action));
    QVERIFY2(found, action);
    // A disabled action would do nothing when triggered, so it is reported here rather than as a
    // confusing later mismatch.
    QVERIFY2(found->isEnabled(), action);
    found->trigger();
}

int evaluationsIn(const QString& database)
{
    // Counts evaluations over every pupil the history knows; after init() this is 2.
    HistorialEvaluaciones history(database);
    // abrir() gives back a value only when opening fails (success is compared with std::nullopt
    // elsewhere), and -1 then matches no count a test expects.
    if (history.abrir())
        return -1;
    int count = 0;
    for (const HistorialEvaluaciones::Alumno& alumno : history.alumnos())
        count += int(history.evaluacionesDe(alumno.id).size());
    return count;
}

// The password dialog answered by the test: the passwords given in turn, the purposes asked for kept.
class PasswordAnswers
{
public:
    // Installs a hook that stands in for the password dialog, so no window is shown while it is
    // alive.
    explicit PasswordAnswers(QStringList answers) : m_answers(std::move(answers))
    {
        // The second argument is ignored; the answer depends only on the order of the calls.
        PasswordDialog::setHook([this](PasswordDialog::Purpose purpose, bool) -> std::optional<QString> {
            // Each purpose is recorded before answering, including calls made after the answers
            // run out.
            m_asked << purpose;
            if (m_answers.isEmpty())
                return std::nullopt;
            return m_answers.takeFirst();
        });
    }
    // The hook captures this, so it is cleared here before the object is gone; for the same reason
    // copies are forbidden.
    ~PasswordAnswers() { PasswordDialog::setHook({}); }
    PasswordAnswers(const PasswordAnswers&) = delete;
    PasswordAnswers& operator=(const PasswordAnswers&) = delete;

    QList<PasswordDialog::Purpose> m_asked;
    QStringList m_answers;
};

} // namespace

// Each test starts from a fresh working directory holding the class file and a history with two
// evaluations, both of the first pupil.
class ResultsDataTest : public QObject
{
    Q_OBJECT

private:
    // Stands in for the program's message and file dialogs: it records what was asked and gives
    // the answers set by each test; it is cleared in init().
    DialogAnswers m_dialogs;
    // Recreated in init() and destroyed in cleanup(), so no test sees files written by another.
    std::unique_ptr<WorkingDirectory> m_directory;

private slots:
    void initTestCase() { preparePrograms(); }

    // The class, with two evaluations of its first pupil in the history.
    void init()
    {
        m_dialogs.clear();
        m_directory = std::make_unique<WorkingDirectory>();
        QVERIFY(m_directory->isValid());
        QVERIFY(ClassFixture::write());
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        // José ran the 50 m slower in March than in May.
        ClassFixture::Pupil march = ClassFixture::pupils()[0];
        // Changing only this input makes the March evaluation differ from the May one, which is
        // written with the fixture's own values.
        march.entradas.velocidad = QStringLiteral("9.5");
        QCOMPARE(history.anotar(ClassFixture::evaluation(march, March, Sexo::Hombre)), std::nullopt);
        QCOMPARE(history.anotar(ClassFixture::evaluation(ClassFixture::pupils()[0], May, Sexo::Hombre)), std::nullopt);
    }
    // Destroying the directory object after each test discards everything that test wrote.
    void cleanup() { m_directory.reset(); }

    // Everything the teacher saves is first offered in one folder of her own, KEVRA1 in her documents, made the
    // first time so that no one else on the computer can open it; a folder she made herself keeps its mode.
    void everySaveStartsInTheTeachersFolder_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("folderMadeBefore");
        // The three ways of saving, each tried with no folder there beforehand.
        QTest::newRow("Exportar tabla") << QStringLiteral("cmdExportar") << false;
        QTest::newRow("Copia de seguridad") << QStringLiteral("actCopiaSeguridad") << false;
        QTest::newRow("Exportar sus datos") << QStringLiteral("actExportarAlumno") << false;
        // Same action as the first row, but the folder already exists with a mode that differs
        // from the one the program gives it.
        QTest::newRow("a folder of her own") << QStringLiteral("cmdExportar") << true;
    }
    void everySaveStartsInTheTeachersFolder()
    {
        QFETCH(QString, action);
        QFETCH(bool, folderMadeBefore);
        const QString documents = QDir::home().filePath(QStringLiteral("Documents"));
        const QString folder = QDir(documents).filePath(QStringLiteral("KEVRA1"));
        // Returns true when the folder does not exist either, so each row starts with no folder
        // there.
        QVERIFY(QDir(folder).removeRecursively());
        if (folderMadeBefore) {
            QVERIFY(QDir().mkpath(folder));
            // Owner, user and group may read, write and enter; others may read and enter.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7775)));
        }
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        selectSlot(screen, 1);
        // Names starting with "cmd" are buttons; the others are menu actions.
        if (action.startsWith(QLatin1String("cmd")))
            Gui::click(screen, action);
        else
            trigger(screen, action.toLatin1().constData());

        // Each dialog was cancelled: the suggestion alone is looked at.
        const QStringList suggested = m_dialogs.suggestedFileNames() + m_dialogs.suggestedFolders();
        // One suggestion in all: a file name for the two file saves, a folder for the family
        // export, which asks only for a folder.
        QCOMPARE(suggested.size(), 1);
        const QFileInfo where(suggested[0]);
        // A suggested folder is compared as it is; a suggested file is compared by the folder that
        // holds it.
        QCOMPARE(where.isDir() ? where.absoluteFilePath() : where.absolutePath(), folder);
        QVERIFY(QFileInfo(folder).isDir());
        // 0x7700 gives read, write and enter to the owner and user only, nothing to group or
        // others; a folder made beforehand must still show 0x7775.
        QCOMPARE(int(QFileInfo(folder).permissions() & 0x7777), folderMadeBefore ? 0x7775 : 0x7700);
        QVERIFY(m_dialogs.errors().isEmpty());
    }

    // A grade file gone while the history knows its pupils is said as soon as its tab shows, with where the last copy
    // of earlier data is, and it comes back from that copy alone; without such a copy the word says what else to do.
    // A grade never used has no file and no word.
    void aGradeFileGoneIsToldWithTheWayBack_data()
    {
        QTest::addColumn<bool>("copied");
        QTest::newRow("a copy in Copias anteriores") << true;
        QTest::newRow("no copy") << false;
    }
    void aGradeFileGoneIsToldWithTheWayBack()
    {
        QFETCH(bool, copied);
        // The grade file's bytes before it is removed, to check that the restore brings back
        // exactly these.
        const QByteArray grade = ::fileBytes(ClassFixture::Archivo);
        int known = 0;
        {
            HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
            QCOMPARE(history.abrir(), std::nullopt);
            // The history object lives only inside these braces, ending before the program opens
            // the same file.
            known = int(history.recuerdos(ClassFixture::Archivo).size());
        }
        // The check needs more than one known pupil.
        QVERIFY(known > 1);
        QString copy;
        if (copied)
            QCOMPARE(CopiaSeguridad::guardarAnterior(QDir::currentPath(), QStringLiteral("importar"), copy),
                     std::nullopt);
        QVERIFY(QFile::remove(ClassFixture::Archivo));

        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        auto* missing = Gui::control<QWidget>(screen, QStringLiteral("fraFaltaArchivo"));
        QVERIFY(missing->isVisible());
        const QString said = Gui::control<QLabel>(screen, QStringLiteral("lblFaltaArchivo"))->text();
        const QString start =
            QStringLiteral("Falta el archivo cuarto.dat; el historial conoce a %1 alumnos de este grado.").arg(known);
        QVERIFY2(said.startsWith(start), qPrintable(said));
        auto* restore = Gui::control<QWidget>(screen, QStringLiteral("cmdRecuperarArchivo"));
        // The button that brings the file back is shown only when there is a copy to bring it back
        // from.
        QCOMPARE(restore->isVisible(), copied);
        if (!copied) {
            QVERIFY2(said.endsWith(QStringLiteral("No hay ninguna copia suya en Copias anteriores: si tiene una copia "
                                                  "de seguridad, restáurela con Archivo › Restaurar copia.")),
                     qPrintable(said));
        } else {
            // The copy was made today, so its date is today's long Spanish date, for example "2 de
            // marzo de 2026".
            const QString today =
                QLocale(QLocale::Spanish, QLocale::Spain).toString(QDate::currentDate(), u"d 'de' MMMM 'de' yyyy");
            QVERIFY2(said.endsWith(QStringLiteral("La última copia está en Copias anteriores: «%1», del %2, con 6 "
                                                  "alumnos.")
                                       .arg(QFileInfo(copy).fileName(), today)),
                     qPrintable(said));

            // The way back, once the teacher says yes: the grade as the copy holds it, nothing else.
            const QByteArray history = ::fileBytes(HistorialEvaluaciones::nombreArchivo());
            // Answers yes to the single confirmation that the recovery asks.
            m_dialogs.answerQuestions(true);
            Gui::click(screen, QStringLiteral("cmdRecuperarArchivo"));
            QCOMPARE(m_dialogs.errors(), QStringList());
            QCOMPARE(m_dialogs.questions().size(), 1);
            QVERIFY2(m_dialogs.questions()[0].startsWith(
                         QStringLiteral("¿Recuperar cuarto.dat de la copia del %1").arg(today)),
                     qPrintable(m_dialogs.questions()[0]));
            QCOMPARE(::fileBytes(ClassFixture::Archivo), grade);
            QCOMPARE(::fileBytes(HistorialEvaluaciones::nombreArchivo()), history);
            QVERIFY(!missing->isVisible());
            // All six pupils that the copy holds are in the table again.
            QCOMPARE(shownNames(screen).size(), 6);
        }

        // A grade that was never used.
        Gui::control<QTabBar>(screen, QStringLiteral("tabGrados"))->setCurrentIndex(0);
        QVERIFY(!missing->isVisible());
    }

    // One sealed copy for the whole round: made, refused with a wrong password, restored with the right one over
    // data changed since, with the grade's screen open and closed first.
    void aSealedCopyIsRestoredOverChangedData()
    {
        // The copy is written outside the working directory, so restoring cannot find it among the
        // class's own files.
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath(QStringLiteral("copia"));
        const QByteArray gradeBefore = ::fileBytes(ClassFixture::Archivo);
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        // Names on screen before anything changes, compared with the table after the restore.
        const QStringList namesBefore = shownNames(screen);

        // In order: the passphrase that seals the copy, a wrong one for the first restore and the
        // right one for the second.
        PasswordAnswers passwords({Password, QStringLiteral("recreo de las 12"), Password});
        m_dialogs.answerSaveFile(copy);
        trigger(screen, "actCopiaSeguridad");
        QCOMPARE(m_dialogs.errors(), QStringList());
        // Only the last part of the suggested path is compared: the file name proposed for today's
        // date.
        QCOMPARE(m_dialogs.suggestedFileNames().value(0).section(u'/', -1),
                 CopiaSeguridad::nombreSugerido(QDate::currentDate()));
        // The name chosen gets the copies' ending.
        QVERIFY(QFileInfo::exists(copy + QStringLiteral(".kevra1")));
        QCOMPARE(m_dialogs.informations().size(), 1);
        QVERIFY(m_dialogs.informations()[0].contains(copy + QStringLiteral(".kevra1")));
        // A name from the class is not found in the copy's plain bytes.
        QVERIFY(!::fileBytes(copy + QStringLiteral(".kevra1")).contains("Núñez"));

        // The data changes after the copy: a pupil renamed, an evaluation more.
        TablaRegistros changed = ArchivoGrado::tablaDe(gradeBefore);
        changed[0].llenarCampo(RegistroAlumno::Campo::Nombre, u"Otro Nombre");
        QVERIFY(writeFile(ClassFixture::Archivo, ArchivoGrado::bytesDe(changed)));
        {
            HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
            QCOMPARE(history.abrir(), std::nullopt);
            QCOMPARE(history.anotar(ClassFixture::evaluation(ClassFixture::pupils()[1], May, Sexo::Mujer)),
                     std::nullopt);
        }
        const QByteArray gradeChanged = ::fileBytes(ClassFixture::Archivo);
        // 2 evaluations from init() plus the one just added.
        QCOMPARE(evaluationsIn(HistorialEvaluaciones::nombreArchivo()), 3);

        // A wrong password: said why, nothing asked, nothing changed.
        m_dialogs.clear();
        m_dialogs.answerOpenFile(copy + QStringLiteral(".kevra1"));
        m_dialogs.answerQuestions(true);
        trigger(screen, "actRestaurarCopia");
        QCOMPARE(m_dialogs.errors().size(), 1);
        QVERIFY2(m_dialogs.errors()[0].contains(QStringLiteral("contraseña")), qPrintable(m_dialogs.errors()[0]));
        QCOMPARE(m_dialogs.questions(), QStringList());
        QCOMPARE(::fileBytes(ClassFixture::Archivo), gradeChanged);
        QCOMPARE(evaluationsIn(HistorialEvaluaciones::nombreArchivo()), 3);

        // The right one, with the fourth grade's screen open: what the copy holds, then the screen closed.
        QVERIFY(program.show(QStringLiteral("cuarto")));
        m_dialogs.clear();
        m_dialogs.answerOpenFile(copy + QStringLiteral(".kevra1"));
        m_dialogs.answerQuestions(true);
        trigger(screen, "actRestaurarCopia");
        QCOMPARE(m_dialogs.errors(), QStringList());
        // Two questions: the first describes what the copy holds, the second asks about the open
        // grade screen.
        QCOMPARE(m_dialogs.questions().size(), 2);
        // Counts only slots with a name, since blank rows are shown too.
        QVERIFY2(m_dialogs.questions()[0].contains(
                     QStringLiteral("CUARTO GRADO: %1 alumnos")
                         .arg(std::count_if(namesBefore.cbegin(), namesBefore.cend(),
                                            [](const QString& n) { return !n.trimmed().isEmpty(); }))) &&
                     m_dialogs.questions()[0].contains(QStringLiteral("el historial de evaluaciones")),
                 qPrintable(m_dialogs.questions()[0]));
        QVERIFY(m_dialogs.questions()[1].contains(QStringLiteral("CUARTO GRADO")));
        // Yes to the second question closed the grade screen before the files were replaced.
        QVERIFY(!program.screens().find(QStringLiteral("cuarto")));
        QCOMPARE(::fileBytes(ClassFixture::Archivo), gradeBefore);
        // Back to the two evaluations the copy was made with; the one added later is gone.
        QCOMPARE(evaluationsIn(HistorialEvaluaciones::nombreArchivo()), 2);
        QCOMPARE(shownNames(screen), namesBefore);
        // The wrong-password attempt also found one copy file in place, so a single notice here
        // means only the successful restore gave one.
        QCOMPARE(m_dialogs.informations().size(), 1);
        // Exactly one file in the previous-copies folder after the round.
        QCOMPARE(QDir(QLatin1String(CopiaSeguridad::CarpetaCopiasAnteriores)).entryList(QDir::Files).size(), 1);
        // One sealing and two openings: the wrong password does not lead to a second prompt within
        // that attempt.
        QCOMPARE(passwords.m_asked,
                 (QList<PasswordDialog::Purpose>{PasswordDialog::Purpose::Seal, PasswordDialog::Purpose::Open,
                                                 PasswordDialog::Purpose::Open}));
    }

    // Saying no to what the copy holds, or keeping the grade's screen open, restores nothing.
    void aRestoreTheTeacherStopsChangesNothing_data()
    {
        QTest::addColumn<int>("yesAnswers");
        // 0: no to the first question.
        QTest::newRow("no to the copy") << 0;
        // 1: yes to the first question, no to the second about the open grade screen.
        QTest::newRow("grade screen kept open") << 1;
    }
    void aRestoreTheTeacherStopsChangesNothing()
    {
        QFETCH(int, yesAnswers);
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath(QStringLiteral("copia.kevra1"));
        // Made with an empty third argument; no password prompt is expected at the restore.
        QCOMPARE(CopiaSeguridad::crear(QDir::currentPath(), copy, {}), std::nullopt);
        // 77 spaces replace the grade file, so any restore would show as changed bytes.
        QVERIFY(writeFile(ClassFixture::Archivo, QByteArray(77, ' ')));
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QVERIFY(program.show(QStringLiteral("cuarto")));

        PasswordAnswers passwords({});
        m_dialogs.answerOpenFile(copy);
        int asked = 0;
        // Yes to the first yesAnswers questions, no from then on; asked counts every question.
        m_dialogs.answerQuestions([&asked, yesAnswers] { return asked++ < yesAnswers; });
        trigger(screen, "actRestaurarCopia");
        // The restore stops at the first no, asking nothing more.
        QCOMPARE(asked, yesAnswers + 1);
        QVERIFY(passwords.m_asked.isEmpty());
        QCOMPARE(::fileBytes(ClassFixture::Archivo), QByteArray(77, ' '));
        QVERIFY(program.screens().find(QStringLiteral("cuarto")));
        QVERIFY(m_dialogs.errors().isEmpty());
        QVERIFY(m_dialogs.informations().isEmpty());
    }

    void thePasswordDialogTakesTwoEqualPasswordsOrNone_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        // Each row: the two passwords typed, the key pressed in the second field and whether the
        // dialog must accept.
        QTest::newRow("the same twice") << Password << Password << int(Qt::Key_Return) << true;
        // Leaving both fields blank is accepted too.
        QTest::newRow("none") << QString() << QString() << int(Qt::Key_Return) << true;
        QTest::newRow("two different") << Password << QStringLiteral("recreo") << int(Qt::Key_Return) << false;
        QTest::newRow("escape") << Password << Password << int(Qt::Key_Escape) << false;
    }
    void thePasswordDialogTakesTwoEqualPasswordsOrNone()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(int, key);
        QFETCH(bool, accepted);
        // Sealing purpose, with false as in the fixed-drive dialog below.
        PasswordDialog dialog(PasswordDialog::Purpose::Seal, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* first = Gui::control<QLineEdit>(&dialog, QStringLiteral("txtContrasena"));
        auto* second = Gui::control<QLineEdit>(&dialog, QStringLiteral("txtRepetir"));
        QCOMPARE(first->echoMode(), QLineEdit::Password);
        QCOMPARE(second->echoMode(), QLineEdit::Password);
        QTest::keyClicks(first, password);
        QTest::keyClicks(second, repeat);
        QTest::keyClick(second, Qt::Key(key));
        // Both Escape and a mismatch leave the result not Accepted.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        // A mismatch keeps the dialog open and says so.
        const bool mismatch = key == Qt::Key_Return && !accepted;
        QCOMPARE(dialog.isVisible(), mismatch);
        QCOMPARE(Gui::control<QLabel>(&dialog, QStringLiteral("lblProblema"))->isVisible(), mismatch);
        // Only an accepted dialog's password is compared; the "none" row expects an empty string.
        if (accepted)
            QCOMPARE(dialog.password(), password);
    }

    void aRemovableDriveAsksStronglyForAPassword()
    {
        // Only the second constructor argument differs between these two dialogs.
        PasswordDialog removable(PasswordDialog::Purpose::Seal, true);
        PasswordDialog fixed(PasswordDialog::Purpose::Seal, false);
        QVERIFY(removable.findChild<QLabel*>(QStringLiteral("lblExtraible")));
        QVERIFY(!fixed.findChild<QLabel*>(QStringLiteral("lblExtraible")));
        PasswordDialog opening(PasswordDialog::Purpose::Open, false);
        // Opening a copy asks for the password once, with no repeat field.
        QVERIFY(!opening.findChild<QLineEdit*>(QStringLiteral("txtRepetir")));
    }

    void removableMountPoints_data()
    {
        QTest::addColumn<QString>("mountPoint");
        QTest::addColumn<bool>("removable");
        QTest::newRow("desktop's media folder") << QStringLiteral("/media/maestra/USB") << true;
        QTest::newRow("another desktop's") << QStringLiteral("/run/media/maestra/KINGSTON") << true;
        QTest::newRow("home") << QStringLiteral("/home") << false;
        QTest::newRow("root") << QStringLiteral("/") << false;
        // Starts with the same letters as the first row's folder but is not a subfolder of it, so
        // it must not count as removable.
        QTest::newRow("a name that only begins alike") << QStringLiteral("/mediateca") << false;
    }
    void removableMountPoints()
    {
        QFETCH(QString, mountPoint);
        QFETCH(bool, removable);
        QCOMPARE(RemovableDrive::isRemovableMountPoint(mountPoint), removable);
    }

    // "Exportar sus datos": a CSV and a PDF in the folder chosen, every evaluation in both, no other pupil's name.
    void aPupilsDataIsExportedForTheFamily()
    {
        const ClassFixture::Pupil& jose = ClassFixture::pupils()[0];
        // Reading the PDF's text needs outside tools; without them the test is skipped with the
        // reason those tools give.
        if (const QString missing = SheetPage::missingTools(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        selectSlot(screen, jose.numero);
        QTemporaryDir elsewhere;
        // The export asks only for a folder; both files are written into it.
        m_dialogs.answerFolder(elsewhere.path());
        trigger(screen, "actExportarAlumno");
        QCOMPARE(m_dialogs.errors(), QStringList());
        QCOMPARE(m_dialogs.informations().size(), 1);

        // Both files share the name "Datos de <name> <date>", with the date written as yyyy-MM-dd.
        const QString base =
            QStringLiteral("Datos de %1 %2").arg(jose.nombre, QDate::currentDate().toString(Qt::ISODate));
        const QString csv =
            QString::fromUtf8(::fileBytes(QDir(elsewhere.path()).filePath(base + QStringLiteral(".csv"))));
        const SheetPage pdf(QDir(elsewhere.path()).filePath(base + QStringLiteral(".pdf")));
        // simplified() folds the PDF's line breaks and runs of spaces into single spaces before
        // searching.
        const QString text = pdf.text().simplified();
        for (const QDateTime& when : {March, May}) {
            QVERIFY(csv.contains(when.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
            QVERIFY2(text.contains(when.toString(QStringLiteral("dd/MM/yyyy HH:mm"))), qPrintable(text));
        }
        // The pupil's expected result cells, computed from the fixture; the PDF must show their
        // average level.
        const CeldasResultado cells = ClassFixture::evaluated(jose, Sexo::Hombre).celdas;
        QVERIFY(text.contains(jose.nombre));
        QVERIFY(text.contains(cells.nivelPromedio()));
        QVERIFY(text.contains(QStringLiteral("Identidad")));
        for (const ClassFixture::Pupil& other : ClassFixture::pupils().mid(1))
            if (!other.nombre.trimmed().isEmpty()) {
                QVERIFY2(!csv.contains(other.nombre), qPrintable(other.nombre));
                QVERIFY2(!text.contains(other.nombre), qPrintable(other.nombre));
            }
    }

    // "Borrar sus datos": cancelled, nothing goes; otherwise the slot and the history's rows go and the table follows.
    void aPupilsDataIsErasedAfterTheQuestion_data()
    {
        QTest::addColumn<Dialogs::Choice>("choice");
        // Cancel: nothing may change.
        QTest::newRow("cancelled") << Dialogs::Choice::Cancel;
        // The first button, "Borrar".
        QTest::newRow("erased") << Dialogs::Choice::First;
    }
    void aPupilsDataIsErasedAfterTheQuestion()
    {
        QFETCH(Dialogs::Choice, choice);
        const ClassFixture::Pupil& jose = ClassFixture::pupils()[0];
        const QByteArray before = ::fileBytes(ClassFixture::Archivo);
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        selectSlot(screen, jose.numero);
        m_dialogs.answerChoices(choice);
        trigger(screen, "actBorrarAlumno");
        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY(m_dialogs.questions()[0].contains(jose.nombre));
        // The two buttons offered, recorded as one entry separated by "|".
        QCOMPARE(m_dialogs.choiceButtons(),
                 QStringList{QStringLiteral("Borrar|Borrar también de los cursos archivados")});
        QCOMPARE(m_dialogs.errors(), QStringList());
        if (choice == Dialogs::Choice::Cancel) {
            QCOMPARE(::fileBytes(ClassFixture::Archivo), before);
            QCOMPARE(evaluationsIn(HistorialEvaluaciones::nombreArchivo()), 2);
            QVERIFY(shownNames(screen).contains(jose.nombre));
            return;
        }
        QCOMPARE(m_dialogs.informations().size(), 1);
        QVERIFY(m_dialogs.informations()[0].startsWith(QStringLiteral("Se han borrado los datos de ") + jose.nombre));
        // Slot numbers start at 1, so this pupil's record is at index numero - 1, now an empty
        // record.
        QCOMPARE(ArchivoGrado::tablaDe(::fileBytes(ClassFixture::Archivo))[std::size_t(jose.numero - 1)],
                 RegistroAlumno{});
        // Both evaluations in the history were this pupil's, so none remain.
        QCOMPARE(evaluationsIn(HistorialEvaluaciones::nombreArchivo()), 0);
        QVERIFY(!shownNames(screen).contains(jose.nombre));
    }
};

// Creates the application that the screens and dialogs need and runs every private slot as a test.
QTEST_MAIN(ResultsDataTest)
#include "tst_results_data.moc"
