/*
 * A dialog for editing the school, its locality, the teacher's name and the day the school year
 * starts. The constructor fills the fields from the saved DatosCentro. Changes to the start date
 * or to the Monday box call showYears, which previews the current and next school year from the
 * kept calendar with the chosen start. datos() reads everything back: the texts trimmed, and the
 * start stored as none when it equals the system's start.
 */
#include "results_screen/SchoolDataDialog.h"

#include "forms/DialogButtons.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Long enough for "Colegio de Educación Infantil y Primaria ..." and a full name; a report's heading holds it.
constexpr int LongitudMaxima = 100;

// The start is a day and a month: the date edit keeps them in a leap year, which holds every day.
constexpr int AnioDeInicio = 2000;

// Fixed to Spain's locale, so month names in the date edit and the preview are Spanish whatever
// the system locale is.
QLocale spanish()
{
    return QLocale(QLocale::Spanish, QLocale::Spain);
}

// Each field is capped at LongitudMaxima characters, and its label is the field's buddy, so the
// mnemonic in the label ("&Centro:") moves focus to the field.
QLineEdit* addField(QFormLayout* form, const QString& name, const QString& label, const QString& text)
{
    auto* field = new QLineEdit(text);
    field->setObjectName(name);
    field->setMaxLength(LongitudMaxima);
    field->setMinimumWidth(360);
    auto* caption = new QLabel(label);
    caption->setBuddy(field);
    form->addRow(caption, field);
    return field;
}

} // namespace

SchoolDataDialog::SchoolDataDialog(const DatosCentro& datos, const CursoEscolar& calendario, QWidget* parent)
    : QDialog(parent), m_calendario(calendario)
{
    setObjectName(QStringLiteral("dlgDatosCentro"));
    setWindowTitle(QStringLiteral("Datos del centro"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral(
        "El centro, la localidad y el docente salen en el encabezado de los informes para las familias."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    m_centro = addField(form, QStringLiteral("txtCentro"), QStringLiteral("&Centro:"), datos.centro);
    m_centro->setPlaceholderText(QStringLiteral("CEIP Miguel Hernández"));
    m_localidad = addField(form, QStringLiteral("txtLocalidad"), QStringLiteral("&Localidad:"), datos.localidad);
    m_docente = addField(form, QStringLiteral("txtDocente"), QStringLiteral("&Docente:"), datos.docente);
    m_docente->setPlaceholderText(QStringLiteral("nombre y apellidos de quien evalúa"));

    // With no saved start, the system's start is shown; saving it untouched still gives none in
    // datos().
    const InicioCurso inicio = datos.inicioCurso.value_or(InicioCurso::delSistema());
    // Only the day and the month of this date are used: 29 February fits because 2000 is a leap
    // year.
    m_inicio = new QDateEdit(QDate(AnioDeInicio, inicio.mes, inicio.dia));
    m_inicio->setObjectName(QStringLiteral("dteInicioCurso"));
    m_inicio->setLocale(spanish());
    m_inicio->setDisplayFormat(QStringLiteral("d 'de' MMMM"));
    // The display format hides the year, so the range keeps the year at 2000 and inicio() only
    // reads day and month.
    m_inicio->setDateRange(QDate(AnioDeInicio, 1, 1), QDate(AnioDeInicio, 12, 31));
    m_inicio->setToolTip(QStringLiteral("El primer día del curso escolar: cambia cuál es «este curso» en la tabla, "
                                        "en «Cambio» y en los informes"));
    auto* caption = new QLabel(QStringLiteral("El curso &empieza el:"));
    caption->setBuddy(m_inicio);
    form->addRow(caption, m_inicio);
    m_lunes = new QCheckBox(QStringLiteral("&Si ese día no es lunes, el lunes anterior"));
    m_lunes->setObjectName(QStringLiteral("chkInicioLunes"));
    m_lunes->setChecked(inicio.lunes);
    form->addRow(QString(), m_lunes);
    m_cursos = new QLabel;
    m_cursos->setObjectName(QStringLiteral("lblInicioCurso"));
    m_cursos->setWordWrap(true);
    form->addRow(QString(), m_cursos);
    connect(m_inicio, &QDateEdit::dateChanged, this, &SchoolDataDialog::showYears);
    connect(m_lunes, &QCheckBox::toggled, this, &SchoolDataDialog::showYears);
    // Fills the preview once before the dialog is shown; after that, the two connections above
    // keep it current.
    showYears();
    layout->addLayout(form);

    DialogButtons::add(this, layout, QStringLiteral("&Guardar"));
}

// The year of the date edit plays no part; the Monday rule comes from the check box.
InicioCurso SchoolDataDialog::inicio() const
{
    const QDate dia = m_inicio->date();
    return {dia.month(), dia.day(), m_lunes->isChecked()};
}

void SchoolDataDialog::showYears()
{
    // Built from the kept calendar each time, so the preview always reflects the start now chosen
    // and no earlier one.
    const CursoEscolar calendario = m_calendario.conInicio(inicio());
    // The school year that contains today under the chosen start, and the one after it.
    const QString curso = calendario.de(QDate::currentDate());
    const QString siguiente = calendario.siguiente(curso);
    const QString formato = QStringLiteral("d 'de' MMMM 'de' yyyy");
    m_cursos->setText(QStringLiteral("Este curso, %1, empezó el %2; el curso %3 empieza el %4.")
                          .arg(curso, spanish().toString(calendario.primerDia(curso), formato), siguiente,
                               spanish().toString(calendario.primerDia(siguiente), formato)));
}

// The comparison with InicioCurso::delSistema() is what turns an unchanged start into
// std::nullopt.
DatosCentro SchoolDataDialog::datos() const
{
    const InicioCurso elegido = inicio();
    return {m_centro->text().trimmed(), m_localidad->text().trimmed(), m_docente->text().trimmed(),
            elegido == InicioCurso::delSistema() ? std::nullopt : std::optional(elegido)};
}
