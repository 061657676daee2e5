#pragma once
// dlgDatosCentro: the school, its locality and the teacher's name, as the reports for the families print them, and
// the day the school year starts, which says what «este curso» is everywhere.

#include "results/CursoEscolar.h"
#include "results/DatosCentro.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class SchoolDataDialog : public QDialog
{
    Q_OBJECT
public:
    // calendario: the school years as kept, for saying when this one and the next start.
    SchoolDataDialog(const DatosCentro& datos, const CursoEscolar& calendario, QWidget* parent);

    // As typed, without blanks at either end; the start of the year none when it is the country's.
    DatosCentro datos() const;

private:
    InicioCurso inicio() const;
    void showYears();

    QLineEdit* m_centro = nullptr;
    QLineEdit* m_localidad = nullptr;
    QLineEdit* m_docente = nullptr;
    QDateEdit* m_inicio = nullptr;
    QCheckBox* m_lunes = nullptr;
    QLabel* m_cursos = nullptr;
    CursoEscolar m_calendario;
};
