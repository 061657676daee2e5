#pragma once
// dlgInformes: which pupils get a report for their family (every evaluated pupil of the grade, or the rows selected
// in the class table) and whether the reports are printed or saved, one PDF a pupil, into a folder. Enter takes the
// choice, Esc leaves it.

#include <QDialog>

class QRadioButton;

class ReportsDialog : public QDialog
{
    Q_OBJECT
public:
    // evaluated and selected count the pupils each choice would report on; a choice of none cannot be taken.
    ReportsDialog(const QString& gradeLabel, int evaluated, int selected, QWidget* parent = nullptr);

    bool selectedOnly() const;
    bool toPdf() const;

private:
    QRadioButton* m_selected = nullptr;
    QRadioButton* m_pdf = nullptr;
};
