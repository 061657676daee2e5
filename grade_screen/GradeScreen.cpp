#include "grade_screen/GradeScreen.h"

#include "evaluation/Evaluar.h"
#include "forms/AppIcon.h"
#include "forms/Dialogs.h"
#include "forms/Fonts.h"
#include "forms/FormButton.h"
#include "forms/FormFrame.h"
#include "forms/Navigation.h"
#include "forms/Palette.h"
#include "forms/PictureBox.h"
#include "forms/Twips.h"
#include "grade_screen/EntryValidator.h"
#include "grade_screen/SheetPrinter.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>

namespace {

struct StaticLabel
{
    const char* name;
    const char* text;
    QRect geometry;
    double points;
    bool italic;
    Qt::Alignment alignment;
    QColor colour;
};

constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;

constexpr std::array<StaticLabel, 17> staticLabels{{
    {"Label10", "REGISTRO Nº", tw(240, 480, 1935, 300), 12, true, centred, Palette::Black},
    {"Label1", "Nombre", tw(480, 1680, 1215, 495), 13.5, false, left, Palette::Black},
    {"Label2", "Edad", tw(480, 2280, 1215, 495), 13.5, false, left, Palette::Black},
    {"Label3", "Resistencia", tw(480, 2880, 1935, 495), 13.5, false, left, Palette::Black},
    {"Label4", "Velocidad", tw(480, 3480, 1575, 495), 13.5, false, left, Palette::Black},
    {"Label5", "Lagartijas", tw(480, 4080, 1575, 495), 13.5, false, left, Palette::Black},
    {"Label6", "Abdominales", tw(480, 4680, 1815, 495), 13.5, false, left, Palette::Black},
    {"Label7", "Sentadillas", tw(480, 5280, 1815, 495), 13.5, false, left, Palette::Black},
    {"Label27", "Sexo", tw(480, 5880, 1215, 495), 13.5, false, left, Palette::Black},
    {"Label22", "EVALUACION INDIVIDUAL", tw(7200, 1680, 3765, 360), 13.5, false, centred, Palette::Navy},
    {"Label21", "CAPACIDADES", tw(6600, 2280, 2415, 375), 13.5, false, centred, Palette::Black},
    {"Label14", "NIVEL Y %", tw(9240, 2280, 1695, 495), 13.5, false, centred, Palette::Black},
    {"Label15", "RESISTENCIA", tw(6720, 3000, 2175, 495), 13.5, false, left, Palette::Black},
    {"Label16", "VELOCIDAD", tw(6840, 3720, 1935, 495), 13.5, false, left, Palette::Black},
    {"Label17", "FUERZA", tw(7080, 4440, 1455, 495), 13.5, false, left, Palette::Black},
    {"Label18", "NIVEL PROMEDIO", tw(6720, 5160, 2175, 855), 13.5, false, centred, Palette::Black},
    {"Label20", "%", tw(11040, 5280, 615, 495), 13.5, false, left, Palette::Black},
}};

using Campo = RegistroAlumno::Campo;

struct EntryField
{
    const char* name;
    const char* caption; // spoken by a screen reader
    QRect geometry;
    Campo campo; // the record field it shows
};

// Screen order, which is also the tab order; the record keeps sit-ups before push-ups.
constexpr std::array<EntryField, 7> entryFields{{
    {"txtNombre", "Nombre", tw(2520, 1680, 3855, 495), Campo::Nombre},
    {"txtedad", "Edad", tw(2520, 2280, 1215, 495), Campo::Edad},
    {"txtresistencia", "Resistencia", tw(2520, 2880, 1215, 495), Campo::Resistencia},
    {"txtvelocidad", "Velocidad", tw(2520, 3480, 1215, 495), Campo::Velocidad},
    {"txtlagartijas", "Lagartijas", tw(2520, 4080, 1215, 495), Campo::Lagartijas},
    {"txtabdominales", "Abdominales", tw(2520, 4680, 1215, 495), Campo::Abdominales},
    {"txtsentadillas", "Sentadillas", tw(2520, 5280, 1215, 495), Campo::Sentadillas},
}};

struct ResultCell
{
    const char* name;
    const char* spoken;
    QRect geometry; // a zero width means sized to its text
    Qt::Alignment alignment;
    QColor colour;
};

// Scores first, then levels: the order in which the cells are emptied.
constexpr std::array<ResultCell, 8> resultCells{{
    {"Label11", "RESISTENCIA puntaje", tw(10080, 3000, 1215, 495), centred, Palette::Black},
    {"Label12", "VELOCIDAD puntaje", tw(10080, 3720, 1215, 495), centred, Palette::Black},
    {"Label13", "FUERZA puntaje", tw(10080, 4440, 1215, 495), centred, Palette::Black},
    {"Label19", "NIVEL PROMEDIO puntaje", tw(10080, 5280, 1215, 495), centred, Palette::Navy},
    {"Label23", "RESISTENCIA nivel", tw(9240, 3000, 0, 360), left, Palette::Black},
    {"Label24", "VELOCIDAD nivel", tw(9240, 3720, 0, 360), left, Palette::Black},
    {"Label25", "FUERZA nivel", tw(9240, 4440, 0, 360), left, Palette::Black},
    {"Label26", "NIVEL PROMEDIO nivel", tw(9240, 5280, 975, 735), left, Palette::Black},
}};

struct Button
{
    const char* name;
    const char* caption;
    QRect geometry;
    QColor face;
    bool bold;
};

// Tab order 9 to 17.
constexpr std::array<Button, 9> buttons{{
    {"cmdGuardarReg", "Guardar Registro", tw(480, 7200, 1215, 495), Palette::Orange, false},
    {"cmdRegSiguiente", "Registro Siguiente", tw(1800, 7200, 1215, 495), Palette::Orange, false},
    {"cmdRegAnterior", "Registro Anterior", tw(3120, 7200, 1215, 495), Palette::Orange, false},
    {"cmdRegresar", "Regresar", tw(4440, 7200, 1215, 495), Palette::Orange, false},
    {"Command1", "Borrar", tw(5760, 7200, 1215, 495), Palette::Orange, false},
    {"Command3", "Procesar", tw(7080, 7200, 855, 495), Palette::Red, true},
    {"Command4", "Datos", tw(7920, 7200, 855, 495), Palette::Red, true},
    {"Command2", "IMPRIMIR", tw(8880, 7200, 1215, 495), Palette::BrightGreen, false},
    {"cmdSalir", "Salir", tw(10200, 7200, 1215, 495), Palette::Red, false},
}};

struct RulingLine
{
    int x1, y1, x2, y2;
    QColor colour;
    int width;
};

constexpr std::array<RulingLine, 21> rulingLines{{
    // The rectangle around the entry and result area.
    {360, 1440, 11520, 1440, Palette::Black, 4},
    {11520, 1440, 11520, 6600, Palette::Black, 4},
    {360, 6600, 11520, 6600, Palette::Black, 4},
    {360, 1440, 360, 6600, Palette::Black, 4},
    // Between the captions and the entry fields.
    {2400, 1440, 2400, 6600, Palette::Black, 2},
    // Title box around "EVALUACION INDIVIDUAL".
    {6600, 1680, 11400, 1680, Palette::DarkBlue, 3},
    {6600, 2160, 11400, 2160, Palette::DarkBlue, 3},
    {6600, 1680, 6600, 2160, Palette::DarkBlue, 3},
    {11400, 1680, 11400, 2160, Palette::DarkBlue, 3},
    // Heading row.
    {6600, 2160, 6600, 2760, Palette::DarkBlue, 3},
    {11400, 2160, 11400, 2760, Palette::DarkBlue, 3},
    {9000, 2160, 9000, 2760, Palette::DarkBlue, 3},
    // Body box.
    {6600, 2760, 11400, 2760, Palette::DarkBlue, 3},
    {6600, 6240, 11400, 6240, Palette::DarkBlue, 3},
    {6600, 2760, 6600, 6240, Palette::DarkBlue, 3},
    {11400, 2760, 11400, 6240, Palette::DarkBlue, 3},
    // Capacity names apart from the results, and from each other.
    {9000, 2760, 9000, 6240, Palette::Navy, 2},
    {6720, 3480, 8880, 3480, Palette::Black, 1},
    {6720, 4200, 8880, 4200, Palette::Black, 1},
    {6720, 4920, 8880, 4920, Palette::Black, 1},
    // Above the mean row.
    {9240, 5040, 11160, 5040, Palette::Black, 2},
}};

} // namespace

