/*
 * Holds a pupil record as Longitud QChars, one for each Windows-1252 byte of the grade file, with
 * each field at the offset and width that inicio and anchura give. The static_assert checks that
 * the last field, Sentadillas, ends exactly at Longitud. Texts from the screen are cut, have
 * unencodable characters replaced, and are space-padded into fields. textoVisible cuts at the
 * first NUL and at trailing spaces, which makes a never-written NUL record and a space-filled one
 * read alike.
 */
#include "records/RegistroAlumno.h"

#include "records/Windows1252.h"

#include <algorithm>

static_assert(RegistroAlumno::inicio(RegistroAlumno::Campo::Sentadillas) +
                  RegistroAlumno::anchura(RegistroAlumno::Campo::Sentadillas) ==
              RegistroAlumno::Longitud);

RegistroAlumno RegistroAlumno::desdeBytes(QByteArrayView bytes)
{
    RegistroAlumno registro;
    // Bytes past Longitud are ignored. A shorter input fills only the leading characters.
    const QString texto = Windows1252::decode(bytes.first(std::min<qsizetype>(bytes.size(), Longitud)));
    // The converter gives one character per byte; the size check only guards against a broken ICU table.
    std::copy_n(texto.cbegin(), std::min<qsizetype>(texto.size(), Longitud), registro.m_caracteres.begin());
    return registro;
}

QByteArray RegistroAlumno::aBytes() const
{
    return Windows1252::encode(QStringView(m_caracteres.data(), Longitud));
}

RegistroAlumno RegistroAlumno::desdeTextos(const Textos& textos)
{
    RegistroAlumno registro;
    for (int campo = 0; campo < NumeroCampos; ++campo)
        registro.llenarCampo(Campo(campo), textos[std::size_t(campo)]);
    return registro;
}

void RegistroAlumno::llenarCampo(Campo campo, QStringView texto)
{
    const auto destino = m_caracteres.begin() + inicio(campo);
    const int ancho = anchura(campo);
    int puestos = 0;
    // puestos counts stored characters, so a surrogate pair takes one place and is stored as one
    // character.
    for (qsizetype i = 0; i < texto.size() && puestos < ancho; ++i) {
        char32_t codigo = texto[i].unicode();
        if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            codigo = QChar::surrogateToUcs4(texto[i], texto[i + 1]);
            ++i;
        }
        // Every storable character is in the BMP, hence one QChar.
        destino[puestos++] = Windows1252::canEncode(codigo) ? QChar(char16_t(codigo)) : QChar(Windows1252::Replacement);
    }
    // With a width of 10, "Ana" is stored as "Ana" followed by 7 spaces. Longer text is cut at the
    // width.
    std::fill(destino + puestos, destino + ancho, QChar(u' '));
}

QString RegistroAlumno::campo(Campo campo) const
{
    return QString(m_caracteres.data() + inicio(campo), anchura(campo));
}

QString RegistroAlumno::textoVisible(Campo campo) const
{
    QStringView texto(m_caracteres.data() + inicio(campo), anchura(campo));
    // Both "Ana\0\0" and "Ana   " give "Ana".
    if (const qsizetype nul = texto.indexOf(QChar(u'\0')); nul >= 0)
        texto.truncate(nul);
    while (!texto.isEmpty() && texto.back() == u' ')
        texto.chop(1);
    return texto.toString();
}

bool RegistroAlumno::admiteTexto(Campo campo, QStringView texto)
{
    // The size counts QChars, so a surrogate pair counts as two.
    return texto.size() <= anchura(campo) && Windows1252::canEncode(texto);
}

bool RegistroAlumno::esBlanco() const
{
    // Only an all-NUL record counts as blank; a space-filled one does not.
    return std::all_of(m_caracteres.cbegin(), m_caracteres.cend(), [](QChar c) { return c.isNull(); });
}

QString RegistroAlumno::edadDe(QDate nacimiento, QDate hoy)
{
    if (!nacimiento.isValid() || nacimiento > hoy)
        return {};
    int anos = hoy.year() - nacimiento.year();
    if (hoy.month() < nacimiento.month() || (hoy.month() == nacimiento.month() && hoy.day() < nacimiento.day()))
        --anos;
    return QString::number(anos);
}
