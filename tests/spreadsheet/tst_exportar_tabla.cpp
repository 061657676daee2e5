// The class table exported as .xlsx and as CSV, read back by Python's openpyxl and csv module: headings, names with
// accents, numbers as numbers, the level fills, the frozen heading row, and the same values the table shows.

#include "results/Columnas.h"
#include "results/ResultadosGrupo.h"
#include "spreadsheet/ExportarTabla.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ClassFixture;

namespace {

const QDateTime March(QDate(2026, 3, 2), QTime(10, 0));
const QDateTime June(QDate(2026, 6, 1), QTime(11, 30));

// A row the grade file cannot hold, for the quoting of the CSV: the separator, quotes and a leading space.
ResultadoAlumno awkwardPupil()
{
    ResultadoAlumno pupil;
    pupil.numero = 9;
    pupil.nombre = QStringLiteral(" Ana \"la\" Paz; 2º");
    pupil.edad = QStringLiteral("9");
    return pupil;
}

QJsonObject readBack(const QString& kind, const QString& path)
{
    QProcess python;
    python.start(QStringLiteral(PYTHON), {QStringLiteral(READ_TABLE_SCRIPT), kind, path});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QStringList headings()
{
    QStringList list;
    for (const Columna columna : Columnas)
        list << encabezado(columna);
    return list;
}

QString rgb(quint32 colour)
{
    return QStringLiteral("%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

class ExportarTablaTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QProcess python;
        python.start(QStringLiteral(PYTHON), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            QFAIL(PYTHON " cannot import openpyxl (scripts/setup.sh test installs python3-openpyxl)");
        QVERIFY(m_dir.isValid());
        HistorialEvaluaciones history(m_dir.filePath(QStringLiteral("kevra1.sqlite")));
        QCOMPARE(history.abrir(), std::nullopt);
        QVERIFY(rememberSexes(history, June));
        // José was evaluated a term before with worse results.
        Pupil earlier = pupils()[0];
        earlier.entradas = {"2.0", "9.5", "15", "18", "16"};
        QCOMPARE(history.anotar(evaluation(earlier, March, Sexo::Hombre)), std::nullopt);
        m_rows = ResultadosGrupo::calcular(Grado, Archivo, records(), &history, QLocale::c());
        QCOMPARE(m_rows.size(), 6);
        QCOMPARE(m_rows[0].cambioPromedio, 34);
    }

    void xlsxHoldsTheHeadingsFrozenAndTheTitle()
    {
        const QString path = m_dir.filePath(QStringLiteral("CUARTO GRADO.xlsx"));
        QCOMPARE(ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows), std::nullopt);
        const QJsonObject book = readBack(QStringLiteral("xlsx"), path);
        QVERIFY(!book.isEmpty());
        QCOMPARE(book[u"sheets"].toArray(), QJsonArray{QStringLiteral("CUARTO GRADO")});
        QCOMPARE(book[u"title"].toString(), QStringLiteral("CUARTO GRADO"));
        // The heading row, and the slot and name columns, stay in view.
        QCOMPARE(book[u"frozen"].toString(), QStringLiteral("C2"));
        const QJsonArray rows = book[u"rows"].toArray();
        QCOMPARE(rows.size(), 1 + m_rows.size());
        QStringList found;
        for (const QJsonValue cell : rows[0].toArray()) {
            found << cell[u"value"].toString();
            QVERIFY(cell[u"bold"].toBool());
        }
        QCOMPARE(found, headings());
    }

    void xlsxHoldsEveryValueWithNumbersAsNumbers()
    {
        const QString path = m_dir.filePath(QStringLiteral("values.xlsx"));
        QCOMPARE(ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows), std::nullopt);
        const QJsonArray rows = readBack(QStringLiteral("xlsx"), path)[u"rows"].toArray();
        QCOMPARE(rows.size(), 1 + m_rows.size());
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            const ResultadoAlumno& pupil = m_rows[r];
            const QJsonArray cells = rows[r + 1].toArray();
            for (const Columna columna : Columnas) {
                const QVariant expected = valor(pupil, columna);
                const QJsonValue cell = columna < Columna(cells.size()) ? cells[int(columna)] : QJsonValue();
                const QString where = QStringLiteral("row %1, %2").arg(pupil.numero).arg(encabezado(columna));
                const QString type = cell[u"type"].toString();
                switch (expected.typeId()) {
                case QMetaType::Int:
                case QMetaType::Double:
                    QVERIFY2(type == u"number", qPrintable(where + QStringLiteral(": ") + type));
                    QCOMPARE(cell[u"value"].toDouble(), expected.toDouble());
                    break;
                case QMetaType::QDateTime:
                    QVERIFY2(type == u"date", qPrintable(where + QStringLiteral(": ") + type));
                    QCOMPARE(QDateTime::fromString(cell[u"value"].toString(), Qt::ISODate), expected.toDateTime());
                    break;
                case QMetaType::QString:
                    QVERIFY2(type == u"text", qPrintable(where + QStringLiteral(": ") + type));
                    QCOMPARE(cell[u"value"].toString(), expected.toString());
                    break;
                default:
                    QVERIFY2(cell.isUndefined() || type == u"empty", qPrintable(where + QStringLiteral(": ") + type));
                }
                if (const std::optional<QString> level = nivel(pupil, columna))
                    QCOMPARE(cell[u"fill"].toString(), rgb(colorNivel(*level)));
            }
        }
        // The cases a reader would get wrong first.
        const QJsonArray jose = rows[1].toArray();
        QCOMPARE(jose[int(Columna::Nombre)][u"value"].toString(), QStringLiteral("José Núñez"));
        QCOMPARE(jose[int(Columna::Promedio)][u"value"].toDouble(), 67.0);
        QCOMPARE(jose[int(Columna::NivelPromedio)][u"fill"].toString(), QStringLiteral("EFBB4F"));
        QCOMPARE(jose[int(Columna::Resistencia)][u"format"].toString(), QStringLiteral("0.00"));
        QVERIFY(jose[int(Columna::Cambio)][u"format"].toString().contains(u"▲"));
        QCOMPARE(jose[int(Columna::UltimaEvaluacion)][u"value"].toString(), QStringLiteral("2026-06-01T11:30:00"));
        // The entry Evaluar refused carries the reason as a note.
        const QJsonArray luis = rows[4].toArray();
        QCOMPARE(luis[int(Columna::Velocidad)][u"value"].toString(), QStringLiteral("rápido"));
        QVERIFY(luis[int(Columna::Velocidad)][u"comment"].toString().contains(QStringLiteral("Escriba un número")));
    }