GradeScreen* GradeScreen::create(const GradeInstance& grado, Navigation& navigation, FileAccess& files)
{
    auto* screen = new GradeScreen(grado, navigation, files);
    if (const auto failure = screen->m_libro.cargar()) {
        screen->fail(*failure);
        delete screen;
        return nullptr;
    }
    screen->Update_Form();
    return screen;
}

GradeScreen::GradeScreen(const GradeInstance& grado, Navigation& navigation, FileAccess& files)
    : Form(QString::fromLatin1(grado.screen), QString::fromLatin1(grado.title),
           QSize(grado.widthTwips, grado.heightTwips), grado.background, Fonts::sansSerif(8.25)),
      m_grado(grado), m_navigation(navigation), m_libro(QString::fromLatin1(grado.archivo), files)
{
    setWindowIcon(appIcon());
    buildControls();
    if (grado.clientAtTwips)
        placeClientAt(grado.clientAtTwips->x(), grado.clientAtTwips->y());

    findChild<QLabel*>(QStringLiteral("Label28"))
        ->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    m_entries[0]->setFocus();
    setEnterAsTab(true);
}

void GradeScreen::buildControls()
{
    const QFont bold = Fonts::sansSerif(13.5, true);

    // The blue panel behind the button row comes first, so every control lies in front of it.
    addFrame(this, QStringLiteral("Frame1"), QStringLiteral("Opciones"), tw(360, 6720, 11175, 1095), Palette::Blue,
             bold);

    for (const StaticLabel& l : staticLabels) {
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
                                  left, Palette::Navy);
    const int width = gradeLabel->fontMetrics().horizontalAdvance(title) + 4;
    gradeLabel->setGeometry(Twips::px(6277.5) - width / 2, Twips::px(360), width, Twips::px(555));

    auto* logo = new PictureBox(QStringLiteral(":/pictures/logo.svg"), false, this);
    logo->setObjectName(QStringLiteral("Image2"));
    logo->setGeometry(Twips::rect(9240, 480, 2100, 705));

    QLabel* date =
        addLabel(this, QStringLiteral("Label28"), QString(), tw(9960, 1080, 2295, 255), Fonts::sansSerif(12, true));
    date->setAccessibleName(QStringLiteral("Fecha"));

    auto* picture = new PictureBox(QString::fromLatin1(m_grado.picture), false, this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(Twips::rect(3840, 2280, 2520, 4185));

    QWidget* previous = nullptr;
    auto chain = [this, &previous](QWidget* next) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    };
    for (std::size_t i = 0; i < entryFields.size(); ++i) {
        const EntryField& f = entryFields[i];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->setGeometry(Twips::rect(f.geometry.x(), f.geometry.y(), f.geometry.width(), f.geometry.height()));
        edit->setFont(bold);
        edit->setAccessibleName(QString::fromLatin1(f.caption));
        // What the field shows is what the record can keep.
        edit->setMaxLength(RegistroAlumno::anchura(f.campo));
        edit->setValidator(new EntryValidator(f.campo, edit));
        m_entries[i] = edit;
        chain(edit);
    }

    const QFont optionFont = Fonts::sansSerif(9.75, true);
    for (const auto& [name, text, top] :
         {std::tuple{"Option1", "Hombre", 5760}, std::tuple{"Option2", "Mujer", 6120}}) {
        auto* option = new QRadioButton(QString::fromLatin1(text), this);
        option->setObjectName(QString::fromLatin1(name));
        option->setGeometry(Twips::rect(2520, top, 1215, 375));
        option->setFont(optionFont);
        // Buttons fill with their Button colour by default; these show the window's.
        option->setBackgroundRole(QPalette::Window);
        option->setAutoFillBackground(true);
        connect(option, &QRadioButton::clicked, this, [this, option] { chooseSex(option); });
        chain(option);
    }

    for (std::size_t i = 0; i < resultCells.size(); ++i) {
        const ResultCell& c = resultCells[i];
        QLabel* cell = addLabel(this, QString::fromLatin1(c.name), QString(), c.geometry, bold, c.alignment, c.colour);
        cell->setAccessibleName(QString::fromLatin1(c.spoken));
        m_results[i] = cell;
    }

    for (const Button& b : buttons) {
        FormButton* button = addButton(this, QString::fromLatin1(b.name), QString::fromLatin1(b.caption), b.geometry,
                                       b.face, Fonts::sansSerif(8.25, b.bold));
        chain(button);
    }

    connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &GradeScreen::clearEntries);
    connect(findChild<QPushButton*>(QStringLiteral("cmdRegresar")), &QPushButton::clicked, this,
            [this] { m_navigation.show(QStringLiteral("frmMenu")); });
    connect(findChild<QPushButton*>(QStringLiteral("cmdGuardarReg")), &QPushButton::clicked, this,
            &GradeScreen::saveCurrent);
    connect(findChild<QPushButton*>(QStringLiteral("cmdRegAnterior")), &QPushButton::clicked, this,
            [this] { step(false); });
    connect(findChild<QPushButton*>(QStringLiteral("cmdRegSiguiente")), &QPushButton::clicked, this,
            [this] { step(true); });
    connect(findChild<QPushButton*>(QStringLiteral("cmdSalir")), &QPushButton::clicked, this,
            &GradeScreen::saveAllAndEnd);
    connect(findChild<QPushButton*>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            [this] { evaluate(Sexo::Hombre); });
    connect(findChild<QPushButton*>(QStringLiteral("Command4")), &QPushButton::clicked, this,
            [this] { evaluate(Sexo::Mujer); });
    connect(findChild<QPushButton*>(QStringLiteral("Command2")), &QPushButton::clicked, this, [this] {
        // Named after the grade and the pupil, as the teacher finds it in the print queue.
        const QString pupil = m_entries[0]->text().trimmed();
        const QString grade = QString::fromLatin1(m_grado.label);
        SheetPrinter(*this, m_grado.background).print(pupil.isEmpty() ? grade : grade + QStringLiteral(" - ") + pupil);
    });
    for (QLineEdit* entry : m_entries)
        connect(entry, &QLineEdit::textChanged, this, [this, entry] {
            if (entry == m_marked)
                unmarkEntry();
        });
}

