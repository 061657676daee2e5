// The recovery file: what it says of its grade and of the grade file it was based on, the first format still read,
// and the user's state folder where the grade's folder takes no file.

#include "records/ArchivoGrado.h"
#include "records/RecoveryFile.h"
#include "records/SealedBytes.h"

#include "tests/support/GradeFileBytes.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString GradeFileName = u"TERCERO.dat"_s;

TablaRegistros tableWith(const QString& name)
{
    TablaRegistros table{};
    table[0].llenarCampo(RegistroAlumno::Campo::Nombre, name);
    return table;
}

} // namespace

class RecoveryFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_work = std::make_unique<WorkingDirectory>();
        QVERIFY(m_work->isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_work->path() + u"/state"_s));
    }
    void cleanup() { m_work.reset(); }

    void namesItsGradeAndItsBase()
    {
        RecoveryFile recovery(GradeFileName, 3);
        const QByteArray base = RecoveryFile::digestOf(tableWith(u"En el archivo"_s));
        const QMap<int, QDateTime> evaluations{{2, QDateTime::fromMSecsSinceEpoch(1'700'000'000'123)},
                                               {150, QDateTime::fromMSecsSinceEpoch(1'700'000'100'000)}};
        QCOMPARE(recovery.write(tableWith(u"Núñez"_s), base, evaluations), RecoveryFile::Place::Beside);
        const std::optional<RecoveryFile::Kept> kept = recovery.read();
        QVERIFY(kept);
        QVERIFY(kept->formatKnowsItsGrade());
        QCOMPARE(kept->gradeFileName, GradeFileName);
        QCOMPARE(kept->grade, 3);
        QCOMPARE(kept->baseDigest, base);
        QCOMPARE(kept->table, tableWith(u"Núñez"_s));
        QCOMPARE(kept->evaluations, evaluations);
        QCOMPARE(kept->path, recovery.path());
        // Another table as the base is another digest.
        QVERIFY(RecoveryFile::digestOf(tableWith(u"Otro"_s)) != base);
    }

    // A file the program wrote before it named the grade: read, with nothing known of its grade or its base.
    void firstFormatStillReads()
    {
        RecoveryFile recovery(GradeFileName, 3);
        const char magic[8] = {'K', 'V', 'R', '1', 'R', 'C', 'V', 'R'};
        QVERIFY(writeFile(recovery.path(),
                          SealedBytes::seal(QByteArrayView(magic, 8), ArchivoGrado::bytesDe(tableWith(u"Ana"_s)))));
        const std::optional<RecoveryFile::Kept> kept = recovery.read();
        QVERIFY(kept);
        QVERIFY(!kept->formatKnowsItsGrade());
        QVERIFY(kept->baseDigest.isEmpty());
        QCOMPARE(kept->table, tableWith(u"Ana"_s));
    }

    void stateFolder_data()
    {
        QTest::addColumn<QByteArray>("xdgStateHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("/srv/estado") << u"/srv/estado/kevra1"_s;
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + u"/.local/state/kevra1"_s;
        QTest::newRow("relative, so ignored") << QByteArray("estado") << QDir::homePath() + u"/.local/state/kevra1"_s;
    }

    void stateFolder()
    {
        QFETCH(QByteArray, xdgStateHome);
        QFETCH(QString, expected);
        if (xdgStateHome.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", xdgStateHome);
        QCOMPARE(RecoveryFile::stateFolder(), expected);
    }

    // Where nothing can be written beside the grade file, the state folder takes the changes, and the next opening
    // finds them there; once the folder takes files again, the copy beside it is the only one.
    void stateFolderWhereTheGradeFolderTakesNone()
    {
        RecoveryFile recovery(GradeFileName, 3);
        QVERIFY(recovery.statePath().startsWith(m_work->path() + u"/state/kevra1/"_s));
        QVERIFY(recovery.statePath().endsWith(u"-TERCERO.dat.recovery"_s));
        // Another folder's grade file of the same name has a copy of its own.
        QVERIFY(RecoveryFile(u"otra/TERCERO.dat"_s, 3).statePath() != recovery.statePath());

        QVERIFY(QDir().mkdir(recovery.path()));
        QCOMPARE(recovery.write(tableWith(u"Ana"_s), {}), RecoveryFile::Place::StateFolder);
        QCOMPARE(QFileInfo(m_work->path() + u"/state/kevra1"_s).permissions() &
                     (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ReadGroup),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(recovery.exists());
        QCOMPARE(RecoveryFile(GradeFileName, 3).read()->table, tableWith(u"Ana"_s));
        QCOMPARE(recovery.read()->path, recovery.statePath());

        QVERIFY(QDir().rmdir(recovery.path()));
        QCOMPARE(recovery.write(tableWith(u"Beto"_s), {}), RecoveryFile::Place::Beside);
        QVERIFY(!QFileInfo::exists(recovery.statePath()));
        QCOMPARE(recovery.read()->table, tableWith(u"Beto"_s));
        recovery.remove();
        QVERIFY(!recovery.exists());
    }

    void setAsideKeepsEveryCopy()
    {
        RecoveryFile recovery(GradeFileName, 1);
        for (const QString& name : {u"Ana"_s, u"Beto"_s}) {
            QCOMPARE(recovery.write(tableWith(name), {}), RecoveryFile::Place::Beside);
            QVERIFY(!RecoveryFile::setAside(recovery.path()).isEmpty());
        }
        QCOMPARE(listing(m_work->path()),
                 (QStringList{u"TERCERO.dat.recovery-otro-grado"_s, u"TERCERO.dat.recovery-otro-grado-2"_s}));
        QVERIFY(fileBytes(u"TERCERO.dat.recovery-otro-grado"_s).contains("Ana"));
        QVERIFY(fileBytes(u"TERCERO.dat.recovery-otro-grado-2"_s).contains("Beto"));
    }

private:
    std::unique_ptr<WorkingDirectory> m_work;
};

QTEST_GUILESS_MAIN(RecoveryFileTest)
#include "tst_recovery_file.moc"