    // A test not done shows its code as typed and its reason's word in the capacity's cells, as text in both files,
    // with no level fill; the mean is "—".
    void testsNotDoneShowTheirReasonInBothFiles()
    {
        ResultadoAlumno coded;
        coded.numero = 8;
        coded.nombre = QStringLiteral("Rosa Gil");
        coded.sexo = Sexo::Mujer;
        coded.entradas = {"AUS", "les", "EXE", "", ""};
        const ResultadoEvaluar r = Evaluar(coded.entradas, {}, normaPara(Sexo::Mujer, Grado),
                                           rangoConteoPara(Sexo::Mujer, Grado), QLocale::c());
        QCOMPARE(r.paro, Entrada::Ninguna);
        coded.fijarCeldas(r.celdas);
        const QStringList expected{"AUS",  "les",  "EXE",  "",     "",  "Aus.", "Aus.",
                                   "Les.", "Les.", "Exe.", "Exe.", "—", "—"};

        const QString xlsxPath = m_dir.filePath(QStringLiteral("coded.xlsx"));
        QCOMPARE(ExportarTabla::xlsx(xlsxPath, QStringLiteral("CUARTO GRADO"), {coded}), std::nullopt);
        const QJsonArray cells = readBack(QStringLiteral("xlsx"), xlsxPath)[u"rows"].toArray()[1].toArray();
        const QString csvPath = m_dir.filePath(QStringLiteral("coded.csv"));
        QCOMPARE(ExportarTabla::csv(csvPath, {coded}), std::nullopt);
        const QStringList fields =
            readBack(QStringLiteral("csv"), csvPath)[u"rows"].toArray()[1].toVariant().toStringList();
        for (int i = 0; i < expected.size(); ++i) {
            const int column = int(Columna::Resistencia) + i;
            QCOMPARE(fields[column], expected[i]);
            if (expected[i].isEmpty())
                continue;
            QCOMPARE(cells[column][u"type"].toString(), QStringLiteral("text"));
            QCOMPARE(cells[column][u"value"].toString(), expected[i]);
            QCOMPARE(cells[column][u"fill"].toString(), QString());
        }
    }