void GradeScreen::Update_Form()
{
    const LibroRegistros::Textos texts = m_libro.mostrarActual();
    for (std::size_t i = 0; i < entryFields.size(); ++i)
        m_entries[i]->setText(texts[std::size_t(entryFields[i].campo)]);
}

LibroRegistros::Textos GradeScreen::Obtener_Datos() const
{
    LibroRegistros::Textos texts;
    for (std::size_t i = 0; i < entryFields.size(); ++i)
        texts[std::size_t(entryFields[i].campo)] = m_entries[i]->text();
    return texts;
}

void GradeScreen::saveCurrent()
{
    m_libro.tomarDatos(Obtener_Datos());
    if (const auto failure = m_libro.guardarRegistro())
        fail(*failure);
}

void GradeScreen::step(bool forward)
{
    m_entries[0]->setFocus();
    const int current = m_libro.registroActual();
    const int shown = forward ? std::min(current + 1, LibroRegistros::NumeroRegistros) : std::max(current - 1, 1);
    m_recordNumber->setText(QString::number(shown));
    clearResults();
    const LibroRegistros::Textos texts = Obtener_Datos();
    if (forward ? m_libro.registroSiguiente(texts) : m_libro.registroAnterior(texts))
        Update_Form();
}

void GradeScreen::saveAllAndEnd()
{
    if (const auto failure = m_libro.salir(Obtener_Datos())) {
        fail(*failure);
        return;
    }
    m_navigation.endProgram();
}

