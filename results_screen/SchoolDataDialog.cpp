#include "results_screen/SchoolDataDialog.h"

#include "forms/DialogButtons.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Long enough for "Colegio de Educación Infantil y Primaria ..." and a full name; a report's heading holds it.
constexpr int LongitudMaxima = 100;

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

SchoolDataDialog::SchoolDataDialog(const DatosCentro& datos, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgDatosCentro"));
    setWindowTitle(QStringLiteral("Datos del centro"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Salen en el encabezado de los informes para las familias."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    m_centro = addField(form, QStringLiteral("txtCentro"), QStringLiteral("&Centro:"), datos.centro);
    m_centro->setPlaceholderText(QStringLiteral("CEIP Miguel Hernández"));
    m_localidad = addField(form, QStringLiteral("txtLocalidad"), QStringLiteral("&Localidad:"), datos.localidad);
    m_docente = addField(form, QStringLiteral("txtDocente"), QStringLiteral("&Docente:"), datos.docente);
    m_docente->setPlaceholderText(QStringLiteral("nombre y apellidos de quien evalúa"));
    layout->addLayout(form);

    DialogButtons::add(this, layout, QStringLiteral("&Guardar"));
}

DatosCentro SchoolDataDialog::datos() const
{
    return {m_centro->text().trimmed(), m_localidad->text().trimmed(), m_docente->text().trimmed()};
}
