/*
 * Previews an imported class list before anything is written. Combo boxes set how names are
 * written, a grade for every row when the list has no group or grade column, and a meaning for
 * each column the list could not recognise. Each choice updates m_lista and redraws the preview.
 * showRows asks the planner for a plan of the current rows, shows what will happen to each row
 * along with totals, and enables Importar only when some row would be added or updated. Rows the
 * plan finds doubtful get a question box whose answer is kept in m_answers by file row number and
 * fed back through filas into the next plan.
 */
#include "results_screen/ImportDialog.h"

#include "forms/DialogButtons.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The preview's columns; the first is the row's number in the file.
enum Column {
    // The order must match the header labels and the texts array in showRows.
    RowColumn,
    NameColumn,
    SexColumn,
    BirthColumn,
    IdColumn,
    GroupColumn,
    GradeColumn,
    OutcomeColumn,
    ColumnCount
};

// The meanings offered for an unrecognised column, in the order of its combo box. Ninguno is
// first, so it is the entry shown before any choice is made.
const SentidoColumna Meanings[] = {
    SentidoColumna::Ninguno,
    SentidoColumna::NombreCompleto,
    SentidoColumna::Nombre,
    SentidoColumna::PrimerApellido,
    SentidoColumna::SegundoApellido,
    SentidoColumna::Apellidos,
    SentidoColumna::Sexo,
    SentidoColumna::FechaNacimiento,
    SentidoColumna::IdentificadorEscolar,
    SentidoColumna::Identificador,
    SentidoColumna::Matricula,
    SentidoColumna::Curp,
    SentidoColumna::Run,
    SentidoColumna::DniPasaporte,
    SentidoColumna::Grupo,
    SentidoColumna::Grado,
};

// A column already known as Grupo or Grado makes the grade box unnecessary.
bool hasGroups(const ListaClase& lista)
{
    for (const ListaClase::Columna& columna : lista.columnas())
        if (columna.sentido == SentidoColumna::Grupo || columna.sentido == SentidoColumna::Grado)
            return true;
    return false;
}

} // namespace

ImportDialog::ImportDialog(ListaClase lista, const QString& fileName, Planner planner, QWidget* parent)
    : QDialog(parent), m_lista(std::move(lista)), m_planner(std::move(planner))
{
    setObjectName(QStringLiteral("dlgImportar"));
    setWindowTitle(QStringLiteral("Importar lista: %1").arg(QFileInfo(fileName).fileName()));

    auto* layout = new QVBoxLayout(this);
    auto* choices = new QFormLayout;
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("cboOrden"));
    m_order->addItem(QStringLiteral("Apellidos, Nombre"));
    m_order->addItem(QStringLiteral("Nombre Apellidos"));
    choices->addRow(QStringLiteral("&Escribir el nombre como:"), m_order);
    // Index 0 is "Apellidos, Nombre"; any other index means the other order.
    connect(m_order, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_lista.ponerOrdenNombre(index == 0 ? ListaClase::OrdenNombre::ApellidosNombre
                                            : ListaClase::OrdenNombre::NombreApellidos);
        showRows();
    });

    if (!hasGroups(m_lista)) {
        m_grade = new QComboBox(this);
        m_grade->setObjectName(QStringLiteral("cboGrado"));
        // Data 0 means no grade chosen. Because count() is read before each add, each grade gets
        // its position as data: Primer grado 1 up to Sexto grado 6.
        m_grade->addItem(QStringLiteral("Elija el grado"), 0);
        for (const char* name :
             {"Primer grado", "Segundo grado", "Tercer grado", "Cuarto grado", "Quinto grado", "Sexto grado"})
            m_grade->addItem(QLatin1String(name), m_grade->count());
        choices->addRow(QStringLiteral("La lista no dice el grupo. &Grado de todos:"), m_grade);
        connect(m_grade, &QComboBox::currentIndexChanged, this, [this] {
            m_lista.ponerGradoParaTodas(m_grade->currentData().toInt());
            showRows();
        });
    }

    for (const ListaClase::Columna& columna : m_lista.columnasDesconocidas()) {
        auto* meaning = new QComboBox(this);
        // Object names count columns from 1, as the headings do.
        meaning->setObjectName(QStringLiteral("cboColumna%1").arg(columna.indice + 1));
        for (SentidoColumna sentido : Meanings)
            meaning->addItem(textoSentido(sentido), int(sentido));
        const int indice = columna.indice;
        const QString heading = columna.encabezado.isEmpty() ? QStringLiteral("Columna %1").arg(indice + 1)
                                                             : QStringLiteral("Columna «%1»").arg(columna.encabezado);
        choices->addRow(heading + QStringLiteral(":"), meaning);
        connect(meaning, &QComboBox::currentIndexChanged, this, [this, meaning, indice] {
            m_lista.ponerSentido(indice, SentidoColumna(meaning->currentData().toInt()));
            showRows();
        });
    }
    layout->addLayout(choices);

    m_rows = new QTableWidget(0, ColumnCount, this);
    m_rows->setObjectName(QStringLiteral("tblFilas"));
    m_rows->setHorizontalHeaderLabels({QStringLiteral("Fila"), QStringLiteral("Nombre"), QStringLiteral("Sexo"),
                                       QStringLiteral("Nacimiento"), QStringLiteral("Identificador"),
                                       QStringLiteral("Grupo"), QStringLiteral("Grado"),
                                       QStringLiteral("Qué se hará")});
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows->verticalHeader()->hide();
    m_rows->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_rows, 1);

    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("lblTotales"));
    layout->addWidget(m_totals);

    // Whether the button is enabled is set by each showRows.
    m_accept = DialogButtons::add(this, layout, QStringLiteral("&Importar"));

    resize(900, 560);
    // The first call fills the preview using the initial choices.
    showRows();
}

