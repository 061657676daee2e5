#pragma once
// What the screens share: the history of evaluations, opened where the program runs when it is first needed (so a
// program that only looks at its screens leaves no database behind), the grade whose screen was used last, and the
// results screen, which hears through it when a grade changed. Owned by the screen set and gone after its screens.
// An evaluation the history cannot take now stays in memory and is written at the next one, when a grade screen
// closes, on a short timer and at the end; the results screen shows how many wait.

#include "results/HistorialEvaluaciones.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class GradeScreen;
class QWidget;
class QTimer;
class ResultsScreen;

class SharedState : public QObject
{
public:
    explicit SharedState(QObject* parent);
    ~SharedState() override;

    // The history, or nullptr when it cannot be used; the first failure is told once, on the screen that asked.
    HistorialEvaluaciones* history(QWidget* asking);
    void anotar(QWidget* asking, const HistorialEvaluaciones::Evaluacion& evaluacion);
    // The evaluations of records dropped unsaved leave the history: each record's number, from the time given on.
    void olvidar(QWidget* asking, const QString& archivo, const QMap<int, QDateTime>& desde);
    void fijarSexo(QWidget* asking, const QString& archivo, int numero, const QString& nombre,
                   std::optional<Sexo> sexo);
    void nombrar(QWidget* asking, const QString& archivo, int numero, const QString& anterior, const QString& nombre,
                 HistorialEvaluaciones::Decision decision);
    void unir(QWidget* asking, qint64 queda, qint64 seVa);
    // The pupil who sits in the slot now, when the history knows one. A history not opened yet is opened only when
    // its file exists, so a grade screen that is only looked at leaves no database behind.
    std::optional<HistorialEvaluaciones::Alumno> pupilIn(QWidget* asking, const QString& archivo, int numero);
    // The pupil's last recorded evaluation, when the history holds one.
    std::optional<HistorialEvaluaciones::Evaluacion> lastEvaluationOf(QWidget* asking, qint64 alumno);
    // Tries the writes kept for later again, telling asking of a cause not told yet.
    void writePending(QWidget* asking);

    // How often the kept writes are tried again while there are some.
    static constexpr int RetryInterval = 3000; // milliseconds

    // From now on, activating this grade screen makes its grade the one used last.
    void follow(GradeScreen* screen, int grado);
    int lastGrado() const { return m_lastGrado; }

    // The results screen that hears of the grades' changes, for as long as it lives.
    void setResultsScreen(ResultsScreen* screen);
    // Tells the results screen, when there is one, that the grade's table or history changed. It hears of it once
    // the event loop comes back, so the grade screen has finished its step and its table is whole when it is read.
    void gradeChanged(int grado);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HistorialEvaluaciones& historyObject(QWidget* asking);
    // After a write: tells a new cause, shows what waits on the results screen, and keeps the timer going while
    // anything waits.
    void afterWrite(QWidget* asking, const std::optional<QString>& failure);
    // The teacher hears of a database that does not work once for each cause, not at every evaluation.
    void tellOnce(QWidget* asking, const QString& message);
    void showPending();
    // The last chance, as the program ends: what still cannot be written is told.
    void writeAtEnd();

    std::unique_ptr<HistorialEvaluaciones> m_history;
    QPointer<ResultsScreen> m_results;
    QPointer<QWidget> m_lastAsking;
    QTimer* m_retry = nullptr;
    int m_lastGrado = 0;
    QSet<HistorialEvaluaciones::Causa> m_told;
};
