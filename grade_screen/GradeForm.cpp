#include "grade_screen/GradeForm.h"

#include "forms/AppIcon.h"
#include "forms/Fonts.h"
#include "forms/FormButton.h"
#include "forms/FormFrame.h"
#include "forms/PictureBox.h"
#include "forms/Twips.h"
#include "grade_screen/EntryValidator.h"
#include "grade_screen/GradeScreenAccessibility.h"
#include "grade_screen/GradeScreenLayout.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

using namespace GradeScreenLayout;

QString GradeForm::todayText()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

GradeForm::GradeForm(const GradeInstance& grado)
    : Form(QString::fromLatin1(grado.screen), QString::fromLatin1(grado.title),
           QSize(grado.widthTwips, grado.heightTwips), grado.background, Fonts::sansSerif(8.25)),
      m_grado(grado)
{
    setWindowIcon(appIcon());
    buildControls();
}

void GradeForm::buildControls()
{
    const QFont bold = Fonts::sansSerif(13.5, true);

    // The blue panel behind the button row comes first, so every control lies in front of it.
    addFrame(this, QStringLiteral("Frame1"), QStringLiteral("Opciones"), twipRect(360, 6720, 11175, 1095),
             Palette::Blue, bold);

    for (const StaticLabel& l : StaticLabels) {
        QLabel* label = addLabel(this, QString::fromLatin1(l.name), QString::fromUtf8(l.text), l.geometry,
                                 Fonts::sansSerif(l.points, true, l.italic), l.alignment, l.colour);
        label->setWordWrap(l.geometry.height() > 600);
    }

    m_recordNumber = addLabel(this, QStringLiteral("Label9"), QString(), twipRect(480, 840, 1455, 495), bold,
                              Qt::AlignHCenter | Qt::AlignVCenter);
    m_recordNumber->setFrameShape(QFrame::Box);
    m_recordNumber->setAccessibleName(QStringLiteral("Registro número"));

    // The grade title is as wide as its text and centred on the middle of the form's title area.
    const QString title = QString::fromLatin1(m_grado.label);
    QLabel* gradeLabel = addLabel(this, QStringLiteral("label8"), title, twipRect(0, 360, 0, 555),
                                  Fonts::sansSerif(24, true), TopLeft, Palette::Navy);
    const int width = gradeLabel->fontMetrics().horizontalAdvance(title) + 4;
    gradeLabel->setGeometry(Twips::px(6277.5) - width / 2, Twips::px(360), width, Twips::px(555));

    auto* logo = new PictureBox(QStringLiteral(":/pictures/logo.svg"), false, this);
    logo->setObjectName(QStringLiteral("Image2"));
    logo->setGeometry(Twips::rect(9240, 480, 2100, 705));

    m_date = addLabel(this, QStringLiteral("Label28"), QString(), twipRect(9960, 1080, 2295, 255),
                      Fonts::sansSerif(12, true));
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

    static_assert(std::tuple_size_v<decltype(m_resultCells)> == ResultCells.size());
    for (std::size_t i = 0; i < ResultCells.size(); ++i) {
        const ResultCell& c = ResultCells[i];
        QLabel* cell = addLabel(this, QString::fromLatin1(c.name), QString(), c.geometry, bold, c.alignment, c.colour);
        cell->setAccessibleName(QString::fromLatin1(c.spoken));
        m_resultCells[i] = {&TablaCeldas[i], &c, cell};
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
}

QLineEdit* GradeForm::entry(Entrada entrada) const
{
    const auto field = std::find_if(EntryFields.begin(), EntryFields.end(),
                                    [entrada](const EntryField& f) { return f.entrada == entrada; });
    Q_ASSERT(entrada != Entrada::Ninguna && field != EntryFields.end());
    return entry(field->campo);
}

void GradeForm::showResult(const ResultCellLabel& cell, const QString& text)
{
    GradeScreenAccessibility::showValue(*cell.label, text);
    if (cell.look->growsWithText())
        cell.label->resize(std::max(cell.label->fontMetrics().horizontalAdvance(text) + 2, 1), cell.label->height());
}

void GradeForm::clearResults()
{
    for (const ResultCellLabel& cell : m_resultCells)
        showResult(cell, QString());
}

void GradeForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const RulingLine& line : RulingLines) {
        QPen pen(line.colour, line.width);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(Twips::point(line.x1, line.y1), Twips::point(line.x2, line.y2));
    }
}
