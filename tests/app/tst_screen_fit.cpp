// The fixed-size screens on the displays of school laptops and desktops, at 100% and 200% scaling: inside the
// available area, scaled down as a whole where they do not fit, exactly as designed where they do; and a grade
// screen scaled down still prints the sheet it prints at its design size.

#include "forms/Form.h"
#include "forms/FormFrame.h"
#include "grade_screen/GradeForm.h"
#include "grade_screen/SheetPrinter.h"
#include "printing/SheetDrawing.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace {

// A control the screen places, as it stands.
struct Placed
{
    QRect geometry;
    int pixelSize;
};

// The controls a screen places itself (its own and those of its frames), by name.
QHash<QString, Placed> placedControls(QWidget* screen)
{
    QHash<QString, Placed> placed;
    for (QWidget* control : screen->findChildren<QWidget*>()) {
        QWidget* parent = control->parentWidget();
        if (control->objectName().isEmpty() || (parent != screen && !qobject_cast<FormFrame*>(parent)))
            continue;
        placed.insert(control->objectName(), {control->geometry(), control->font().pixelSize()});
    }
    return placed;
}

QImage played(const SheetDrawing::Sheet& sheet)
{
    QImage image(sheet.size.toSize() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    SheetDrawing::play(sheet, painter, QRectF(QPointF(), QSizeF(image.size())));
    return image;
}

// The same pupil on any grade screen.
void fillPupil(QWidget* grade)
{
    const QStringList entries{"Ana López", "9", "2.35", "9.4", "10", "20", "15"};
    for (int i = 0; i < entries.size(); ++i)
        Gui::type(grade, Gui::EntryFields[i], entries[i]);
    Gui::click(grade, QStringLiteral("Option2"));
    Gui::click(grade, QStringLiteral("Command4"));
}

} // namespace

class ScreenFitTest : public QObject
{
    Q_OBJECT

private:
    // Each screen as designed, opened on a display it fits.
    struct Design
    {
        QSize size;
        QHash<QString, Placed> controls;
        QImage pixels;
    };
    QHash<QString, Design> m_designs;
    // Where the tests that open screens put them: a display every screen fits.
    Form::AvailableArea m_roomy;

    const Design& designOf(const QString& name)
    {
        if (!m_designs.contains(name)) {
            ProgramFixture program;
            QWidget* screen = program.show(name);
            m_designs.insert(name, {screen->size(), placedControls(screen), screen->grab().toImage()});
        }
        return m_designs[name];
    }

private slots:
    void initTestCase()
    {
        preparePrograms();
        m_roomy = Form::givenAvailableArea();
    }
    void cleanup() { Form::setAvailableArea(m_roomy); }

    void screensFitTheAvailableArea_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("fits");
        // The available areas in the desktop's own units: the display less a panel, divided by the scaling.
        const struct
        {
            const char* display;
            QRect area;
            bool bigFits; // the start screen and the grade screens
        } displays[] = {
            {"1366x768", QRect(0, 0, 1366, 736), true},
            {"1600x1000", QRect(0, 0, 1600, 968), true},
            {"1600x1000 at 200%", QRect(0, 0, 800, 484), false},
            {"2560x1600 at 200%", QRect(0, 0, 1280, 784), true},
            {"1366x768 panel on top", QRect(0, 32, 1366, 736), true},
        };
        const struct
        {
            const char* name;
            bool big;
        } screens[] = {{"ENTRADA", true}, {"frmMenu", false},     {"PRIMERO", true},    {"segundo", true},
                       {"sexto", true},   {"metodologia", false}, {"frmFormato", false}};
        for (const auto& d : displays)
            for (const auto& s : screens)
                QTest::addRow("%s on %s", s.name, d.display) << s.name << d.area << (d.bigFits || !s.big);
    }

    void screensFitTheAvailableArea()
    {
        QFETCH(QString, name);
        QFETCH(QRect, area);
        QFETCH(bool, fits);
        const Design& design = designOf(name);
        Form::setAvailableArea([area](const QWidget&) { return area; });
        ProgramFixture program;
        auto* screen = qobject_cast<Form*>(program.show(name));
        QVERIFY(screen);

        // Inside the area, its frame too.
        QVERIFY2(area.contains(screen->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(screen->x())
                                                                        .arg(screen->y())
                                                                        .arg(screen->width())
                                                                        .arg(screen->height())));
        QCOMPARE(screen->minimumSize(), screen->maximumSize());
        if (fits) {
            QCOMPARE(screen->fitScale(), 1.0);
            QCOMPARE(screen->size(), design.size);
            QCOMPARE(screen->grab().toImage(), design.pixels);
            return;
        }

        const double scale = screen->fitScale();
        QVERIFY(scale < 1.0);
        // No smaller than it has to be: it takes the area's height or width but for a window frame.
        QVERIFY(screen->height() >= area.height() - 50 || screen->width() >= area.width() - 20);
        QVERIFY(qAbs(screen->width() - design.size.width() * scale) <= 1);
        QVERIFY(qAbs(screen->height() - design.size.height() * scale) <= 1);
        // Every control where the design has it, and its face, at the same scale.
        const QHash<QString, Placed> controls = placedControls(screen);
        QCOMPARE(controls.size(), design.controls.size());
        for (auto c = design.controls.cbegin(); c != design.controls.cend(); ++c) {
            const QRect was = c->geometry;
            const QRect is = controls.value(c.key()).geometry;
            const auto near = [scale](int actual, int designed) { return qAbs(actual - designed * scale) <= 1; };
            QVERIFY2(near(is.left(), was.left()) && near(is.top(), was.top()) &&
                         near(is.x() + is.width(), was.x() + was.width()) &&
                         near(is.y() + is.height(), was.y() + was.height()),
                     qPrintable(c.key()));
            if (c->pixelSize > 0)
                QVERIFY2(near(controls.value(c.key()).pixelSize, c->pixelSize), qPrintable(c.key()));
        }
    }

    void scaledGradeScreenPrintsTheDesignSheet()
    {
        QImage designSheet;
        {
            ProgramFixture program;
            auto* grade = qobject_cast<GradeForm*>(program.showActive(QStringLiteral("quinto")));
            fillPupil(grade);
            QCOMPARE(grade->fitScale(), 1.0);
            designSheet = played(SheetPrinter::sheetOf(*grade));
        }
        Form::setAvailableArea([](const QWidget&) { return QRect(0, 0, 800, 484); });
        ProgramFixture program;
        auto* grade = qobject_cast<GradeForm*>(program.showActive(QStringLiteral("quinto")));
        fillPupil(grade);
        QVERIFY(grade->fitScale() < 1.0);
        QCOMPARE(played(SheetPrinter::sheetOf(*grade)), designSheet);
        // The scaled screen shows the same pupil.
        QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Ana López"));
        QVERIFY(!Gui::control<QLabel>(grade, QStringLiteral("Label19"))->text().isEmpty());
    }
};

QTEST_MAIN(ScreenFitTest)
#include "tst_screen_fit.moc"
