// The record book as the teacher uses it on a grade screen: the grade file in the working
// directory, the record steps, saving one record or all of them, and what a file-system
// failure does.

#include "grade_screen/GradeScreen.h"
#include "records/RecoveryFile.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSaveFile>
#include <QTest>
#include <QToolTip>

#include <cerrno>

namespace {

// Takes record n, counting from 1, as its 77 bytes: n = 7 starts at byte 462. A file shorter than
// that yields fewer bytes or none, so a comparison against a full record then fails.
QByteArray record(const QByteArray& bytes, int n)
{
    return bytes.mid((n - 1) * 77, 77);
}

// Pads text with spaces on the right to width bytes, the way the grade file fills each field;
// callers keep text no longer than width.
QByteArray padded(const QByteArray& text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

// A full disk on every write.
class FullDisk : public FileAccess
{
public:
    // Writes through a QSaveFile get half their bytes through, so the save fails partway; other
    // files get none. Every call then reports failure with ENOSPC, which the error message below
    // turns into its "no queda espacio en el disco" wording.
    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        if (qobject_cast<QSaveFile*>(&file))
            FileAccess::write(file, data, size / 2);
        errno = ENOSPC;
        return -1;
    }
};

} // namespace

// Each test opens grade screens through ProgramFixture and checks the grade file byte by byte,
// with 77 bytes per record and 150 records.
class GradeRecordsTest : public QObject
{
    Q_OBJECT

private:
    // Answers and records the program's message boxes. init() clears it, so counts of errors and
    // questions start at zero in each test.
    DialogAnswers m_dialogs;

    static QLineEdit* field(QWidget* screen, const QString& name) { return Gui::control<QLineEdit>(screen, name); }

    // Label9 shows the current record's number, counting from 1, or nothing while the file holds
    // no record.
    static QString number(QWidget* screen) { return Gui::control<QLabel>(screen, "Label9")->text(); }

private slots:
    void initTestCase() { preparePrograms(); }

    void init() { m_dialogs.clear(); }