QList<FilaLista> ImportDialog::filas() const
{
    // The list's own rows do not carry the teacher's answers. They are applied here by each row's
    // number in the file, not by its position in the table.
    QList<FilaLista> filas = m_lista.filas();
    for (FilaLista& fila : filas)
        if (const auto answer = m_answers.constFind(fila.fila); answer != m_answers.cend())
            fila.mismoAlumno = *answer;
    return filas;
}

void ImportDialog::showQuestion(int row, const FilaLista& fila, const ImportacionLista::Destino& destino)
{
    const QString name = QStringLiteral("cboMismoAlumno%1").arg(fila.fila);
    // The box stays while its row asks, so that an answer leaves the focus where it was.
    auto* question = qobject_cast<QComboBox*>(m_rows->cellWidget(row, OutcomeColumn));
    // A box left in the cell is reused only if its object name carries this file row's number. A
    // box belonging to another row is replaced.
    if (!question || question->objectName() != name) {
        question = new QComboBox(m_rows);
        question->setObjectName(name);
        // Items 0 (undecided) and 1 (same pupil) get their texts below, since those texts carry
        // the doubtful number. The item data is true for 1, false for 2, and none for 0.
        question->addItems({QString(), QString(), QStringLiteral("Otro alumno: se añade")});
        question->setItemData(1, true);
        question->setItemData(2, false);
        question->setAccessibleName(QStringLiteral("¿el mismo alumno? Fila %1").arg(fila.fila));
        connect(question, &QComboBox::activated, this, [this, question, numero = fila.fila](int index) {
            // Choosing the first entry withdraws the answer, so the row goes back to undecided.
            if (index == 0)
                m_answers.remove(numero);
            else
                m_answers.insert(numero, question->itemData(index).toBool());
            // Not while the box is still telling of the choice.
            QMetaObject::invokeMethod(this, &ImportDialog::showRows, Qt::QueuedConnection);
        });
        m_rows->setCellWidget(row, OutcomeColumn, question);
    }
    // The updates below emit none of the box's signals while it is set to show the current answer.
    const QSignalBlocker quiet(question);
    question->setItemText(0, QStringLiteral("¿el mismo alumno? (número %1): elija").arg(destino.dudoso));
    question->setItemText(1, QStringLiteral("El mismo alumno (número %1): se actualiza").arg(destino.dudoso));
    question->setToolTip(QStringLiteral("El número %1 tiene el mismo nombre y la misma fecha de nacimiento, con otro "
                                        "identificador. Elija si es el mismo alumno o es otro; hasta entonces, esta "
                                        "fila no se importa.")
                             .arg(destino.dudoso));
    // No answer selects 0, true selects 1 and false selects 2, matching the item data.
    question->setCurrentIndex(!fila.mismoAlumno ? 0 : *fila.mismoAlumno ? 1 : 2);
}

