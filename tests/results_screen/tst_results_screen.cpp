// The results screen as the teacher uses it: the class table of a grade file, the open grade screen's own table,
// search, the editable sex, the history a grade screen adds to, opening a pupil's record, a pupil's evaluations over
// the years and the reference "Cambio" starts from, joining two pupils, export, a database that does not work, the
// window on displays small and large, and the keyboard alone.

#include "class_import/ImportacionLista.h"
#include "class_lists/ListaClase.h"
#include "class_lists/SentidoColumna.h"
#include "forms/DocumentOpener.h"
#include "forms/Fonts.h"
#include "grade_screen/GradeScreen.h"
#include "results/Columnas.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResumenGrupo.h"
#include "results_screen/ImportDialog.h"
#include "results_screen/ResultsScreen.h"
#include "results_screen/ResultsTableModel.h"
#include "results_screen/SummaryChart.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WorkingDirectory.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

QTableView* table(QWidget* screen)
{
    return Gui::control<QTableView>(screen, QStringLiteral("tblAlumnos"));
}

// The table's cell as shown, for the row of this slot; empty when the slot has no visible row.
QVariant cell(QWidget* screen, int numero, Columna columna, int role = Qt::DisplayRole)
{
    QAbstractItemModel* model = table(screen)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(ResultsTableModel::NumeroRole).toInt() == numero)
            return model->index(row, int(columna)).data(role);
    return {};
}

QList<int> shownSlots(QWidget* screen)
{
    QAbstractItemModel* model = table(screen)->model();
    QList<int> shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data(ResultsTableModel::NumeroRole).toInt();
    return shown;
}

QString countLine(QWidget* screen)
{
    return Gui::control<QLabel>(screen, QStringLiteral("lblConteo"))->text();
}

// The sex the history remembers for this slot and name, as the class table reads it.
std::optional<Sexo> rememberedSex(const HistorialEvaluaciones& history, const QString& archivo, int numero,
                                  const QString& nombre)
{
    const auto recuerdo = history.recuerdo(archivo, numero, nombre);
    return recuerdo ? recuerdo->sexo : std::nullopt;
}

// A fourth grade of 30 evaluated pupils, names as long as the field takes among them, in place of the usual class.
bool writeFullClass()
{
    QByteArray bytes;
    HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
    if (history.abrir())
        return false;
    for (int numero = 1; numero <= 150; ++numero) {
        ClassFixture::Pupil pupil{numero, {}, {}, {}, std::nullopt};
        if (numero <= 30) {
            pupil.nombre = numero % 7 == 0 ? QStringLiteral("María Guadalupe Fernández-Villaverde Sá")
                                           : QStringLiteral("Alumno %1 Gómez Núñez").arg(numero);
            pupil.edad = QStringLiteral("10");
            pupil.entradas = {"2.05", "10.25", QString::number(numero), "22", "21"};
            pupil.sexo = numero % 2 ? Sexo::Hombre : Sexo::Mujer;
            if (history.fijarSexo(ClassFixture::Archivo, numero, pupil.nombre, pupil.sexo))
                return false;
        }
        bytes += ClassFixture::record(pupil).aBytes();
    }
    return writeFile(ClassFixture::Archivo, bytes);
}

// Rows of the table wholly in view.
int rowsInView(QTableView* view)
{
    int rows = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 0))))
            ++rows;
    return rows;
}

ResultsScreen* showFourthGrade(ProgramFixture& program)
{
    auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
    if (screen)
        Gui::control<QTabBar>(screen, QStringLiteral("tabGrados"))->setCurrentIndex(3);
    return screen;
}

// A paint device that keeps each text drawn on it, where it was drawn and in which font, and draws nothing.
class TextRecorder : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QRectF box; // the text's advance by the font's height, from its baseline's start
    };

    explicit TextRecorder(QSize size) : m_size(size), m_engine(this) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<Text>& texts() const { return m_texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            const QFontMetricsF metrics(item.font(), m_device);
            const QPointF at = painter()->transform().map(p);
            m_device->m_texts.append({item.text(), QRectF(at.x(), at.y() - metrics.ascent(),
                                                          metrics.horizontalAdvance(item.text()), metrics.height())});
        }
        Type type() const override { return User; }

    private:
        TextRecorder* m_device;
    };

    QSize m_size;
    mutable Engine m_engine;
    QList<Text> m_texts;
};

} // namespace

class ResultsScreenTest : public QObject
{
    Q_OBJECT

private:
    DialogAnswers m_dialogs;
    std::unique_ptr<WorkingDirectory> m_directory;

private slots:
    void initTestCase() { preparePrograms(); }

    void init()
    {
        m_dialogs.clear();
        m_directory = std::make_unique<WorkingDirectory>();
        QVERIFY(m_directory->isValid());
        QVERIFY(ClassFixture::write());
    }

    void cleanup() { m_directory.reset(); }

    void tableShowsEveryPupilWithTheGradeScreensResults()
    {
        const QByteArray fileBefore = fileBytes(QStringLiteral("cuarto.dat"));
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("KEVRA 1 RESULTADOS"));
        QCOMPARE(Gui::control<QTabBar>(screen, "tabGrados")->tabText(3), QStringLiteral("4º"));
        QCOMPARE(shownSlots(screen), (QList<int>{1, 2, 3, 4, 7, 150}));
        QCOMPARE(countLine(screen), QStringLiteral("6 alumnos · 4 evaluados"));

