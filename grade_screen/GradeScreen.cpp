#include "grade_screen/GradeScreen.h"

#include "forms/AppIcon.h"
#include "forms/Dialogs.h"
#include "forms/Fonts.h"
#include "forms/FormButton.h"
#include "forms/FormFrame.h"
#include "forms/Navigation.h"
#include "forms/PictureBox.h"
#include "forms/Twips.h"
#include "grade_screen/EntryValidator.h"
#include "grade_screen/GradeScreenAccess.h"
#include "grade_screen/GradeScreenLayout.h"
#include "grade_screen/SheetPrinter.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

using namespace GradeScreenLayout;

GradeScreen* GradeScreen::create(const GradeInstance& grado, Navigation& navigation, FileAccess& files)
{
    auto* screen = new GradeScreen(grado, navigation, files);
    if (screen->m_lock.acquire() == GradeFileLock::Outcome::HeldElsewhere) {
        Dialogs::showError(nullptr, screen->windowTitle(),
                           screen->m_lock.heldElsewhereMessage(QString::fromLatin1(grado.label)));
        delete screen;
        return nullptr;
    }
    if (const auto failure = screen->m_libro.cargar()) {
        screen->fail(*failure);
        delete screen;
        return nullptr;
    }
    screen->offerRecovery();
    screen->Update_Form();
    return screen;
}

void GradeScreen::offerRecovery()
{
    if (!m_recovery.exists())
        return;
    const std::optional<RecoveryFile::Table> kept = m_recovery.read();
    if (kept && !LibroRegistros::mismosDatos(*kept, m_libro.tabla())) {
        const QString question =
            QStringLiteral("KEVRA1 se cerró sin guardar los cambios del %1.\n¿Desea recuperarlos? Si responde "
                           "que no, se descartan.")
                .arg(QString::fromLatin1(m_grado.label));
        if (Dialogs::askYesNo(nullptr, windowTitle(), question)) {
            m_libro.recuperar(*kept);
            return;
        }
    }
    m_recovery.remove();
}

