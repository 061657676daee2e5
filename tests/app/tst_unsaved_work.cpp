// Nothing typed is dropped without a word: the close box, the start screen's "SALIR" and another grade's "Salir" ask
// about a grade's unsaved changes and do what the answer says; SIGTERM keeps them in the recovery file, and the next
// start offers them back.
//
// Run with --keep-on-sigterm, this executable is a copy of the program that opens third grade, leaves "Ana" taken
// into record 1 and "Beto" typed into record 2, says "ready", and waits for its end.

#include "app/SystemEnding.h"
#include "records/RecoveryFile.h"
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

const QString GradeFile = QStringLiteral("TERCERO.dat");
const QString KeepOnSigterm = QStringLiteral("--keep-on-sigterm");

enum class Trigger { CloseBox, StartScreenSalir, OtherGradeSalir };

QByteArray name(const QByteArray& bytes, int record)
{
    return bytes.mid((record - 1) * 77, 40).replace('\0', ' ').trimmed();
}

// "Ana" stepped past into the table, "Beto" typed and not yet taken: both are unsaved.
void leaveUnsavedChanges(QWidget* grade)
{
    Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ana"));
    Gui::click(grade, QStringLiteral("cmdRegSiguiente"));
    Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Beto"));
}

QString shownName(QWidget* grade)
{
    return Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"))->text();
}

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
    std::cout << "ready" << std::endl;
    while (!program.ended())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

} // namespace

class UnsavedWorkTest : public QObject
{
    Q_OBJECT

private:
    DialogAnswers m_dialogs;

private slots:
    void initTestCase() { preparePrograms(); }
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
        QVERIFY(QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));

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

        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("TERCER GRADO")),
                 qPrintable(m_dialogs.questions()[0]));
        QCOMPARE(m_dialogs.errors(), QStringList());
        const QByteArray bytes = fileBytes(GradeFile);
        const bool cancelled = choice == Dialogs::UnsavedChoice::Cancel;
        QCOMPARE(program.ended(), !cancelled && trigger != Trigger::CloseBox);
        if (cancelled) {
            QVERIFY(grade && grade->isVisible());
            QCOMPARE(shownName(grade), QStringLiteral("Beto"));
            QVERIFY(QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));
        } else {
            QTRY_VERIFY(!grade || !grade->isVisible());
            QVERIFY(!QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));
        }
        if (choice == Dialogs::UnsavedChoice::Save) {
            QCOMPARE(name(bytes, 1), QByteArray("Ana"));
            QCOMPARE(name(bytes, 2), QByteArray("Beto"));
        } else {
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
        QTest::keyClick(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre")), Qt::Key_Backspace);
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
        while (!child.canReadLine())
            QVERIFY(child.waitForReadyRead(30'000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
        QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
        QVERIFY(child.waitForFinished(30'000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));
        QVERIFY(!fileBytes(GradeFile).contains("Ana"));

        m_dialogs.answerQuestions(recover);
        ProgramFixture program(directory);
        QPointer<QWidget> grade = program.show(QStringLiteral("tercero"));
        QVERIFY(grade);
        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("recuperarlos")),
                 qPrintable(m_dialogs.questions()[0]));
        QCOMPARE(shownName(grade), recover ? QStringLiteral("Ana") : QString());
        QCOMPARE(QFileInfo::exists(RecoveryFile::pathFor(GradeFile)), recover);

        // Brought back, they are unsaved changes like any other: asked about, and saved when told.
        m_dialogs.clear();
        m_dialogs.answerUnsavedChanges(Dialogs::UnsavedChoice::Save);
        grade->close();
        QCOMPARE(m_dialogs.questions().size(), recover ? 1 : 0);
        const QByteArray bytes = fileBytes(GradeFile);
        QCOMPARE(name(bytes, 1), recover ? QByteArray("Ana") : QByteArray());
        QCOMPARE(name(bytes, 2), recover ? QByteArray("Beto") : QByteArray());
        QVERIFY(!QFileInfo::exists(RecoveryFile::pathFor(GradeFile)));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == KeepOnSigterm)
        return keepOnSigterm();
    UnsavedWorkTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unsaved_work.moc"
