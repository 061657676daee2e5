// Nothing typed is dropped without a word: the close box, the start screen's "SALIR" and another grade's "Salir" ask
// about a grade's unsaved changes and do what the answer says; SIGTERM keeps them in the recovery file, and the next
// start offers them back.
//
// Run with --keep-on-sigterm, this executable is a copy of the program that opens third grade, leaves "Ana" taken
// into record 1 and "Beto" typed into record 2, says "ready", and waits for its end. Run with --type-only, it types
// "Carla" into record 1 of third grade without any step, says "ready", and waits to be killed.

#include "app/SystemEnding.h"
#include "records/ArchivoGrado.h"
#include "records/RecoveryFile.h"
#include "records/SealedBytes.h"
#include "results/HistorialEvaluaciones.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <iostream>

namespace {

// The third grade's data file, named relative to the working directory. Its recovery file's path
// is always derived from it through RecoveryFile::pathFor.
const QString GradeFile = QStringLiteral("TERCERO.dat");
// The child-process switches that main compares against. main compares the whole argument, so
// these must match exactly what the tests pass to QProcess::start.
const QString KeepOnSigterm = QStringLiteral("--keep-on-sigterm");
const QString TypeOnly = QStringLiteral("--type-only");

// The three ways of leaving a grade. askedBeforeChangesGo_data crosses them with the three
// answers, giving nine rows.
enum class Trigger { CloseBox, StartScreenSalir, OtherGradeSalir };

// Reads a record's name straight from the grade file's bytes. Records lie 77 bytes apart, starting
// with record 1, and the name takes the first 40 bytes; NUL padding becomes spaces and is then
// trimmed. Example: record 2 is bytes 77 to 116. For an empty file mid yields nothing, so the
// result compares equal to QByteArray().
QByteArray name(const QByteArray& bytes, int record)
{
    return bytes.mid((record - 1) * 77, 40).replace('\0', ' ').trimmed();
}

// "Ana" stepped past into the table, "Beto" typed and not yet taken: both are unsaved.
void leaveUnsavedChanges(QWidget* grade)
{
    Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ana"));
    // The step takes "Ana" into record 1's table entry and moves on, so "Beto" is typed into
    // record 2.
    Gui::click(grade, QStringLiteral("cmdRegSiguiente"));
    Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Beto"));
}

QString shownName(QWidget* grade)
{
    // Returns the name field's text for the record the grade screen currently shows.
    return Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"))->text();
}

// Runs the --keep-on-sigterm child in the directory it was started in, so it shares files with the
// test that launched it. SystemEnding is built on the screens before the grade opens. The loop
// waits until the program ends, and then returns 0, which the parent checks as a normal exit.
int keepOnSigterm()
{
    preparePrograms();
    WorkingDirectory here(QDir::currentPath());
    ProgramFixture program(here);
    SystemEnding ending(program.screens());
    QWidget* grade = program.show(QStringLiteral("tercero"));
    if (!grade)
        return 1;
    leaveUnsavedChanges(grade);
    // std::endl flushes, so the parent's canReadLine sees the line. "ready" is printed only after
    // the changes exist, so the parent's signal cannot arrive before them.
    std::cout << "ready" << std::endl;
    while (!program.ended())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

// Runs the --type-only child, which builds no SystemEnding and never returns. The parent ends it
// with kill, so only what the recovery file already holds survives.
int typeOnly()
{
    preparePrograms();
    WorkingDirectory here(QDir::currentPath());
    ProgramFixture program(here);
    QWidget* grade = program.show(QStringLiteral("tercero"));
    if (!grade)
        return 1;
    Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Carla"));
    std::cout << "ready" << std::endl;
    // Keeps the event loop running so that work triggered by the typing can still happen after
    // "ready".
    for (;;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A boy evaluated with "Procesar" on the record shown: the history gets a row for him.
void evaluate(QWidget* grade, const QString& pupil)
{
    Gui::type(grade, QStringLiteral("txtNombre"), pupil);
    const std::pair<const char*, const char*> entries[] = {{"txtresistencia", "1.55"},
                                                           {"txtvelocidad", "9.0"},
                                                           {"txtlagartijas", "20"},
                                                           {"txtabdominales", "25"},
                                                           {"txtsentadillas", "18"}};
    for (const auto& [field, text] : entries)
        Gui::type(grade, QString::fromLatin1(field), QString::fromLatin1(text));
    Gui::click(grade, QStringLiteral("Option1"));
    Gui::click(grade, QStringLiteral("Command3"));
}

// Counts the history rows for third grade's file, the given record number and the pupil. It
// returns -1 when abrir returns a true value, so that case cannot pass for a count of 0 or 1.
qsizetype historyRows(int numero, const QString& pupil)
{
    HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
    if (history.abrir())
        return -1;
    return history.evaluaciones(GradeFile, numero, pupil).size();
}

TablaRegistros tableWith(const QString& pupil)
{
    // Value-initialised, so every record but the first stays as default-constructed; only record
    // 1's name is filled.
    TablaRegistros table{};
    table[0].llenarCampo(RegistroAlumno::Campo::Nombre, pupil);
    return table;
}

} // namespace

class UnsavedWorkTest : public QObject
{
    Q_OBJECT

private:
    // Holds the scripted answers to dialogs and records the questions and errors the program
    // shows.
    DialogAnswers m_dialogs;

private slots:
    void initTestCase() { preparePrograms(); }
    // Cleared before every test row, so the question and error counts start at zero.
    void init() { m_dialogs.clear(); }

    void askedBeforeChangesGo_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<Dialogs::UnsavedChoice>("choice");
        const std::pair<const char*, Trigger> triggers[] = {{"close box", Trigger::CloseBox},
                                                            {"SALIR", Trigger::StartScreenSalir},
                                                            {"other grade's Salir", Trigger::OtherGradeSalir}};
        const std::pair<const char*, Dialogs::UnsavedChoice> choices[] = {{"save", Dialogs::UnsavedChoice::Save},
                                                                          {"drop", Dialogs::UnsavedChoice::Drop},
                                                                          {"cancel", Dialogs::UnsavedChoice::Cancel}};
        for (const auto& [triggerName, trigger] : triggers)
            for (const auto& [choiceName, choice] : choices)
                QTest::addRow("%s, %s", triggerName, choiceName) << trigger << choice;
    }

    void askedBeforeChangesGo()
    {
        QFETCH(Trigger, trigger);
        QFETCH(Dialogs::UnsavedChoice, choice);
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        ProgramFixture program(directory);
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        QPointer<QWidget> grade = program.show(QStringLiteral("tercero"));
        QVERIFY(grade);
        leaveUnsavedChanges(grade);
        // The recovery file exists before the trigger. This makes the later check that it is gone
        // a real removal.
        QVERIFY(QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));

        // The answer is set before the trigger, because the question comes up while the trigger
        // runs.
        m_dialogs.answerUnsavedChanges(choice);
        switch (trigger) {
        case Trigger::CloseBox:
            grade->close();
            break;
        case Trigger::StartScreenSalir:
            Gui::click(start, QStringLiteral("Command4"));
            break;
        case Trigger::OtherGradeSalir: {
            QWidget* fourth = program.show(QStringLiteral("cuarto"));
            QVERIFY(fourth);
            Gui::type(fourth, QStringLiteral("txtNombre"), QStringLiteral("Carla"));
            Gui::click(fourth, QStringLiteral("cmdSalir"));
            // Its own "Salir" saves its own grade whatever third grade's answer is.
            QCOMPARE(name(fileBytes(QStringLiteral("cuarto.dat")), 1), QByteArray("Carla"));
            break;
        }
        }

        // Exactly one question, from third grade, for every trigger. Fourth grade's own Salir
        // saves its work without asking.
        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("TERCER GRADO")),
                 qPrintable(m_dialogs.questions()[0]));
        QCOMPARE(m_dialogs.errors(), QStringList());
        const QByteArray bytes = fileBytes(GradeFile);
        const bool cancelled = choice == Dialogs::UnsavedChoice::Cancel;
        // The program ends only when the answer was not Cancel and the trigger was not the close
        // box; closing the grade window alone leaves the start screen up. Example: "SALIR, drop"
        // expects ended, and "close box, save" does not.
        QCOMPARE(program.ended(), !cancelled && trigger != Trigger::CloseBox);
        if (cancelled) {
            QVERIFY(grade && grade->isVisible());
            QCOMPARE(shownName(grade), QStringLiteral("Beto"));
            QVERIFY(QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));
        } else {
            // QTRY retries while events run, because the window may hide later. QPointer turns
            // null if the window is deleted, which also counts as gone.
            QTRY_VERIFY(!grade || !grade->isVisible());
            QVERIFY(!QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));
        }
        if (choice == Dialogs::UnsavedChoice::Save) {
            QCOMPARE(name(bytes, 1), QByteArray("Ana"));
            QCOMPARE(name(bytes, 2), QByteArray("Beto"));
        } else {
            // After Drop, and after Cancel, the file holds neither name. On failure the message
            // shows the first 160 bytes, which cover records 1 and 2.
            QVERIFY2(!bytes.contains("Ana") && !bytes.contains("Beto"), bytes.left(160).constData());
        }
    }

    void nothingAskedWithoutChanges()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        QPointer<QWidget> grade = program.show(QStringLiteral("tercero"));
        // Walking through the records changes nothing; a record saved and its field typed back to the saved text
        // leaves nothing unsaved either.
        Gui::click(grade, QStringLiteral("cmdRegSiguiente"));
        Gui::click(grade, QStringLiteral("cmdRegAnterior"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ana"));
        Gui::click(grade, QStringLiteral("cmdGuardarReg"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Anax"));
        // The backspace turns "Anax" back into "Ana", the saved text.
        QTest::keyClick(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre")), Qt::Key_Backspace);
        // No recovery file means none of these steps counted as an unsaved change.
        QVERIFY(!QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));
        Gui::click(start, QStringLiteral("Command4"));
        QVERIFY(program.ended());
        QCOMPARE(m_dialogs.questions(), QStringList());
    }

    void sigtermKeepsChangesForTheNextStart_data()
    {
        QTest::addColumn<bool>("recover");
        QTest::newRow("brought back") << true;
        QTest::newRow("dropped") << false;
    }

    void sigtermKeepsChangesForTheNextStart()
    {
        QFETCH(bool, recover);
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {KeepOnSigterm});
        QVERIFY(child.waitForStarted());
        // Each wait allows up to 30 seconds for more output and repeats until a whole line has
        // arrived.
        while (!child.canReadLine())
            QVERIFY(child.waitForReadyRead(30'000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
        // A normal exit with code 0 shows the child left its loop through program.ended() and was
        // not killed by the default action of SIGTERM.
        QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
        QVERIFY(child.waitForFinished(30'000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));
        // The grade file still lacks "Ana", so her record was kept only in the recovery file.
        QVERIFY(!fileBytes(GradeFile).contains("Ana"));

        // The answer to the recovery question that the next start asks.
        m_dialogs.answerQuestions(recover);
        ProgramFixture program(directory);
        QPointer<QWidget> grade = program.show(QStringLiteral("tercero"));
        QVERIFY(grade);
        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("recuperarlos")),
                 qPrintable(m_dialogs.questions()[0]));
        // Record 1 is shown first, so "Ana" appears only if the changes were brought back. A
        // refusal leaves the field empty and removes the recovery file.
        QCOMPARE(shownName(grade), recover ? QStringLiteral("Ana") : QString());
        QCOMPARE(QFileInfo::exists(RecoveryFile::pathFor(GradeFile)), recover);

        // Brought back, they are unsaved changes like any other: asked about, and saved when told.
        m_dialogs.clear();
        m_dialogs.answerUnsavedChanges(Dialogs::UnsavedChoice::Save);
        grade->close();
        // After a refusal nothing is unsaved, so no question comes up and the grade file's names
        // stay empty.
        QCOMPARE(m_dialogs.questions().size(), recover ? 1 : 0);
        const QByteArray bytes = fileBytes(GradeFile);
        QCOMPARE(name(bytes, 1), recover ? QByteArray("Ana") : QByteArray());
        QCOMPARE(name(bytes, 2), recover ? QByteArray("Beto") : QByteArray());
        QVERIFY(!QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));
    }

    // What the recovery question says follows what the file knows of its grade and of the grade file it was based on;
    // another grade's changes are never offered, and are set aside whole.
    void recoveryOfferedOnlyToItsGrade_data()
    {
        QTest::addColumn<QString>("writtenFor"); // the grade file the recovery file was made for
        QTest::addColumn<int>("grade");
        QTest::addColumn<bool>("fileChangedSince");
        QTest::addColumn<bool>("firstFormat");
        QTest::addColumn<QString>("said"); // in the question, or in the message when none is asked
        QTest::newRow("its own") << GradeFile << 3 << false << false << QString();
        QTest::newRow("its own, grade file changed since")
            << GradeFile << 3 << true << false << QStringLiteral("cambió después de esos cambios");
        QTest::newRow("first format") << QString() << 0 << false << true << QStringLiteral("pueden no estar al día");
        QTest::newRow("first grade's, copied") << QStringLiteral("PRIMERO.dat") << 1 << false << false
                                               << QStringLiteral("guarda cambios de otro grado (\"PRIMERO.dat\")");
        QTest::newRow("same name, another grade's number")
            << GradeFile << 4 << false << false << QStringLiteral("guarda cambios de otro grado");
    }

    void recoveryOfferedOnlyToItsGrade()
    {
        QFETCH(QString, writtenFor);
        QFETCH(int, grade);
        QFETCH(bool, fileChangedSince);
        QFETCH(bool, firstFormat);
        QFETCH(QString, said);
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        const QString recoveryPath = RecoveryFile::pathFor(GradeFile);
        const TablaRegistros kept = tableWith(QStringLiteral("Kept"));
        if (firstFormat) {
            // The first format: the table sealed under an eight-byte header, with no grade number
            // or base digest stored.
            const char magic[8] = {'K', 'V', 'R', '1', 'R', 'C', 'V', 'R'};
            QVERIFY(writeFile(recoveryPath, SealedBytes::seal(QByteArrayView(magic, 8), ArchivoGrado::bytesDe(kept))));
        } else {
            RecoveryFile made(writtenFor, grade);
            // The digest given is that of an empty grade file. It matches the empty file written
            // below unless fileChangedSince is set. When the file was made for another grade
            // file's name, the rename moves it onto third grade's recovery path, as copying it
            // there would.
            QCOMPARE(made.write(kept, RecoveryFile::digestOf({})), RecoveryFile::Place::Beside);
            if (writtenFor != GradeFile)
                QVERIFY(QFile::rename(made.path(), recoveryPath));
        }
        const QByteArray recoveryBytes = fileBytes(recoveryPath);
        // The grade file as a backup restored over it would leave it.
        const QByteArray gradeBytes =
            fileChangedSince ? ArchivoGrado::bytesDe(tableWith(QStringLiteral("Restored"))) : QByteArray();
        QVERIFY(writeFile(GradeFile, gradeBytes));

        m_dialogs.answerQuestions(true);
        ProgramFixture program(directory);
        QPointer<QWidget> screen = program.show(QStringLiteral("tercero"));
        QVERIFY(screen);
        // Offered only for the first format, or for grade 3 written for this file. Example: "same
        // name, another grade's number" has the right file name but grade 4, so it is set aside
        // with an error instead.
        const bool offered = firstFormat || (grade == 3 && writtenFor == GradeFile);
        if (offered) {
            QCOMPARE(m_dialogs.errors(), QStringList());
            QCOMPARE(m_dialogs.questions().size(), 1);
            QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("recuperarlos")),
                     qPrintable(m_dialogs.questions()[0]));
            QVERIFY2(m_dialogs.questions()[0].contains(said), qPrintable(m_dialogs.questions()[0]));
            QCOMPARE(shownName(screen), QStringLiteral("Kept"));
        } else {
            QCOMPARE(m_dialogs.questions(), QStringList());
            QCOMPARE(m_dialogs.errors().size(), 1);
            QVERIFY2(m_dialogs.errors()[0].contains(said), qPrintable(m_dialogs.errors()[0]));
            QVERIFY2(m_dialogs.errors()[0].contains(recoveryPath + QStringLiteral("-otro-grado")),
                     qPrintable(m_dialogs.errors()[0]));
            QCOMPARE(shownName(screen), QString());
            QVERIFY(!QFileInfo::exists(recoveryPath));
            // The set-aside file keeps the recovery file's bytes unchanged.
            QCOMPARE(fileBytes(recoveryPath + QStringLiteral("-otro-grado")), recoveryBytes);
            // Leaving saves nothing of the other grade's into this one.
            Gui::click(screen, QStringLiteral("cmdSalir"));
            QVERIFY(!fileBytes(GradeFile).contains("Kept"));
        }
        // When the grade file did not change since, the question says nothing of a change.
        if (!fileChangedSince && !firstFormat && offered)
            QVERIFY(!m_dialogs.questions()[0].contains(QStringLiteral("cambió")));
    }

    // The system ending the program while the recovery question is up is no answer: the file stays as it was.
    void endingDuringTheRecoveryQuestionKeepsTheFile_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void endingDuringTheRecoveryQuestionKeepsTheFile()
    {
        QFETCH(int, signal);
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        RecoveryFile made(GradeFile, 3);
        QCOMPARE(made.write(tableWith(QStringLiteral("Ana")), RecoveryFile::digestOf({})), RecoveryFile::Place::Beside);
        const QByteArray before = fileBytes(made.path());

        ProgramFixture program(directory);
        // SystemEnding is built before show, so it is in place when the signal arrives during the
        // question.
        SystemEnding ending(program.screens());
        // While the question is up the signal arrives and the event loop runs; the dialog then closes unanswered.
        m_dialogs.answerQuestions([&] {
            ::raise(signal);
            [[maybe_unused]] const bool ended = QTest::qWaitFor([&] { return program.ended(); }, 10'000);
            return false;
        });
        // Opening the grade returns nullptr, because the program ended while it was asking.
        QCOMPARE(program.screens().show(QStringLiteral("tercero")), nullptr);
        QVERIFY(program.ended());
        QCOMPARE(m_dialogs.questions().size(), 1);
        QCOMPARE(fileBytes(made.path()), before);
        // No third-grade window remains open.
        QCOMPARE(Gui::windowCount(QStringLiteral("tercero")), 0);
    }

    // Typing alone, never taken by a step, reaches the recovery file a moment after it stops, not at each key.
    void typedWorkIsKeptAfterAPause()
    {
        ProgramFixture program;
        QWidget* grade = program.show(QStringLiteral("tercero"));
        QVERIFY(grade);
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Dora"));
        // Right after the typing no recovery file exists yet; it must appear within 5 seconds.
        QVERIFY(!QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(RecoveryFile::pathFor(GradeFile)).contains("Dora"), 5'000);
    }

    void typedWorkComesBackAfterSigkill()
    {
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {TypeOnly});
        QVERIFY(child.waitForStarted());
        while (!child.canReadLine())
            QVERIFY(child.waitForReadyRead(30'000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
        // The test waits until the recovery file holds "Carla" before killing the child; otherwise
        // the kill could come before the write.
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(RecoveryFile::pathFor(GradeFile)).contains("Carla"), 10'000);
        child.kill();
        QVERIFY(child.waitForFinished(30'000));
        // kill sends SIGKILL, which the child cannot handle, so Qt reports a crash.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        m_dialogs.answerQuestions(true);
        ProgramFixture program(directory);
        QPointer<QWidget> grade = program.show(QStringLiteral("tercero"));
        QVERIFY(grade);
        QCOMPARE(m_dialogs.questions().size(), 1);
        QCOMPARE(shownName(grade), QStringLiteral("Carla"));
    }

    // An evaluation of a record the teacher then drops leaves no row in the history; a saved one stays.
    void droppedRecordLeavesNoHistoryRow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("saved") << "save";
        QTest::newRow("No guardar") << "drop";
        QTest::newRow("recovery refused") << "refuse";
        QTest::newRow("recovery taken, then saved") << "recover";
    }

    void droppedRecordLeavesNoHistoryRow()
    {
        QFETCH(QString, how);
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        {
            ProgramFixture program(directory);
            QPointer<QWidget> grade = program.show(QStringLiteral("tercero"));
            QVERIFY(grade);
            // Evaluated and saved: this row stays whatever happens after.
            evaluate(grade, QStringLiteral("Eva"));
            Gui::click(grade, QStringLiteral("cmdGuardarReg"));
            Gui::click(grade, QStringLiteral("cmdRegSiguiente"));
            evaluate(grade, QStringLiteral("Ana"));
            // The history already has Ana's row for record 2 once she is evaluated, before any
            // save.
            QCOMPARE(historyRows(2, QStringLiteral("Ana")), 1);
            if (how == QLatin1String("save") || how == QLatin1String("drop")) {
                m_dialogs.answerUnsavedChanges(how == QLatin1String("save") ? Dialogs::UnsavedChoice::Save
                                                                            : Dialogs::UnsavedChoice::Drop);
                grade->close();
            } else {
                // Ends the program keeping the unsaved work, the same way the SIGTERM test does,
                // so the next start offers it back.
                program.screens().keepUnsavedWorkAndEnd();
            }
        }
        if (how == QLatin1String("refuse") || how == QLatin1String("recover")) {
            m_dialogs.answerQuestions(how == QLatin1String("recover"));
            // This answer applies to the close below, once the recovered work counts as unsaved.
            m_dialogs.answerUnsavedChanges(Dialogs::UnsavedChoice::Save);
            ProgramFixture program(directory);
            QPointer<QWidget> grade = program.show(QStringLiteral("tercero"));
            QVERIFY(grade);
            QCOMPARE(m_dialogs.questions().size(), 1);
            grade->close();
        }
        const bool kept = how == QLatin1String("save") || how == QLatin1String("recover");
        // QTRY retries until the count matches or the timeout passes. Eva's saved row must survive
        // in every case.
        QTRY_COMPARE(historyRows(2, QStringLiteral("Ana")), kept ? 1 : 0);
        QCOMPARE(historyRows(1, QStringLiteral("Eva")), 1);
        QCOMPARE(name(fileBytes(GradeFile), 2), kept ? QByteArray("Ana") : QByteArray());
    }
};

// The child modes run only when exactly one argument matches a switch. Otherwise the tests run,
// with argv passed on to qExec.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == KeepOnSigterm)
        return keepOnSigterm();
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == TypeOnly)
        return typeOnly();
    UnsavedWorkTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unsaved_work.moc"