GradeScreen::GradeScreen(const GradeInstance& grado, Navigation& navigation, FileAccess& files)
    : Form(QString::fromLatin1(grado.screen), QString::fromLatin1(grado.title),
           QSize(grado.widthTwips, grado.heightTwips), grado.background, Fonts::sansSerif(8.25)),
      m_grado(grado), m_navigation(navigation), m_lock(QString::fromLatin1(grado.archivo)),
      m_libro(QString::fromLatin1(grado.archivo), files), m_recovery(QString::fromLatin1(grado.archivo))
{
    setWindowIcon(appIcon());
    buildControls();
    chainTabOrder();
    GradeScreenAccess::attach(*this);
    if (grado.clientAtTwips)
        placeClientAt(grado.clientAtTwips->x(), grado.clientAtTwips->y());

    GradeScreenAccess::showValue(*m_date, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    entry(Campo::Nombre)->setFocus();
    setEnterAsTab(true);
}

void GradeScreen::buildControls()
{
    const QFont bold = Fonts::sansSerif(13.5, true);

    // The blue panel behind the button row comes first, so every control lies in front of it.
    addFrame(this, QStringLiteral("Frame1"), QStringLiteral("Opciones"), tw(360, 6720, 11175, 1095), Palette::Blue,
             bold);

    for (const StaticLabel& l : StaticLabels) {
        QLabel* label = addLabel(this, QString::fromLatin1(l.name), QString::fromUtf8(l.text), l.geometry,
                                 Fonts::sansSerif(l.points, true, l.italic), l.alignment, l.colour);
        label->setWordWrap(l.geometry.height() > 600);
    }

    m_recordNumber = addLabel(this, QStringLiteral("Label9"), QString(), tw(480, 840, 1455, 495), bold,
                              Qt::AlignHCenter | Qt::AlignVCenter);
    m_recordNumber->setFrameShape(QFrame::Box);
    m_recordNumber->setAccessibleName(QStringLiteral("Registro número"));

    // The grade title is as wide as its text and centred on the middle of the form's title area.
    const QString title = QString::fromLatin1(m_grado.label);
    QLabel* gradeLabel = addLabel(this, QStringLiteral("label8"), title, tw(0, 360, 0, 555), Fonts::sansSerif(24, true),
                                  TopLeft, Palette::Navy);
    const int width = gradeLabel->fontMetrics().horizontalAdvance(title) + 4;
    gradeLabel->setGeometry(Twips::px(6277.5) - width / 2, Twips::px(360), width, Twips::px(555));

    auto* logo = new PictureBox(QStringLiteral(":/pictures/logo.svg"), false, this);
    logo->setObjectName(QStringLiteral("Image2"));
    logo->setGeometry(Twips::rect(9240, 480, 2100, 705));

    m_date =
        addLabel(this, QStringLiteral("Label28"), QString(), tw(9960, 1080, 2295, 255), Fonts::sansSerif(12, true));
    m_date->setAccessibleName(QStringLiteral("Fecha"));

    auto* picture = new PictureBox(QString::fromLatin1(m_grado.picture), false, this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(Twips::rect(3840, 2280, 2520, 4185));

    for (const EntryField& f : EntryFields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->setGeometry(Twips::rect(f.geometry));
        edit->setFont(bold);
        edit->setAccessibleName(QString::fromLatin1(f.caption));
        // What the field shows is what the record can keep.
        edit->setMaxLength(RegistroAlumno::anchura(f.campo));
        edit->setValidator(new EntryValidator(f.campo, edit));
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            if (edit == m_marked)
                unmarkEntry();
        });
        m_entries[std::size_t(f.campo)] = edit;
    }

    const QFont optionFont = Fonts::sansSerif(9.75, true);
    auto addOption = [this, &optionFont](const Option& o) {
        auto* option = new QRadioButton(QString::fromLatin1(o.text), this);
        option->setObjectName(QString::fromLatin1(o.name));
        option->setGeometry(Twips::rect(o.geometry));
        option->setFont(optionFont);
        // Buttons fill with their Button colour by default; these show the window's.
        option->setBackgroundRole(QPalette::Window);
        option->setAutoFillBackground(true);
        return option;
    };
    m_hombre = addOption(HombreOption);
    m_mujer = addOption(MujerOption);
    connect(m_hombre, &QRadioButton::clicked, this, [this] { chooseSexo(Sexo::Hombre); });
    connect(m_mujer, &QRadioButton::clicked, this, [this] { chooseSexo(Sexo::Mujer); });

    static_assert(std::tuple_size_v<decltype(m_resultCells)> == ResultCells.size());
    for (std::size_t i = 0; i < ResultCells.size(); ++i) {
        const ResultCell& c = ResultCells[i];
        QLabel* cell = addLabel(this, QString::fromLatin1(c.name), QString(), c.geometry, bold, c.alignment, c.colour);
        cell->setAccessibleName(QString::fromLatin1(c.spoken));
        m_resultCells[i] = {&c, cell};
    }

    auto addRowButton = [this](const Button& b) {
        return addButton(this, QString::fromLatin1(b.name), QString::fromLatin1(b.caption), b.geometry, b.face,
                         Fonts::sansSerif(8.25, b.bold));
    };
    m_guardarRegistro = addRowButton(GuardarRegistroButton);
    m_registroSiguiente = addRowButton(RegistroSiguienteButton);
    m_registroAnterior = addRowButton(RegistroAnteriorButton);
    m_returnToMenu = addRowButton(ReturnToMenuButton);
    m_clearEntries = addRowButton(ClearEntriesButton);
    m_evaluarHombre = addRowButton(EvaluarHombreButton);
    m_evaluarMujer = addRowButton(EvaluarMujerButton);
    m_printSheet = addRowButton(PrintSheetButton);
    m_salir = addRowButton(SalirButton);

    connect(m_guardarRegistro, &QPushButton::clicked, this, &GradeScreen::guardarRegistro);
    connect(m_registroSiguiente, &QPushButton::clicked, this, &GradeScreen::registroSiguiente);
    connect(m_registroAnterior, &QPushButton::clicked, this, &GradeScreen::registroAnterior);
    connect(m_returnToMenu, &QPushButton::clicked, this, &GradeScreen::returnToMenu);
    connect(m_clearEntries, &QPushButton::clicked, this, &GradeScreen::clearEntries);
    connect(m_evaluarHombre, &QPushButton::clicked, this, [this] { evaluar(Sexo::Hombre); });
    connect(m_evaluarMujer, &QPushButton::clicked, this, [this] { evaluar(Sexo::Mujer); });
    connect(m_printSheet, &QPushButton::clicked, this, &GradeScreen::printSheet);
    connect(m_salir, &QPushButton::clicked, this, &GradeScreen::salir);
}

