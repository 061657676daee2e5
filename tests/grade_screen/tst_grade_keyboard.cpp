// A grade screen from the keyboard and through a screen reader: Enter only in the screen's own controls, Qt's texts
// in Spanish, the shortcuts, the hints and placeholders, the reason an evaluation stopped, and the values a screen
// reader hears.

#include "forms/Dialogs.h"
#include "grade_screen/GradeForm.h"
#include "grade_screen/PrintingState.h"
#include "printing/SheetDrawing.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/Gui.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/ProgramFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Each kind of window gets its own case in enterActsOnWindowsOfTheScreenAndLeavesItsFocus.
enum class Opened { Message, Question, SaveDialog, ContextMenu };

// The modal dialog that a grade screen just opened in front of itself.
QWidget* openedWindow()
{
    // Only modal windows are found here; the context menu is a popup and is looked up with
    // activePopupWidget instead.
    return QApplication::activeModalWidget();
}

// Runs what opens a dialog, and presses Enter in it once it is up. A window that Enter leaves open is
// closed after a while, so that the test fails instead of hanging.
void pressEnterIn(const std::function<void()>& open)
{
    // Queued before open() runs, this shot fires inside the dialog's own event loop, once the
    // dialog is up.
    QTimer::singleShot(0, [] {
        QWidget* window = openedWindow();
        // A failed QVERIFY returns only from this lambda; the failure is still recorded, and the
        // rescue timer below closes anything left open.
        QVERIFY(window);
        // Enter goes to the widget that has the focus inside the dialog, as a real key would, or
        // to the window itself when nothing inside has focus.
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key_Return);
    });
    // Only the rescue sets this to false, so it stays true whenever the window was gone before the
    // rescue fired.
    bool closedByEnter = true;
    // A local timer dies when pressEnterIn returns, so it cannot fire into a later test.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&closedByEnter] {
        // If the window has already closed, there is no modal widget and the rescue does nothing.
        if (QWidget* window = openedWindow()) {
            closedByEnter = false;
            window->close();
        }
    });
    // After 3000 ms a window still open is closed, so that open() returns and the failure is
    // reported instead of the test hanging.
    rescue.start(3000);
    // open() blocks in the dialog until Enter or the rescue closes it.
    open();
    // A failure here returns from pressEnterIn alone; the calling test slot still goes on to its
    // own checks.
    QVERIFY2(closedByEnter, "Enter did not close the window");
}

// Line edits that keep Ctrl+E for themselves as "end of line", as they do on desktops with X11's key bindings; the
// offscreen platform's bindings would let the key through anyway.
class LineEditsKeepCtrlE : public QObject
{
public:
    // The filter is installed on the whole application and removed when the object is destroyed;
    // the tests create it as a local, so it ends with the test.
    LineEditsKeepCtrlE() { qApp->installEventFilter(this); }

protected:
    // Accepting ShortcutOverride makes Qt give Ctrl+E to the line edit as a key press instead of
    // firing a window shortcut, so the tests that use this class show that the screen catches the
    // key even then.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched) &&
            static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_E))
            event->accept();
        // Returning false lets the event go on to its target; only its accepted flag has been
        // changed.
        return false;
    }
};

// Replays a captured sheet onto a white image of the sheet's size, so that two captures can be
// compared pixel for pixel with QImage's ==.
QImage played(const SheetDrawing::Sheet& sheet)
{
    // toSize rounds the sheet's size for the image, while play gets the unrounded rectangle.
    QImage image(sheet.size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    SheetDrawing::play(sheet, painter, QRectF(QPointF(), sheet.size));
    return image;
}

} // namespace

// Each test shows its own screen through a ProgramFixture; m_printDir lasts for the whole run
// because initTestCase points printing at its path.
class GradeKeyboardTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_printDir;

    // Types the given endurance time and four fixed entries into EntryFields 2 to 6, then clicks
    // Option1 and Command3.
    static void evaluateAsBoy(QWidget* grade, const QString& resistencia)
    {
        const QStringList entries{resistencia, "9.4", "10", "20", "15"};
        for (int i = 0; i < entries.size(); ++i)
            Gui::type(grade, Gui::EntryFields[i + 2], entries[i]);
        Gui::click(grade, QStringLiteral("Option1"));
        Gui::click(grade, QStringLiteral("Command3"));
    }

    // A label's Description text is the value a screen reader hears; when there is no
    // accessibility interface, a marker string comes back instead, so that a comparison fails with
    // a readable value.
    static QString spokenValue(QWidget* grade, const QString& label)
    {
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(Gui::control<QLabel>(grade, label));
        return cell ? cell->text(QAccessible::Description) : QStringLiteral("<no interface>");
    }

