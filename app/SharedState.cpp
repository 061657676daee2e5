/*
 * Holds the history object, opened lazily on first use, and routes every write through afterWrite.
 * afterWrite tells a new failure cause once, updates the pending count on the results screen and
 * runs a retry timer while writes are waiting. Pending writes are retried by that timer, when a
 * grade screen is hidden, when the application is about to quit, and in the destructor. The
 * results screen hears of grade changes through queued calls, so it reads them after the current
 * step has finished.
 */
#include "app/SharedState.h"

#include "forms/Dialogs.h"
#include "grade_screen/GradeInstance.h"
#include "grade_screen/GradeScreen.h"
#include "results_screen/ResultsScreen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

// The timer is a child, so it is deleted with this object.
SharedState::SharedState(QObject* parent) : QObject(parent), m_retry(new QTimer(this))
{
    m_retry->setInterval(RetryInterval);
    // Retries are told on the last screen that asked, which may be gone by then.
    connect(m_retry, &QTimer::timeout, this, [this] { writePending(m_lastAsking); });
    // Only an ending through the event loop emits this; the destructor covers the rest.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SharedState::writeAtEnd);
}

SharedState::~SharedState()
{
    // Ended without the event loop's end (the screen set's own ending): a last try, with no one left to tell.
    if (m_history && m_history->hayPendientes())
        m_history->escribirPendientes();
}

HistorialEvaluaciones& SharedState::historyObject(QWidget* asking)
{
    // The object is kept even when opening failed, so later calls do not try to open it again;
    // availability is checked through disponible.
    if (!m_history) {
        m_history = std::make_unique<HistorialEvaluaciones>(HistorialEvaluaciones::nombreArchivo());
        if (const auto failure = m_history->abrir())
            tellOnce(asking, *failure);
    }
    return *m_history;
}

HistorialEvaluaciones* SharedState::history(QWidget* asking)
{
    HistorialEvaluaciones& h = historyObject(asking);
    return h.disponible() ? &h : nullptr;
}

void SharedState::anotar(QWidget* asking, const HistorialEvaluaciones::Evaluacion& evaluacion)
{
    afterWrite(asking, historyObject(asking).anotar(evaluacion));
}

void SharedState::fijarSexo(QWidget* asking, const QString& archivo, int numero, const QString& nombre,
                            std::optional<Sexo> sexo)
{
    afterWrite(asking, historyObject(asking).fijarSexo(archivo, numero, nombre, sexo));
}

void SharedState::nombrar(QWidget* asking, const QString& archivo, int numero, const QString& anterior,
                          const QString& nombre, HistorialEvaluaciones::Decision decision)
{
    afterWrite(asking, historyObject(asking).nombrar(archivo, numero, anterior, nombre, decision));
}

void SharedState::unir(QWidget* asking, qint64 queda, qint64 seVa)
{
    afterWrite(asking, historyObject(asking).unir(queda, seVa));
}

std::optional<HistorialEvaluaciones::Alumno> SharedState::pupilIn(QWidget* asking, const QString& archivo, int numero)
{
    // Without this check, opening the history would create its file just to look a pupil up.
    if (!m_history && !QFileInfo::exists(HistorialEvaluaciones::nombreArchivo()))
        return std::nullopt;
    if (HistorialEvaluaciones* h = history(asking))
        return h->alumnoEn(archivo, numero);
    return std::nullopt;
}

std::optional<HistorialEvaluaciones::Evaluacion> SharedState::lastEvaluationOf(QWidget* asking, qint64 alumno)
{
    if (HistorialEvaluaciones* h = history(asking))
        return h->ultimaEvaluacion(alumno);
    return std::nullopt;
}

void SharedState::writePending(QWidget* asking)
{
    // A history never opened has nothing waiting.
    if (m_history && m_history->hayPendientes())
        afterWrite(asking, m_history->escribirPendientes());
}

void SharedState::afterWrite(QWidget* asking, const std::optional<QString>& failure)
{
    // A call without a screen keeps the last one that asked as the one to tell.
    if (asking)
        m_lastAsking = asking;
    if (failure)
        tellOnce(m_lastAsking, *failure);
    // Only reached once historyObject has made m_history, so it is never null here.
    if (m_history->hayPendientes()) {
        if (!m_retry->isActive())
            m_retry->start();
    } else if (m_retry->isActive()) {
        m_retry->stop();
        // All written: a cause that comes back later is news again, and the results screen shows the dates the
        // history now holds.
        m_told.clear();
        if (m_results)
            QMetaObject::invokeMethod(m_results, &ResultsScreen::reload, Qt::QueuedConnection);
    }
    showPending();
}

void SharedState::showPending()
{
    if (m_results)
        m_results->setPendingEvaluations(m_history ? m_history->evaluacionesPendientes() : 0);
}

void SharedState::writeAtEnd()
{
    if (!m_history || !m_history->hayPendientes())
        return;
    const std::optional<QString> failure = m_history->escribirPendientes();
    const int lost = m_history->evaluacionesPendientes();
    // A failure that still lost nothing is not reported.
    if (!failure || lost == 0)
        return;
    const QString what =
        lost == 1 ? QStringLiteral("Una evaluación no se pudo guardar en el historial y se pierde al cerrar KEVRA1.")
                  : QStringLiteral("%1 evaluaciones no se pudieron guardar en el historial y se pierden al cerrar "
                                   "KEVRA1.")
                        .arg(lost);
    // No parent window, since the screens may be gone by the time the program ends.
    Dialogs::showError(nullptr, QStringLiteral("KEVRA 1"), what + QLatin1Char(' ') + *failure);
}

void SharedState::olvidar(QWidget* asking, const QString& archivo, const QMap<int, QDateTime>& desde)
{
    if (HistorialEvaluaciones* h = history(asking))
        afterWrite(asking, h->olvidarEvaluaciones(archivo, desde));
}

void SharedState::follow(GradeScreen* screen, int grado)
{
    screen->installEventFilter(this);
    // A screen just made makes its grade the last one used.
    m_lastGrado = grado;
}

void SharedState::setResultsScreen(ResultsScreen* screen)
{
    m_results = screen;
    showPending();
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
    // The activated window is matched to its grade by its object name.
    if (event->type() == QEvent::WindowActivate)
        for (const GradeInstance& instance : GradeInstances)
            if (watched->objectName() == QLatin1String(instance.screen))
                m_lastGrado = instance.grado;
    // "Salir" on a grade screen: what its evaluations left waiting gets another chance.
    if (event->type() == QEvent::Hide)
        writePending(nullptr);
    // Events are only observed; the base class leaves them all to pass through.
    return QObject::eventFilter(watched, event);
}

void SharedState::tellOnce(QWidget* asking, const QString& message)
{
    // Keyed by the history's current cause, so one cause is shown once until a successful retry
    // clears the told set.
    const HistorialEvaluaciones::Causa cause = m_history->causa();
    if (m_told.contains(cause))
        return;
    m_told.insert(cause);
    // The message box takes the asking window's title, or "KEVRA 1" when there is no window.
    Dialogs::showError(asking, asking ? asking->windowTitle() : QStringLiteral("KEVRA 1"), message);
}