void GradeScreen::chainTabOrder()
{
    // Down the entry column, on through the two options, then along the button row left to right; from the last
    // button Tab comes back to the name.
    const std::array<QWidget*, 18> order{entry(Campo::Nombre),
                                         entry(Campo::Edad),
                                         entry(Campo::Resistencia),
                                         entry(Campo::Velocidad),
                                         entry(Campo::Lagartijas),
                                         entry(Campo::Abdominales),
                                         entry(Campo::Sentadillas),
                                         m_hombre,
                                         m_mujer,
                                         m_guardarRegistro,
                                         m_registroSiguiente,
                                         m_registroAnterior,
                                         m_returnToMenu,
                                         m_clearEntries,
                                         m_evaluarHombre,
                                         m_evaluarMujer,
                                         m_printSheet,
                                         m_salir};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QLineEdit* GradeScreen::entry(Entrada entrada) const
{
    const auto field = std::find_if(EntryFields.begin(), EntryFields.end(),
                                    [entrada](const EntryField& f) { return f.entrada == entrada; });
    Q_ASSERT(entrada != Entrada::Ninguna && field != EntryFields.end());
    return entry(field->campo);
}

void GradeScreen::Update_Form()
{
    const LibroRegistros::Textos texts = m_libro.mostrarActual();
    for (const EntryField& f : EntryFields)
        EntryValidator::showRecordText(entry(f.campo), texts[std::size_t(f.campo)]);
}

LibroRegistros::Textos GradeScreen::Obtener_Datos() const
{
    LibroRegistros::Textos texts;
    for (const EntryField& f : EntryFields)
        texts[std::size_t(f.campo)] = entry(f.campo)->text();
    return texts;
}

void GradeScreen::guardarRegistro()
{
    m_libro.tomarDatos(Obtener_Datos());
    if (const auto failure = m_libro.guardarRegistro()) {
        fail(*failure);
        return;
    }
    afterTableChange();
}

void GradeScreen::registroAnterior()
{
    beginStep(std::max(m_libro.registroActual() - 1, 1));
    if (m_libro.registroAnterior(Obtener_Datos())) {
        Update_Form();
        afterTableChange();
    }
}

void GradeScreen::registroSiguiente()
{
    beginStep(std::min(m_libro.registroActual() + 1, LibroRegistros::NumeroRegistros));
    if (m_libro.registroSiguiente(Obtener_Datos())) {
        Update_Form();
        afterTableChange();
    }
}

void GradeScreen::beginStep(int number)
{
    entry(Campo::Nombre)->setFocus();
    GradeScreenAccess::showValue(*m_recordNumber, QString::number(number));
    clearResults();
    unmarkEntry();
}

void GradeScreen::salir()
{
    if (const auto failure = m_libro.salir(Obtener_Datos())) {
        fail(*failure);
        return;
    }
    afterTableChange();
    // The other grade screens may hold work of their own, and are asked about it.
    m_navigation.quit();
}

bool GradeScreen::settleUnsavedWork()
{
    if (!m_libro.hayCambios(Obtener_Datos()))
        return true;
    const QString question = QStringLiteral("¿Desea guardar los cambios del %1?\nSi no los guarda, se perderán.")
                                 .arg(QString::fromLatin1(m_grado.label));
    switch (Dialogs::askUnsavedChanges(isVisible() ? this : nullptr, windowTitle(), question)) {
    case Dialogs::UnsavedChoice::Save:
        return saveUnsavedWork();
    case Dialogs::UnsavedChoice::Drop:
        dropChanges();
        return true;
    case Dialogs::UnsavedChoice::Cancel:
        break;
    }
    return false;
}

bool GradeScreen::saveUnsavedWork()
{
    const auto failure = m_libro.salir(Obtener_Datos());
    if (failure)
        Dialogs::showError(isVisible() ? this : nullptr, windowTitle(), *failure);
    afterTableChange();
    return !failure;
}

void GradeScreen::keepUnsavedWork()
{
    const LibroRegistros::Textos shown = Obtener_Datos();
    if (m_libro.hayCambios(shown))
        m_recovery.write(m_libro.tablaParaGuardar(shown));
    else
        m_recovery.remove();
}

void GradeScreen::afterTableChange()
{
    keepUnsavedWork();
    emit tableChanged();
}

void GradeScreen::dropChanges()
{
    m_libro.descartarCambios();
    Update_Form();
    clearResults();
    unmarkEntry();
    afterTableChange();
}

void GradeScreen::closeEvent(QCloseEvent* event)
{
    if (settleUnsavedWork())
        event->accept();
    else
        event->ignore();
}

void GradeScreen::fail(const QString& message)
{
    Dialogs::showError(isVisible() ? this : nullptr, windowTitle(), message);
    m_navigation.endProgram();
}

void GradeScreen::returnToMenu()
{
    m_navigation.show(QStringLiteral("frmMenu"));
}

void GradeScreen::clearEntries()
{
    for (const EntryField& f : EntryFields)
        entry(f.campo)->clear();
    // The level cells go too: left alone they would sit beside empty fields and print
    // on the next pupil's sheet.
    clearResults();
    unmarkEntry();
}

void GradeScreen::chooseSexo(Sexo sexo)
{
    clearResults();
    unmarkEntry();
    const QRadioButton* chosen = sexo == Sexo::Hombre ? m_hombre : m_mujer;
    if (!chosen->isChecked())
        return;
    m_evaluarHombre->setEnabled(sexo == Sexo::Hombre);
    m_evaluarMujer->setEnabled(sexo == Sexo::Mujer);
}

void GradeScreen::evaluar(Sexo sexo)
{
    const EntradasPrueba entradas{.resistencia = entry(Entrada::Resistencia)->text(),
                                  .velocidad = entry(Entrada::Velocidad)->text(),
                                  .lagartijas = entry(Entrada::Lagartijas)->text(),
                                  .abdominales = entry(Entrada::Abdominales)->text(),
                                  .sentadillas = entry(Entrada::Sentadillas)->text()};
    CeldasResultado antes;
    for (const ResultCellLabel& cell : m_resultCells)
        antes.*cell.look->celda = cell.label->text();
    // QLocale() is the user's own number format (the system's, unless a test sets another).
    const ResultadoEvaluar r =
        Evaluar(entradas, antes, normaPara(sexo, m_grado.grado), rangoConteoPara(sexo, m_grado.grado), QLocale());

    for (const ResultCellLabel& cell : m_resultCells)
        showResult(cell, r.celdas.*cell.look->celda);

    unmarkEntry();
    // The focus moves first: a focus change takes away a tooltip, and the mark shows one.
    entry(Campo::Nombre)->setFocus();
    if (r.paro != Entrada::Ninguna)
        markEntry(entry(r.paro), r.motivo);
}

void GradeScreen::printSheet()
{
    // Named after the grade and the pupil, as the teacher finds it in the print queue.
    const QString pupil = entry(Campo::Nombre)->text().trimmed();
    const QString grade = QString::fromLatin1(m_grado.label);
    SheetPrinter(*this, m_grado.background).print(pupil.isEmpty() ? grade : grade + QStringLiteral(" - ") + pupil);
}

void GradeScreen::showResult(const ResultCellLabel& cell, const QString& text)
{
    GradeScreenAccess::showValue(*cell.label, text);
    if (cell.look->growsWithText())
        cell.label->resize(std::max(cell.label->fontMetrics().horizontalAdvance(text) + 2, 1), cell.label->height());
}

void GradeScreen::clearResults()
{
    for (const ResultCellLabel& cell : m_resultCells)
        showResult(cell, QString());
}

void GradeScreen::markEntry(QLineEdit* field, const QString& reason)
{
    m_marked = field;
    QPalette p = field->palette();
    p.setColor(QPalette::Base, QColor(255, 210, 210));
    field->setPalette(p);
    field->setToolTip(reason);
    field->setAccessibleDescription(reason);
    GradeScreenAccess::showReason(*field, reason);
}

void GradeScreen::unmarkEntry()
{
    if (!m_marked)
        return;
    m_marked->setPalette(QPalette());
    m_marked->setToolTip(GradeScreenAccess::hint(*m_marked));
    m_marked->setAccessibleDescription(QString());
    m_marked = nullptr;
}

void GradeScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const RulingLine& line : RulingLines) {
        QPen pen(line.colour, line.width);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(Twips::point(line.x1, line.y1), Twips::point(line.x2, line.y2));
    }
}