    void xlsxColumnsAreWideEnoughForTheirTexts()
    {
        const QString path = m_dir.filePath(QStringLiteral("widths.xlsx"));
        QCOMPARE(ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows), std::nullopt);
        const QJsonObject widths = readBack(QStringLiteral("xlsx"), path)[u"widths"].toObject();
        for (const Columna columna : Columnas) {
            const QString letter = QChar(u'A' + int(columna));
            qsizetype longest = encabezado(columna).size();
            for (const ResultadoAlumno& pupil : m_rows)
                longest = std::max(longest, texto(pupil, columna).size());
            QVERIFY2(widths[letter].toDouble() >= double(longest), qPrintable(encabezado(columna)));
        }
    }

    void xlsxReplacesAnEarlierFileAndLeavesNothingElse()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("CUARTO GRADO.xlsx"));
        QVERIFY(writeFile(path, "an older export"));
        QCOMPARE(ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows), std::nullopt);
        QCOMPARE(listing(dir.path()), QStringList{QStringLiteral("CUARTO GRADO.xlsx")});
        QVERIFY(fileBytes(path).startsWith("PK"));
        QVERIFY(QFileInfo(path).permissions().testFlag(QFileDevice::ReadOther));
    }

    void csvHoldsTheSameValuesWithAMarkAndSemicolons()
    {
        const QString path = m_dir.filePath(QStringLiteral("CUARTO GRADO.csv"));
        QList<ResultadoAlumno> rows = m_rows;
        rows << awkwardPupil();
        QCOMPARE(ExportarTabla::csv(path, rows), std::nullopt);
        const QJsonObject table = readBack(QStringLiteral("csv"), path);
        QVERIFY(table[u"bom"].toBool());
        QCOMPARE(table[u"lines"].toInt(), 1 + rows.size());
        QCOMPARE(table[u"crlf"].toInt(), 1 + rows.size());
        const QJsonArray lines = table[u"rows"].toArray();
        QCOMPARE(lines.size(), 1 + rows.size());
        QCOMPARE(lines[0].toVariant().toStringList(), headings());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QStringList expected;
            for (const Columna columna : Columnas)
                expected << texto(rows[r], columna);
            // The change is a plain signed number, which a spreadsheet reads as one.
            if (rows[r].cambioPromedio)
                expected[int(Columna::Cambio)] = QString::number(*rows[r].cambioPromedio);
            QCOMPARE(lines[r + 1].toVariant().toStringList(), expected);
        }
        QCOMPARE(lines[1][int(Columna::Cambio)].toString(), QStringLiteral("34"));
        QCOMPARE(lines[1][int(Columna::UltimaEvaluacion)].toString(), QStringLiteral("01/06/2026"));
    }

    void csvNeverHoldsAFormula()
    {
        const QString path = m_dir.filePath(QStringLiteral("formulas.csv"));
        QList<ResultadoAlumno> rows;
        for (const char* name : {"=HYPERLINK(\"http://x\")", "+1+1", "-2+3", "@SUM(A1)", "Ana = Beto"}) {
            rows << awkwardPupil();
            rows.back().nombre = QString::fromLatin1(name);
            rows.back().edad = QStringLiteral("-3");
        }
        QCOMPARE(ExportarTabla::csv(path, rows), std::nullopt);
        const QJsonArray lines = readBack(QStringLiteral("csv"), path)[u"rows"].toArray();
        QCOMPARE(lines.size(), 1 + rows.size());
        const QStringList expected{"'=HYPERLINK(\"http://x\")", "'+1+1", "'-2+3", "'@SUM(A1)", "Ana = Beto"};
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QCOMPARE(lines[r + 1][int(Columna::Nombre)].toString(), expected[r]);
            // A plain number is no formula, and stays a number.
            QCOMPARE(lines[r + 1][int(Columna::Edad)].toString(), QStringLiteral("-3"));
        }
    }

    void aFileThatCannotBeWrittenIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
        QTest::newRow("csv") << QStringLiteral("csv");
    }
    void aFileThatCannotBeWrittenIsReported()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(QStringLiteral("no existe/CUARTO GRADO.") + kind);
        const std::optional<QString> message = kind == u"xlsx"
                                                   ? ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows)
                                                   : ExportarTabla::csv(path, m_rows);
        QVERIFY(message);
        QVERIFY2(message->startsWith(QStringLiteral("No se pudo")), qPrintable(*message));
        QVERIFY2(message->contains(QStringLiteral("CUARTO GRADO.") + kind), qPrintable(*message));
        QVERIFY(!QFileInfo::exists(path));
    }

    void aFullDiskKeepsTheEarlierFileByteForByte_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
        QTest::newRow("csv") << QStringLiteral("csv");
    }
    void aFullDiskKeepsTheEarlierFileByteForByte()
    {
        QFETCH(QString, kind);
        if (!SmallDisk::possible())
            QSKIP(SmallDisk::skipReason());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SmallDisk disk(dir.path());
        QVERIFY(disk.mounted());
        const QString path = dir.filePath(QStringLiteral("CUARTO GRADO.") + kind);
        const QByteArray earlier = "an earlier export of a few bytes, a page on the disk";
        QVERIFY(writeFile(path, earlier));
        const auto exportar = [&] {
            return kind == u"xlsx" ? ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows)
                                   : ExportarTabla::csv(path, m_rows);
        };
        QVERIFY(disk.fill(0));

        const std::optional<QString> message = exportar();

        QVERIFY(message);
        QVERIFY2(message->contains(QStringLiteral("no queda espacio en el disco")), qPrintable(*message));
        QVERIFY2(message->contains(QStringLiteral("CUARTO GRADO.") + kind), qPrintable(*message));
        QCOMPARE(fileBytes(path), earlier);
        QCOMPARE(listing(dir.path()), (QStringList{QStringLiteral("CUARTO GRADO.") + kind, QStringLiteral("filling")}));

        // With room again the same export goes through.
        QVERIFY(disk.empty());
        QCOMPARE(exportar(), std::nullopt);
        QVERIFY(fileBytes(path) != earlier);
    }

private:
    QTemporaryDir m_dir;
    QList<ResultadoAlumno> m_rows;
};

QTEST_GUILESS_MAIN(ExportarTablaTest)
#include "tst_exportar_tabla.moc"
