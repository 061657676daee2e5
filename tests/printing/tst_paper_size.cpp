// The paper rule: the printer's own paper when known, else Letter in the Americas and A4 elsewhere.

#include "printing/PaperSize.h"

#include <QTest>

class PaperSizeTest : public QObject
{
    Q_OBJECT

private slots:
    // Each locale is paired with the page size id it must yield, held as an int and compared as an
    // int.
    void theLocaleChoosesWithoutAPrinter_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("paper");
        QTest::newRow("Spain") << QStringLiteral("es_ES") << int(QPageSize::A4);
        QTest::newRow("Catalan Spain") << QStringLiteral("ca_ES") << int(QPageSize::A4);
        QTest::newRow("Mexico") << QStringLiteral("es_MX") << int(QPageSize::Letter);
        QTest::newRow("Argentina") << QStringLiteral("es_AR") << int(QPageSize::Letter);
        QTest::newRow("Chile") << QStringLiteral("es_CL") << int(QPageSize::Letter);
        QTest::newRow("Dominican Republic") << QStringLiteral("es_DO") << int(QPageSize::Letter);
        QTest::newRow("Puerto Rico") << QStringLiteral("es_PR") << int(QPageSize::Letter);
        QTest::newRow("Latin America") << QStringLiteral("es_419") << int(QPageSize::Letter);
        QTest::newRow("Brazil") << QStringLiteral("pt_BR") << int(QPageSize::Letter);
        QTest::newRow("Portugal") << QStringLiteral("pt_PT") << int(QPageSize::A4);
        QTest::newRow("United States") << QStringLiteral("en_US") << int(QPageSize::Letter);
        QTest::newRow("Canada, French") << QStringLiteral("fr_CA") << int(QPageSize::Letter);
        QTest::newRow("Jamaica") << QStringLiteral("en_JM") << int(QPageSize::Letter);
        QTest::newRow("United Kingdom") << QStringLiteral("en_GB") << int(QPageSize::A4);
        QTest::newRow("Equatorial Guinea") << QStringLiteral("es_GQ") << int(QPageSize::A4);
        QTest::newRow("Philippines") << QStringLiteral("fil_PH") << int(QPageSize::A4);
        // The C locale names no country, so it falls under "elsewhere" and gets A4.
        QTest::newRow("C") << QStringLiteral("C") << int(QPageSize::A4);
    }

    void theLocaleChoosesWithoutAPrinter()
    {
        QFETCH(QString, locale);
        QFETCH(int, paper);
        // A default QPageSize stands for a printer whose paper is not known. With it, the locale
        // alone decides.
        QCOMPARE(int(PaperSize::choose(QPageSize(), QLocale(locale)).id()), paper);
    }

    // A known printer paper wins against either locale. Legal stays Legal under es_ES, and A4
    // stays A4 under es_MX instead of becoming Letter.
    void thePrintersPaperComesFirst()
    {
        const QPageSize legal(QPageSize::Legal);
        QCOMPARE(PaperSize::choose(legal, QLocale(QStringLiteral("es_ES"))).id(), QPageSize::Legal);
        QCOMPARE(PaperSize::choose(QPageSize(QPageSize::A4), QLocale(QStringLiteral("es_MX"))).id(), QPageSize::A4);
    }
};

QTEST_MAIN(PaperSizeTest)
#include "tst_paper_size.moc"
