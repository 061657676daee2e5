/*
 * Registers a factory for each screen name and wires the grade screens to the shared state. That
 * state records evaluations, renamings and dropped evaluations in the history and passes changes
 * on to the results screen. It also builds the callbacks through which the results screen reaches
 * grade screens by grade number. Grade screens are found through the navigation, so the results
 * screen depends on whichever grade screens are open at the time of each call.
 */
#include "app/Screens.h"

#include "app/MenuScreen.h"
#include "app/ScreenSet.h"
#include "app/SharedState.h"
#include "app/StartScreen.h"
#include "docs/FormatoScreen.h"
#include "docs/MetodologiaScreen.h"
#include "forms/Dialogs.h"
#include "forms/Navigation.h"
#include "grade_screen/ClassSheets.h"
#include "grade_screen/GradeForm.h"
#include "grade_screen/GradeInstance.h"
#include "grade_screen/GradeScreen.h"
#include "results/HistorialEvaluaciones.h"
#include "results_screen/ResultsScreen.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Linear search of the grade table; an unknown grade gives nullptr.
const GradeInstance* instanceOf(int grado)
{
    const auto found = std::find_if(GradeInstances.begin(), GradeInstances.end(),
                                    [grado](const GradeInstance& instance) { return instance.grado == grado; });
    return found == GradeInstances.end() ? nullptr : &*found;
}

// Finds only a screen already open, never creates one; a missing grade or a closed screen gives
// nullptr.
GradeScreen* openScreenOf(Navigation& navigation, int grado)
{
    const GradeInstance* instance = instanceOf(grado);
    return instance ? qobject_cast<GradeScreen*>(navigation.find(QString::fromLatin1(instance->screen))) : nullptr;
}

} // namespace

ResultsScreen::Grades resultsScreenGrades(Navigation& navigation, std::function<int()> lastUsed)
{
    ResultsScreen::Grades grades;
    for (const GradeInstance& instance : GradeInstances)
        grades.tabs.append({.grado = instance.grado,
                            .label = QString::fromLatin1(instance.label),
                            .archivo = QString::fromLatin1(instance.archivo)});
    // Nothing while the grade's screen is not open, so the caller falls back to what it reads
    // itself.
    grades.tableAsShown = [&navigation](int grado) -> std::optional<TablaRegistros> {
        if (const GradeScreen* screen = openScreenOf(navigation, grado))
            return screen->tableAsShown();
        return std::nullopt;
    };
    grades.settleUnsaved = [&navigation](int grado) {
        GradeScreen* screen = openScreenOf(navigation, grado);
        // A grade with no open screen has nothing unsaved and counts as settled.
        return !screen || screen->settleUnsavedWork();
    };
    grades.saveTable = [&navigation](int grado, const TablaRegistros& tabla) -> std::optional<QString> {
        if (GradeScreen* screen = openScreenOf(navigation, grado))
            return screen->saveTable(tabla);
        // The returned text is the failure; an open screen's saveTable answer is passed on as it
        // is.
        return QStringLiteral("La pantalla del grado se cerró antes de guardar la lista.");
    };
    grades.openPupil = [&navigation](int grado, int numero) {
        // Unlike the others, this goes through show, so the grade screen is created if needed
        // before the pupil's record is shown.
        if (const GradeInstance* instance = instanceOf(grado))
            if (auto* screen = qobject_cast<GradeScreen*>(navigation.show(QString::fromLatin1(instance->screen))))
                screen->showRecord(numero);
    };
    grades.sheets = [](int grado, const QList<ResultadoAlumno>& alumnos) {
        const GradeInstance* instance = instanceOf(grado);
        // Today's date text goes on the sheets; an unknown grade gives no sheets.
        return instance ? ClassSheets::capture(*instance, alumnos, GradeForm::todayText())
                        : QList<SheetDrawing::Sheet>();
    };
    grades.lastUsed = std::move(lastUsed);
    grades.closeGradeScreens = [&navigation](QWidget* asking) {
        QList<GradeScreen*> open;
        QStringList names;
        for (const GradeInstance& instance : GradeInstances)
            if (GradeScreen* screen = openScreenOf(navigation, instance.grado)) {
                open << screen;
                names << QString::fromLatin1(instance.label);
            }
        // With no grade screen open there is nothing to ask.
        if (open.isEmpty())
            return true;
        // "No" leaves every screen open and returns false.
        if (!Dialogs::askYesNo(
                asking, QStringLiteral("Cerrar grados"),
                QStringLiteral("Antes hay que cerrar %1: %2. ¿Cerrar ahora? Si hay cambios sin "
                               "guardar, se le preguntará por ellos.")
                    .arg(open.size() == 1 ? QStringLiteral("esta pantalla") : QStringLiteral("estas pantallas"),
                         names.join(QStringLiteral(", ")))))
            return false;
        for (GradeScreen* screen : std::as_const(open)) {
            // A screen that refuses to close stops the loop; the screens before it are already
            // closed and deleted.
            if (!screen->close())
                return false;
            // A closed screen gives up its grade's lock only once deleted. It goes now, and it alone: whatever else
            // waits to be deleted (the dialog that asked for this, mid-signal) goes when its turn comes.
            delete screen;
        }
        return true;
    };
    return grades;
}

