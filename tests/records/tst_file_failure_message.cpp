/*
 * Checks that FileFailureMessage builds the Spanish sentence for a failed file operation from the
 * operation, a path, an errno value and a QFileDevice error kind. The sentence names only the
 * file's base name. message_data supplies one row per operation, and message compares the built
 * text with the expected sentence. everySystemErrorHasASpanishReason scans the errno values the C
 * library defines and every QFileDevice error kind, requiring a reason for each one with no digits
 * in it.
 */
#include "records/FileFailureMessage.h"

#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <cstring>

using Operation = FileFailureMessage::Operation;
using namespace Qt::StringLiterals;

class FileFailureMessageTest : public QObject
{
    Q_OBJECT

private slots:
    void message_data();
    void message();
    void everySystemErrorHasASpanishReason();
};

void FileFailureMessageTest::message_data()
{
    QTest::addColumn<Operation>("operation");
    // Error and kind are stored as ints; the kind is turned back into QFileDevice::FileError when
    // the message is built.
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");

    QTest::newRow("creating, permission") << Operation::Create << EACCES << int(QFileDevice::OpenError)
                                          << uR"(No se pudo crear el archivo "TERCERO.dat": permiso denegado.)"_s;
    QTest::newRow("opening, folder gone")
        << Operation::Open << ENOENT << int(QFileDevice::OpenError)
        << uR"(No se pudo abrir el archivo "TERCERO.dat": no existe el archivo o el directorio.)"_s;
    QTest::newRow("reading, bad address")
        << Operation::Read << EFAULT << int(QFileDevice::ReadError)
        << uR"(No se pudo leer el archivo "TERCERO.dat": dirección de memoria no válida.)"_s;
    QTest::newRow("writing, disk full")
        << Operation::Write << ENOSPC << int(QFileDevice::WriteError)
        << uR"(No se pudo escribir el archivo "TERCERO.dat": no queda espacio en el disco.)"_s;
    QTest::newRow("saving, network drive gone")
        << Operation::Save << ESTALE << int(QFileDevice::WriteError)
        << uR"(No se pudo guardar el archivo "TERCERO.dat": el archivo ya no está disponible en el servidor.)"_s;
    QTest::newRow("restoring, error 29")
        << Operation::Restore << ESPIPE << int(QFileDevice::PositionError)
        << uR"(No se pudo recuperar el archivo "TERCERO.dat": no se puede ir a otra posición en este archivo.)"_s;
    // With error number 0, the reason must come from Qt's error kind alone.
    QTest::newRow("no error number, Qt's kind only")
        << Operation::Write << 0 << int(QFileDevice::UnspecifiedError)
        << uR"(No se pudo escribir el archivo "TERCERO.dat": el sistema no dio la causa del fallo.)"_s;
}

void FileFailureMessageTest::message()
{
    QFETCH(Operation, operation);
    QFETCH(int, error);
    QFETCH(int, kind);
    QFETCH(QString, expected);

    // The path is given in full, but the expected sentence names only TERCERO.dat.
    QCOMPARE(FileFailureMessage::message(operation, u"/tmp/x/TERCERO.dat"_s, error, QFileDevice::FileError(kind)),
             expected);
}

void FileFailureMessageTest::everySystemErrorHasASpanishReason()
{
    // strerror tells which numbers the system defines; each of them needs a reason of its own, with no number.
    int defined = 0;
    // For numbers the system does not define, strerror from glibc returns text starting with
    // "Unknown error", which the loop skips.
    for (int error = 1; error < 256; ++error) {
        const QByteArray english = std::strerror(error);
        if (english.startsWith("Unknown error"))
            continue;
        ++defined;
        QVERIFY2(FileFailureMessage::hasReason(error), english.constData());
        const QString reason = FileFailureMessage::reason(error, QFileDevice::UnspecifiedError);
        // A digit in the reason would mean a numbered fallback rather than a reason of its own.
        QVERIFY2(!reason.contains(QRegularExpression(u"[0-9]"_s)), qPrintable(reason));
    }
    // Guards against the skip test matching everything, which would let the loop pass while
    // checking nothing.
    QVERIFY(defined > 100);
    // Walks the enum by integer, from NoError to CopyError, so every kind's reason is checked with
    // no error number given.
    for (int kind = QFileDevice::NoError; kind <= QFileDevice::CopyError; ++kind) {
        const QString reason = FileFailureMessage::reason(0, QFileDevice::FileError(kind));
        QVERIFY2(!reason.contains(u"desconocido"_s) && !reason.contains(QRegularExpression(u"[0-9]"_s)),
                 qPrintable(reason));
    }
}

QTEST_GUILESS_MAIN(FileFailureMessageTest)
#include "tst_file_failure_message.moc"