    // Opening a grade whose file does not exist creates it with no bytes. The screen then shows
    // empty fields and no record number.
    void firstOpeningCreatesAnEmptyFile()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("tercero"));
        QVERIFY(QFile::exists(QStringLiteral("TERCERO.dat")));
        QCOMPARE(QFileInfo(QStringLiteral("TERCERO.dat")).size(), 0);
        for (const QString& name : Gui::EntryFields)
            QVERIFY(field(grade, name)->text().isEmpty());
        QVERIFY(number(grade).isEmpty());
    }

    // At record 1, "cmdRegAnterior" stays at 1, clears the results, keeps the name and puts the
    // focus on it. From record 1, 149 steps reach record 150, the last, where "cmdRegSiguiente"
    // stays. Steps alone write nothing to the file.
    void stepsStopAtTheFirstAndLastRecord()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ana"));
        Gui::fillResults(grade, QStringLiteral("50"));
        Gui::click(grade, "cmdRegAnterior");
        QCOMPARE(QApplication::focusWidget(), field(grade, QStringLiteral("txtNombre")));
        QCOMPARE(number(grade), QStringLiteral("1"));
        QVERIFY(Gui::resultsEmpty(grade));
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Ana"));

        // 1 + 149 = 150, the last record.
        for (int i = 0; i < 149; ++i)
            Gui::click(grade, "cmdRegSiguiente");
        QCOMPARE(number(grade), QStringLiteral("150"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Último"));
        Gui::fillResults(grade, QStringLiteral("50"));
        Gui::click(grade, "cmdRegSiguiente");
        QCOMPARE(number(grade), QStringLiteral("150"));
        QVERIFY(Gui::resultsEmpty(grade));
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Último"));
        QCOMPARE(fileBytes(QStringLiteral("cuarto.dat")), QByteArray());
    }

    // What is typed into a record is kept in memory across steps, away and back, while the file
    // stays empty.
    void typedTextComesBackAfterTwoSteps()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("PRIMERO"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ana"));
        Gui::type(grade, QStringLiteral("txtedad"), QStringLiteral("7"));
        Gui::click(grade, "cmdRegSiguiente");
        QCOMPARE(number(grade), QStringLiteral("2"));
        QVERIFY(field(grade, QStringLiteral("txtNombre"))->text().isEmpty());
        Gui::click(grade, "cmdRegAnterior");
        // Shown without the record's padding, so typing at its end is not lost behind it.
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Ana"));
        QCOMPARE(field(grade, QStringLiteral("txtedad"))->text(), QStringLiteral("7"));
        QCOMPARE(fileBytes(QStringLiteral("PRIMERO.dat")), QByteArray());
    }

    // After six steps the screen is on record 7. "Guardar Registro" writes records 1 to 7: 7 × 77
    // = 539 bytes, and records 1 to 6, never filled, as NUL bytes.
    void guardarRegistroWritesTheFileUpToTheCurrentRecord()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("quinto"));
        for (int i = 0; i < 6; ++i)
            Gui::click(grade, "cmdRegSiguiente");
        QCOMPARE(number(grade), QStringLiteral("7"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ñandú"));
        Gui::type(grade, QStringLiteral("txtresistencia"), QStringLiteral("1.55"));
        Gui::type(grade, QStringLiteral("txtlagartijas"), QStringLiteral("20"));
        Gui::type(grade, QStringLiteral("txtabdominales"), QStringLiteral("25"));
        Gui::click(grade, "cmdGuardarReg");
        const QByteArray bytes = fileBytes(QStringLiteral("quinto.dat"));
        QCOMPARE(bytes.size(), 539);
        QCOMPARE(bytes.left(6 * 77), QByteArray(6 * 77, '\0'));
        // Record layout, as the typed fields show it: name 40, age 5, resistencia 8, an empty
        // 8-byte field, abdominales 3, lagartijas 3, and a final 10 bytes. The name is one byte
        // per letter.
        const QByteArray expected = padded("\xD1"
                                           "and\xFA",
                                           40) +
                                    padded("", 5) + padded("1.55", 8) + padded("", 8) + padded("25", 3) +
                                    padded("20", 3) + padded("", 10);
        QCOMPARE(record(bytes, 7), expected);
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Ñandú"));
        QCOMPARE(number(grade), QStringLiteral("7"));
        QVERIFY(!program.ended());
    }

    // "Salir" writes all 150 records (150 × 77 = 11550 bytes) and ends the program. Record 1 holds
    // "Luis". Record 2, stepped over, is all spaces. Record 3 was on screen but never typed into,
    // and from it onward all 148 records are NUL.
    void salirWritesTheWholeTableAndEnds()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("sexto"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Luis"));
        Gui::click(grade, "cmdRegSiguiente");
        Gui::click(grade, "cmdRegSiguiente");
        Gui::click(grade, "cmdSalir");
        QVERIFY(program.ended());
        const QByteArray bytes = fileBytes(QStringLiteral("SEXTO.dat"));
        QCOMPARE(bytes.size(), 11550);
        QCOMPARE(record(bytes, 1), padded("Luis", 40) + QByteArray(37, ' '));
        QCOMPARE(record(bytes, 2), QByteArray(77, ' '));
        QCOMPARE(bytes.mid(2 * 77), QByteArray(148 * 77, '\0'));
    }

    // The name typed on the record shown at "Salir" reaches the file: record 3 here. Record 4 was
    // never reached and stays NUL.
    void salirKeepsWhatWasTypedLast()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("segundo"));
        Gui::click(grade, "cmdRegSiguiente");
        Gui::click(grade, "cmdRegSiguiente");
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Marta"));
        Gui::click(grade, "cmdSalir");
        const QByteArray bytes = fileBytes(QStringLiteral("segundo.dat"));
        QCOMPARE(record(bytes, 3).left(40), padded("Marta", 40));
        // Records stepped over untouched were taken from empty fields; the rest were never filled.
        QCOMPARE(record(bytes, 1), QByteArray(77, ' '));
        QCOMPARE(record(bytes, 4), QByteArray(77, '\0'));
    }

    // "Regresar" hides the grade screen and shows the menu, and the menu's Command3 brings back
    // the same widget. Its record number, fields and results are as they were, and it does not
    // read the file again.
    void regresarAndBackReadsNothingAgain()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("tercero"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Pablo"));
        Gui::click(grade, "cmdRegSiguiente");
        Gui::type(grade, QStringLiteral("txtedad"), QStringLiteral("8"));
        Gui::fillResults(grade, QStringLiteral("50"));
        // Someone else's bytes appear in the file meanwhile; the open screen does not read them.
        QVERIFY(writeFile(QStringLiteral("TERCERO.dat"), QByteArray(77 * 2, 'x')));
        Gui::click(grade, "cmdRegresar");
        QWidget* menu = program.screens().find(QStringLiteral("frmMenu"));
        QVERIFY(menu && menu->isVisible());
        Gui::click(menu, "Command3");
        QCOMPARE(program.screens().find(QStringLiteral("tercero")), grade);
        QCOMPARE(number(grade), QStringLiteral("2"));
        QCOMPARE(field(grade, QStringLiteral("txtedad"))->text(), QStringLiteral("8"));
        QCOMPARE(Gui::control<QLabel>(grade, "Label26")->text(), QStringLiteral("50"));
        Gui::click(grade, "cmdRegAnterior");
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Pablo"));
    }

    // A file the teacher only steps through comes back identical after "Salir". That includes
    // bytes outside the usual letters, the NUL records (n % 7 == 3, so records 4, 11, 18 and so
    // on) and the bytes past record 150.
    void unchangedFileRoundTripsByteForByte()
    {
        QByteArray original;
        for (int n = 0; n < 150; ++n) {
            QByteArray r = padded("Alumno " + QByteArray::number(n) + " \xF1\xE9\x81", 40) + padded("9", 5) +
                           padded("2.05", 8) + padded("10.5", 8) + "12 " + "8  " + padded("30", 10);
            if (n % 7 == 3)
                r = QByteArray(77, '\0');
            original += r;
        }
        original += QByteArray("tail beyond the last record");
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeFile(QStringLiteral("cuarto.dat"), original));

        ProgramFixture program(directory);
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        // Each byte shows as one character: 0x81 comes back as U+0081 and returns to the same byte
        // on writing.
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Alumno 0 ñé\u0081"));
        // Stepping takes each record back from the screen; records 1 to 3 hold no NUL, so
        // nothing of them may change.
        Gui::click(grade, "cmdRegSiguiente");
        Gui::click(grade, "cmdRegSiguiente");
        Gui::click(grade, "cmdSalir");
        QVERIFY(m_dialogs.errors().isEmpty());
        QCOMPARE(fileBytes(QStringLiteral("cuarto.dat")), original);
    }

    // The name takes at most 40 characters and lagartijas 3; extra keys are lost. Characters a
    // record byte cannot hold, such as 日本, are dropped, while "€" is kept.
    void entryFieldsHoldOnlyWhatTheRecordKeeps()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("PRIMERO"));
        Gui::type(grade, QStringLiteral("txtNombre"), QString(45, QLatin1Char('n')));
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text().size(), 40);
        Gui::type(grade, QStringLiteral("txtlagartijas"), QStringLiteral("1234"));
        QCOMPARE(field(grade, QStringLiteral("txtlagartijas"))->text(), QStringLiteral("123"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Zoë €5 日本"));
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Zoë €5 "));
    }

    // A paste the field cannot hold is refused whole, and says why as it is refused; a key typed into a full field
    // is only not taken, as always.
    void overlongPasteIsRefusedWithItsReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("reason");
        // 48 characters, 8 over the width of 40.
        const QString longName = QStringLiteral("María José de la Concepción Fernández-Villaverde");
        const QString nameReason = QStringLiteral("No se ha pegado: en este campo caben 40 letras como máximo");
        QTest::newRow("long name") << "txtNombre"
                                   << "" << longName << "" << nameReason;
        // 4 + 37 = 41 characters, one over 40: refused, and the field keeps "Ana ".
        QTest::newRow("name one past the width") << "txtNombre"
                                                 << "Ana " << QString(37, u'n') << "Ana " << nameReason;
        // 4 + 36 = 40 exactly: taken whole, with no reason shown.
        QTest::newRow("name at the width") << "txtNombre"
                                           << "Ana " << QString(36, u'n') << "Ana " + QString(36, u'n') << "";
        QTest::newRow("count") << "txtlagartijas"
                               << ""
                               << "1234"
                               << ""
                               << "No se ha pegado: en este campo caben 3 letras como máximo";
        // The line end is dropped before the width is checked, so "123" fits the 3 places.
        QTest::newRow("count with a line end") << "txtlagartijas"
                                               << ""
                                               << "123\r\n"
                                               << "123"
                                               << "";
    }

    void overlongPasteIsRefusedWithItsReason()
    {
        QFETCH(QString, name);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(QString, reason);
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        QLineEdit* edit = field(grade, name);
        Gui::type(grade, name, before);
        // Hides any tooltip left from earlier, so only one raised by this paste can pass the check
        // below.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QApplication::clipboard()->setText(pasted);
        edit->setFocus();
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), after);
        if (reason.isEmpty()) {
            QVERIFY(!QToolTip::isVisible());
            return;
        }
        // Still up after the keys are let go.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), reason);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());

        // Typing into the full field is refused without a word.
        const int width = name == QLatin1String("txtNombre") ? 40 : 3;
        Gui::type(grade, name, QString(width, u'7'));
        QTest::keyClick(edit, Qt::Key_8);
        QCOMPARE(edit->text(), QString(width, u'7'));
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
    }

    void controlCharactersLeaveTheName_data()
    {
        QTest::addColumn<QString>("how"); // keys, paste (Ctrl+V), insert (as a drop does), input method
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // NUL and other control characters are removed. Tabs and line ends become single spaces,
        // with none left at the ends. The 3-row spreadsheet row gives "Ana María López". A letter
        // followed by a combining accent becomes the one composed letter: "Jose" with U+0301
        // becomes "José".
        QTest::newRow("NUL pasted") << "paste" << QStringLiteral("Ana\0María López") << "AnaMaría López";
        QTest::newRow("NUL typed") << "keys" << QStringLiteral("Ana\0María") << "AnaMaría";
        QTest::newRow("tab pasted") << "paste"
                                    << "Ana\tMaría"
                                    << "Ana María";
        QTest::newRow("spreadsheet row pasted") << "paste"
                                                << "\tAna\t\tMaría \r\nLópez\r\n"
                                                << "Ana María López";
        QTest::newRow("C1 and DEL inserted") << "insert"
                                             << "Ana\u0085María\u0081\u009F\u007F"
                                             << "AnaMaría";
        QTest::newRow("line feed from an input method") << "input method"
                                                        << "Ana\nMaría"
                                                        << "Ana María";
        QTest::newRow("decomposed accent pasted") << "paste"
                                                  << "Jose\u0301"
                                                  << "Jos\u00E9";
        QTest::newRow("decomposed accent typed") << "keys"
                                                 << "N\u0303andu\u0301"
                                                 << "\u00D1and\u00FA";
    }

    void controlCharactersLeaveTheName()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("tercero"));
        QLineEdit* name = field(grade, QStringLiteral("txtNombre"));
        if (how == QLatin1String("keys")) {
            Gui::type(grade, name->objectName(), text);
        } else if (how == QLatin1String("paste")) {
            QApplication::clipboard()->setText(text);
            // Checks that the clipboard holds the text, NUL included, so a result that differs
            // comes from the field and not from the clipboard.
            QCOMPARE(QApplication::clipboard()->text(), text);
            name->setFocus();
            QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        } else if (how == QLatin1String("insert")) {
            name->insert(text);
        } else {
            // Sends the text as an input method's committed string, the way composed typing
            // arrives.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(name, &commit);
        }
        QCOMPARE(name->text(), expected);

        // Kept whole through a record step and stored as it shows.
        Gui::click(grade, "cmdRegSiguiente");
        Gui::click(grade, "cmdRegAnterior");
        QCOMPARE(name->text(), expected);
        Gui::click(grade, "cmdGuardarReg");
        QCOMPARE(fileBytes(QStringLiteral("TERCERO.dat")).left(40), padded(expected.toLatin1(), 40));
    }

    // A control character read from the file stays, while the same character typed is dropped:
    // inserting U+0081 plus "s" adds only "s". The result goes back to the file as byte 0x81.
    void recordTextKeepsWhatTheTeacherDidNotType()
    {
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeFile(QStringLiteral("TERCERO.dat"), padded("Ana\x81", 77)));
        ProgramFixture program(directory);
        QWidget* grade = program.showActive(QStringLiteral("tercero"));
        QLineEdit* name = field(grade, QStringLiteral("txtNombre"));
        QCOMPARE(name->text(), QStringLiteral("Ana\u0081"));
        name->setFocus();
        name->end(false);
        name->insert(QStringLiteral("\u0081s"));
        QCOMPARE(name->text(), QStringLiteral("Ana\u0081s"));
        Gui::click(grade, "cmdGuardarReg");
        QCOMPARE(fileBytes(QStringLiteral("TERCERO.dat")), padded("Ana\x81s", 40) + QByteArray(37, ' '));
    }

    // A directory named TERCERO.dat makes that grade fail to open. There is one error naming the
    // file, no tercero window opens, and the program and other grades keep working.
    void fileFailuresSayWhyAndOpenNoScreen()
    {
        // The grade file's name is taken by a directory.
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(QDir().mkdir(QStringLiteral("TERCERO.dat")));
        ProgramFixture program(directory);
        QCOMPARE(program.screens().show(QStringLiteral("tercero")), nullptr);
        // Only that grade is lost: the program and the other grades go on.
        QVERIFY(!program.ended());
        QVERIFY(program.show(QStringLiteral("cuarto")));
        QCOMPARE(m_dialogs.errors().size(), 1);
        QVERIFY2(m_dialogs.errors()[0].contains(QStringLiteral("TERCERO.dat")), qPrintable(m_dialogs.errors()[0]));
        QCOMPARE(Gui::windowCount(QStringLiteral("tercero")), 0);
    }

    // A grade file that becomes a folder while its screen is open: "Guardar Registro" says why and closes that screen
    // alone, its changes kept for a later opening; another grade's screen keeps working.
    void gradeFileTurnedIntoAFolderClosesOnlyItsScreen()
    {
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        ProgramFixture program(directory);
        QPointer<QWidget> third = program.showActive(QStringLiteral("tercero"));
        QPointer<QWidget> fourth = program.show(QStringLiteral("cuarto"));
        QVERIFY(third && fourth);
        Gui::type(fourth, QStringLiteral("txtNombre"), QStringLiteral("Luz"));
        Gui::type(third, QStringLiteral("txtNombre"), QStringLiteral("Ana"));
        QVERIFY(QFile::remove(QStringLiteral("TERCERO.dat")));
        QVERIFY(QDir().mkdir(QStringLiteral("TERCERO.dat")));
        Gui::click(third, "cmdGuardarReg");

        QCOMPARE(m_dialogs.errors().size(), 1);
        QVERIFY2(m_dialogs.errors()[0].contains(QStringLiteral("TERCERO.dat.recovery")),
                 qPrintable(m_dialogs.errors()[0]));
        // QPointer becomes null once the screen is deleted; QTRY waits because the deletion may
        // run later from the event loop.
        QTRY_VERIFY(!third);
        QVERIFY(!program.ended());
        QVERIFY(fileBytes(RecoveryFile::pathFor(QStringLiteral("TERCERO.dat"))).contains("Ana"));
        QVERIFY(fourth->isVisible());
        Gui::click(fourth, "cmdGuardarReg");
        QCOMPARE(fileBytes(QStringLiteral("cuarto.dat")).left(3), QByteArray("Luz"));
        // Still one error: the fourth grade's save added none.
        QCOMPARE(m_dialogs.errors().size(), 1);
        QVERIFY(!program.ended());
    }

    // "Salir" over a record "Borrar" emptied asks first, and each answer does what it says.
    void salirNeverEmptiesAPupilSilently_data()
    {
        QTest::addColumn<Dialogs::Choice>("choice");
        QTest::addColumn<QByteArray>("record1"); // as the file keeps it after the answer
        QTest::addColumn<bool>("ended");
        // A 77-byte record: "Ana" over 40 bytes, age "8" over 5, and 32 spaces.
        const QByteArray ana = padded("Ana", 40) + padded("8", 5) + QByteArray(32, ' ');
        QTest::newRow("delete the pupil's data") << Dialogs::Choice::First << QByteArray(77, ' ') << true;
        QTest::newRow("keep the record") << Dialogs::Choice::Second << ana << true;
        QTest::newRow("cancel") << Dialogs::Choice::Cancel << ana << false;
    }

    // The file starts with Ana's record and Beto's 77-byte record. Command1 empties Ana's fields,
    // and the answer is set before "Salir" asks. Beto's record is unchanged in every row.
    void salirNeverEmptiesAPupilSilently()
    {
        QFETCH(Dialogs::Choice, choice);
        QFETCH(QByteArray, record1);
        QFETCH(bool, ended);
        const QByteArray ana = padded("Ana", 40) + padded("8", 5) + QByteArray(32, ' ');
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeFile(QStringLiteral("TERCERO.dat"), ana + padded("Beto", 77)));
        ProgramFixture program(directory);
        QWidget* grade = program.showActive(QStringLiteral("tercero"));
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Ana"));
        Gui::click(grade, "Command1");
        m_dialogs.answerChoices(choice);
        Gui::click(grade, "cmdSalir");

        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("Ana")), qPrintable(m_dialogs.questions()[0]));
        QCOMPARE(m_dialogs.choiceButtons(), QStringList{QStringLiteral("Borrar los datos|Conservar el registro")});
        QCOMPARE(program.ended(), ended);
        const QByteArray bytes = fileBytes(QStringLiteral("TERCERO.dat"));
        QCOMPARE(record(bytes, 1), record1);
        QCOMPARE(record(bytes, 2), padded("Beto", 77));
        // On Cancel the screen stays with Ana's fields still empty, as Command1 left them. When
        // the record is kept, the name comes back.
        if (!ended)
            QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QString());
        else if (choice == Dialogs::Choice::Second)
            QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Ana"));
    }

    // A failed save ends nothing and drops nothing: the screen stays with its change, which is also kept in the
    // recovery file, and leaving without it is asked first.
    void failingWriteKeepsTheScreenAndTheChange()
    {
        // Two records, 154 bytes, that no failed write may change.
        QByteArray before = QByteArray(77, 'a') + QByteArray(77, 'b');
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeFile(QStringLiteral("PRIMERO.dat"), before));

        FullDisk disk;
        ProgramFixture program(directory);
        // The screen is built here, not through the program's menu, so it uses FullDisk for its
        // file access; the test deletes it at the end.
        GradeScreen* grade = GradeScreen::create(GradeInstances[0], program.screens(), disk);
        QVERIFY(grade);
        grade->show();
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Nuevo"));
        Gui::click(grade, "cmdGuardarReg");
        QVERIFY(!program.ended());
        QVERIFY(grade->isVisible());
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Nuevo"));
        QCOMPARE(m_dialogs.errors().size(), 1);
        QVERIFY(m_dialogs.errors()[0].startsWith(
            QStringLiteral("No se pudo escribir el archivo \"PRIMERO.dat\": no queda espacio en el disco.")));
        QVERIFY2(m_dialogs.errors()[0].contains(QStringLiteral("\"PRIMERO.dat.recovery\"")),
                 qPrintable(m_dialogs.errors()[0]));
        QCOMPARE(fileBytes(QStringLiteral("PRIMERO.dat")), before);
        QVERIFY(fileBytes(RecoveryFile::pathFor(QStringLiteral("PRIMERO.dat"))).contains("Nuevo"));

        // "Salir" fails too, and asks whether to leave all the same: "No" keeps the screen.
        Gui::click(grade, "cmdSalir");
        // The second error comes from "Salir". No answer was set yet, so the question gets the
        // default "No" and the screen stays.
        QCOMPARE(m_dialogs.errors().size(), 2);
        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("salir de todos modos")),
                 qPrintable(m_dialogs.questions()[0]));
        QVERIFY(!program.ended());
        QVERIFY(grade->isVisible());
        m_dialogs.answerQuestions(true);
        Gui::click(grade, "cmdSalir");
        QVERIFY(program.ended());
        QCOMPARE(m_dialogs.questions().size(), 2);
        QCOMPARE(fileBytes(QStringLiteral("PRIMERO.dat")), before);
        // The open screen's lock and, for the next start, the change the disk did not take; no journal.
        QCOMPARE(QDir().entryList(QDir::Files),
                 (QStringList{QStringLiteral("PRIMERO.dat"), QStringLiteral("PRIMERO.dat.lock"),
                              RecoveryFile::pathFor(QStringLiteral("PRIMERO.dat"))}));
        QVERIFY(fileBytes(RecoveryFile::pathFor(QStringLiteral("PRIMERO.dat"))).contains("Nuevo"));
        delete grade;
    }
};

// Makes main, creating the application object and running every slot above in order.
QTEST_MAIN(GradeRecordsTest)
#include "tst_grade_records.moc"
