/*
 * Builds a grade screen's controls from the GradeScreenLayout tables and one GradeInstance row,
 * and paints the layout's ruling lines. The constructor runs buildControls, which passes every
 * control made from a layout row through made(). made() collects the controls the layout leaves
 * off the sheet, in creation order. buildControls then finds the named buttons in m_rowButtons.
 * Last, checkMadeAsLaidOut ends the program if a button is missing or the hidden list differs from
 * HiddenOnSheet. showSameOn copies entries, sex options, result cells, record number and date onto
 * another form of the grade.
 */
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
#include <utility>

using namespace GradeScreenLayout;

// The default QLocale is used, so the date follows the user's locale unless the default locale has
// been changed.
QString GradeForm::todayText()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

GradeForm::GradeForm(const GradeInstance& instance)
    : Form(QString::fromLatin1(instance.screen), QString::fromLatin1(instance.title),
           QSize(instance.widthTwips, instance.heightTwips), instance.background, Fonts::sansSerif(8.25)),
      m_instance(instance)
{
    setWindowIcon(appIcon());
    buildControls();
}

// The assertion ties the control to the layout row it was made from: in debug builds a control
// whose object name differs from the row's name stops the program here.
template <typename Widget, typename Look> Widget* GradeForm::made(Widget* control, const Look& look)
{
    Q_ASSERT(control->objectName() == QLatin1String(look.name));
    if (look.onSheet == OnSheet::Hidden)
        m_hiddenOnSheet.push_back(control);
    return control;
}

void GradeForm::buildControls()
{
    const QFont bold = Fonts::sansSerif(13.5, true);

    // The blue panel behind the button row comes first, so every control lies in front of it.
    made(addFrame(this, QString::fromLatin1(OptionsFrame.name), QStringLiteral("Opciones"), OptionsFrame.geometry,
                  Palette::Blue, bold),
         OptionsFrame);

    for (const StaticLabel& l : StaticLabels) {
        QLabel* label = made(addLabel(this, QString::fromLatin1(l.name), QString::fromUtf8(l.text), l.geometry,
                                      Fonts::sansSerif(l.points, true, l.italic), l.alignment, l.colour),
                             l);
        // Only labels taller than 600 in the layout's twips wrap their text; shorter ones stay on
        // one line.
        label->setWordWrap(l.geometry.height() > 600);
    }

    m_recordNumber = made(addLabel(this, QString::fromLatin1(RecordNumberLabel.name), QString(),
                                   RecordNumberLabel.geometry, bold, Qt::AlignHCenter | Qt::AlignVCenter),
                          RecordNumberLabel);
    m_recordNumber->setFrameShape(QFrame::Box);
    m_recordNumber->setAccessibleName(QStringLiteral("Registro número"));

    // The grade title is as wide as its text and centred on the middle of the form's title area.
    const QString title = QString::fromLatin1(m_instance.label);
    // The label is made with zero width first: its font must be set before fontMetrics can measure
    // the title.
    QLabel* gradeLabel = addLabel(this, QStringLiteral("label8"), title, twipRect(0, 360, 0, 555),
                                  Fonts::sansSerif(24, true), TopLeft, Palette::Navy);
    const int width = gradeLabel->fontMetrics().horizontalAdvance(title) + 4;
    // The label is centred on 6277.5 twips. For a title 196 pixels wide, width is 200 and the left
    // edge is Twips::px(6277.5) - 100. The extra 4 pixels give the text room beyond its advance.
    gradeLabel->setGeometry(Twips::px(6277.5) - width / 2, Twips::px(360), width, Twips::px(555));

    auto* logo = new PictureBox(QStringLiteral(":/pictures/logo.svg"), false, this);
    logo->setObjectName(QStringLiteral("Image2"));
    logo->setGeometry(Twips::rect(9240, 480, 2100, 705));

    m_date = addLabel(this, QStringLiteral("Label28"), QString(), twipRect(9960, 1080, 2295, 255),
                      Fonts::sansSerif(12, true));
    m_date->setAccessibleName(QStringLiteral("Fecha"));

    auto* picture = new PictureBox(QString::fromLatin1(m_instance.picture), false, this);
    picture->setObjectName(QString::fromLatin1(GradePicture.name));
    picture->setGeometry(Twips::rect(GradePicture.geometry));
    // The picture is made directly rather than through a helper, so its object name is set by hand
    // before made() asserts it.
    made(picture, GradePicture);

    for (const EntryField& f : EntryFields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->setGeometry(Twips::rect(f.geometry));
        edit->setFont(bold);
        edit->setAccessibleName(QString::fromLatin1(f.caption));
        // What the field shows is what the record can keep. The width is the validator's to keep, not the field's
        // maximum length, which would cut a paste to fit without a word.
        edit->setValidator(new EntryValidator(f.campo, edit));
        // made() returns the edit itself. m_entries is filled by record field, while the fields
        // are created in EntryFields' order.
        m_entries[std::size_t(f.campo)] = made(edit, f);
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
        return made(option, o);
    };
    m_hombre = addOption(HombreOption);
    m_mujer = addOption(MujerOption);

    // This compile-time check makes sure every layout cell has a slot. m_resultCells[i] pairs
    // ResultCells[i] with TablaCeldas[i] by index alone.
    static_assert(std::tuple_size_v<decltype(m_resultCells)> == ResultCells.size());
    for (std::size_t i = 0; i < ResultCells.size(); ++i) {
        const ResultCell& c = ResultCells[i];
        QLabel* cell =
            made(addLabel(this, QString::fromLatin1(c.name), QString(), c.geometry, bold, c.alignment, c.colour), c);
        cell->setAccessibleName(QString::fromLatin1(c.spoken));
        m_resultCells[i] = {&TablaCeldas[i], &c, cell};
    }

    for (const Button& b : ButtonRow) {
        FormButton* button = addButton(this, QString::fromLatin1(b.name), QString::fromLatin1(b.caption), b.geometry,
                                       b.face, Fonts::sansSerif(8.25, b.bold));
        m_rowButtons.push_back({&b, made(button, b)});
    }
    // A button is matched by the address of its layout row, not by name, so it is found only if it
    // was made from that very row of ButtonRow. Otherwise the lookup gives nullptr, which
    // checkMadeAsLaidOut then reports.
    const auto buttonOf = [this](const Button& look) {
        const auto found = std::find_if(m_rowButtons.begin(), m_rowButtons.end(),
                                        [&look](const RowButton& b) { return b.look == &look; });
        return found == m_rowButtons.end() ? nullptr : found->button;
    };
    m_guardarRegistro = buttonOf(GuardarRegistroButton);
    m_registroSiguiente = buttonOf(RegistroSiguienteButton);
    m_registroAnterior = buttonOf(RegistroAnteriorButton);
    m_returnToMenu = buttonOf(ReturnToMenuButton);
    m_clearEntries = buttonOf(ClearEntriesButton);
    m_evaluarHombre = buttonOf(EvaluarHombreButton);
    m_evaluarMujer = buttonOf(EvaluarMujerButton);
    m_printSheet = buttonOf(PrintSheetButton);
    m_salir = buttonOf(SalirButton);

    checkMadeAsLaidOut();
}