void GradeScreen::fail(const QString& message)
{
    Dialogs::showError(isVisible() ? this : nullptr, windowTitle(), message);
    m_navigation.endProgram();
}

void GradeScreen::setResultCell(std::size_t index, const QString& text)
{
    QLabel* cell = m_results[index];
    cell->setText(text);
    // Cells designed without a width (the capacities' levels) grow to the right with their text.
    if (resultCells[index].geometry.width() == 0)
        cell->resize(std::max(cell->fontMetrics().horizontalAdvance(text) + 2, 1), cell->height());
}

void GradeScreen::clearResults()
{
    for (std::size_t i = 0; i < m_results.size(); ++i)
        setResultCell(i, QString());
}

void GradeScreen::chooseSex(QRadioButton* option)
{
    clearResults();
    if (!option->isChecked())
        return;
    const bool boy = option->objectName() == QLatin1String("Option1");
    findChild<QPushButton*>(QStringLiteral("Command3"))->setEnabled(boy);
    findChild<QPushButton*>(QStringLiteral("Command4"))->setEnabled(!boy);
}

void GradeScreen::clearEntries()
{
    for (QLineEdit* entry : m_entries)
        entry->clear();
    // The level cells go too: left alone they would sit beside empty fields and print
    // on the next pupil's sheet.
    clearResults();
}

