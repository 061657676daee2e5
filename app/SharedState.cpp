#include "app/SharedState.h"

#include "forms/Dialogs.h"
#include "grade_screen/GradeInstance.h"
#include "grade_screen/GradeScreen.h"
#include "results_screen/ResultsScreen.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

SharedState::SharedState(QObject* parent) : QObject(parent) {}

SharedState::~SharedState() = default;

HistorialEvaluaciones* SharedState::history(QWidget* asking)
{
    if (!m_history) {
        m_history = std::make_unique<HistorialEvaluaciones>(HistorialEvaluaciones::nombreArchivo());
        if (const auto failure = m_history->abrir())
            tellOnce(asking, *failure);
    }
    return m_history->disponible() ? m_history.get() : nullptr;
}

void SharedState::anotar(QWidget* asking, const HistorialEvaluaciones::Evaluacion& evaluacion)
{
    if (HistorialEvaluaciones* h = history(asking))
        if (const auto failure = h->anotar(evaluacion))
            tellOnce(asking, *failure);
}

void SharedState::olvidar(QWidget* asking, const QString& archivo, const QMap<int, QDateTime>& desde)
{
    if (HistorialEvaluaciones* h = history(asking))
        if (const auto failure = h->olvidarEvaluaciones(archivo, desde))
            tellOnce(asking, *failure);
}

void SharedState::follow(GradeScreen* screen, int grado)
{
    screen->installEventFilter(this);
    m_lastGrado = grado;
}

void SharedState::setResultsScreen(ResultsScreen* screen)
{
    m_results = screen;
}

void SharedState::gradeChanged(int grado)
{
    ResultsScreen* results = m_results;
    if (!results)
        return;
    // Dropped with the results screen when it goes before the event loop comes back.
    QMetaObject::invokeMethod(
        results, [results, grado] { results->gradeChanged(grado); }, Qt::QueuedConnection);
}

bool SharedState::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        for (const GradeInstance& instance : GradeInstances)
            if (watched->objectName() == QLatin1String(instance.screen))
                m_lastGrado = instance.grado;
    return QObject::eventFilter(watched, event);
}

void SharedState::tellOnce(QWidget* asking, const QString& message)
{
    if (m_told)
        return;
    m_told = true;
    Dialogs::showError(asking, asking ? asking->windowTitle() : QStringLiteral("KEVRA 1"), message);
}
