// The libraries loaded at their first use: each table loads with every function found, and names the Debian package
// that holds the library loaded; a library or a function that is not there gives no table at all, never half of one.

#include "libraries/FreexlFunctions.h"
#include "libraries/LibzipFunctions.h"
#include "libraries/LoadedLibrary.h"
#include "libraries/SodiumFunctions.h"
#include "libraries/Sqlite3Functions.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <dlfcn.h>

namespace {

struct AbsentLibrary
{
    static constexpr const char* Name = "kevra1-absent";
    static constexpr int SoVersion = 1;
    void (*function)() = nullptr;
    void resolve(LoadedLibrary& library) { library.resolve(function, "absent_function"); }
};

// libzip is there, but one function asked for is not: the table must not be given with that one null.
struct LibraryLackingAFunction
{
    static constexpr const char* Name = "zip";
    static constexpr int SoVersion = 4;
    decltype(&::zip_open) open = nullptr;
    void (*absent)() = nullptr;
    void resolve(LoadedLibrary& library)
    {
        library.resolve(open, "zip_open");
        library.resolve(absent, "kevra1_absent_function");
    }
};

// The file a function was loaded from, as its package installed it.
QString fileOf(const void* function)
{
    Dl_info info{};
    if (!function || !dladdr(function, &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
}

template <typename Table> void addRow(const char* name, const void* function)
{
    QTest::newRow(name) << (Table::load() != nullptr) << fileOf(function) << QString::fromLatin1(Table::Package)
                        << Table::missing();
}

} // namespace

class TestLoadedLibrary : public QObject
{
    Q_OBJECT

private slots:
    void eachTableLoads_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("missing");
        const auto* libzip = LibzipFunctions::load();
        const auto* sodium = SodiumFunctions::load();
        const auto* freexl = FreexlFunctions::load();
        const auto* sqlite = Sqlite3Functions::load();
        addRow<LibzipFunctions>("libzip", libzip ? reinterpret_cast<const void*>(libzip->zip_open) : nullptr);
        addRow<SodiumFunctions>("libsodium", sodium ? reinterpret_cast<const void*>(sodium->sodium_init) : nullptr);
        addRow<FreexlFunctions>("FreeXL", freexl ? reinterpret_cast<const void*>(freexl->freexl_open) : nullptr);
        addRow<Sqlite3Functions>("SQLite", sqlite ? reinterpret_cast<const void*>(sqlite->sqlite3_open_v2) : nullptr);
    }

    void eachTableLoads()
    {
        QFETCH(bool, loaded);
        QFETCH(QString, file);
        QFETCH(QString, package);
        QFETCH(QString, missing);
        // Null unless every function of the table was found.
        QVERIFY(loaded);
        QCOMPARE(missing, QStringLiteral("falta la biblioteca %1 (paquete %2)").arg(QTest::currentDataTag(), package));

        // The package the teacher is told to install is the one the library came from.
        const QString dpkg = QStandardPaths::findExecutable(QStringLiteral("dpkg"));
        if (dpkg.isEmpty())
            QSKIP("dpkg is not on this system: the package named cannot be checked");
        QVERIFY(!file.isEmpty());
        QProcess owner;
        owner.start(dpkg, {QStringLiteral("-S"), file});
        QVERIFY(owner.waitForFinished(30000));
        const QString answer = QString::fromLocal8Bit(owner.readAllStandardOutput());
        QVERIFY2(answer.startsWith(package + QLatin1Char(':')), qPrintable(file + QStringLiteral(": ") + answer));
    }

    void loadedOnce() { QCOMPARE(LibzipFunctions::load(), LibzipFunctions::load()); }

    void absentLibraryGivesNoTable() { QCOMPARE(LoadedLibrary::functions<AbsentLibrary>(), nullptr); }

    void absentFunctionGivesNoTable() { QCOMPARE(LoadedLibrary::functions<LibraryLackingAFunction>(), nullptr); }
};

QTEST_MAIN(TestLoadedLibrary)
#include "tst_loaded_library.moc"