void GradeScreen::evaluate(Sexo sexo)
{
    const EntradasPrueba entradas{m_entries[2]->text(), m_entries[3]->text(), m_entries[4]->text(),
                                  m_entries[5]->text(), m_entries[6]->text()};
    auto text = [this](int i) { return m_results[static_cast<std::size_t>(i)]->text(); };
    const CeldasResultado antes{text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7)};
    // QLocale() is the user's own number format (the system's, unless a test sets another).
    const ResultadoEvaluar r =
        Evaluar(entradas, antes, normaPara(sexo, m_grado.grado), rangoConteoPara(sexo, m_grado.grado), QLocale());

    const std::array<const QString*, 8> cells{&r.celdas.label11, &r.celdas.label12, &r.celdas.label13,
                                              &r.celdas.label19, &r.celdas.label23, &r.celdas.label24,
                                              &r.celdas.label25, &r.celdas.label26};
    for (std::size_t i = 0; i < cells.size(); ++i)
        setResultCell(i, *cells[i]);

    unmarkEntry();
    // The five test entries follow the name and the age down the entry column, in Entrada's order.
    if (r.paro != Entrada::Ninguna)
        markEntry(m_entries[static_cast<std::size_t>(r.paro) + 1], r.motivo);
    m_entries[0]->setFocus();
}

void GradeScreen::markEntry(QLineEdit* entry, const QString& reason)
{
    m_marked = entry;
    QPalette p = entry->palette();
    p.setColor(QPalette::Base, QColor(255, 210, 210));
    entry->setPalette(p);
    entry->setToolTip(reason);
    entry->setAccessibleDescription(reason);
}

void GradeScreen::unmarkEntry()
{
    if (!m_marked)
        return;
    m_marked->setPalette(QPalette());
    m_marked->setToolTip(QString());
    m_marked->setAccessibleDescription(QString());
    m_marked = nullptr;
}

void GradeScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const RulingLine& line : rulingLines) {
        QPen pen(line.colour, line.width);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(Twips::point(line.x1, line.y1), Twips::point(line.x2, line.y2));
    }
}
