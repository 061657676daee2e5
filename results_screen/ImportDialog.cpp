#include "results_screen/ImportDialog.h"

#include "forms/DialogButtons.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The preview's columns; the first is the row's number in the file.
enum Column {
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
    connect(m_order, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_lista.ponerOrdenNombre(index == 0 ? ListaClase::OrdenNombre::ApellidosNombre
                                            : ListaClase::OrdenNombre::NombreApellidos);
        showRows();
    });

    if (!hasGroups(m_lista)) {
        m_grade = new QComboBox(this);
        m_grade->setObjectName(QStringLiteral("cboGrado"));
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

    m_accept = DialogButtons::add(this, layout, QStringLiteral("&Importar"));

    resize(900, 560);
    showRows();
}

void ImportDialog::showRows()
{
    const QList<FilaLista>& filas = m_lista.filas();
    const ImportacionLista::Plan plan = m_planner ? m_planner(filas) : ImportacionLista::Plan{};
    m_rows->setRowCount(int(filas.size()));
    for (int r = 0; r < int(filas.size()); ++r) {
        const FilaLista& fila = filas[r];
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
        }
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
            if (destino.accion == ImportacionLista::Destino::Accion::Omitida)
                item->setForeground(Qt::darkRed);
            m_rows->setItem(r, c, item);
        }
        // A name the grade file cannot hold whole is marked, never cut.
        if (fila.nombreLargo()) {
            m_rows->item(r, NameColumn)->setBackground(QColor(255, 214, 214));
            m_rows->item(r, NameColumn)
                ->setToolTip(QStringLiteral("Más de %1 letras: acórtelo en la lista").arg(FilaLista::LongitudNombre));
        }
    }
    m_rows->resizeColumnsToContents();
    m_totals->setText(QStringLiteral("Se añaden: %1. Se actualizan: %2. No se importan: %3.")
                          .arg(plan.anadidos)
                          .arg(plan.actualizados)
                          .arg(plan.omitidos));
    m_accept->setEnabled(plan.anadidos + plan.actualizados > 0);
}
