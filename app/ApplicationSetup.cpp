#include "app/ApplicationSetup.h"

#include "evaluation/NumberText.h"
#include "forms/Fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's own texts (the buttons of messages, the file and print dialogs, the entries' context menu) in Spanish, as
// the screens are. The program's texts are Spanish already and take no translation.
void installQtTranslation()
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void setUpApplication()
{
    // The application object has just set the C library's locale from the environment; numbers in C libraries
    // (libxlsxwriter's printf) must not follow it. Every text the teacher reads takes its format from QLocale.
    NumberText::keepCNumericLocale();
    // Ties the windows to the installed desktop entry, whose name and icon the desktop shows for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kevra1.kevra1"));
    // Fusion draws buttons in their palette's colour, which the screens rely on.
    QApplication::setStyle(QStringLiteral("Fusion"));
    installQtTranslation();
    // The screens' own face as the default too: a line edit lays out its text once in the default font before it
    // takes its own, and a default face of the desktop's would be one more font to load on a grade screen's first
    // opening.
    QApplication::setFont(Fonts::sansSerif(8.25));
}
