// The word that a file was saved, as the teacher meets it: its text and its two buttons, Enter and Escape taking
// "Aceptar", and "Abrir carpeta" handing the folder to the desktop, or saying so when the desktop cannot show it.

#include "forms/Dialogs.h"
#include "forms/DocumentOpener.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// Runs act on the message once it is on the screen, from the event loop its exec() runs.
void whenShown(std::function<void(QMessageBox*)> act)
{
    // The zero-delay shot runs on a later pass of the event loop, by which time showSaved has put
    // its box up and is waiting in it.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // On a pass where no QMessageBox is the active modal widget yet, the same act is
            // scheduled again, with no limit on how many times.
            whenShown(act);
            return;
        }
        // act is what closes the box here, by a click or a key, and that is what lets showSaved
        // return to the test.
        act(box);
    });
}

} // namespace

class SavedMessageTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_opened.clear();
        m_errors.clear();
        // The hook records each URL that DocumentOpener is given and answers with the outcome the
        // current row stored in m_outcome.
        DocumentOpener::setHook([this](const QUrl& url) {
            m_opened << url;
            return m_outcome;
        });
        // Only the error text is kept; the title is ignored, and each reported error adds one
        // entry to m_errors.
        Dialogs::setErrorHook([this](const QString&, const QString& text) { m_errors << text; });
    }
    void cleanup()
    {
        // Both hooks are reset after every row, so that lambdas capturing this do not outlive the
        // row that set them.
        DocumentOpener::setHook({});
        Dialogs::setErrorHook({});
    }

    void theButtonsAndWhatTheyDo_data()
    {
        // press is the objectName of a push button in the box; a value that names no button is
        // sent as a key, Return for Enter and Escape otherwise.
        QTest::addColumn<QString>("press"); // a button's name, or a key
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("error");
        QTest::newRow("Aceptar") << "cmdAceptar" << int(DocumentOpener::Outcome::Opened) << false << false;
        QTest::newRow("Enter") << "Enter" << int(DocumentOpener::Outcome::Opened) << false << false;
        QTest::newRow("Escape") << "Escape" << int(DocumentOpener::Outcome::Opened) << false << false;
        QTest::newRow("Abrir carpeta") << "cmdAbrirCarpeta" << int(DocumentOpener::Outcome::Opened) << true << false;
        // Only a press on the folder button reaches the hook; when it answers NoApplication, the
        // test expects one error and the folder to have been handed over anyway.
        QTest::newRow("no file manager") << "cmdAbrirCarpeta" << int(DocumentOpener::Outcome::NoApplication) << true
                                         << true;
    }
    void theButtonsAndWhatTheyDo()
    {
        QFETCH(QString, press);
        QFETCH(int, outcome);
        QFETCH(bool, opened);
        QFETCH(bool, error);
        // The int column is cast back to the enum; the hook reads it only when the folder button
        // is pressed.
        m_outcome = DocumentOpener::Outcome(outcome);
        const QString folder = QStringLiteral("/home/maestra/Documentos/KEVRA1");
        QString shownText, shownName;
        QStringList buttons;
        bool pressed = false;
        // The callback captures by reference, which is sound because it runs while showSaved is
        // still waiting, before any of these locals go out of scope.
        whenShown([&](QMessageBox* box) {
            shownText = box->text();
            shownName = box->objectName();
            // Each button is recorded as objectName=text and the list is sorted below, so the
            // check does not depend on the order the box gives its buttons.
            for (const QAbstractButton* button : box->buttons())
                buttons << button->objectName() + u'=' + button->text();
            if (auto* button = box->findChild<QPushButton*>(press))
                button->click();
            else
                QTest::keyClick(box, press == u"Enter" ? Qt::Key_Return : Qt::Key_Escape);
            // Set last, so it shows that the callback ran to the end before showSaved returned.
            pressed = true;
        });
        Dialogs::showSaved(nullptr, QStringLiteral("KEVRA 1 RESULTADOS"),
                           QStringLiteral("Se guardó la tabla de CUARTO GRADO en «%1/CUARTO GRADO.xlsx».").arg(folder),
                           folder);
        QVERIFY(pressed);
        QCOMPARE(shownName, QStringLiteral("dlgGuardado"));
        QCOMPARE(shownText,
                 QStringLiteral("Se guardó la tabla de CUARTO GRADO en «%1/CUARTO GRADO.xlsx».").arg(folder));
        buttons.sort();
        QCOMPARE(buttons,
                 (QStringList{QStringLiteral("cmdAbrirCarpeta=Abrir &carpeta"), QStringLiteral("cmdAceptar=Aceptar")}));
        // The folder must arrive as a file URL made from the local path, and only in the rows that
        // press the folder button.
        QCOMPARE(m_opened, opened ? QList<QUrl>{QUrl::fromLocalFile(folder)} : QList<QUrl>{});
        // One error is expected only in the NoApplication row, and its text must contain the
        // folder path.
        QCOMPARE(m_errors.size(), error ? 1 : 0);
        if (error)
            QVERIFY2(m_errors[0].contains(folder), qPrintable(m_errors[0]));
    }

private:
    QList<QUrl> m_opened;
    QStringList m_errors;
    // Every row overwrites this before the box is shown.
    DocumentOpener::Outcome m_outcome = DocumentOpener::Outcome::Opened;
};

// QTEST_MAIN creates the QApplication that the message box and timers need, and it runs init and
// cleanup around each data row.
QTEST_MAIN(SavedMessageTest)
#include "tst_saved_message.moc"
