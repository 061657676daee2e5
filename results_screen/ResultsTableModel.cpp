/*
 * The results screen's class table and its sorting, filtering proxy. setAlumnos replaces the rows
 * with a model reset. data and multiData build a Celda for the pupil and column, and ask it for
 * each role. setData turns a typed sex into the sexoEdited signal and leaves the rows unchanged.
 * The proxy keeps rows whose pupil matches the search through coincide, sorts by the SortRole
 * value, and breaks ties by slot number.
 */
#include "results_screen/ResultsTableModel.h"

#include "results/Busqueda.h"

#include <QBrush>
#include <QCollator>
#include <QColor>
#include <QDateTime>

namespace {

bool isNumeric(const QVariant& v)
{
    // Int, LongLong and Double all count as numbers, so lessThan compares such values as doubles
    // even when their types differ.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The marked entry's colour on the grade screen.
const QColor Refused(255, 210, 210);

} // namespace

void ResultsTableModel::setAlumnos(QList<ResultadoAlumno> alumnos)
{
    // A reset makes views drop every index, and the proxy filters and sorts the new rows again.
    beginResetModel();
    m_alumnos = std::move(alumnos);
    endResetModel();
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_alumnos.size());
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColumnas;
}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const
{
    // A row beyond the list gives an empty value rather than indexing past it.
    if (!index.isValid() || index.row() >= m_alumnos.size())
        return {};
    return Celda(m_alumnos[index.row()], Columna(index.column())).dato(role);
}

void ResultsTableModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // A painted cell asks for seven roles at once: its pupil, column and level are looked up once for all.
    if (!index.isValid() || index.row() >= m_alumnos.size()) {
        // An invalid index clears every requested role, so the view paints nothing stale.
        for (QModelRoleData& roleData : roleDataSpan)
            roleData.clearData();
        return;
    }
    const Celda celda(m_alumnos[index.row()], Columna(index.column()));
    for (QModelRoleData& roleData : roleDataSpan)
        roleData.setData(celda.dato(roleData.role()));
}

// A cell is refused only when the pupil has a stopping entry (paro is not Ninguna) and that
// entry's column is this one.
ResultsTableModel::Celda::Celda(const ResultadoAlumno& alumno, Columna columna)
    : m_alumno(alumno), m_columna(columna),
      m_refused(alumno.paro != Entrada::Ninguna && columnaDe(alumno.paro) == columna)
{}

const std::optional<QString>& ResultsTableModel::Celda::nivelCelda() const
{
    // The flag caches even an absent level, so the background and foreground roles of one cell
    // look the level up once.
    if (!m_nivelLeido) {
        m_nivel = nivel(m_alumno, m_columna);
        m_nivelLeido = true;
    }
    return m_nivel;
}

QVariant ResultsTableModel::Celda::dato(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return texto(m_alumno, m_columna);
    case SortRole:
        return valor(m_alumno, m_columna);
    case NumeroRole:
        return m_alumno.numero;
    case Qt::ToolTipRole:
        // The refusal's reason takes precedence over the hint about a missing sex.
        if (m_refused)
            return m_alumno.motivo;
        if (m_columna == Columna::Sexo && !m_alumno.sexo)
            return QStringLiteral("Escriba H o M para evaluar a este alumno o alumna.");
        return {};
    case Qt::BackgroundRole:
        if (m_refused)
            return QBrush(Refused);
        // A level's colour shows only when the cell is not refused, since the refused colour is
        // returned first.
        if (const auto& n = nivelCelda())
            return QBrush(QColor::fromRgb(QRgb(colorNivel(*n))));
        return {};
    case Qt::ForegroundRole:
        // Any filled cell gets black text, so it stays readable on whatever colour the level
        // gives.
        if (m_refused || nivelCelda())
            return QBrush(Qt::black);
        return {};
    case Qt::TextAlignmentRole:
        if (m_columna == Columna::Nombre)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= NumeroColumnas)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        // Two lines where the heading has two words, so a column is as wide as its numbers need.
        QString heading = encabezado(Columna(section));
        const qsizetype space = heading.lastIndexOf(QLatin1Char(' '));
        // Only a heading of ten characters or more is split, at its last space: an
        // eleven-character "ABCDE FGHIJ" becomes two lines, while a nine-character heading stays
        // on one line.
        if (space > 0 && heading.size() > 9)
            heading[space] = QLatin1Char('\n');
        return heading;
    }
    if (role == Qt::ToolTipRole)
        return encabezado(Columna(section));
    return {};
}

Qt::ItemFlags ResultsTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // This matches setData's checks, so a view offers an editor only where an edit can succeed.
    if (index.isValid() && Columna(index.column()) == Columna::Sexo && !m_readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ResultsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || m_readOnly || !index.isValid() || Columna(index.column()) != Columna::Sexo ||
        index.row() >= m_alumnos.size())
        return false;
    const QString text = value.toString().trimmed().toUpper();
    const std::optional<Sexo> sexo = sexoDeTexto(text);
    // Text that is not recognised is refused, while empty text gives no sex and so clears it.
    if (!sexo && !text.isEmpty())
        return false;
    const ResultadoAlumno& alumno = m_alumnos[index.row()];
    // An unchanged sex returns false and emits nothing.
    if (sexo == alumno.sexo)
        return false;
    // True is returned although m_alumnos is untouched: the screen stores the sex and reads the
    // rows afresh.
    emit sexoEdited(alumno.numero, alumno.nombre, sexo);
    return true;
}

void ResultsFilterModel::setConsulta(const QString& consulta)
{
    m_consulta = consulta;
    // Only the filter is run again; the sorting is kept.
    invalidateRowsFilter();
}

void ResultsFilterModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // Mapped once for all the roles, not once for each.
    if (const QModelIndex source = mapToSource(index); source.isValid()) {
        sourceModel()->multiData(source, roleDataSpan);
        return;
    }
    for (QModelRoleData& roleData : roleDataSpan)
        roleData.clearData();
}

bool ResultsFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto* model = qobject_cast<const ResultsTableModel*>(sourceModel());
    // Without a source of this type, or with an empty search, every row is kept.
    if (!model || m_consulta.isEmpty())
        return true;
    return coincide(model->alumnos()[sourceRow], m_consulta);
}

bool ResultsFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(ResultsTableModel::SortRole);
    const QVariant b = right.data(ResultsTableModel::SortRole);
    // Empty cells after every value, whichever way the column is sorted.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    if (a.isNull() || b.isNull()) {
        if (a.isNull() && b.isNull())
            return left.data(ResultsTableModel::NumeroRole).toInt() < right.data(ResultsTableModel::NumeroRole).toInt();
        // With a null on one side, ascending returns false when a is null, so a goes after b.
        // Descending returns true, and the view reverses that, so empties stay last either way.
        return a.isNull() == descending;
    }
    if (isNumeric(a) && isNumeric(b)) {
        if (a.toDouble() != b.toDouble())
            return a.toDouble() < b.toDouble();
    } else if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        if (a.toDateTime() != b.toDateTime())
            return a.toDateTime() < b.toDateTime();
    } else {
        // The collator is built once, ignores case and compares digits as numbers, so "9" sorts
        // before "10".
        static const QCollator collator = [] {
            QCollator c;
            c.setCaseSensitivity(Qt::CaseInsensitive);
            c.setNumericMode(true);
            return c;
        }();
        const int order = collator.compare(a.toString(), b.toString());
        if (order != 0)
            return order < 0;
    }
    // Equal values keep slot order.
    return left.data(ResultsTableModel::NumeroRole).toInt() < right.data(ResultsTableModel::NumeroRole).toInt();
}
