#pragma once
// dlgDatosCentro: the school, its locality and the teacher's name, as the reports for the families print them.

#include "results/DatosCentro.h"

#include <QDialog>

class QLineEdit;

class SchoolDataDialog : public QDialog
{
    Q_OBJECT
public:
    SchoolDataDialog(const DatosCentro& datos, QWidget* parent);

    // As typed, without blanks at either end.
    DatosCentro datos() const;

private:
    QLineEdit* m_centro = nullptr;
    QLineEdit* m_localidad = nullptr;
    QLineEdit* m_docente = nullptr;
};
