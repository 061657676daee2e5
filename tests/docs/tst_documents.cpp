// The two Word documents the program carries, read back by antiword, a word-processor file
// reader that knows nothing of how they were made: genuine Word 97-2003 files whose texts,
// pictures and table come out as the teacher expects.

#include "tests/support/Resources.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class DocumentsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_antiword;

    // The document's text as antiword gives it: UTF-8, one line per paragraph or table row.
    QString readerText(const QString& resource)
    {
        const QString path = m_dir.filePath(QFileInfo(resource).fileName());
        QFile copy(path);
        if (!copy.exists()) {
            if (!copy.open(QIODevice::WriteOnly) || copy.write(Resources::bytes(resource)) < 0)
                return {};
            copy.close();
        }
        QProcess reader;
        reader.start(m_antiword, {QStringLiteral("-w"), QStringLiteral("0"), QStringLiteral("-m"),
                                  QStringLiteral("UTF-8.txt"), path});
        if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
            qWarning("antiword: %s", reader.readAllStandardError().constData());
            return {};
        }
        return QString::fromUtf8(reader.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_antiword = QStandardPaths::findExecutable(QStringLiteral("antiword"));
        // Not a skip: without the reader nothing here would be checked. scripts/setup.sh installs it.
        if (m_antiword.isEmpty())
            QFAIL("antiword is not installed; run scripts/setup.sh test");
    }

    void documentsAreGenuineWordFiles_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::newRow("metodologia") << ":/documents/metodologia.doc";
        QTest::newRow("formato") << ":/documents/formato.doc";
    }

    void documentsAreGenuineWordFiles()
    {
        QFETCH(QString, resource);
        const QByteArray bytes = Resources::bytes(resource);
        // A compound file starts with its signature and is laid out in 512-byte sectors.
        QVERIFY(bytes.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
        QCOMPARE(bytes.size() % 512, 0);
        // The class the desktop looks up to choose the word processor.
        QVERIFY(bytes.contains("Word.Document.8"));
        // The user type that the desktop shows for them, in the CompObj stream: its length with the closing NUL,
        // then its characters. The tool that writes the files puts a German one there by default.
        QVERIFY(bytes.contains(QByteArray("\x19\0\0\0Documento Microsoft Word\0", 29)));
        QVERIFY(!bytes.contains("Word-Dokument"));
        QVERIFY(!readerText(resource).trimmed().isEmpty());
    }

    void documentsHoldTheirTexts_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QStringList>("phrases");
        QTest::newRow("metodologia") << ":/documents/metodologia.doc"
                                     << QStringList{"MATERIALES",
                                                    "cronómetro que marque décimas de segundo",
                                                    "silbato",
                                                    "pista de atletismo de 400 m o una cancha de futbol",
                                                    "PRUEBA DE RESISTENCIA",
                                                    "Carrera de 400 metros, para alumnos de 6 a 11 años",
                                                    "No se permite la salida agachada",
                                                    "minutos y segundos",
                                                    "PRUEBA DE VELOCIDAD",
                                                    "Carrera de 50 metros, para ambos sexos",
                                                    "PRUEBAS DE FUERZA",
                                                    "LAGARTIJAS",
                                                    "las niñas, en las rodillas",
                                                    "ABDOMINALES",
                                                    "un compañero sujeta los tobillos",
                                                    "SENTADILLAS",
                                                    "hasta 90 grados",
                                                    "en 20 segundos",
                                                    "deben ser aplicadas por un profesional de la educación física"};
        QTest::newRow("formato") << ":/documents/formato.doc"
                                 << QStringList{"FORMATO KEVRA1",
                                                "NOMBRE DE ESCUELA:", "GRUPO:", "PROF. EDUCACIÓN FÍSICA:"};
    }

    void documentsHoldTheirTexts()
    {
        QFETCH(QString, resource);
        QFETCH(QStringList, phrases);
        // Justified lines may stretch the spaces between words.
        const QString text = readerText(resource).simplified();
        for (const QString& phrase : phrases)
            QVERIFY2(text.contains(phrase), qPrintable(phrase));
    }

    void methodologyHasSixIllustrations()
    {
        QCOMPARE(readerText(QStringLiteral(":/documents/metodologia.doc")).count(QStringLiteral("[pic]")), 6);
    }

    void formatoHoldsTheRecordingSheetTable()
    {
        const QString text = readerText(QStringLiteral(":/documents/formato.doc"));
        // The table is the only place where antiword writes "|": it closes every cell with one
        // and every row with one more, whether it draws the row on a line of its own or, when
        // the row's layout record lies outside the paragraph records, runs the rows together.
        const qsizetype first = text.indexOf(QLatin1Char('|'));
        QVERIFY(first > 0);
        const qsizetype start = text.lastIndexOf(QLatin1Char('\n'), first) + 1;
        const QString table = text.mid(start, text.lastIndexOf(QLatin1Char('|')) + 1 - start);

        QStringList filled;
        for (const QString& cell : table.split(QLatin1Char('|')))
            if (!cell.trimmed().isEmpty())
                filled << cell.trimmed();
        QCOMPARE(filled, (QStringList{"NOMBRE", "EDAD", "RESIST", "VELOC", "LAGART", "ABDOM", "SENTAD"}));

        const int columns = 7;
        const qsizetype marks = table.count(QLatin1Char('|'));
        QCOMPARE(marks % (columns + 1), 0);
        QCOMPARE(marks / (columns + 1), 40);
    }
};

QTEST_GUILESS_MAIN(DocumentsTest)
#include "tst_documents.moc"
