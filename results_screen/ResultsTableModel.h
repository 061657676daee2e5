#pragma once
// The class table as the results screen shows it: one row per pupil, the columns of results/Columnas.h, levels
// filled with their colour, a refused entry marked with its reason, and the Sexo column editable ("H", "M" or
// empty). A proxy on top sorts by the values themselves and filters by name.

#include "results/Columnas.h"
#include "results/ResultadoAlumno.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSortFilterProxyModel>

#include <optional>

class ResultsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The value a column sorts by (valor), under this role.
    static constexpr int SortRole = Qt::UserRole;
    // The row's slot number, under this role in every column.
    static constexpr int NumeroRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setAlumnos(QList<ResultadoAlumno> alumnos);
    const QList<ResultadoAlumno>& alumnos() const { return m_alumnos; }
    // An archived year's table is only read: its sex cells take no edits.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the Sexo column takes text: "H" or "M" in either case, or nothing; it is not stored here but asked for.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The teacher set a pupil's sex in the table; the screen stores it and evaluates the row again.
    void sexoEdited(int numero, const QString& nombre, std::optional<Sexo> sexo);

private:
    // One cell's data, its level read at most once.
    class Celda
    {
    public:
        Celda(const ResultadoAlumno& alumno, Columna columna);
        QVariant dato(int role) const;

    private:
        const std::optional<QString>& nivelCelda() const;

        const ResultadoAlumno& m_alumno;
        const Columna m_columna;
        // The entry that stopped the evaluation is in this column.
        const bool m_refused;
        mutable std::optional<QString> m_nivel;
        mutable bool m_nivelLeido = false;
    };

    QList<ResultadoAlumno> m_alumnos;
    bool m_readOnly = false;
};

class ResultsFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setConsulta(const QString& consulta);

    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // Numbers as numbers, dates as dates, text as the teacher's language orders it; empty cells last either way.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString m_consulta;
};
