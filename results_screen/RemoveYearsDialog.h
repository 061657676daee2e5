// dlgQuitarCursos: how many school years of the archive to keep; the older ones are removed once the teacher has
// seen which. Enter takes the number, Esc leaves everything as it is.
#pragma once

#include <QDialog>

class QSpinBox;

class RemoveYearsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RemoveYearsDialog(const QStringList& archived, QWidget* parent = nullptr);

    // The school years kept, counted back from the current one.
    int yearsKept() const;

private:
    QSpinBox* m_years = nullptr;
};