        for (const ClassFixture::Pupil& pupil : ClassFixture::pupils()) {
            QCOMPARE(cell(screen, pupil.numero, Columna::Nombre).toString(), pupil.nombre);
            const QString sexo = !pupil.sexo                   ? QString()
                                 : *pupil.sexo == Sexo::Hombre ? QStringLiteral("H")
                                                               : QStringLiteral("M");
            QCOMPARE(cell(screen, pupil.numero, Columna::Sexo).toString(), sexo);
            if (!pupil.sexo) {
                QVERIFY(cell(screen, pupil.numero, Columna::NivelPromedio).toString().isEmpty());
                continue;
            }
            const ResultadoEvaluar expected = ClassFixture::evaluated(pupil, *pupil.sexo);
            if (expected.paro != Entrada::Ninguna) {
                // Not evaluated, and the entry that stopped it says why.
                QVERIFY(cell(screen, pupil.numero, Columna::PuntajeResistencia).toString().isEmpty());
                QCOMPARE(cell(screen, pupil.numero, Columna::Velocidad, Qt::ToolTipRole).toString(), expected.motivo);
                continue;
            }
            QCOMPARE(cell(screen, pupil.numero, Columna::PuntajeResistencia).toString(), expected.celdas.label11);
            QCOMPARE(cell(screen, pupil.numero, Columna::NivelResistencia).toString(), expected.celdas.label23);
            QCOMPARE(cell(screen, pupil.numero, Columna::Promedio).toString(), expected.celdas.label19);
            QCOMPARE(cell(screen, pupil.numero, Columna::NivelPromedio).toString(), expected.celdas.label26);
            // A level's cell is filled with its colour.
            const QColor fill =
                cell(screen, pupil.numero, Columna::NivelPromedio, Qt::BackgroundRole).value<QBrush>().color();
            QCOMPARE(fill.rgb() & 0xFFFFFF, colorNivel(expected.celdas.label26));
        }
        QVERIFY(m_dialogs.errors().isEmpty());
        QCOMPARE(fileBytes(QStringLiteral("cuarto.dat")), fileBefore);
    }

    void sortingByAColumnThenBackToSlotOrder()
    {
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        table(screen)->sortByColumn(int(Columna::Nombre), Qt::AscendingOrder);
        // Ana, José, Luis, María, Zoe, Último: in the C locale the tests run in, an accented capital sorts last.
        QCOMPARE(shownSlots(screen), (QList<int>{3, 1, 4, 2, 7, 150}));
        table(screen)->sortByColumn(int(Columna::Numero), Qt::DescendingOrder);
        QCOMPARE(shownSlots(screen), (QList<int>{150, 7, 4, 3, 2, 1}));
    }

    // A painted cell asks for its roles at once, through the sorting proxy; a fitted column asks each text's size
    // from a delegate that measures a text once. Both must answer as the cell asked alone and the stock delegate do,
    // in any order and after the font changes.
    void cellsAskedAtOnceAndMeasuredOnceAnswerAsAlone()
    {
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QTableView* view = table(screen);
        view->sortByColumn(int(Columna::Nombre), Qt::DescendingOrder);
        const QAbstractItemModel* model = view->model();
        const QList<int> roles{Qt::DisplayRole,
                               Qt::EditRole,
                               Qt::ToolTipRole,
                               Qt::BackgroundRole,
                               Qt::ForegroundRole,
                               Qt::TextAlignmentRole,
                               Qt::FontRole,
                               Qt::DecorationRole,
                               Qt::CheckStateRole,
                               ResultsTableModel::SortRole,
                               ResultsTableModel::NumeroRole};
        const QStyledItemDelegate stock;
        QStyleOptionViewItem option;
        option.initFrom(view);
        int coloured = 0;
        for (const QFont& font : {view->font(), QFont(view->font().family(), 14, QFont::Bold)}) {
            option.font = font;
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex index = model->index(row, column);
                    std::vector<QModelRoleData> asked(roles.begin(), roles.end());
                    model->multiData(index, asked);
                    for (const QModelRoleData& roleData : asked)
                        QCOMPARE(roleData.data(), index.data(roleData.role()));
                    coloured += index.data(Qt::BackgroundRole).isValid();
                    QCOMPARE(view->itemDelegate()->sizeHint(option, index), stock.sizeHint(option, index));
                }
            }
        }
        QVERIFY(coloured > 0);
    }

    // The class table's header measures each heading once; it must measure as the stock header does, also after
    // its font or sort mark changes.
    void headingsMeasuredOnceAnswerAsStock()
    {
        ProgramFixture program(*m_directory);
        QHeaderView* header = table(showFourthGrade(program))->horizontalHeader();
        // A heading clicked still sorts by its column.
        const int nombre = int(Columna::Nombre);
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(nombre) + header->sectionSize(nombre) / 2, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), nombre);
        QHeaderView stock(Qt::Horizontal);
        stock.setModel(header->model());
        for (int change = 0; change < 3; ++change) {
            if (change == 1)
                header->setFont(QFont(header->font().family(), 15));
            if (change == 2)
                header->setSortIndicatorShown(false);
            stock.setFont(header->font());
            stock.setSortIndicatorShown(header->isSortIndicatorShown());
            for (int section = 0; section < header->count(); ++section)
                QCOMPARE(header->sectionSizeHint(section), stock.sectionSizeHint(section));
            QCOMPARE(header->sizeHint(), stock.sizeHint());
        }
    }

    void theOpenGradeScreensUnsavedEditsAppearAndAreFollowed()
    {
        const QByteArray fileBefore = fileBytes(QStringLiteral("cuarto.dat"));
        ProgramFixture program(*m_directory);
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        ResultsScreen* screen = showFourthGrade(program);
        QCOMPARE(cell(screen, 1, Columna::Nombre).toString(), QStringLiteral("José Núñez"));

        QApplication::setActiveWindow(grade);
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("José Núñez Paz"));
        Gui::click(grade, QStringLiteral("cmdRegSiguiente"));
        QTRY_COMPARE(cell(screen, 1, Columna::Nombre).toString(), QStringLiteral("José Núñez Paz"));

        // A slot that was blank shows as soon as the step takes it into the table.
        static_cast<GradeScreen*>(grade)->showRecord(5);
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Rosa Díaz"));
        Gui::click(grade, QStringLiteral("cmdRegSiguiente"));
        QTRY_COMPARE(cell(screen, 5, Columna::Nombre).toString(), QStringLiteral("Rosa Díaz"));
        // What the grade screen's fields hold counts too, typed and not yet taken by a step: here in the slot of
        // spaces, which showed nothing.
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Eva Ruiz"));
        screen->reload();
        QCOMPARE(cell(screen, ClassFixture::SpacesSlot, Columna::Nombre).toString(), QStringLiteral("Eva Ruiz"));
        // José's sex was remembered for his name as it was: under the new name he is not known yet.
        QCOMPARE(countLine(screen), QStringLiteral("8 alumnos · 3 evaluados"));
        // Nothing was saved: the results screen never writes the grade file.
        QCOMPARE(fileBytes(QStringLiteral("cuarto.dat")), fileBefore);
    }

    void searchIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("accent-free") << "nunez" << QList<int>{1};
        QTest::newRow("lower case") << "jose" << QList<int>{1};
        QTest::newRow("capitals and accent") << "PÉREZ" << QList<int>{2};
        QTest::newRow("in several names") << "EZ" << QList<int>{1, 2, 3, 7};
        QTest::newRow("nobody") << "zz" << QList<int>{};
        QTest::newRow("empty") << "" << QList<int>{1, 2, 3, 4, 7, 150};
    }

    void searchIgnoresCaseAndAccents()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, found);
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        Gui::type(screen, QStringLiteral("txtBuscar"), query);
        QCOMPARE(shownSlots(screen), found);
    }

    void editingTheSexEvaluatesThePupilAndIsRemembered()
    {
        const ClassFixture::Pupil ana = ClassFixture::pupils()[2];
        {
            ProgramFixture program(*m_directory);
            ResultsScreen* screen = showFourthGrade(program);
            QAbstractItemModel* model = table(screen)->model();
            const int row = int(shownSlots(screen).indexOf(ana.numero));
            QVERIFY(model->setData(model->index(row, int(Columna::Sexo)), QStringLiteral("h")));
            QTRY_COMPARE(cell(screen, ana.numero, Columna::Sexo).toString(), QStringLiteral("H"));
            QCOMPARE(cell(screen, ana.numero, Columna::Promedio).toString(),
                     ClassFixture::evaluated(ana, Sexo::Hombre).celdas.label19);
            QCOMPARE(countLine(screen), QStringLiteral("6 alumnos · 5 evaluados"));
            // Only H, M or nothing.
            QVERIFY(!model->setData(model->index(row, int(Columna::Sexo)), QStringLiteral("x")));
        }
        ProgramFixture again(*m_directory);
        ResultsScreen* screen = showFourthGrade(again);
        QCOMPARE(cell(screen, ana.numero, Columna::Sexo).toString(), QStringLiteral("H"));
        QVERIFY(m_dialogs.errors().isEmpty());
    }

    void thePupilsPanelShowsEveryEvaluationAcrossSchoolYears()
    {
        const ClassFixture::Pupil jose = ClassFixture::pupils()[0];
        // Last year's 50 m was slower.
        ClassFixture::Pupil earlier = jose;
        earlier.entradas.velocidad = QStringLiteral("9.5");
        {
            // Last school year in third grade's file, this one in fourth's.
            HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
            QVERIFY(!history.abrir());
            HistorialEvaluaciones::Evaluacion third =
                ClassFixture::evaluation(earlier, QDateTime(QDate(2025, 5, 5), QTime(10, 0)), Sexo::Hombre);
            third.archivo = QStringLiteral("TERCERO.dat");
            third.numero = 4;
            QCOMPARE(history.anotar(third), std::nullopt);
            QCOMPARE(history.anotar(
                         ClassFixture::evaluation(jose, QDateTime(QDate(2026, 3, 2), QTime(10, 0)), Sexo::Hombre)),
                     std::nullopt);
            // Born in May: 8 at last year's test, 9 at this year's.
            QCOMPARE(history.fijarIdentidad(ClassFixture::Archivo, 1, jose.nombre, {}, QDate(2016, 5, 10)),
                     std::nullopt);
        }
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        auto* panel = Gui::control<QTableWidget>(screen, QStringLiteral("tblHistorialAlumno"));
        QVERIFY(panel);
        QCOMPARE(panel->rowCount(), 0);
        table(screen)->setCurrentIndex(table(screen)->model()->index(int(shownSlots(screen).indexOf(1)), 0));
        QCOMPARE(panel->rowCount(), 2);
        const CeldasResultado cells = ClassFixture::evaluated(earlier, Sexo::Hombre).celdas;
        // The entries stored as typed, shown in the class table's one format.
        const auto shown = [](Entrada entrada, const QString& typed) {
            return entradaMostrada(entrada, typed, QLocale());
        };
        const QStringList expected[] = {
            {"05/05/2025", "3º", "8", shown(Entrada::Resistencia, earlier.entradas.resistencia),
             shown(Entrada::Velocidad, earlier.entradas.velocidad),
             shown(Entrada::Lagartijas, earlier.entradas.lagartijas),
             shown(Entrada::Abdominales, earlier.entradas.abdominales),
             shown(Entrada::Sentadillas, earlier.entradas.sentadillas), cells.label11, cells.label12, cells.label13,
             cells.label19, cells.label23, cells.label24, cells.label25, cells.label26},
            {"02/03/2026", "4º", "9"}};
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < int(expected[row].size()); ++column)
                QCOMPARE(panel->item(row, column)->text(), expected[row][column]);
        // María has no evaluation stored.
        table(screen)->setCurrentIndex(table(screen)->model()->index(int(shownSlots(screen).indexOf(2)), 0));
        QCOMPARE(panel->rowCount(), 0);
        QVERIFY(m_dialogs.errors().isEmpty());
    }

    void changeIsMeasuredFromTheReferencePickedAboveTheTable()
    {
        const ClassFixture::Pupil jose = ClassFixture::pupils()[0];
        ClassFixture::Pupil earlier = jose; // a mean of 33
        earlier.entradas = {"2.0", "9.5", "15", "18", "16"};
        ClassFixture::Pupil better = jose; // a mean of 100
        better.entradas = {"1.2", "7.9", "30", "31", "29"};
        {
            HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
            QVERIFY(!history.abrir());
            // Last school year 67; this one 33 in the autumn, 100 in the spring, and 67 a week later.
            const QList<std::pair<ClassFixture::Pupil, QDate>> tests{{jose, QDate(2025, 5, 5)},
                                                                     {earlier, QDate(2025, 10, 6)},
                                                                     {better, QDate(2026, 3, 2)},
                                                                     {jose, QDate(2026, 3, 9)}};
            for (const auto& [pupil, day] : tests)
                QCOMPARE(history.anotar(ClassFixture::evaluation(pupil, QDateTime(day, QTime(10, 0)), Sexo::Hombre)),
                         std::nullopt);
        }
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        auto* compare = Gui::control<QComboBox>(screen, QStringLiteral("cmbComparar"));
        QVERIFY(compare);
        QCOMPARE(compare->currentIndex(), 0);
        const QStringList shown{QStringLiteral("▲ 34"), QStringLiteral("▼ 33"), QStringLiteral("= 0")};
        for (int reference = 0; reference < 3; ++reference) {
            compare->setCurrentIndex(reference);
            QCOMPARE(cell(screen, 1, Columna::Cambio).toString(), shown[reference]);
        }
    }

    void twoPupilsAreJoinedFromTheTable()
    {
        const ClassFixture::Pupil jose = ClassFixture::pupils()[0];
        {
            // Typed under another name last year, in third grade.
            HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
            QVERIFY(!history.abrir());
            HistorialEvaluaciones::Evaluacion third =
                ClassFixture::evaluation(jose, QDateTime(QDate(2025, 5, 5), QTime(10, 0)), Sexo::Hombre);
            third.archivo = QStringLiteral("TERCERO.dat");
            third.nombre = QStringLiteral("Pepe Núñez");
            QCOMPARE(history.anotar(third), std::nullopt);
        }
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QMenu* join = screen->rowMenu(1)->findChild<QMenu*>(QStringLiteral("mnuUnir"));
        QVERIFY(join);
        QVERIFY(!join->actions().isEmpty());
        // The most alike name first.
        QAction* pepe = join->actions().front();
        QCOMPARE(pepe->text(), QStringLiteral("Pepe Núñez (2024-2025, TERCERO.dat, registro 1)"));
        m_dialogs.answerQuestions(true);
        pepe->trigger();
        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY2(m_dialogs.questions()[0].startsWith(QStringLiteral("¿Son José Núñez y Pepe Núñez el mismo alumno?")),
                 qPrintable(m_dialogs.questions()[0]));
        table(screen)->setCurrentIndex(table(screen)->model()->index(int(shownSlots(screen).indexOf(1)), 0));
        QCOMPARE(Gui::control<QTableWidget>(screen, QStringLiteral("tblHistorialAlumno"))->rowCount(), 1);
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QVERIFY(!history.abrir());
        QCOMPARE(history.alumnoEn(QStringLiteral("TERCERO.dat"), 1, QDate(2025, 5, 5))->nombre, jose.nombre);
        // A pupil the history does not know yet has no one to join.
        QVERIFY(!screen->rowMenu(3)->findChild<QMenu*>(QStringLiteral("mnuUnir"))->isEnabled());
    }

    void aPassingEvaluationAddsAHistoryRowAndAStoppedOneDoesNot()
    {
        ProgramFixture program(*m_directory);
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        static_cast<GradeScreen*>(grade)->showRecord(3); // Ana Gómez, no sex remembered
        Gui::click(grade, QStringLiteral("Option1"));
        Gui::click(grade, QStringLiteral("Command3"));
        const ClassFixture::Pupil ana = ClassFixture::pupils()[2];
        {
            HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
            QVERIFY(!history.abrir());
            const auto rows = history.evaluaciones(QStringLiteral("cuarto.dat"), 3, ana.nombre);
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].sexo, Sexo::Hombre);
            QCOMPARE(rows[0].edad, ana.edad);
            QCOMPARE(rows[0].entradas.velocidad, ana.entradas.velocidad);
            QCOMPARE(rows[0].celdas, ClassFixture::evaluated(ana, Sexo::Hombre).celdas);
            QCOMPARE(rememberedSex(history, QStringLiteral("cuarto.dat"), 3, ana.nombre), Sexo::Hombre);
        }
        // An empty entry stops the evaluation: no row.
        Gui::control<QLineEdit>(grade, QStringLiteral("txtvelocidad"))->clear();
        Gui::click(grade, QStringLiteral("Command3"));
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QVERIFY(!history.abrir());
        QCOMPARE(history.evaluaciones(QStringLiteral("cuarto.dat"), 3, ana.nombre).size(), 1);

        // The results screen shows the date of the evaluation, read from the history once its first frame is out.
        ResultsScreen* screen = showFourthGrade(program);
        QTRY_COMPARE(cell(screen, 3, Columna::UltimaEvaluacion).toString(),
                     QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(m_dialogs.errors().isEmpty());
    }

    void theHistoryFillsTheTableAfterTheFirstFrame()
    {
        // Opened on the grade used last, so nothing but the first frame brings the history in.
        ProgramFixture program(*m_directory);
        program.showActive(QStringLiteral("cuarto"));
        auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
        QVERIFY(screen);
        const ClassFixture::Pupil& known = *std::find_if(ClassFixture::pupils().cbegin(), ClassFixture::pupils().cend(),
                                                         [](const ClassFixture::Pupil& pupil) { return pupil.sexo; });
        // The class is there before the history: names and results, no sex yet.
        QCOMPARE(cell(screen, known.numero, Columna::Nombre).toString(), known.nombre);
        QVERIFY(cell(screen, known.numero, Columna::Sexo).toString().isEmpty());
        QTRY_COMPARE(cell(screen, known.numero, Columna::Sexo).toString(),
                     *known.sexo == Sexo::Hombre ? QStringLiteral("H") : QStringLiteral("M"));
        QVERIFY(m_dialogs.errors().isEmpty());
    }

    void anEvaluationShowsOnTheOpenResultsScreenAtOnce()
    {
        // The results screen is on show before the grade screen opens and is not shown or activated again: only the
        // program's word that the grade changed brings the row up to date, and only after the history has it.
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QVERIFY(screen);
        QVERIFY(cell(screen, 3, Columna::Sexo).toString().isEmpty());
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        static_cast<GradeScreen*>(grade)->showRecord(3); // Ana Gómez, no sex remembered
        // What the step made the results screen read is read now, before the evaluation.
        QCoreApplication::processEvents();
        QVERIFY(cell(screen, 3, Columna::Sexo).toString().isEmpty());
        Gui::click(grade, QStringLiteral("Option1"));
        Gui::click(grade, QStringLiteral("Command3"));
        QCoreApplication::processEvents();

        QVERIFY(screen->isVisible());
        const ClassFixture::Pupil ana = ClassFixture::pupils()[2];
        QCOMPARE(cell(screen, 3, Columna::Sexo).toString(), QStringLiteral("H"));
        QCOMPARE(cell(screen, 3, Columna::UltimaEvaluacion).toString(),
                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(cell(screen, 3, Columna::Promedio).toString(),
                 ClassFixture::evaluated(ana, Sexo::Hombre).celdas.label19);
        QCOMPARE(countLine(screen), QStringLiteral("6 alumnos · 5 evaluados"));
        QVERIFY(m_dialogs.errors().isEmpty());
    }

    // A test not done, typed as its code on the grade screen: the row shows the reason's word and "—" for the mean,
    // the pupil counts as evaluated, and the history keeps the code.
    void aTestNotDoneShowsItsReasonInTheTable()
    {
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        static_cast<GradeScreen*>(grade)->showRecord(3); // Ana Gómez, no sex remembered
        Gui::type(grade, QStringLiteral("txtresistencia"), QStringLiteral("aus"));
        Gui::click(grade, QStringLiteral("Option2"));
        Gui::click(grade, QStringLiteral("Command4"));
        QCoreApplication::processEvents();

        QCOMPARE(cell(screen, 3, Columna::Resistencia).toString(), QStringLiteral("aus"));
        QCOMPARE(cell(screen, 3, Columna::PuntajeResistencia).toString(), QStringLiteral("Aus."));
        QCOMPARE(cell(screen, 3, Columna::NivelResistencia).toString(), QStringLiteral("Aus."));
        QCOMPARE(cell(screen, 3, Columna::Promedio).toString(), QStringLiteral("—"));
        QCOMPARE(cell(screen, 3, Columna::NivelPromedio).toString(), QStringLiteral("—"));
        QCOMPARE(countLine(screen), QStringLiteral("6 alumnos · 5 evaluados"));
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QVERIFY(!history.abrir());
        const auto rows = history.evaluaciones(QStringLiteral("cuarto.dat"), 3, ClassFixture::pupils()[2].nombre);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].entradas.resistencia, QStringLiteral("aus"));
        QCOMPARE(rows[0].celdas.label23, QStringLiteral("Aus."));
        QVERIFY(m_dialogs.errors().isEmpty());
    }

    void enterOnARowShowsThatRecordOnTheGradeScreen()
    {
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QTableView* view = table(screen);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(int(shownSlots(screen).indexOf(7)), int(Columna::Nombre)));
        QTest::keyClick(view, Qt::Key_Return);
        QWidget* grade = program.screens().find(QStringLiteral("cuarto"));
        QVERIFY(grade && grade->isVisible());
        QCOMPARE(Gui::control<QLabel>(grade, "Label9")->text(), QStringLiteral("7"));
        QCOMPARE(Gui::control<QLineEdit>(grade, "txtNombre")->text(), QStringLiteral("Zoe Ibáñez"));
        // With her results, as the table shows them, and nothing recorded for showing them.
        const ClassFixture::Pupil& zoe = ClassFixture::pupils()[4];
        QCOMPARE(Gui::resultTexts(grade)[6], ClassFixture::evaluated(zoe, Sexo::Mujer).celdas.label19);
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QVERIFY(!history.abrir());
        const qint64 alumno = history.alumnoEn(ClassFixture::Archivo, 7)->id;
        QCOMPARE(history.evaluacionesDe(alumno).size(), 0);
        // Evaluated, then opened from the table and evaluated again: one evaluation.
        Gui::click(grade, QStringLiteral("Command4"));
        QCoreApplication::processEvents();
        view->setCurrentIndex(view->model()->index(int(shownSlots(screen).indexOf(7)), int(Columna::Nombre)));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(Gui::resultTexts(grade)[6], ClassFixture::evaluated(zoe, Sexo::Mujer).celdas.label19);
        Gui::click(grade, QStringLiteral("Command4"));
        QCOMPARE(history.evaluacionesDe(alumno).size(), 1);
    }

    // The file the save dialog names is written, and a word says where it is, with "Abrir carpeta" showing its
    // folder through the desktop.
    // The chart's counts are each apart from the next, and so are its columns' names, and each row of counts is named
    // for its group: three girls at level II of everything read "3" under the girls' bar and "3" under all, never "33",
    // and the boys' nought is not run into the others' ("000").
    void theChartsCountsAreApartAndNamed_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("on the screen") << QSize(900, 270);
        QTest::newRow("at its smallest height") << QSize(900, 190);
        QTest::newRow("on the printed list") << QSize(1075, 300);
    }
    void theChartsCountsAreApartAndNamed()
    {
        QFETCH(QSize, size);
        QList<ResultadoAlumno> girls;
        for (int numero = 1; numero <= 3; ++numero) {
            ResultadoAlumno girl;
            girl.numero = numero;
            girl.nombre = QStringLiteral("Niña %1").arg(numero);
            girl.sexo = Sexo::Mujer;
            girl.fijarCeldas(CeldasResultado{"75", "75", "75", "75", "II", "II", "II", "II"});
            girls << girl;
        }
        TextRecorder device(size);
        {
            QPainter painter(&device);
            SummaryChart::paint(painter, QRectF(QPointF(), QSizeF(size)), resumir(girls), Fonts::sansSerif(9, true));
        }
        QList<TextRecorder::Text> counts, columns;
        QStringList names;
        const QStringList columnNames{"I", "II", "III", "IV", "SN", "Aus.", "Les.", "Exe."};
        for (const TextRecorder::Text& text : device.texts()) {
            bool number = false;
            text.text.toInt(&number);
            if (number)
                counts << text;
            if (columnNames.contains(text.text))
                columns << text;
            names << text.text;
        }
        for (const QString& group : {QStringLiteral("Niños"), QStringLiteral("Niñas"), QStringLiteral("Todos")})
            QVERIFY2(names.count(group) >= 2, qPrintable(names.join(u'|'))); // in the legend and beside its counts
        // Four capacities, eight columns each, three groups: every count its own text.
        QCOMPARE(counts.size(), 4 * 8 * 3);
        QCOMPARE(std::count_if(counts.cbegin(), counts.cend(), [](const auto& t) { return t.text == u"3"; }), 4 * 2);
        // The columns' names above them too.
        QCOMPARE(columns.size(), 4 * 8);
        counts += columns;
        for (qsizetype i = 0; i < counts.size(); ++i)
            for (qsizetype j = i + 1; j < counts.size(); ++j) {
                // Two texts are apart when a space's width lies between them, or they stand on different lines.
                const QRectF a = counts[i].box.adjusted(-1.5, 0, 1.5, 0);
                const QRectF b = counts[j].box.adjusted(-1.5, 0, 1.5, 0);
                QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("«%1» at %2,%3 runs into «%4» at %5,%6")
                                                          .arg(counts[i].text)
                                                          .arg(a.x())
                                                          .arg(a.y())
                                                          .arg(counts[j].text)
                                                          .arg(b.x())
                                                          .arg(b.y())));
            }
    }

    void exportWritesTheFileTheSaveDialogNames_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("openFolder");
        QTest::newRow("xlsx") << "clase.xlsx"
                              << "clase.xlsx" << QByteArray("PK") << false;
        QTest::newRow("no suffix: xlsx") << "clase"
                                         << "clase.xlsx" << QByteArray("PK") << true;
        QTest::newRow("csv") << "clase.csv"
                             << "clase.csv" << QByteArray("\xEF\xBB\xBF") << true;
    }

    void exportWritesTheFileTheSaveDialogNames()
    {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        QFETCH(bool, openFolder);
        QList<QUrl> opened;
        DocumentOpener::setHook([&opened](const QUrl& url) {
            opened << url;
            return DocumentOpener::Outcome::Opened;
        });
        const auto restore = qScopeGuard([] { DocumentOpener::setHook({}); });
        m_dialogs.answerSaved(openFolder ? Dialogs::SavedAnswer::OpenFolder : Dialogs::SavedAnswer::Accept);
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        m_dialogs.answerSaveFile(m_directory->path() + QLatin1Char('/') + answer);
        Gui::click(screen, QStringLiteral("cmdExportar"));
        QCOMPARE(m_dialogs.suggestedFileNames().size(), 1);
        QCOMPARE(QFileInfo(m_dialogs.suggestedFileNames()[0]).fileName(), QStringLiteral("CUARTO GRADO.xlsx"));
        const QByteArray bytes = fileBytes(written);
        QVERIFY2(bytes.startsWith(start), bytes.left(40).constData());
        if (written.endsWith(QLatin1String(".csv")))
            QVERIFY(QString::fromUtf8(bytes).contains(QStringLiteral("José Núñez")));
        QVERIFY(m_dialogs.errors().isEmpty());
        QCOMPARE(
            m_dialogs.informations(),
            QStringList{
                QStringLiteral("Se guardó la tabla de CUARTO GRADO en «%1/%2».").arg(m_directory->path(), written)});
        QCOMPARE(m_dialogs.savedFolders(), QStringList{m_directory->path()});
        QCOMPARE(opened, openFolder ? QList<QUrl>{QUrl::fromLocalFile(m_directory->path())} : QList<QUrl>{});
    }

    void aDamagedDatabaseIsToldOnceAndTheScreenWorksWithoutSex()
    {
        QVERIFY(QFile::remove(HistorialEvaluaciones::nombreArchivo()));
        const QByteArray damage(8192, 'x');
        QVERIFY(writeFile(HistorialEvaluaciones::nombreArchivo(), damage));
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QCOMPARE(m_dialogs.errors().size(), 1);
        QCOMPARE(shownSlots(screen), (QList<int>{1, 2, 3, 4, 7, 150}));
        QCOMPARE(countLine(screen), QStringLiteral("6 alumnos · 0 evaluados"));
        // An evaluation on a grade screen goes on, with no second message.
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        Gui::click(grade, QStringLiteral("Option1"));
        Gui::click(grade, QStringLiteral("Command3"));
        QVERIFY(!Gui::resultsEmpty(grade));
        QCOMPARE(m_dialogs.errors().size(), 1);
        QCOMPARE(fileBytes(HistorialEvaluaciones::nombreArchivo()), damage);
    }

    void aHeldDatabaseLockCostsTheWindowAMomentAndTheRowsComeOnceItGoes()
    {
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QVERIFY(screen);
        auto* pending = Gui::control<QLabel>(screen, QStringLiteral("lblPendientes"));
        QVERIFY(pending->isHidden());
        HeldDatabaseLock lock(HistorialEvaluaciones::nombreArchivo());
        QVERIFY2(lock.held(), qPrintable(lock.reason()));

        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        for (int numero : {2, 3}) {
            static_cast<GradeScreen*>(grade)->showRecord(numero);
            Gui::click(grade, QStringLiteral("Option1"));
            QElapsedTimer clock;
            clock.start();
            Gui::click(grade, QStringLiteral("Command3"));
            // A bound only, generous beside the history's wait for the lock.
            QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
            QVERIFY(!Gui::resultsEmpty(grade));
        }
        // Told once, naming the cause; marked on the results screen.
        QCOMPARE(m_dialogs.errors().size(), 1);
        QVERIFY2(m_dialogs.errors()[0].contains(QStringLiteral("otro programa lo tiene bloqueado")),
                 qPrintable(m_dialogs.errors()[0]));
        QVERIFY(!pending->isHidden());
        QCOMPARE(pending->text(), QStringLiteral("2 evaluaciones sin guardar en el historial"));
        // A sex typed into the table waits with them, and the same cause is not told again.
        QAbstractItemModel* model = table(screen)->model();
        QVERIFY(
            model->setData(model->index(int(shownSlots(screen).indexOf(4)), int(Columna::Sexo)), QStringLiteral("m")));
        QTest::qWait(50);
        QCOMPARE(m_dialogs.errors().size(), 1);

        QVERIFY(lock.release());
        QTRY_VERIFY_WITH_TIMEOUT(pending->isHidden(), 4 * 3000);
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QVERIFY(!history.abrir());
        for (int numero : {2, 3})
            QCOMPARE(
                history.evaluaciones(QStringLiteral("cuarto.dat"), numero, ClassFixture::pupils()[numero - 1].nombre)
                    .size(),
                1);
        QCOMPARE(m_dialogs.errors().size(), 1);
        QTRY_COMPARE(cell(screen, 3, Columna::UltimaEvaluacion).toString(),
                     QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QTRY_COMPARE(cell(screen, 4, Columna::Sexo).toString(), QStringLiteral("M"));
    }

    void theWindowFitsTheDisplayAndTheTableComesFirst_data()
    {
        // Areas free of panels, in the display's pixels: at twice the scale a display has half as many each way.
        QTest::addColumn<QRect>("available");
        QTest::addColumn<int>("rowsAtLeast");
        QTest::addColumn<bool>("chart");
        QTest::addColumn<bool>("scrollsSideways");
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 740) << 10 << true << false;
        QTest::newRow("1600x1000") << QRect(0, 0, 1600, 972) << 22 << true << false;
        QTest::newRow("1600x1000 at 200%") << QRect(0, 0, 800, 486) << 6 << false << true;
        QTest::newRow("1366x768 at 200%") << QRect(0, 0, 683, 370) << 4 << false << true;
        QTest::newRow("2560x1600 at 200%") << QRect(0, 0, 1280, 786) << 10 << true << false;
        QTest::newRow("a second display, right of the first") << QRect(1366, 20, 1366, 740) << 10 << true << false;
    }
    void theWindowFitsTheDisplayAndTheTableComesFirst()
    {
        QFETCH(QRect, available);
        QFETCH(int, rowsAtLeast);
        QFETCH(bool, chart);
        QFETCH(bool, scrollsSideways);
        QVERIFY(writeFullClass());
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QVERIFY(screen);
        screen->fitWithin(available);
        QCoreApplication::processEvents();

        // Inside the area, frame and all.
        const QRect frame = screen->frameGeometry();
        QVERIFY2(
            available.contains(frame),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        // Where the table needs scrolling sideways, the window takes all the width it may.
        QTableView* view = table(screen);
        if (scrollsSideways)
            QVERIFY(screen->width() >= available.width() - 20);

        auto* split = Gui::control<QSplitter>(screen, QStringLiteral("splResultados"));
        QVERIFY(split);
        QVERIFY(split->isCollapsible(1) && !split->isCollapsible(0));
        QCOMPARE(split->sizes().value(1) > 0, chart);
        QVERIFY2(rowsInView(view) >= rowsAtLeast, qPrintable(QString::number(rowsInView(view))));
        // While pupils are out of view, the chart takes no more than it needs to be read.
        if (chart && rowsInView(view) < view->model()->rowCount())
            QCOMPARE(split->sizes().value(1), Gui::control<QWidget>(screen, "grfResumen")->minimumSizeHint().height());
        if (!chart) // all the height the chart left goes to the pupils
            QCOMPARE(view->height(), split->height() - split->handleWidth());

        // Every text whole in its column; sideways scrolling only where the texts do not fit the width.
        QCOMPARE(view->horizontalScrollBar()->maximum() > 0, scrollsSideways);
        const QFontMetrics cellMetrics(view->font());
        const QFontMetrics headingMetrics(view->horizontalHeader()->font());
        QAbstractItemModel* model = view->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            const int width = view->columnWidth(column);
            for (const QString& line : model->headerData(column, Qt::Horizontal).toString().split(u'\n'))
                QVERIFY2(headingMetrics.horizontalAdvance(line) + 8 <= width, qPrintable(line));
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString text = model->index(row, column).data().toString();
                QVERIFY2(cellMetrics.horizontalAdvance(text) + 6 <= width, qPrintable(text));
            }
        }

        // Hidden by the teacher, the chart leaves the whole height to the table.
        split->setSizes({split->height(), 0});
        QCOMPARE(split->sizes().value(1), 0);
        QVERIFY(rowsInView(view) >= rowsAtLeast);
    }

    // "Importar lista": the file chosen, every row previewed as it will be taken, Enter writes and tells the summary;
    // Esc leaves everything as it was. A grade open on its own screen settles its changes first, then takes the rows
    // and saves them; cancelling its question leaves everything as it was.
    void importingAListThroughItsPreview_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("enter") << QStringLiteral("enter");
        QTest::newRow("escape") << QStringLiteral("escape");
        QTest::newRow("grade open") << QStringLiteral("grade open");
        QTest::newRow("grade open, its changes kept") << QStringLiteral("grade open, cancel");
    }
    void importingAListThroughItsPreview()
    {
        QFETCH(QString, how);
        QVERIFY(
            writeFile(QStringLiteral("lista.csv"), QStringLiteral("Alumnado del centro, curso 2026-2027\n"
                                                                  "Alumno/a;Sexo;Fecha de nacimiento;Código;Unidad\n"
                                                                  "Gómez, Ana;Mujer;03/04/2017;A-1003;4º A\n"
                                                                  "Soler Vidal, Eva;M;12/09/2016;A-1010;4ºB\n"
                                                                  "Pons, Marc;H;01/01/2013;A-1020;1º ESO A\n")
                                                       .toUtf8()));
        const QByteArray before = fileBytes(ClassFixture::Archivo);
        ProgramFixture program(*m_directory);
        GradeScreen* grade = nullptr;
        if (how.startsWith(u"grade open")) {
            QVERIFY((grade = qobject_cast<GradeScreen*>(program.show(QStringLiteral("cuarto")))));
            if (how.endsWith(u"cancel")) {
                Gui::control<QLineEdit>(grade, QStringLiteral("txtedad"))->setText(QStringLiteral("11"));
                m_dialogs.answerUnsavedChanges(Dialogs::UnsavedChoice::Cancel);
            }
        }
        ResultsScreen* screen = showFourthGrade(program);
        m_dialogs.answerOpenFile(QDir::current().filePath(QStringLiteral("lista.csv")));
        QTest::keyClick(screen, Qt::Key_I, Qt::AltModifier);
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<QDialog*>(QStringLiteral("dlgImportar"))) && dialog->isVisible());

        // The class's names are "Nombre Apellidos": so the list's are written.
        Gui::control<QComboBox>(dialog, QStringLiteral("cboOrden"))->setCurrentIndex(1);
        auto* code = Gui::control<QComboBox>(dialog, QStringLiteral("cboColumna4"));
        code->setCurrentIndex(code->findData(int(SentidoColumna::IdentificadorEscolar)));
        auto* rows = Gui::control<QTableWidget>(dialog, QStringLiteral("tblFilas"));
        const QStringList expected[] = {
            {"Ana Gómez", "Mujer", "03/04/2017", "A-1003", "4º A", "4º", "Ya está (número 3): se actualiza"},
            {"Eva Soler Vidal", "Mujer", "12/09/2016", "A-1010", "4ºB", "4º", "Se añade (número 5)"},
            {"Marc Pons", "Hombre", "01/01/2013", "A-1020", "1º ESO A", "",
             "No se importa: No es de Educación "
             "Primaria (1º ESO A)."},
        };
        QCOMPARE(rows->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            for (int column = 1; column < rows->columnCount(); ++column)
                QCOMPARE(rows->item(row, column)->text(), expected[row][column - 1]);

        if (how == u"escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
            QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgImportar")));
            QVERIFY(m_dialogs.informations().isEmpty());
            QCOMPARE(fileBytes(ClassFixture::Archivo), before);
            return;
        }
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgImportar")));
        if (how == u"grade open, cancel") {
            QCOMPARE(m_dialogs.questions().size(), 1);
            QVERIFY(m_dialogs.informations().isEmpty());
            QCOMPARE(fileBytes(ClassFixture::Archivo), before);
            QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtedad"))->text(), QStringLiteral("11"));
            return;
        }
        if (grade) {
            // The open screen shows the rows it saved, and has nothing left unsaved.
            QCOMPARE(grade->tableAsShown()[4].textoVisible(RegistroAlumno::Campo::Nombre).trimmed(),
                     QStringLiteral("Eva Soler Vidal"));
            QVERIFY(grade->settleUnsavedWork());
            QCOMPARE(m_dialogs.questions(), QStringList());
        }
        QCOMPARE(m_dialogs.errors(), QStringList());
        QCOMPARE(m_dialogs.informations().size(), 1);
        QVERIFY2(m_dialogs.informations()[0].startsWith(
                     QStringLiteral("Lista importada. Alumnos añadidos: 1. Actualizados: 1. No importados: 1.")),
                 qPrintable(m_dialogs.informations()[0]));
        QCOMPARE(cell(screen, 5, Columna::Nombre).toString(), QStringLiteral("Eva Soler Vidal"));
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        QCOMPARE(rememberedSex(history, ClassFixture::Archivo, 3, QStringLiteral("Ana Gómez")), Sexo::Mujer);
        QCOMPARE(history.alumnoEn(ClassFixture::Archivo, 5)->identificador, QStringLiteral("A-1010"));
    }

    // The preview of names and identities: a name in another script refused with its reason, a name the grade file
    // cannot hold shown as it will be stored, and «¿el mismo alumno?» answered in its row.
    void importPreviewShowsNamesAndAsksAboutIdentity()
    {
        ListaClase lista = ListaClase::desdeCeldas({
            {"Alumno", "NIA", "Fecha de nacimiento", "Grupo"},
            {QStringLiteral("王, 小明"), "10200001", "01/02/2016", "4º A"},
            {QStringLiteral("Wałęsa, Łukasz"), "10200002", "", "4º A"},
            {QStringLiteral("Pérez, Lucía"), "10299999", "09/04/2016", "4º A"},
        });
        std::array<TablaRegistros, 6> tablas{};
        tablas[3][0].llenarCampo(RegistroAlumno::Campo::Nombre, QStringLiteral("Pérez, Lucía"));
        ImportacionLista::Conocidos conocidos{};
        conocidos[3][0] = {QStringLiteral("10234567"), Sexo::Mujer, QDate(2016, 4, 9)};
        ImportDialog dialog(std::move(lista), QStringLiteral("lista.csv"), [&](const QList<FilaLista>& filas) {
            std::array<TablaRegistros, 6> copia = tablas;
            return ImportacionLista::planear(filas, copia, conocidos);
        });
        dialog.show();
        auto* rows = Gui::control<QTableWidget>(&dialog, QStringLiteral("tblFilas"));
        auto* totals = Gui::control<QLabel>(&dialog, QStringLiteral("lblTotales"));
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->item(0, 7)->text(),
                 QStringLiteral("No se importa: El nombre está escrito con letras de otra escritura (王 小 明), que un "
                                "archivo de grado no puede guardar: escríbalo con letras latinas en la lista."));
        QCOMPARE(rows->item(1, 1)->text(), QStringLiteral("Walesa, Lukasz"));
        QVERIFY2(rows->item(1, 1)->toolTip().contains(QStringLiteral("«Wałęsa, Łukasz»")),
                 qPrintable(rows->item(1, 1)->toolTip()));
        QCOMPARE(rows->item(1, 7)->text(), QStringLiteral("Se añade (número 2)"));

        const auto question = [&dialog] { return Gui::control<QComboBox>(&dialog, QStringLiteral("cboMismoAlumno4")); };
        QCOMPARE(question()->currentText(), QStringLiteral("¿el mismo alumno? (número 1): elija"));
        QCOMPARE(totals->text(),
                 QStringLiteral(
                     "Se añaden: 1. Se actualizan: 0. No se importan: 1. Por decidir si son el mismo alumno: 1."));
        QVERIFY(!dialog.filas()[2].mismoAlumno);

        question()->setFocus();
        QTest::keyClick(question(), Qt::Key_Down);
        QTRY_COMPARE(totals->text(), QStringLiteral("Se añaden: 1. Se actualizan: 1. No se importan: 1."));
        QCOMPARE(question()->currentText(), QStringLiteral("El mismo alumno (número 1): se actualiza"));
        QCOMPARE(dialog.filas()[2].mismoAlumno, std::optional<bool>(true));

        QTest::keyClick(question(), Qt::Key_Down);
        QTRY_COMPARE(totals->text(), QStringLiteral("Se añaden: 2. Se actualizan: 0. No se importan: 1."));
        QCOMPARE(question()->currentText(), QStringLiteral("Otro alumno: se añade"));
        QCOMPARE(dialog.filas()[2].mismoAlumno, std::optional<bool>(false));
    }

    void everyButtonHasItsOwnAccessKey()
    {
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QStringList keys;
        for (const char* button :
             {"cmdExportar", "cmdImprimirHojas", "cmdImprimirLista", "cmdImportar", "cmdNuevoCurso", "cmdRegresar"}) {
            const QString key = QKeySequence::mnemonic(Gui::control<QPushButton>(screen, button)->text()).toString();
            QVERIFY2(!key.isEmpty(), button);
            keys << key;
        }
        for (const char* label : {"Label2", "lblCurso", "lblComparar"})
            keys << QKeySequence::mnemonic(Gui::control<QLabel>(screen, label)->text()).toString();
        // The menu bar's titles too: a key shared with a button would do one of the two.
        for (const char* menu : {"mnuArchivo", "mnuImprimir", "mnuAlumnoSeleccionado"})
            keys << QKeySequence::mnemonic(Gui::control<QMenu>(screen, menu)->title()).toString();
        keys.removeDuplicates();
        QCOMPARE(keys.size(), 12);
        // One of them at work: Alt+E asks where to export.
        m_dialogs.answerSaveFile(QString());
        QTest::keyClick(screen, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(m_dialogs.suggestedFileNames().size(), 1);
        QTest::keyClick(screen, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(program.screens().find(QStringLiteral("frmMenu")) &&
                    program.screens().find(QStringLiteral("frmMenu"))->isVisible());
    }

    // The menu bar: the buttons' entries do what the buttons do, the pupil's entries wait for a pupil, and "Datos
    // del centro" keeps what is typed in the history, Esc leaving it as it was.
    void theMenuBarAndTheSchoolsData()
    {
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        auto* history = Gui::control<QAction>(screen, QStringLiteral("actVerHistorial"));
        QVERIFY(!history->isEnabled());
        table(screen)->setCurrentIndex(table(screen)->model()->index(0, int(Columna::Nombre)));
        QVERIFY(history->isEnabled());
        history->trigger();
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == u"tblHistorialAlumno");

        QVERIFY(writeFile(QStringLiteral("lista.csv"), QByteArrayLiteral("Alumno;Unidad\nGómez, Ana;4º A\n")));
        m_dialogs.answerOpenFile(QDir::current().filePath(QStringLiteral("lista.csv")));
        Gui::control<QAction>(screen, QStringLiteral("actImportar"))->trigger();
        QDialog* preview = nullptr;
        QTRY_VERIFY((preview = screen->findChild<QDialog*>(QStringLiteral("dlgImportar"))));
        QTest::keyClick(preview, Qt::Key_Escape);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgImportar")));

        const auto schoolDialog = [screen] {
            Gui::control<QAction>(screen, QStringLiteral("actDatosCentro"))->trigger();
            QDialog* dialog = nullptr;
            [&] { QTRY_VERIFY((dialog = screen->findChild<QDialog*>(QStringLiteral("dlgDatosCentro")))); }();
            return dialog;
        };
        QDialog* dialog = schoolDialog();
        QVERIFY(dialog);
        // Typed keys carry no accents here: the accented texts are put in whole.
        Gui::control<QLineEdit>(dialog, QStringLiteral("txtCentro"))->insert(QStringLiteral("CEIP Rosalía de Castro"));
        QTest::keyClicks(Gui::control<QLineEdit>(dialog, QStringLiteral("txtLocalidad")), QStringLiteral("Lugo"));
        Gui::control<QLineEdit>(dialog, QStringLiteral("txtDocente"))->insert(QStringLiteral("  Begoña Ibáñez  "));
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgDatosCentro")));
        const auto stored = [] {
            HistorialEvaluaciones reading(HistorialEvaluaciones::nombreArchivo());
            reading.abrir();
            const DatosCentro datos = reading.datosCentro();
            return QStringList{datos.centro, datos.localidad, datos.docente};
        };
        const QStringList typed{"CEIP Rosalía de Castro", "Lugo", "Begoña Ibáñez"};
        QCOMPARE(stored(), typed);

        dialog = schoolDialog();
        QVERIFY(dialog);
        auto* centro = Gui::control<QLineEdit>(dialog, QStringLiteral("txtCentro"));
        QCOMPARE(centro->text(), typed[0]);
        centro->setText(QStringLiteral("Otro"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!screen->findChild<QDialog*>(QStringLiteral("dlgDatosCentro")));
        QCOMPARE(stored(), typed);
        QCOMPARE(m_dialogs.errors(), QStringList());

        Gui::control<QAction>(screen, QStringLiteral("actSalirResultados"))->trigger();
        QTRY_VERIFY(program.screens().find(QStringLiteral("frmMenu")) &&
                    program.screens().find(QStringLiteral("frmMenu"))->isVisible());
    }

    void keysTurnToAGradeAndToTheSearch_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("grado");
        for (int grado = 1; grado <= 6; ++grado)
            QTest::addRow("Alt+%d", grado) << int(Qt::Key_0) + grado << grado;
    }
    void keysTurnToAGradeAndToTheSearch()
    {
        QFETCH(int, key);
        QFETCH(int, grado);
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QTableView* view = table(screen);
        view->setFocus();
        QTest::keyClick(view, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(screen->grado(), grado);
        // Ctrl+F from the table goes to the search, its text ready to be typed over.
        auto* search = Gui::control<QLineEdit>(screen, QStringLiteral("txtBuscar"));
        search->setText(QStringLiteral("ana"));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(search->hasFocus());
        QCOMPARE(search->selectedText(), QStringLiteral("ana"));
    }

    void sortingFromTheKeyboard()
    {
        ProgramFixture program(*m_directory);
        ResultsScreen* screen = showFourthGrade(program);
        QTableView* view = table(screen);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, int(Columna::Nombre)));
        // Ctrl+O sorts by the current cell's column; again, the other way.
        QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(shownSlots(screen), (QList<int>{3, 1, 4, 2, 7, 150}));
        QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(shownSlots(screen), (QList<int>{150, 7, 2, 4, 1, 3}));
        // Shift+F10, as the menu key, offers the same and the way back to the slots' order.
        QStringList offered;
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                offered << action->text();
            menu->setActiveAction(menu->actions()[2]);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(offered.value(0), QStringLiteral("Ordenar por «Nombre», de menor a mayor"));
        QCOMPARE(offered.value(2), QStringLiteral("Volver al orden de registro"));
        QCOMPARE(shownSlots(screen), (QList<int>{1, 2, 3, 4, 7, 150}));
    }

    void opensOnTheGradeUsedLast()
    {
        ProgramFixture program(*m_directory);
        program.showActive(QStringLiteral("quinto"));
        auto* screen = qobject_cast<ResultsScreen*>(program.showActive(QStringLiteral("frmResultados")));
        QCOMPARE(screen->grado(), 5);
    }
};

QTEST_MAIN(ResultsScreenTest)
#include "tst_results_screen.moc"