void GradeForm::checkMadeAsLaidOut() const
{
    const bool buttons = m_guardarRegistro && m_registroSiguiente && m_registroAnterior && m_returnToMenu &&
                         m_clearEntries && m_evaluarHombre && m_evaluarMujer && m_printSheet && m_salir;
    // Names are compared position by position, so the controls marked Hidden must come in
    // HiddenOnSheet's order. The size check comes first and keeps the index in range.
    bool hidden = m_hiddenOnSheet.size() == HiddenOnSheet.size();
    for (std::size_t i = 0; hidden && i < HiddenOnSheet.size(); ++i)
        hidden = m_hiddenOnSheet[i]->objectName() == QLatin1String(HiddenOnSheet[i]);
    // The message names which of the two checks did not hold: when all buttons were found, it is
    // the hidden list.
    if (!buttons || !hidden)
        qFatal("%s: the controls made differ from GradeScreenLayout (%s)", qPrintable(objectName()),
               buttons ? "the controls left off the printed sheet" : "the button row");
}

QLineEdit* GradeForm::entry(Entrada entrada) const
{
    const auto field = std::find_if(EntryFields.begin(), EntryFields.end(),
                                    [entrada](const EntryField& f) { return f.entrada == entrada; });
    // The layout row with this Entrada gives the record field, and the field for that Campo is
    // returned.
    Q_ASSERT(entrada != Entrada::Ninguna && field != EntryFields.end());
    return entry(field->campo);
}

void GradeForm::showResult(const ResultCellLabel& cell, const QString& text)
{
    GradeScreenAccessibility::showValue(*cell.label, text);
    // Only cells whose look grows with their text are resized, to the text's advance plus 2 and at
    // least 1 pixel. An empty text therefore leaves a cell 2 pixels wide.
    if (cell.look->growsWithText())
        cell.label->resize(std::max(cell.label->fontMetrics().horizontalAdvance(text) + 2, 1), cell.label->height());
}

void GradeForm::clearResults()
{
    for (const ResultCellLabel& cell : m_resultCells)
        showResult(cell, QString());
}

void GradeForm::showSameOn(GradeForm& other) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // showRecordText also sets the other field's accepted text, so its validator treats the
        // copied text as already accepted. The cursor goes to the start, so a long text shows from
        // its beginning.
        EntryValidator::showRecordText(other.m_entries[i], m_entries[i]->text());
        other.m_entries[i]->setCursorPosition(0);
    }
    // Radio buttons of one parent exclude each other only while one of them is checked.
    for (auto [mine, theirs] : {std::pair{m_hombre, other.m_hombre}, std::pair{m_mujer, other.m_mujer}}) {
        // An auto-exclusive button that is checked cannot be unchecked by setChecked(false).
        // Turning exclusivity off for the copy lets a form with neither option chosen be copied as
        // it is.
        theirs->setAutoExclusive(false);
        theirs->setChecked(mine->isChecked());
        theirs->setAutoExclusive(true);
    }
    for (std::size_t i = 0; i < m_resultCells.size(); ++i)
        other.showResult(other.m_resultCells[i], m_resultCells[i].label->text());
    other.m_recordNumber->setText(m_recordNumber->text());
    other.m_date->setText(m_date->text());
}

void GradeForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Scaled with the screen when it is fitted to a small display, each end to the nearest pixel as the controls are.
    const double scale = fitScale();
    const auto at = [scale](int x, int y) {
        const QPoint p = Twips::point(x, y);
        return QPoint(qRound(p.x() * scale), qRound(p.y() * scale));
    };
    for (const RulingLine& line : RulingLines) {
        // At scale 1 the layout's width is used as it is. When scaled, the width is rounded and
        // never drops below 1: a width of 1 at scale 0.4 rounds to 0 and becomes 1.
        QPen pen(line.colour, scale == 1.0 ? line.width : std::max(1, qRound(line.width * scale)));
        // Square caps carry each end of the line past its endpoint by half the pen width.
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(at(line.x1, line.y1), at(line.x2, line.y2));
    }
}
