#pragma once
// Loaded into the program (or the bare window) by the start-up bench: it notes when each window paints its first
// frame, drives the screens as a teacher would, prints the times on standard output and quits the process.

#include <QHash>
#include <QObject>
#include <QSet>

class QWidget;

class FrameProbe : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Start, Grade, AllGrades, AllGradesAndResults, Windows };

    FrameProbe(Mode mode, int grade, QObject* parent = nullptr);

    // Reads what to do from KEVRA1_PROBE ("start", "grade:N", "all", "results" for all six grades and then the results
    // screen, or "windows:N" for a program that opens N windows
    // at once); nothing happens without it. grade is the grade, or the number of windows.
    static void installFromEnvironment();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void framePainted(QWidget* window);
    void clickIn(const QString& screen, const QString& button);
    void finish();

    Mode m_mode;
    int m_grade;
    QSet<QWidget*> m_painted;
    qint64 m_clickedAt = 0;
    qint64 m_clickedCpu = 0;
    int m_gradesPainted = 0;
    int m_windowsPainted = 0;
    bool m_finished = false;
};
