// What needs a library loaded at its first use, when that library is missing: a class list, a copy of the data and
// its password are refused with the package the teacher is to install, and nothing is written. The library is made
// missing for a second copy of this test, started with an empty file of the library's name first on its library path,
// which the dynamic loader then fails to load.

#include "backup/CopiaSeguridad.h"
#include "class_lists/SheetFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

namespace {

// Passing this flag, followed by an operation and a folder, makes main run that one operation in
// place of the tests. The parent starts such a second copy of this executable with the library
// made missing.
constexpr const char* Without = "--without-library";

// A failed check here returns only from this helper and marks the test failed. The caller's later
// steps still run.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// In the second copy: the operation named, on the files in folder, and its message.
QString run(const QString& operation, const QString& folder)
{
    // The folder is the test's temporary folder. Every name below is resolved inside it, so the
    // parent and the second copy agree on which files are read.
    const QDir dir(folder);
    // This is only filled by the read operations. Nothing here looks at it, because only the
    // message is printed.
    CopiaSeguridad::Contenido contenido;
    std::optional<QString> message;
    // The operation name doubles as the file extension, so "xlsx" reads «lista.xlsx» and "xls»
    // reads «lista.xls». The read result's error is the message.
    if (operation == QStringLiteral("xlsx") || operation == QStringLiteral("xls"))
        message = SheetFile::read(dir.filePath(QStringLiteral("lista.") + operation)).error;
    else if (operation == QStringLiteral("crear"))
        message =
            CopiaSeguridad::crear(dir.filePath(QStringLiteral("datos")), dir.filePath(QStringLiteral("nueva")), {});
    else if (operation == QStringLiteral("crear con contraseña"))
        message = CopiaSeguridad::crear(dir.filePath(QStringLiteral("datos")), dir.filePath(QStringLiteral("nueva")),
                                        QStringLiteral("clave"));
    else if (operation == QStringLiteral("leer"))
        message = CopiaSeguridad::leer(dir.filePath(QStringLiteral("copia")), {}, contenido);
    else if (operation == QStringLiteral("leer con contraseña"))
        message = CopiaSeguridad::leer(dir.filePath(QStringLiteral("cifrada")), QStringLiteral("clave"), contenido);
    // A missing message comes out as "(nada)". This covers both an operation that went through and
    // an unknown operation name, so either shows up as a mismatch rather than as an empty line.
    return message.value_or(QStringLiteral("(nada)"));
}

} // namespace

class TestMissingLibraries : public QObject
{
    Q_OBJECT

private slots:
    // Each row is one library made missing, one operation that needs it, and the exact refusal
    // that operation must print.
    void refusedNamingThePackage_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected"); // {folder}: the folder of the files

