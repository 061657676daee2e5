/*
 * Builds the results screen's three menus and stores each action in a public member for the screen
 * to connect. A small helper gives every entry an object name, a status tip and a tooltip. The
 * pupil entries start disabled and are switched together by setPupilSelected. The class does not
 * act on any triggered signal itself.
 */
#include "results_screen/ResultsMenuBar.h"

#include <QAction>
#include <QMenu>

namespace {

// Every entry gets the same treatment: an object name for lookup, the tip as its status-bar text,
// and a tooltip.
QAction* addEntry(QMenu* menu, const QString& name, const QString& text, const QString& tip = {})
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setStatusTip(tip);
    // With no tip, the tooltip falls back to the caption without its access-key mark. For example,
    // "&Ver historial" becomes "Ver historial".
    action->setToolTip(tip.isEmpty() ? QString(text).remove(QLatin1Char('&')) : tip);
    return action;
}

} // namespace

ResultsMenuBar::ResultsMenuBar(QWidget* parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("mnuResultados"));
    // Access keys apart from the buttons' (Importar, Imprimir lista): Alt+A, Alt+P, Alt+U. The menus show their
    // tooltips: a teacher hovering an entry reads what it does before choosing it.
    QMenu* archivo = addMenu(QStringLiteral("&Archivo"));
    archivo->setObjectName(QStringLiteral("mnuArchivo"));
    archivo->setToolTipsVisible(true);
    // The actions are owned by their menu, which addAction parents them to; the members only point
    // at them.
    importar = addEntry(archivo, QStringLiteral("actImportar"), QStringLiteral("&Importar lista…"),
                        QStringLiteral("Toma los alumnos de una lista de clase del centro"));
    nuevoCurso = addEntry(archivo, QStringLiteral("actNuevoCurso"), QStringLiteral("&Nuevo curso…"),
                          QStringLiteral("Pasa cada grupo al grado siguiente y guarda el curso que termina"));
    archivo->addSeparator();
    copiaSeguridad = addEntry(archivo, QStringLiteral("actCopiaSeguridad"), QStringLiteral("&Copia de seguridad…"),
                              QStringLiteral("Guarda todos los datos en un solo archivo, con contraseña si se quiere"));
    restaurarCopia = addEntry(archivo, QStringLiteral("actRestaurarCopia"), QStringLiteral("&Restaurar copia…"),
                              QStringLiteral("Vuelve a los datos de una copia de seguridad"));
    quitarCursos = addEntry(archivo, QStringLiteral("actQuitarCursos"), QStringLiteral("&Quitar cursos antiguos…"),
                            QStringLiteral("Borra los cursos archivados de hace más años de los que se elijan"));
    archivo->addSeparator();
    datosCentro = addEntry(archivo, QStringLiteral("actDatosCentro"), QStringLiteral("&Datos del centro…"),
                           QStringLiteral("El centro, la localidad y el docente que salen en los informes"));
    archivo->addSeparator();
    salir = addEntry(archivo, QStringLiteral("actSalirResultados"), QStringLiteral("&Salir de resultados"),
                     QStringLiteral("Vuelve al menú de grados"));

    // "p" is marked because "I" is already taken by "Importar" in the button row below.
    QMenu* imprimir = addMenu(QStringLiteral("Im&primir"));
    imprimir->setObjectName(QStringLiteral("mnuImprimir"));
    imprimir->setToolTipsVisible(true);
    imprimirHojas = addEntry(imprimir, QStringLiteral("actImprimirHojas"), QStringLiteral("&Hojas de evaluación…"),
                             QStringLiteral("La hoja de evaluación de cada alumno evaluado, en un solo trabajo"));
    imprimirLista = addEntry(imprimir, QStringLiteral("actImprimirLista"), QStringLiteral("&Lista de la clase…"),
                             QStringLiteral("La tabla del grupo y el resumen, en hojas apaisadas"));
    informesFamilias =
        addEntry(imprimir, QStringLiteral("actInformesFamilias"), QStringLiteral("&Informes para las familias…"),
                 QStringLiteral("Una hoja por alumno, para su familia"));

    // "u" is marked for the same reason as "p" above: it keeps the menu's key clear of the
    // buttons' keys.
    QMenu* alumno = addMenu(QStringLiteral("Al&umno"));
    alumno->setObjectName(QStringLiteral("mnuAlumnoSeleccionado"));
    alumno->setToolTipsVisible(true);
    verHistorial = addEntry(alumno, QStringLiteral("actVerHistorial"), QStringLiteral("&Ver historial"),
                            QStringLiteral("Las evaluaciones del alumno seleccionado, de todos los cursos"));
    exportarAlumno = addEntry(alumno, QStringLiteral("actExportarAlumno"), QStringLiteral("&Exportar sus datos…"),
                              QStringLiteral("Todo lo que se guarda del alumno seleccionado, en PDF y CSV"));
    borrarAlumno = addEntry(alumno, QStringLiteral("actBorrarAlumno"), QStringLiteral("&Borrar sus datos…"),
                            QStringLiteral("Borra al alumno seleccionado del grado y del historial"));
    // Nothing is selected when the bar is made, so the pupil entries start greyed out.
    setPupilSelected(false);
}

// All three entries need a pupil, so they are enabled or disabled together.
void ResultsMenuBar::setPupilSelected(bool selected)
{
    verHistorial->setEnabled(selected);
    exportarAlumno->setEnabled(selected);
    borrarAlumno->setEnabled(selected);
}
