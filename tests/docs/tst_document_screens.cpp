// The two document screens as the teacher meets them: their windows, the way back to the start
// screen, and the document icon that hands a private copy of its document to the word processor.

#include "forms/DocumentOpener.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/Resources.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

namespace {

// Where the copies go while a test runs: a folder of the test's own, as the temporary folder. Made after the
// ProgramFixture, whose working directory is a temporary folder too and belongs elsewhere.
class PrivateTemp
{
public:
    PrivateTemp() : m_saved(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_dir.path().toLocal8Bit()); }
    ~PrivateTemp()
    {
        // isNull tells an unset TMPDIR apart from one set to an empty value, so the destructor can
        // put back exactly what was there. The destructor body runs before m_dir is destroyed, so
        // TMPDIR is restored before the test's folder is removed.
        if (m_saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_saved);
    }
    // canonicalPath resolves links in the temporary folder's path, so it compares equal to the
    // absolute paths that the copies' URLs resolve to.
    QString path() const { return QDir(m_dir.path()).canonicalPath(); }
    // The program's own folder in it, where the copies go.
    QString copies() const { return path() + QStringLiteral("/kevra1-") + QString::number(::getuid()); }
    // Only plain files are listed, so the tests count copies and not the folder's own entries.
    QStringList files() const { return QDir(copies()).entryList(QDir::Files); }

private:
    // Declared before m_saved, so the folder is created under the caller's temporary folder before
    // the constructor body redirects TMPDIR into it.
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

} // namespace

class DocumentScreensTest : public QObject
{
    Q_OBJECT

private:
    // Every URL that reached the hook, in order. Tests read it to learn where the copy was
    // written.
    QList<QUrl> m_opened;
    // What the hook answers on the next open. Tests change it to make the opener fail.
    DocumentOpener::Outcome m_outcome = DocumentOpener::Outcome::Opened;
    DialogAnswers m_dialogs;

private slots:
    void initTestCase() { preparePrograms(); }

    // Runs before every test and every data row, so URLs, error dialogs and a failing outcome from
    // one row never leak into the next.
    void init()
    {
        m_opened.clear();
        m_dialogs.clear();
        m_outcome = DocumentOpener::Outcome::Opened;
        // The hook stands in for launching a real application: it records the URL and answers with
        // whatever m_outcome holds at the time of the call.
        DocumentOpener::setHook([this](const QUrl& url) {
            m_opened << url;
            return m_outcome;
        });
    }

    // Clears the hook after each test, so no later code calls back into a finished test object.
    void cleanup() { DocumentOpener::setHook({}); }

    void windowsHaveTheirTitleSizeAndColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("ownIcon");
        QTest::newRow("metodologia") << "metodologia"
                                     << "KEVRA 1 METODOLOGIA" << QColor(255, 128, 0) << true;
        QTest::newRow("frmFormato") << "frmFormato"
                                    << "Kevra Formatos" << QColor(0, 0, 255) << false;
    }

    void windowsHaveTheirTitleSizeAndColours()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QColor, background);
        QFETCH(bool, ownIcon);
        ProgramFixture program;
        QWidget* screen = program.show(name);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), title);
        // 4680 x 3195 twips, its client area 4980 twips from the left and 3105 from the top.
        QCOMPARE(screen->size(), QSize(312, 213));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(screen->minimumSize(), screen->maximumSize());
        // At 15 twips per pixel, 4980 / 15 = 332 and 3105 / 15 = 207. Likewise 4680 / 15 = 312 and
        // 3195 / 15 = 213 give the size.
        QCOMPARE(screen->geometry().topLeft(), QPoint(332, 207));
        const Qt::WindowFlags flags = screen->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // WA_SetWindowIcon is true only when an icon was set on this window itself. frmFormato is
        // expected to keep the inherited one.
        QCOMPARE(screen->testAttribute(Qt::WA_SetWindowIcon), ownIcon);
        // (4, 4) lies clear of every control, so the pixel there shows the form's background.
        QCOMPARE(Gui::pixelAt(screen, QPoint(4, 4)), background);

        // SALIR shows its red face beside the caption.
        auto* exit = Gui::control<QPushButton>(screen, QStringLiteral("Command1"));
        QCOMPARE(exit->text(), QStringLiteral("SALIR"));
        // Sampled 4 pixels in from the button's left edge, at half its height, mapped into the
        // screen's coordinates.
        const QColor face = Gui::pixelAt(screen, exit->mapTo(screen, QPoint(4, exit->height() / 2)));
        QVERIFY2(face.red() > 215 && face.green() < 40 && face.blue() < 40, qPrintable(face.name()));
        // Nothing but SALIR takes the focus, and Enter is not turned into Tab.
        QApplication::setActiveWindow(screen);
        // Activation and focus arrive through the event loop, so the check is retried until it
        // holds or times out.
        QTRY_COMPARE(QApplication::focusWidget(), exit);
        QTest::keyClick(exit, Qt::Key_Return);
        // If Enter were turned into Tab, focus would move off SALIR, provided some other control
        // could take it.
        QCOMPARE(QApplication::focusWidget(), exit);
    }

    void textsFitTheirLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("metodologia") << "metodologia";
        QTest::newRow("frmFormato") << "frmFormato";
    }

    void textsFitTheirLabels()
    {
        QFETCH(QString, name);
        ProgramFixture program;
        QWidget* screen = program.show(name);
        for (QLabel* label : screen->findChildren<QLabel*>()) {
            const QString what = label->objectName() + QLatin1String(": ") + label->text();
            // Wrapped labels are checked by the height their text needs at the current width.
            // Single-line labels are checked by their preferred width.
            if (label->wordWrap())
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(what));
            else
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(what));
            // Also fails if a label lies partly outside the window.
            QVERIFY2(screen->rect().contains(label->geometry()), qPrintable(what));
        }
        // The instructions sit below the icon, and the icon is not covered.
        auto* icon = Gui::control<QWidget>(screen, QStringLiteral("OLE1"));
        // childAt returns the topmost child at that point, so this fails if a label overlaps the
        // icon's centre.
        QCOMPARE(screen->childAt(icon->geometry().center()), icon);
    }

    void formatoExitHidesItAndFormatoBringsBackTheSameScreen()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        // On the start screen, Command2 opens frmFormato and Command3 opens metodologia.
        Gui::click(start, "Command2");
        QPointer<QWidget> sheet = program.screens().find(QStringLiteral("frmFormato"));
        QVERIFY(sheet && sheet->isVisible());

        Gui::click(sheet, "Command1");
        // The QPointer is still non-null, so SALIR hid the sheet rather than deleting it.
        QVERIFY(sheet);
        QVERIFY(!sheet->isVisible());
        QVERIFY(start->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), start);

        Gui::click(start, "Command2");
        // The second click must bring back the same object, not build a new window.
        QCOMPARE(program.screens().find(QStringLiteral("frmFormato")), sheet.data());
        QVERIFY(sheet->isVisible());
        QCOMPARE(Gui::windowCount(QStringLiteral("frmFormato")), 1);
        QTRY_COMPARE(QApplication::activeWindow(), sheet.data());
    }

    void metodologiaExitLeavesItOpenBehindTheStartScreen()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        Gui::click(start, "Command3");
        QPointer<QWidget> method = program.screens().find(QStringLiteral("metodologia"));
        QVERIFY(method && method->isVisible());

        Gui::click(method, "Command1");
        // Here SALIR leaves the window both alive and visible, and only activation moves back to
        // the start screen.
        QVERIFY(method);
        QVERIFY(method->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), start);

        Gui::click(start, "Command3");
        QCOMPARE(program.screens().find(QStringLiteral("metodologia")), method.data());
        QCOMPARE(Gui::windowCount(QStringLiteral("metodologia")), 1);
        QTRY_COMPARE(QApplication::activeWindow(), method.data());
    }

    void doubleClickHandsOverAPrivateCopy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resource");
        QTest::newRow("metodologia") << "metodologia"
                                     << ":/documents/metodologia.doc";
        QTest::newRow("frmFormato") << "frmFormato"
                                    << ":/documents/formato.doc";
    }

    void doubleClickHandsOverAPrivateCopy()
    {
        QFETCH(QString, name);
        QFETCH(QString, resource);
        ProgramFixture program;
        // Made after the fixture, so TMPDIR points at this folder only while the screens run.
        PrivateTemp temp;
        QWidget* screen = program.show(name);
        auto* icon = Gui::control<QWidget>(screen, QStringLiteral("OLE1"));
        QVERIFY(icon);

        // Each double click should reach the hook exactly once.
        QTest::mouseDClick(icon, Qt::LeftButton);
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened[0].isLocalFile());
        const QFileInfo copy(m_opened[0].toLocalFile());
        QCOMPARE(copy.absolutePath(), temp.copies());
        QCOMPARE(copy.suffix(), QStringLiteral("doc"));
        QFile file(copy.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray embedded = Resources::bytes(resource);
        QVERIFY(!embedded.isEmpty());
        // The copy must match the embedded resource byte for byte. The empty check keeps two empty
        // byte arrays from passing as equal.
        QCOMPARE(file.readAll(), embedded);
        // The mode bits: read for the owner, nothing else. (The "User" bits tell what the one
        // running the test may do, which for root is everything.)
        const QFileDevice::Permissions user = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        // Masking out the User bits leaves the mode bits: 0400 for the copy here and 0700 for the
        // folder below.
        QCOMPARE(copy.permissions() & ~user, QFileDevice::Permissions(QFileDevice::ReadOwner));
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        QCOMPARE(QFileInfo(temp.copies()).permissions() & ~user, owner);
        QVERIFY(m_dialogs.errors().isEmpty());

        // Each double click makes a new copy under a new name; the earlier one is left alone.
        QTest::mouseDClick(icon, Qt::LeftButton);
        QCOMPARE(m_opened.size(), 2);
        // A second copy gets a different name, and both files stay in the folder.
        QVERIFY(m_opened[1] != m_opened[0]);
        QCOMPARE(temp.files().size(), 2);
    }

    void singleClickOpensNothing()
    {
        ProgramFixture program;
        PrivateTemp temp;
        QWidget* screen = program.show(QStringLiteral("metodologia"));
        auto* icon = Gui::control<QWidget>(screen, QStringLiteral("OLE1"));
        QTest::mouseClick(icon, Qt::LeftButton);
        // Far enough apart in time not to pair up into a double click.
        QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(), 1000);
        // A double click with the right button must not open anything either.
        QTest::mouseDClick(icon, Qt::RightButton);
        QVERIFY(m_opened.isEmpty());
        QVERIFY(temp.files().isEmpty());
        QVERIFY(m_dialogs.errors().isEmpty());
    }

    void failingOpenerSaysWhyAndWhereTheDocumentIs_data()
    {
        QTest::addColumn<DocumentOpener::Outcome>("outcome");
        QTest::addColumn<QString>("why");
        QTest::newRow("no opener") << DocumentOpener::Outcome::NoOpener
                                   << "No se pudo abrir el documento: este equipo no tiene un programa que abra "
                                      "documentos (xdg-open, del paquete xdg-utils).";
        QTest::newRow("no word processor")
            << DocumentOpener::Outcome::NoApplication
            << "No se pudo abrir el documento: no hay un procesador de textos para documentos de Word (.doc). "
               "Instale uno, por ejemplo LibreOffice Writer o AbiWord.";
    }

    void failingOpenerSaysWhyAndWhereTheDocumentIs()
    {
        QFETCH(DocumentOpener::Outcome, outcome);
        QFETCH(QString, why);
        ProgramFixture program;
        PrivateTemp temp;
        QWidget* screen = program.show(QStringLiteral("frmFormato"));
        // Set after the screen is shown; the hook reads m_outcome only when the double click
        // reaches it.
        m_outcome = outcome;
        QTest::mouseDClick(Gui::control<QWidget>(screen, QStringLiteral("OLE1")), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_dialogs.errors().size(), 1);
        const QString path = QDir::toNativeSeparators(m_opened[0].toLocalFile());
        // The dialog joins the reason, a fixed line and the copy's path with native separators, so
        // the teacher can find the document by hand.
        QCOMPARE(m_dialogs.errors()[0], why + QStringLiteral("\nEl documento quedó guardado en:\n") + path);
        // When the opener fails, the copy is kept.
        QVERIFY(QFileInfo::exists(path));
    }

    void copiesOlderThanADayGoAtTheNextOpening()
    {
        PrivateTemp temp;
        QVERIFY(QDir().mkpath(temp.copies()));
        // The folder is given the owner-only mode that the copy test checks for, before files are
        // placed in it.
        QFile::setPermissions(temp.copies(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QDateTime now = QDateTime::currentDateTime();
        // The two times fall on either side of one day: 25 hours old must go, 23 hours old must
        // stay.
        const QList<std::pair<QString, QDateTime>> earlier{
            {QStringLiteral("metodologia-viejo.doc"), now.addSecs(-25 * 3600)},
            {QStringLiteral("formato-de-hoy.doc"), now.addSecs(-23 * 3600)}};
        for (const auto& [name, time] : earlier) {
            QFile copy(QDir(temp.copies()).filePath(name));
            QVERIFY(copy.open(QIODevice::WriteOnly));
            // Only the modification time is set back; the files themselves stay empty.
            QVERIFY(copy.setFileTime(time, QFileDevice::FileModificationTime));
        }

        ProgramFixture program;
        QWidget* screen = program.show(QStringLiteral("metodologia"));
        // Opening the program and its screens removes nothing.
        QCOMPARE(temp.files().size(), 2);
        QTest::mouseDClick(Gui::control<QWidget>(screen, QStringLiteral("OLE1")), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 1);
        const QString fresh = QFileInfo(m_opened[0].toLocalFile()).fileName();
        // Sorted so that the comparison does not depend on the order the folder lists names in.
        QStringList expected{QStringLiteral("formato-de-hoy.doc"), fresh};
        expected.sort();
        QCOMPARE(temp.files(), expected);
        QVERIFY(m_dialogs.errors().isEmpty());
    }

    void aLinkInPlaceOfThePrivateFolderIsNotFollowed()
    {
        PrivateTemp temp;
        QTemporaryDir elsewhere;
        // A link sits where the program's own folder should be and points at a folder outside
        // TMPDIR.
        QVERIFY(QFile::link(elsewhere.path(), temp.copies()));
        ProgramFixture program;
        QWidget* screen = program.show(QStringLiteral("metodologia"));
        QTest::mouseDClick(Gui::control<QWidget>(screen, QStringLiteral("OLE1")), Qt::LeftButton);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_dialogs.errors().size(), 1);
        // Nothing was written through the link, and the failure was reported in one dialog.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    void desktopIsAskedForAWordProcessorBeforeAnythingIsLaunched_data()
    {
        QTest::addColumn<QString>("xdgMime");
        QTest::addColumn<DocumentOpener::Outcome>("outcome");
        // A desktop whose registry knows no application for Word documents: nothing is launched.
        QTest::newRow("no word processor") << "#!/bin/sh\nexit 0\n" << DocumentOpener::Outcome::NoApplication;
        // No xdg-utils at all: neither the question nor the opening can be made.
        QTest::newRow("no opener") << "" << DocumentOpener::Outcome::NoOpener;
    }

    void desktopIsAskedForAWordProcessorBeforeAnythingIsLaunched()
    {
        QFETCH(QString, xdgMime);
        QFETCH(DocumentOpener::Outcome, outcome);
        // The test hook is dropped so that DocumentOpener::open runs its own lookup. init installs
        // the hook again before the next test.
        DocumentOpener::setHook({});
        QTemporaryDir bin;
        // An empty script means no xdg-mime is put in the folder at all, which stands for a
        // machine without xdg-utils.
        if (!xdgMime.isEmpty()) {
            QFile script(bin.filePath(QStringLiteral("xdg-mime")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(xdgMime.toUtf8());
            script.close();
            // Marked executable so that a PATH lookup finds it.
            QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        // PATH holds only this folder, so no real xdg-mime or xdg-open can be found.
        qputenv("PATH", bin.path().toLocal8Bit());
        const DocumentOpener::Outcome got =
            DocumentOpener::open(QUrl::fromLocalFile(bin.filePath(QStringLiteral("x.doc"))), "application/msword");
        // PATH is restored before QCOMPARE, because a failing comparison returns from the test at
        // once.
        qputenv("PATH", path);
        QCOMPARE(got, outcome);
    }

    void missingTemporaryFolderSaysSoAndOpensNothing()
    {
        ProgramFixture program;
        PrivateTemp temp;
        // TMPDIR now names a subfolder, "borrada", that was never created, inside the test's own
        // folder.
        qputenv("TMPDIR", QDir(temp.path()).filePath(QStringLiteral("borrada")).toLocal8Bit());
        QWidget* screen = program.show(QStringLiteral("metodologia"));
        QTest::mouseDClick(Gui::control<QWidget>(screen, QStringLiteral("OLE1")), Qt::LeftButton);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_dialogs.errors().size(), 1);
        QVERIFY2(m_dialogs.errors()[0].startsWith(QStringLiteral("No se pudo preparar el documento")),
                 qPrintable(m_dialogs.errors()[0]));
        // Nor did the copy go anywhere else.
        QVERIFY(QDir::current().entryList({QStringLiteral("metodologia-*.doc")}, QDir::Files).isEmpty());
        QVERIFY(QDir::root().entryList({QStringLiteral("metodologia-*.doc")}, QDir::Files).isEmpty());
    }
};

// QTEST_MAIN makes the QApplication that the widgets, focus and window activation above need.
QTEST_MAIN(DocumentScreensTest)
#include "tst_document_screens.moc"