private slots:
    void initTestCase()
    {
        preparePrograms();
        // The temporary directory has to exist before its path is handed to pointAtNoScheduler.
        QVERIFY(m_printDir.isValid());
        // IMPRIMIR's shortcut prints: to a print system that is not there, so no page leaves the test.
        PrivateCups::pointAtNoScheduler(m_printDir.path());
    }

    // focused is the control that has focus before the window opens, and it must have focus again
    // after Enter closes the window.
    void enterActsOnWindowsOfTheScreenAndLeavesItsFocus_data()
    {
        QTest::addColumn<Opened>("opened");
        QTest::addColumn<QString>("focused");
        QTest::newRow("file error") << Opened::Message << "Command2";
        QTest::newRow("question") << Opened::Question << "Command2";
        QTest::newRow("save dialog") << Opened::SaveDialog << "Command2";
        // The context menu is opened from the name field, so that row starts with focus there.
        QTest::newRow("context menu") << Opened::ContextMenu << "txtNombre";
    }

    void enterActsOnWindowsOfTheScreenAndLeavesItsFocus()
    {
        QFETCH(Opened, opened);
        QFETCH(QString, focused);
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("tercero"));
        auto* name = Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"));
        name->setText(QStringLiteral("Ana"));
        Gui::control<QWidget>(grade, focused)->setFocus();

        QTemporaryDir folder;
        const QString sheet = folder.filePath(QStringLiteral("hoja.pdf"));
        bool answer = false;
        QString chosen;
        switch (opened) {
        case Opened::Message:
            // Enter must press the message's default button and close it.
            pressEnterIn([grade] { Dialogs::showError(grade, "KEVRA 1", "No se pudo leer."); });
            break;
        case Opened::Question:
            // askYesNo returning true shows that Enter gave Yes as the default answer.
            pressEnterIn([grade, &answer] { answer = Dialogs::askYesNo(grade, "KEVRA 1", "¿Sí?"); });
            QVERIFY2(answer, "Enter did not give the default answer");
            break;
        case Opened::SaveDialog:
            pressEnterIn(
                [grade, &chosen, &sheet] { chosen = Dialogs::saveFileName(grade, "Guardar", sheet, "PDF (*.pdf)"); });
            // Enter must accept the offered name unchanged: hoja.pdf in a fresh temporary folder.
            QCOMPARE(chosen, sheet);
            break;
        case Opened::ContextMenu: {
            // A context menu event from the keyboard, at a point inside the field, opens the
            // field's menu without using the mouse.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), name->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(name, &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu && !menu->actions().isEmpty());
            // The last item, "select all", is the one enabled in a field without a selection.
            menu->setActiveAction(menu->actions().constLast());
            QTest::keyClick(menu, Qt::Key_Return);
            // QTRY_VERIFY keeps the event loop running until the popup has closed or its timeout
            // runs out.
            QTRY_VERIFY(!QApplication::activePopupWidget());
            // The whole name being selected shows that Enter triggered the item and did not just
            // close the menu.
            QCOMPARE(name->selectedText(), QStringLiteral("Ana"));
            break;
        }
        }
        // The focus is checked on the screen itself: closing the window has to give it back to the
        // control that had it.
        QCOMPARE(grade->focusWidget()->objectName(), focused);
    }

    void enterWithCtrlAltOrMetaDoesNotMoveTheFocus_data()
    {
        QTest::addColumn<Qt::KeyboardModifier>("modifier");
        QTest::newRow("Ctrl") << Qt::ControlModifier;
        QTest::newRow("Alt") << Qt::AltModifier;
        QTest::newRow("Meta") << Qt::MetaModifier;
    }

    // Enter with Ctrl, Alt or Meta must leave the focus on txtedad, while Shift+Enter moves it on.
    void enterWithCtrlAltOrMetaDoesNotMoveTheFocus()
    {
        QFETCH(Qt::KeyboardModifier, modifier);
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("PRIMERO"));
        auto* age = Gui::control<QLineEdit>(grade, QStringLiteral("txtedad"));
        age->setFocus();
        QTest::keyClick(age, Qt::Key_Return, modifier);
        QCOMPARE(QApplication::focusWidget(), age);
        // Shift still types the Enter character, and so moves on.
        QTest::keyClick(age, Qt::Key_Return, Qt::ShiftModifier);
        // With Shift, Enter moves the focus from txtedad to txtresistencia.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtresistencia"));
    }

    // Qt's standard button texts and the first item of a line edit's menu must read in Spanish
    // once a grade screen is shown.
    void qtTextsAreSpanish()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        QMessageBox box(QMessageBox::Question, "KEVRA 1", "¿Seguro?", QMessageBox::Ok | QMessageBox::Cancel, grade);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("Aceptar"));
        QMessageBox question(QMessageBox::Question, "KEVRA 1", "¿Seguro?", QMessageBox::Yes | QMessageBox::No, grade);
        // The & marks the mnemonic letter.
        QCOMPARE(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Sí"));
        QCOMPARE(question.button(QMessageBox::No)->text(), QStringLiteral("&No"));
        // The caller owns the menu that createStandardContextMenu returns; unique_ptr deletes it
        // at the end of the test.
        std::unique_ptr<QMenu> menu(
            Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"))->createStandardContextMenu());
        // The & is removed and the text is cut at the tab before any shortcut, leaving only the
        // first item's word.
        QCOMPARE(menu->actions().constFirst()->text().remove(u'&').section(u'\t', 0, 0), QStringLiteral("Deshacer"));
    }

    // Each row gives the key, an option to click first when the key depends on it, the button the
    // key must press, and the key's name as that button's tooltip must show it.
    void shortcutsPressTheirButtons_data()
    {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("keyName");
        QTest::newRow("Guardar Registro") << QKeyCombination(Qt::CTRL, Qt::Key_G) << ""
                                          << "cmdGuardarReg"
                                          << "Ctrl+G";
        QTest::newRow("Registro Siguiente") << QKeyCombination(Qt::Key_PageDown) << ""
                                            << "cmdRegSiguiente"
                                            << "Av Pág";
        QTest::newRow("Registro Anterior") << QKeyCombination(Qt::Key_PageUp) << ""
                                           << "cmdRegAnterior"
                                           << "Re Pág";
        QTest::newRow("IMPRIMIR") << QKeyCombination(Qt::CTRL, Qt::Key_P) << ""
                                  << "Command2"
                                  << "Ctrl+P";
        // Ctrl+E serves two buttons: after Option1 it presses Command3, and after Option2 it
        // presses Command4.
        QTest::newRow("Procesar") << QKeyCombination(Qt::CTRL, Qt::Key_E) << "Option1"
                                  << "Command3"
                                  << "Ctrl+E";
        QTest::newRow("Datos") << QKeyCombination(Qt::CTRL, Qt::Key_E) << "Option2"
                               << "Command4"
                               << "Ctrl+E";
    }

    void shortcutsPressTheirButtons()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(QString, option);
        QFETCH(QString, button);
        QFETCH(QString, keyName);
        // dialogs collects error messages, and no shortcut may raise any.
        DialogAnswers dialogs;
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("quinto"));
        if (!option.isEmpty())
            Gui::click(grade, option);
        auto* pressed = Gui::control<QPushButton>(grade, button);
        // The button's tooltip must contain the key's name exactly as keyName spells it.
        QVERIFY(pressed->toolTip().contains(keyName));
        // The caption is compared again after the key press, so the shortcut must leave it
        // unchanged.
        const QString caption = pressed->text();

        // One spy for every push button on the screen, so the check proves that only the expected
        // button was clicked, and only once.
        std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
        for (QPushButton* b : grade->findChildren<QPushButton*>())
            spies.emplace_back(b->objectName(), std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
        // From an entry field, where the teacher types.
        Gui::control<QLineEdit>(grade, QStringLiteral("txtsentadillas"))->setFocus();
        // The key is sent to whatever widget has the focus, as a real key press would be.
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        for (const auto& [name, spy] : spies)
            QVERIFY2(spy->count() == (name == button ? 1 : 0), qPrintable(name));
        QCOMPARE(pressed->text(), caption);
        QVERIFY(dialogs.errors().isEmpty());
    }

    void evaluationKeyWorksFromEveryControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("button");
        // Even indexes use Option1 and Command3 and odd ones Option2 and Command4, so both buttons
        // are covered across the fields.
        for (int i = 0; i < Gui::EntryFields.size(); ++i)
            QTest::newRow(qPrintable(Gui::EntryFields[i]))
                << Gui::EntryFields[i] << (i % 2 ? "Option2" : "Option1") << (i % 2 ? "Command4" : "Command3");
        QTest::newRow("sex option") << "Option2"
                                    << "Option2"
                                    << "Command4";
        QTest::newRow("button") << "cmdRegAnterior"
                                << "Option1"
                                << "Command3";
    }

    void evaluationKeyWorksFromEveryControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, option);
        QFETCH(QString, button);
        // With the filter installed, line edits claim Ctrl+E for themselves; the screen must still
        // press its button.
        const LineEditsKeepCtrlE desktop;
        DialogAnswers dialogs;
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("tercero"));
        // The name gives the cursor text to move over, so a Ctrl+E taken as end of line would move
        // it away from position 0.
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ana López"));
        Gui::click(grade, option);
        QSignalSpy evaluated(Gui::control<QPushButton>(grade, button), &QPushButton::clicked);
        auto* focused = Gui::control<QWidget>(grade, control);
        focused->setFocus();
        auto* field = qobject_cast<QLineEdit*>(focused);
        // Only line edits have a cursor; for the option and the button, only the click count is
        // checked.
        if (field)
            field->setCursorPosition(0);
        QTest::keyClick(focused, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(evaluated.count(), 1);
        // The key was the screen's, not the field's "end of line".
        if (field)
            QCOMPARE(field->cursorPosition(), 0);
        QVERIFY(dialogs.errors().isEmpty());
    }

    // With no sex chosen, Ctrl+E presses neither evaluation button and shows a prompt on the
    // screen instead of a modal message.
    void evaluationKeyAsksForTheSexChoice()
    {
        const LineEditsKeepCtrlE desktop;
        DialogAnswers dialogs;
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("sexto"));
        QSignalSpy hombre(Gui::control<QPushButton>(grade, QStringLiteral("Command3")), &QPushButton::clicked);
        QSignalSpy mujer(Gui::control<QPushButton>(grade, QStringLiteral("Command4")), &QPushButton::clicked);
        auto* prompt = Gui::control<QLabel>(grade, QStringLiteral("lblElijaSexo"));
        QVERIFY(!prompt->isVisible());
        QTest::keyClick(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre")), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(hombre.count() + mujer.count(), 0);
        // At once, on the screen, beside the options; no message to close.
        QVERIFY(prompt->isVisible());
        QCOMPARE(prompt->text(), QStringLiteral("Elija Hombre o Mujer"));
        // The two option rectangles are united, so the prompt can be checked to lie to their right
        // and within their height.
        const QRect options = Gui::control<QWidget>(grade, QStringLiteral("Option1"))
                                  ->geometry()
                                  .united(Gui::control<QWidget>(grade, QStringLiteral("Option2"))->geometry());
        QVERIFY(prompt->geometry().left() >= options.right());
        QVERIFY(prompt->geometry().top() >= options.top() && prompt->geometry().bottom() <= options.bottom());
        // The text's width in the label's own font has to fit the label, so that none of it is cut
        // off.
        QVERIFY(prompt->fontMetrics().horizontalAdvance(prompt->text()) <= prompt->width());
        // No modal widget is open, so nothing has to be closed before going on.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(dialogs.errors().isEmpty());

        // Choosing an option hides the prompt, and Ctrl+E then presses Command4 and nothing else.
        Gui::click(grade, QStringLiteral("Option2"));
        QVERIFY(!prompt->isVisible());
        QTest::keyClick(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre")), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(mujer.count(), 1);
        QVERIFY(!prompt->isVisible());
    }

    // Each field from txtedad on shows its unit as a placeholder and has a tooltip, and the
    // placeholders never reach the printed sheet.
    void entryFieldsNameWhatToTypeButNeverPrintIt()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("segundo"));
        // Six units for EntryFields 1 to 6: the age field, then the five test fields.
        const QStringList units{"años", "min.seg", "seg", "rep.", "rep.", "rep."};
        for (int i = 0; i < units.size(); ++i) {
            auto* field = Gui::control<QLineEdit>(grade, Gui::EntryFields[i + 1]);
            QCOMPARE(field->placeholderText(), units[i]);
            // Whole, not cut short: inside the field's frame and text margins.
            QVERIFY2(field->fontMetrics().horizontalAdvance(units[i]) <= field->width() - 8, qPrintable(units[i]));
            QVERIFY2(!field->toolTip().isEmpty(), qPrintable(field->objectName()));
        }
        QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtresistencia"))->toolTip(),
                 QStringLiteral("Tiempo de 400 m en minutos.segundos, de 1.00 a 9.59: 2.35 son 2 min 35 s. Si no hizo "
                                "la prueba: AUS ausente, LES lesionado, EXE exento"));
        // The codes fit the narrowest field, the counts' three letters.
        Gui::type(grade, QStringLiteral("txtabdominales"), QStringLiteral("EXE"));
        // The text reads back whole, so a count field takes all three letters of a code.
        QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtabdominales"))->text(), QStringLiteral("EXE"));
        // Cleared so that the field is empty again for the sheet comparison below.
        Gui::control<QLineEdit>(grade, QStringLiteral("txtabdominales"))->clear();

        // The sheet of a screen with empty fields is the sheet of the same screen without placeholders.
        grade->setFocus();
        // capture needs the GradeForm itself, so the screen has to be one.
        auto* form = qobject_cast<GradeForm*>(grade);
        QVERIFY(form);
        // Each call creates a PrintingState for the lambda's scope, captures the sheet while it
        // exists, and replays the sheet into an image.
        const auto printedSheet = [form] {
            const PrintingState printing(*form);
            return played(SheetDrawing::capture(*form));
        };
        const QImage withPlaceholders = printedSheet();
        QList<QLineEdit*> fields = grade->findChildren<QLineEdit*>();
        QStringList kept;
        // Every line edit's placeholder is saved and then cleared, in the order findChildren
        // returned the edits.
        for (QLineEdit* field : fields) {
            kept << field->placeholderText();
            field->setPlaceholderText(QString());
        }
        // Equal images mean the placeholders added nothing to the printed sheet.
        QCOMPARE(withPlaceholders, printedSheet());
        // Placeholders are restored by index, since fields and kept share the same order.
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setPlaceholderText(kept[i]);
        QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtvelocidad"))->placeholderText(), "seg");
    }

    // The stop reason has to show as a tooltip without any mouse movement, go away once the field
    // is mended, and still be there after Ctrl+E is released.
    void stopReasonShowsAtOnceBesideTheField()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        auto* field = Gui::control<QLineEdit>(grade, QStringLiteral("txtresistencia"));
        const QString hint = field->toolTip();
        // 2:35 has a colon where a number is expected, so the run stops at txtresistencia with the
        // reason Escriba un número.
        evaluateAsBoy(grade, QStringLiteral("2:35"));
        // No mouse has moved: the tooltip is up because the evaluation stopped.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Escriba un número"));
        QCOMPARE(field->toolTip(), QStringLiteral("Escriba un número"));
        // Mended, the field gives its hint again, and the reason does not come back as the key is let go.
        Gui::type(grade, QStringLiteral("txtresistencia"), QStringLiteral("2.35"));
        QCOMPARE(field->toolTip(), hint);
        // The short wait gives a returning tooltip the chance to appear before the test checks
        // that it stays hidden.
        QTest::qWait(20);
        QVERIFY(!QToolTip::isVisible());

        // Stopped by Ctrl+E from the field, the reason is still there once the keys are let go.
        Gui::type(grade, QStringLiteral("txtresistencia"), QStringLiteral("2:35"));
        // This time the run is started by Ctrl+E pressed inside the field.
        QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Escriba un número"));
        // The tooltip is hidden so that it does not stay up into the next test.
        QToolTip::hideText();
    }

    void screenReadersHearTheValues()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("PRIMERO"));
        // Before any evaluation, Label28 is heard as its own text.
        QCOMPARE(spokenValue(grade, QStringLiteral("Label28")),
                 Gui::control<QLabel>(grade, QStringLiteral("Label28"))->text());
        evaluateAsBoy(grade, QStringLiteral("2.35"));
        auto* mean = Gui::control<QLabel>(grade, QStringLiteral("Label19"));
        QVERIFY(!mean->text().isEmpty());
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(mean);
        // The mean cell's Name is a fixed label, and its Description is the score it currently
        // shows.
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("NIVEL PROMEDIO puntaje"));
        QCOMPARE(cell->text(QAccessible::Description), mean->text());
        QCOMPARE(spokenValue(grade, QStringLiteral("Label26")),
                 Gui::control<QLabel>(grade, QStringLiteral("Label26"))->text());

        // Page Down, sent to whatever widget has the focus, moves to the next record.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(spokenValue(grade, QStringLiteral("Label9")), QStringLiteral("2"));
        // The interface fetched earlier is asked again; an empty description shows that the cell
        // was cleared when the record changed.
        QCOMPARE(cell->text(QAccessible::Description), QString());
    }
};

// QTEST_MAIN creates the application; initTestCase points printing at m_printDir before any test
// that presses IMPRIMIR's shortcut.
QTEST_MAIN(GradeKeyboardTest)
#include "tst_grade_keyboard.moc"
