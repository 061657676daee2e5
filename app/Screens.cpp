#include "app/Screens.h"

#include "app/MenuScreen.h"
#include "app/ScreenSet.h"
#include "app/StartScreen.h"
#include "docs/FormatoScreen.h"
#include "docs/MetodologiaScreen.h"
#include "forms/Dialogs.h"
#include "grade_screen/GradeScreen.h"
#include "results/HistorialEvaluaciones.h"
#include "results_screen/ResultsScreen.h"

#include <QDateTime>
#include <QEvent>

#include <memory>

namespace {

// What the screens share: the history of evaluations, opened where the program runs when it is first needed (so a
// program that only looks at its screens leaves no database behind), and the grade whose screen was used last.
// Owned by the screen set and gone after its screens.
class SharedState : public QObject
{
public:
    explicit SharedState(QObject* parent) : QObject(parent) {}

    // The history, or nullptr when it cannot be used; the first failure is told once, on the screen that asked.
    HistorialEvaluaciones* history(QWidget* asking)
    {
        if (!m_history) {
            m_history = std::make_unique<HistorialEvaluaciones>(HistorialEvaluaciones::nombreArchivo());
            if (const auto failure = m_history->abrir())
                tellOnce(asking, *failure);
        }
        return m_history->disponible() ? m_history.get() : nullptr;
    }

    void anotar(QWidget* asking, const HistorialEvaluaciones::Evaluacion& evaluacion)
    {
        if (HistorialEvaluaciones* h = history(asking))
            if (const auto failure = h->anotar(evaluacion))
                tellOnce(asking, *failure);
    }

    // From now on, activating this grade screen makes its grade the one used last.
    void follow(GradeScreen* screen, int grado)
    {
        screen->installEventFilter(this);
        m_lastGrado = grado;
    }

    int lastGrado() const { return m_lastGrado; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            for (const GradeInstance& grado : GradeInstances)
                if (watched->objectName() == QLatin1String(grado.screen))
                    m_lastGrado = grado.grado;
        return QObject::eventFilter(watched, event);
    }

private:
    // The teacher hears of a database that does not work once, not at every evaluation.
    void tellOnce(QWidget* asking, const QString& message)
    {
        if (m_told)
            return;
        m_told = true;
        Dialogs::showError(asking, asking ? asking->windowTitle() : QStringLiteral("KEVRA 1"), message);
    }

    std::unique_ptr<HistorialEvaluaciones> m_history;
    int m_lastGrado = 0;
    bool m_told = false;
};

} // namespace

void registerScreens(ScreenSet& screens)
{
    auto* shared = new SharedState(&screens);
    screens.add(QStringLiteral("ENTRADA"), [](ScreenSet& set) { return new StartScreen(set); });
    screens.add(QStringLiteral("frmMenu"), [](ScreenSet& set) { return new MenuScreen(set); });
    screens.add(QStringLiteral("metodologia"), [](ScreenSet& set) { return new MetodologiaScreen(set); });
    screens.add(QStringLiteral("frmFormato"), [](ScreenSet& set) { return new FormatoScreen(set); });
    for (const GradeInstance& grado : GradeInstances)
        screens.add(QString::fromLatin1(grado.screen), [&grado, shared](ScreenSet& set) -> QWidget* {
            GradeScreen* screen = GradeScreen::create(grado, set);
            if (!screen)
                return nullptr;
            shared->follow(screen, grado.grado);
            QObject::connect(screen, &GradeScreen::evaluated, shared,
                             [screen, shared, archivo = QString::fromLatin1(grado.archivo)](
                                 int numero, const QString& nombre, const QString& edad, Sexo sexo,
                                 const EntradasPrueba& entradas, const CeldasResultado& celdas) {
                                 shared->anotar(screen, {.fecha = QDateTime::currentDateTime(),
                                                         .archivo = archivo,
                                                         .numero = numero,
                                                         .nombre = nombre,
                                                         .edad = edad,
                                                         .sexo = sexo,
                                                         .entradas = entradas,
                                                         .celdas = celdas});
                             });
            return screen;
        });
    screens.add(QStringLiteral("frmResultados"), [shared](ScreenSet& set) -> QWidget* {
        // The history is opened before the screen exists, so its message has no window of its own yet.
        HistorialEvaluaciones* history = shared->history(set.find(QStringLiteral("frmMenu")));
        return new ResultsScreen(set, history, [shared] { return shared->lastGrado(); });
    });
}