void ImportDialog::showRows()
{
    const QList<FilaLista> filas = this->filas();
    // Without a planner the plan is empty: every row gets a default Destino, the totals are zero
    // and Importar stays disabled.
    const ImportacionLista::Plan plan = m_planner ? m_planner(filas) : ImportacionLista::Plan{};
    m_rows->setRowCount(int(filas.size()));
    for (int r = 0; r < int(filas.size()); ++r) {
        const FilaLista& fila = filas[r];
        // A row beyond the plan's destinos also gets a default Destino.
        const ImportacionLista::Destino destino =
            r < plan.destinos.size() ? plan.destinos[r] : ImportacionLista::Destino{};
        QString what;
        switch (destino.accion) {
        case ImportacionLista::Destino::Accion::Anadida:
            what = QStringLiteral("Se añade (número %1)").arg(destino.numero);
            break;
        case ImportacionLista::Destino::Accion::Actualizada:
            what = QStringLiteral("Ya está (número %1): se actualiza").arg(destino.numero);
            break;
        case ImportacionLista::Destino::Accion::Omitida:
            what = QStringLiteral("No se importa: ") +
                   (destino.motivoOmision.isEmpty() ? fila.motivoOmision : destino.motivoOmision);
            break;
        case ImportacionLista::Destino::Accion::Dudosa:
            what = QStringLiteral("¿el mismo alumno? (número %1): elija").arg(destino.dudoso);
            break;
        }
        // In Column order, one text per preview column.
        const QString texts[ColumnCount] = {
            QString::number(fila.fila),
            fila.nombre,
            !fila.sexo                   ? QString()
            : *fila.sexo == Sexo::Hombre ? QStringLiteral("Hombre")
                                         : QStringLiteral("Mujer"),
            fila.fechaNacimiento.toString(QStringLiteral("dd/MM/yyyy")),
            fila.identificador,
            fila.grupo,
            fila.grado > 0 ? QStringLiteral("%1º").arg(fila.grado) : QString(),
            what,
        };
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Skipped rows are shown in dark red across every column.
            if (destino.accion == ImportacionLista::Destino::Accion::Omitida)
                item->setForeground(Qt::darkRed);
            m_rows->setItem(r, c, item);
        }
        // A name the grade file cannot hold whole is marked, never cut.
        if (fila.nombreLargo()) {
            m_rows->item(r, NameColumn)->setBackground(QColor(255, 214, 214));
            m_rows->item(r, NameColumn)
                ->setToolTip(QStringLiteral("Más de %1 letras: acórtelo en la lista").arg(FilaLista::LongitudNombre));
        } else if (!fila.nombreEnLista.isEmpty()) {
            // What is shown is what the grade file will hold, letter for letter.
            m_rows->item(r, NameColumn)->setBackground(QColor(255, 240, 190));
            m_rows->item(r, NameColumn)
                ->setToolTip(QStringLiteral("En la lista: «%1». Un archivo de grado no guarda algunas de sus letras: "
                                            "se guarda como se ve aquí.")
                                 .arg(fila.nombreEnLista));
        }
        // Only rows with a doubtful match (dudoso non-zero) keep a question box. Any box left from
        // an earlier call is removed from other rows, since table rows are reused.
        if (destino.dudoso != 0)
            showQuestion(r, fila, destino);
        else
            m_rows->removeCellWidget(r, OutcomeColumn);
    }
    // Columns are refitted on every redraw, because any choice can change the texts.
    m_rows->resizeColumnsToContents();
    QString totals = QStringLiteral("Se añaden: %1. Se actualizan: %2. No se importan: %3.")
                         .arg(plan.anadidos)
                         .arg(plan.actualizados)
                         .arg(plan.omitidos);
    if (plan.dudosos > 0)
        totals += QStringLiteral(" Por decidir si son el mismo alumno: %1.").arg(plan.dudosos);
    m_totals->setText(totals);
    // Doubtful and skipped rows do not count here. For example, a plan with nothing added or
    // updated and 3 doubtful rows leaves Importar disabled.
    m_accept->setEnabled(plan.anadidos + plan.actualizados > 0);
}
