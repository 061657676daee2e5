#pragma once
// The results screen's menu bar: "Archivo", "Imprimir" and "Alumno", with an action for each thing the screen does.
// It only holds the actions; the screen connects them, and enables the pupil's entries while a pupil is selected.

#include <QMenuBar>

class QAction;

class ResultsMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit ResultsMenuBar(QWidget* parent);

    // Archivo
    QAction* importar = nullptr;
    QAction* nuevoCurso = nullptr;
    QAction* copiaSeguridad = nullptr;
    QAction* restaurarCopia = nullptr;
    QAction* quitarCursos = nullptr;
    QAction* datosCentro = nullptr;
    QAction* salir = nullptr;
    // Imprimir
    QAction* imprimirHojas = nullptr;
    QAction* imprimirLista = nullptr;
    QAction* informesFamilias = nullptr;
    // Alumno
    QAction* verHistorial = nullptr;
    QAction* exportarAlumno = nullptr;
    QAction* borrarAlumno = nullptr;

    // The "Alumno" entries act on the selected pupil: none selected, none enabled.
    void setPupilSelected(bool selected);
};
