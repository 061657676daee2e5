// The record book as the teacher uses it on a grade screen: the grade file in the working
// directory, the record steps, saving one record or all of them, and what a file-system
// failure does.

#include "forms/Dialogs.h"
#include "grade_screen/GradeScreen.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

const QStringList entries{"txtNombre",     "txtedad",        "txtresistencia", "txtvelocidad",
                          "txtlagartijas", "txtabdominales", "txtsentadillas"};
const QStringList results{"Label11", "Label12", "Label13", "Label19", "Label23", "Label24", "Label25", "Label26"};

QByteArray record(const QByteArray& bytes, int n)
{
    return bytes.mid((n - 1) * 77, 77);
}

QByteArray padded(const QByteArray& text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

// A full disk on every write.
class FullDisk : public FileAccess
{
public:
    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        if (qobject_cast<QSaveFile*>(&file))
            FileAccess::write(file, data, size / 2);
        errno = ENOSPC;
        return -1;
    }
};

} // namespace

class GradeRecordsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;
    QString m_previous;
    QStringList m_messages;

    QWidget* open(ProgramFixture& program, const QString& screen)
    {
        QWidget* grade = program.show(screen);
        if (grade)
            QApplication::setActiveWindow(grade);
        return grade;
    }

    static void click(QWidget* screen, const char* name)
    {
        QTest::mouseClick(ProgramFixture::control<QPushButton>(screen, QString::fromLatin1(name)), Qt::LeftButton);
    }

    static QLineEdit* field(QWidget* screen, const QString& name)
    {
        return ProgramFixture::control<QLineEdit>(screen, name);
    }

    static void type(QWidget* screen, const QString& name, const QString& text)
    {
        QLineEdit* edit = field(screen, name);
        edit->setFocus();
        edit->selectAll();
        // Key by key, as typed; QTest's own helper knows only ASCII.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static void fillResults(QWidget* screen)
    {
        for (const QString& cell : results)
            ProgramFixture::control<QLabel>(screen, cell)->setText(QStringLiteral("50"));
    }

    static bool resultsEmpty(QWidget* screen)
    {
        for (const QString& cell : results)
            if (!ProgramFixture::control<QLabel>(screen, cell)->text().isEmpty())
                return false;
        return true;
    }

    static QString number(QWidget* screen) { return ProgramFixture::control<QLabel>(screen, "Label9")->text(); }

private slots:
    void initTestCase()
    {
        preparePrograms();
        Dialogs::setErrorHook([this](const QString&, const QString& text) { m_messages << text; });
    }

    void init()
    {
        m_messages.clear();
        m_dir = new QTemporaryDir;
        m_previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }

    void cleanup()
    {
        QDir::setCurrent(m_previous);
        delete m_dir;
    }

    void firstOpeningCreatesAnEmptyFile()
    {
        ProgramFixture program;
        QWidget* grade = open(program, QStringLiteral("tercero"));
        QVERIFY(QFile::exists(QStringLiteral("TERCERO.dat")));
        QCOMPARE(QFileInfo(QStringLiteral("TERCERO.dat")).size(), 0);
        for (const QString& name : entries)
            QVERIFY(field(grade, name)->text().isEmpty());
        QVERIFY(number(grade).isEmpty());
    }

    void stepsStopAtTheFirstAndLastRecord()
    {
        ProgramFixture program;
        QWidget* grade = open(program, QStringLiteral("cuarto"));
        type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ana"));
        fillResults(grade);
        click(grade, "cmdRegAnterior");
        QCOMPARE(QApplication::focusWidget(), field(grade, QStringLiteral("txtNombre")));
        QCOMPARE(number(grade), QStringLiteral("1"));
        QVERIFY(resultsEmpty(grade));
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Ana"));

        for (int i = 0; i < 149; ++i)
            click(grade, "cmdRegSiguiente");
        QCOMPARE(number(grade), QStringLiteral("150"));
        type(grade, QStringLiteral("txtNombre"), QStringLiteral("Último"));
        fillResults(grade);
        click(grade, "cmdRegSiguiente");
        QCOMPARE(number(grade), QStringLiteral("150"));
        QVERIFY(resultsEmpty(grade));
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Último"));
        QCOMPARE(fileBytes(QStringLiteral("cuarto.dat")), QByteArray());
    }

    void typedTextComesBackAfterTwoSteps()
    {
        ProgramFixture program;
        QWidget* grade = open(program, QStringLiteral("PRIMERO"));
        type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ana"));
        type(grade, QStringLiteral("txtedad"), QStringLiteral("7"));
        click(grade, "cmdRegSiguiente");
        QCOMPARE(number(grade), QStringLiteral("2"));
        QVERIFY(field(grade, QStringLiteral("txtNombre"))->text().isEmpty());
        click(grade, "cmdRegAnterior");
        // Shown without the record's padding, so typing at its end is not lost behind it.
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Ana"));
        QCOMPARE(field(grade, QStringLiteral("txtedad"))->text(), QStringLiteral("7"));
        QCOMPARE(fileBytes(QStringLiteral("PRIMERO.dat")), QByteArray());
    }

    void guardarAtRecordSevenOnAnEmptyFile()
    {
        ProgramFixture program;
        QWidget* grade = open(program, QStringLiteral("quinto"));
        for (int i = 0; i < 6; ++i)
            click(grade, "cmdRegSiguiente");
        QCOMPARE(number(grade), QStringLiteral("7"));
        type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ñandú"));
        type(grade, QStringLiteral("txtresistencia"), QStringLiteral("1.55"));
        type(grade, QStringLiteral("txtlagartijas"), QStringLiteral("20"));
        type(grade, QStringLiteral("txtabdominales"), QStringLiteral("25"));
        click(grade, "cmdGuardarReg");
        const QByteArray bytes = fileBytes(QStringLiteral("quinto.dat"));
        QCOMPARE(bytes.size(), 539);
        QCOMPARE(bytes.left(6 * 77), QByteArray(6 * 77, '\0'));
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

    void salirWritesTheWholeTableAndEnds()
    {
        ProgramFixture program;
        QWidget* grade = open(program, QStringLiteral("sexto"));
        type(grade, QStringLiteral("txtNombre"), QStringLiteral("Luis"));
        click(grade, "cmdRegSiguiente");
        click(grade, "cmdRegSiguiente");
        click(grade, "cmdSalir");
        QVERIFY(program.ended());
        const QByteArray bytes = fileBytes(QStringLiteral("SEXTO.dat"));
        QCOMPARE(bytes.size(), 11550);
        QCOMPARE(record(bytes, 1), padded("Luis", 40) + QByteArray(37, ' '));
        QCOMPARE(record(bytes, 2), QByteArray(77, ' '));
        QCOMPARE(bytes.mid(2 * 77), QByteArray(148 * 77, '\0'));
    }

    void salirKeepsWhatWasTypedLast()
    {
        ProgramFixture program;
        QWidget* grade = open(program, QStringLiteral("segundo"));
        click(grade, "cmdRegSiguiente");
        click(grade, "cmdRegSiguiente");
        type(grade, QStringLiteral("txtNombre"), QStringLiteral("Marta"));
        click(grade, "cmdSalir");
        const QByteArray bytes = fileBytes(QStringLiteral("segundo.dat"));
        QCOMPARE(record(bytes, 3).left(40), padded("Marta", 40));
        // Records stepped over untouched were taken from empty fields; the rest were never filled.
        QCOMPARE(record(bytes, 1), QByteArray(77, ' '));
        QCOMPARE(record(bytes, 4), QByteArray(77, '\0'));
    }

    void regresarAndBackReadsNothingAgain()
    {
        ProgramFixture program;
        QWidget* grade = open(program, QStringLiteral("tercero"));
        type(grade, QStringLiteral("txtNombre"), QStringLiteral("Pablo"));
        click(grade, "cmdRegSiguiente");
        type(grade, QStringLiteral("txtedad"), QStringLiteral("8"));
        fillResults(grade);
        // Someone else's bytes appear in the file meanwhile; the open screen does not read them.
        QFile other(QStringLiteral("TERCERO.dat"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(QByteArray(77 * 2, 'x'));
        other.close();
        click(grade, "cmdRegresar");
        QWidget* menu = program.screens().find(QStringLiteral("frmMenu"));
        QVERIFY(menu && menu->isVisible());
        click(menu, "Command3");
        QCOMPARE(program.screens().find(QStringLiteral("tercero")), grade);
        QCOMPARE(number(grade), QStringLiteral("2"));
        QCOMPARE(field(grade, QStringLiteral("txtedad"))->text(), QStringLiteral("8"));
        QCOMPARE(ProgramFixture::control<QLabel>(grade, "Label26")->text(), QStringLiteral("50"));
        click(grade, "cmdRegAnterior");
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Pablo"));
    }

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
        QFile file(QStringLiteral("cuarto.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(original);
        file.close();

        ProgramFixture program;
        QWidget* grade = open(program, QStringLiteral("cuarto"));
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Alumno 0 ñé\u0081"));
        // Stepping takes each record back from the screen; records 1 to 3 hold no NUL, so
        // nothing of them may change.
        click(grade, "cmdRegSiguiente");
        click(grade, "cmdRegSiguiente");
        click(grade, "cmdSalir");
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(fileBytes(QStringLiteral("cuarto.dat")), original);
    }

    void entryFieldsHoldOnlyWhatTheRecordKeeps()
    {
        ProgramFixture program;
        QWidget* grade = open(program, QStringLiteral("PRIMERO"));
        type(grade, QStringLiteral("txtNombre"), QString(45, QLatin1Char('n')));
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text().size(), 40);
        type(grade, QStringLiteral("txtlagartijas"), QStringLiteral("1234"));
        QCOMPARE(field(grade, QStringLiteral("txtlagartijas"))->text(), QStringLiteral("123"));
        type(grade, QStringLiteral("txtNombre"), QStringLiteral("Zoë €5 日本"));
        QCOMPARE(field(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Zoë €5 "));
    }

    void fileFailuresSayWhyAndEnd()
    {
        // The grade file's name is taken by a directory.
        QVERIFY(QDir().mkdir(QStringLiteral("TERCERO.dat")));
        ProgramFixture program;
        QCOMPARE(program.screens().show(QStringLiteral("tercero")), nullptr);
        QVERIFY(program.ended());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QStringLiteral("TERCERO.dat")), qPrintable(m_messages[0]));
        QCOMPARE(ProgramFixture::windowCount(QStringLiteral("tercero")), 0);
    }

    void failingWriteKeepsWhatWasWritten()
    {
        QByteArray before = QByteArray(77, 'a') + QByteArray(77, 'b');
        QFile file(QStringLiteral("PRIMERO.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();

        FullDisk disk;
        ProgramFixture program;
        GradeScreen* grade = GradeScreen::create(GradeInstances[0], program.screens(), disk);
        QVERIFY(grade);
        grade->show();
        type(grade, QStringLiteral("txtNombre"), QStringLiteral("Nuevo"));
        click(grade, "cmdGuardarReg");
        QVERIFY(program.ended());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("PRIMERO.dat")));
        QVERIFY2(m_messages[0].contains(QStringLiteral("espacio")), qPrintable(m_messages[0]));
        QCOMPARE(fileBytes(QStringLiteral("PRIMERO.dat")), before);
        delete grade;

        m_messages.clear();
        ProgramFixture again;
        grade = GradeScreen::create(GradeInstances[0], again.screens(), disk);
        type(grade, QStringLiteral("txtNombre"), QStringLiteral("Nuevo"));
        click(grade, "cmdSalir");
        QVERIFY(again.ended());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(fileBytes(QStringLiteral("PRIMERO.dat")), before);
        QCOMPARE(QDir().entryList(QDir::Files), QStringList{QStringLiteral("PRIMERO.dat")});
        delete grade;
    }
};

QTEST_MAIN(GradeRecordsTest)
#include "tst_grade_records.moc"
