// dlgImportar: a class list as it will be taken, row by row (name, sex, birth date, identifier, group, grade, and
// what becomes of it), with the teacher's choices: the order of the name, the grade for a list without groups, what
// each column the program does not know holds, and whether a row is a pupil already there. Enter takes the list, Esc
// leaves it.
#pragma once

#include "class_import/ImportacionLista.h"
#include "class_lists/ListaClase.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    // Where each row would go, planned against the grades as they are now.
    using Planner = std::function<ImportacionLista::Plan(const QList<FilaLista>& filas)>;

    ImportDialog(ListaClase lista, const QString& fileName, Planner planner, QWidget* parent = nullptr);

    // The rows as the teacher's choices leave them, with the answers to «¿el mismo alumno?».
    QList<FilaLista> filas() const;

private:
    void showRows();
    void showQuestion(int row, const FilaLista& fila, const ImportacionLista::Destino& destino);

    ListaClase m_lista;
    // The teacher's answer to «¿el mismo alumno?» by the row's number in the file: the same pupil, or another.
    QHash<int, bool> m_answers;
    Planner m_planner;
    QComboBox* m_order = nullptr;
    QComboBox* m_grade = nullptr;
    QTableWidget* m_rows = nullptr;
    QLabel* m_totals = nullptr;
    QPushButton* m_accept = nullptr;
};