void registerScreens(ScreenSet& screens)
{
    // Parented to the screen set, so it is deleted with the set's children, after the set's
    // destructor has deleted its screens.
    auto* shared = new SharedState(&screens);
    screens.add(QStringLiteral("ENTRADA"), [](ScreenSet& set) { return new StartScreen(set); });
    screens.add(QStringLiteral("frmMenu"), [](ScreenSet& set) { return new MenuScreen(set); });
    screens.add(QStringLiteral("metodologia"), [](ScreenSet& set) { return new MetodologiaScreen(set); });
    screens.add(QStringLiteral("frmFormato"), [](ScreenSet& set) { return new FormatoScreen(set); });
    for (const GradeInstance& instance : GradeInstances)
        screens.add(QString::fromLatin1(instance.screen), [&instance, shared](ScreenSet& set) -> QWidget* {
            // A creation that ended the program gives nullptr, which ScreenSet::show passes on.
            GradeScreen* screen = GradeScreen::create(instance, set);
            if (!screen)
                return nullptr;
            // The grade becomes the last used as soon as its screen is made, and again whenever
            // the screen is activated.
            shared->follow(screen, instance.grado);
            // The order is kept here, and only here: the evaluation goes into the history first, and the results
            // screen hears of it after, since it reads the pupil's sex and date from the history.
            QObject::connect(screen, &GradeScreen::evaluated, shared,
                             [screen, shared, grado = instance.grado, archivo = QString::fromLatin1(instance.archivo)](
                                 int numero, const QString& nombre, const QString& edad, Sexo sexo,
                                 const EntradasPrueba& entradas, const CeldasResultado& celdas, bool setsSex) {
                                 // The evaluation is dated when the signal arrives, not by the
                                 // grade screen.
                                 shared->anotar(screen, {.fecha = QDateTime::currentDateTime(),
                                                         .archivo = archivo,
                                                         .numero = numero,
                                                         .nombre = nombre,
                                                         .edad = edad,
                                                         .sexo = sexo,
                                                         .entradas = entradas,
                                                         .celdas = celdas,
                                                         .fijaSexo = setsSex});
                                 shared->gradeChanged(grado);
                             });
            // The sex and the age follow the pupil on the grade screen, and a renamed pupil stays the same pupil.
            screen->setPupilLookup([screen, shared, archivo = QString::fromLatin1(instance.archivo)](
                                       int numero) -> std::optional<GradeScreen::KnownPupil> {
                // A known pupil brings their name, sex, birth date and last evaluation; otherwise
                // the grade screen keeps its own values.
                if (const auto alumno = shared->pupilIn(screen, archivo, numero))
                    return GradeScreen::KnownPupil{alumno->nombre, alumno->sexo, alumno->nacimiento,
                                                   shared->lastEvaluationOf(screen, alumno->id)};
                return std::nullopt;
            });
            QObject::connect(screen, &GradeScreen::pupilNamed, shared,
                             [screen, shared, grado = instance.grado, archivo = QString::fromLatin1(instance.archivo)](
                                 int numero, const QString& before, const QString& nombre,
                                 HistorialEvaluaciones::Decision decision) {
                                 shared->nombrar(screen, archivo, numero, before, nombre, decision);
                                 shared->gradeChanged(grado);
                             });
            QObject::connect(screen, &GradeScreen::evaluationsDropped, shared,
                             [screen, shared, grado = instance.grado,
                              archivo = QString::fromLatin1(instance.archivo)](const QMap<int, QDateTime>& since) {
                                 shared->olvidar(screen, archivo, since);
                                 shared->gradeChanged(grado);
                             });
            // A table change alone touches no history, only the results screen.
            QObject::connect(screen, &GradeScreen::tableChanged, shared,
                             [shared, grado = instance.grado] { shared->gradeChanged(grado); });
            return screen;
        });
    screens.add(QStringLiteral("frmResultados"), [shared](ScreenSet& set) -> QWidget* {
        // The last used grade is read each time the results screen asks, not fixed here.
        ResultsScreen::Grades grades = resultsScreenGrades(set, [shared] { return shared->lastGrado(); });
        // Opened once the screen has shown its first frame, so its message has that window.
        grades.history = [shared, &set] { return shared->history(set.find(QStringLiteral("frmResultados"))); };
        grades.fijarSexo = [shared](QWidget* asking, const QString& archivo, int numero, const QString& nombre,
                                    std::optional<Sexo> sexo) {
            shared->fijarSexo(asking, archivo, numero, nombre, sexo);
        };
        grades.unir = [shared](QWidget* asking, qint64 queda, qint64 seVa) { shared->unir(asking, queda, seVa); };
        auto* screen = new ResultsScreen(set, nullptr, std::move(grades));
        // From here on, grade changes and the pending count reach this screen.
        shared->setResultsScreen(screen);
        return screen;
    });
}
