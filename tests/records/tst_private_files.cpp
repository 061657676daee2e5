// Every file and folder the records make is its owner's alone under the usual umask, and a file that was there keeps
// the mode the teacher gave it.

#include "records/FileAccess.h"
#include "records/GradeFileLock.h"
#include "records/LibroRegistros.h"
#include "records/PrivateFiles.h"
#include "records/RecoveryFile.h"
#include "records/RollbackJournal.h"

#include "tests/support/GradeFileBytes.h"
#include "tests/support/WorkingDirectory.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString GradeFileName = u"TERCERO.dat"_s;

enum class Kind { GradeFile, Journal, RecoveryBeside, RecoveryInStateFolder, Lock, WrittenWhole, Folders };

// The permission bits of what stands at path, or -1 when nothing does.
int modeOf(const QString& path)
{
    struct stat info
    {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

TablaRegistros tableWith(const QString& name)
{
    TablaRegistros table{};
    table[0].llenarCampo(RegistroAlumno::Campo::Nombre, name);
    return table;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class PrivateFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The usual umask, under which a file made by it is readable by every user of the computer.
        ::umask(022);
    }

    void init()
    {
        m_work = std::make_unique<WorkingDirectory>();
        QVERIFY(m_work->isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_work->path() + u"/estado"_s));
    }
    void cleanup() { m_work.reset(); }

    void madeForTheOwnerAlone_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("existingMode"); // of the file there before, 0 for none
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QList<int>>("modes");

        const QString state = u"estado/kevra1/"_s;
        QTest::newRow("grade file") << Kind::GradeFile << 0 << QStringList{GradeFileName} << QList<int>{0600};
        QTest::newRow("grade file already there")
            << Kind::GradeFile << 0644 << QStringList{GradeFileName} << QList<int>{0644};
        QTest::newRow("journal") << Kind::Journal << 0 << QStringList{RollbackJournal::pathFor(GradeFileName)}
                                 << QList<int>{0600};
        QTest::newRow("recovery file") << Kind::RecoveryBeside << 0 << QStringList{GradeFileName + u".recovery"_s}
                                       << QList<int>{0600};
        QTest::newRow("recovery file in the state folder")
            << Kind::RecoveryInStateFolder << 0 << QStringList{u"estado"_s, u"estado/kevra1"_s}
            << QList<int>{0700, 0700};
        QTest::newRow("lock") << Kind::Lock << 0 << QStringList{GradeFileName + u".lock"_s} << QList<int>{0600};
        QTest::newRow("file written whole")
            << Kind::WrittenWhole << 0 << QStringList{u"copia.kevra1"_s} << QList<int>{0600};
        QTest::newRow("file written whole over one already there")
            << Kind::WrittenWhole << 0644 << QStringList{u"copia.kevra1"_s} << QList<int>{0644};
        QTest::newRow("folders") << Kind::Folders << 0 << QStringList{u"a"_s, u"a/b"_s, u"a/b/c"_s}
                                 << QList<int>{0700, 0700, 0700};
    }

    void madeForTheOwnerAlone()
    {
        QFETCH(Kind, kind);
        QFETCH(int, existingMode);
        QFETCH(QStringList, paths);
        QFETCH(QList<int>, modes);

        if (existingMode != 0) {
            QVERIFY(writeFile(paths.first(), QByteArray(RegistroAlumno::Longitud * 150, ' ')));
            QCOMPARE(::chmod(QFile::encodeName(paths.first()).constData(), mode_t(existingMode)), 0);
        }
        std::unique_ptr<GradeFileLock> lock;
        switch (kind) {
        case Kind::GradeFile: {
            LibroRegistros libro(GradeFileName);
            QCOMPARE(libro.cargar(), std::nullopt);
            QCOMPARE(libro.guardarTodo(), std::nullopt);
            break;
        }
        case Kind::Journal: {
            RollbackJournal journal(GradeFileName, FileAccess::local());
            RollbackJournal::Entry entry;
            entry.newBytes = "Ana";
            QCOMPARE(journal.write(entry), RollbackJournal::Outcome::Written);
            break;
        }
        case Kind::RecoveryBeside:
            QCOMPARE(RecoveryFile(GradeFileName, 3).write(tableWith(u"Ana"_s), {}), RecoveryFile::Place::Beside);
            break;
        case Kind::RecoveryInStateFolder: {
            RecoveryFile recovery(GradeFileName, 3);
            // A folder where the file would go beside the grade file sends it to the state folder.
            QVERIFY(QDir().mkdir(recovery.path()));
            QCOMPARE(recovery.write(tableWith(u"Ana"_s), {}), RecoveryFile::Place::StateFolder);
            paths << recovery.statePath();
            modes << 0600;
            break;
        }
        case Kind::Lock:
            lock = std::make_unique<GradeFileLock>(GradeFileName);
            QCOMPARE(lock->acquire(), GradeFileLock::Outcome::Locked);
            break;
        case Kind::WrittenWhole:
            QCOMPARE(PrivateFiles::write(paths.first(), "datos de la clase"), std::nullopt);
            QCOMPARE(fileBytes(paths.first()), QByteArray("datos de la clase"));
            break;
        case Kind::Folders:
            QCOMPARE(PrivateFiles::makeFolder(paths.last()), std::nullopt);
            break;
        }
        for (qsizetype i = 0; i < paths.size(); ++i)
            QVERIFY2(modeOf(paths[i]) == modes[i], qPrintable(u"%1: %2"_s.arg(paths[i]).arg(modeOf(paths[i]), 0, 8)));
    }

    // A folder already there is the teacher's to open to others, and stays as it is.
    void anExistingFolderKeepsItsMode()
    {
        QVERIFY(QDir().mkdir(u"compartida"_s));
        QCOMPARE(::chmod("compartida", 0770), 0);
        QCOMPARE(PrivateFiles::makeFolder(u"compartida/informes"_s), std::nullopt);
        QCOMPARE(modeOf(u"compartida"_s), 0770);
        QCOMPARE(modeOf(u"compartida/informes"_s), 0700);
    }

    // Another user who shares the folder cannot read the lock, and must not take it for one left half made.
    void aLockOnlyItsOwnerReadsHoldsTheGradeForAnotherUser()
    {
        if (::geteuid() != 0)
            QSKIP("a second user of the computer needs root to act as one");
        QCOMPARE(::chmod(".", 0777), 0);
        GradeFileLock mine(GradeFileName);
        QCOMPARE(mine.acquire(), GradeFileLock::Outcome::Locked);
        // Opened long ago: only its mode tells it from a lock left unfinished by a crash.
        QFile lockFile(mine.path());
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        QVERIFY(
            lockFile.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        lockFile.close();

        AsNobody nobody;
        QVERIFY(nobody.permissionsChecked());
        GradeFileLock theirs(GradeFileName);
        QCOMPARE(theirs.acquire(), GradeFileLock::Outcome::HeldElsewhere);
        QVERIFY(QFileInfo::exists(mine.path()));
    }

private:
    std::unique_ptr<WorkingDirectory> m_work;
};

QTEST_GUILESS_MAIN(PrivateFilesTest)
#include "tst_private_files.moc"