        // Most rows name the same two libraries, so each one's "falta" phrase is built once and
        // put into several messages with arg.
        const QString libzip = QStringLiteral("falta la biblioteca libzip (paquete libzip4)");
        const QString sodium = QStringLiteral("falta la biblioteca libsodium (paquete libsodium23)");
        // The library column is the file name the dynamic loader looks for. An empty file of that
        // name is placed first on the library path.
        QTest::newRow(".xlsx list") << QStringLiteral("libzip.so.4") << QStringLiteral("xlsx")
                                    << QStringLiteral(
                                           "No se puede leer «lista.xlsx»: %1, que KEVRA1 necesita para leer "
                                           "hojas de cálculo .xlsx y .ods. Puede guardar la lista como CSV y "
                                           "leerla así.")
                                           .arg(libzip);
        QTest::newRow(".xls list") << QStringLiteral("libfreexl.so.1") << QStringLiteral("xls")
                                   << QStringLiteral(
                                          "No se puede leer «lista.xls»: falta la biblioteca FreeXL (paquete "
                                          "libfreexl1), que KEVRA1 necesita para leer libros de Excel .xls. "
                                          "Puede guardar la lista como .xlsx o CSV y leerla así.");
        QTest::newRow("copy made") << QStringLiteral("libzip.so.4") << QStringLiteral("crear")
                                   << QStringLiteral("No se puede hacer la copia de seguridad: %1.").arg(libzip);
        QTest::newRow("copy made with a password")
            << QStringLiteral("libsodium.so.23") << QStringLiteral("crear con contraseña")
            << QStringLiteral("No se puede proteger la copia con una contraseña: %1. Puede hacerla sin contraseña.")
                   .arg(sodium);
        // The same "crear" operation as above, but with SQLite missing, fails on the history
        // inside "datos". The message carries that file's full path, so {folder} stands for the
        // temporary folder until the test fills it in.
        QTest::newRow("copy with the history made")
            << QStringLiteral("libsqlite3.so.0") << QStringLiteral("crear")
            << QStringLiteral(
                   "No se ha podido copiar el historial «{folder}/datos/kevra1.sqlite»: falta la biblioteca SQLite "
                   "(paquete libsqlite3-0).");
        QTest::newRow("copy read")
            << QStringLiteral("libzip.so.4") << QStringLiteral("leer")
            << QStringLiteral("No se puede leer la copia: %1. No se ha cambiado nada.").arg(libzip);
        QTest::newRow("copy read with its password")
            << QStringLiteral("libsodium.so.23") << QStringLiteral("leer con contraseña")
            << QStringLiteral("No se puede abrir esta copia protegida con contraseña: %1. No se ha cambiado nada.")
                   .arg(sodium);
    }

    void refusedNamingThePackage()
    {
        QFETCH(QString, library);
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QDir dir(folder.path());
        QVERIFY(dir.mkpath(QStringLiteral("biblioteca")));
        QVERIFY(dir.mkpath(QStringLiteral("datos")));
        // This is the empty file that hides the real library. Its folder is the whole of
        // LD_LIBRARY_PATH given to the second copy.
        writeFile(dir.filePath(QStringLiteral("biblioteca/")) + library, {});
        // Every input is written for every row, so one folder serves all operations and only the
        // file the operation names is read.
        writeFile(dir.filePath(QStringLiteral("lista.xlsx")), QByteArray("PK\x03\x04", 4) + QByteArray(60, 'x'));
        writeFile(dir.filePath(QStringLiteral("lista.xls")),
                  QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
        // Never opened: the library is looked for before the database is.
        writeFile(dir.filePath(QStringLiteral("datos/kevra1.sqlite")), QByteArray("SQLite format 3\0", 16));
        writeFile(dir.filePath(QStringLiteral("copia")), QByteArray("PK\x03\x04", 4) + QByteArray(60, 'x'));
        writeFile(dir.filePath(QStringLiteral("cifrada")), QByteArray("KEVRA1-CIFRADA-1") + QByteArray(200, 'x'));

        QProcess copy;
        // The copy gets the full system environment with only LD_LIBRARY_PATH replaced, so nothing
        // else about its start differs.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), dir.filePath(QStringLiteral("biblioteca")));
        copy.setProcessEnvironment(environment);
        // Standard error is forwarded to this process. Standard output then holds nothing but the
        // printed message.
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QCoreApplication::applicationFilePath(), {QLatin1String(Without), operation, folder.path()});
        QVERIFY(copy.waitForFinished(60'000));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
        // trimmed drops the newline that endl adds. replace fills in {folder} with the path the
        // copy was given.
        QCOMPARE(QString::fromUtf8(copy.readAllStandardOutput()).trimmed(),
                 expected.replace(QStringLiteral("{folder}"), folder.path()));
        // "nueva" is where crear would write. Its absence shows the refusal wrote nothing.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nueva"))));
    }
};

int main(int argc, char* argv[])
{
    // Exactly three arguments, the first being the flag, select the one-operation mode. Any other
    // command line runs the tests.
    if (argc == 4 && qstrcmp(argv[1], Without) == 0) {
        QCoreApplication application(argc, argv);
        // endl flushes the message before the process returns 0, which the parent checks as its
        // exit code.
        std::cout << run(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])).toStdString() << std::endl;
        return 0;
    }
    QCoreApplication application(argc, argv);
    TestMissingLibraries test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_missing_libraries.moc"
