// One pupil's record: seven fixed-width text fields, 77 characters, stored as 77 Windows-1252 bytes.
// NUL is an ordinary character here; a record that was never filled holds 77 of them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

#include <array>

class RegistroAlumno
{
public:
    // In the order the fields lie on disk (sit-ups before push-ups).
    enum class Campo { Nombre, Edad, Resistencia, Velocidad, Abdominales, Lagartijas, Sentadillas };
    static constexpr int NumeroCampos = 7;
    static constexpr std::array<int, NumeroCampos> Anchuras{40, 5, 8, 8, 3, 3, 10};
    static constexpr int Longitud = 77;
    // A text for each field, indexed by Campo.
    using Textos = std::array<QString, NumeroCampos>;

    static constexpr int anchura(Campo campo) { return Anchuras[std::size_t(campo)]; }
    static constexpr int inicio(Campo campo)
    {
        int posicion = 0;
        for (std::size_t i = 0; i < std::size_t(campo); ++i)
            posicion += Anchuras[i];
        return posicion;
    }

    // Reads a record from its bytes; bytes missing at the end read as NUL, bytes past 77 are ignored.
    static RegistroAlumno desdeBytes(QByteArrayView bytes);
    QByteArray aBytes() const;
    // The record holding these texts, each put in its field as llenarCampo does: how the grade screen stores its
    // entry fields, and how a row of the class table becomes the record again.
    static RegistroAlumno desdeTextos(const Textos& textos);

    // Left-justified, padded with spaces, cut after the width. A character that Windows-1252 cannot hold is kept as
    // '?', so the record never holds what the file could not.
    void llenarCampo(Campo campo, QStringView texto);
    // All characters of the field, trailing spaces and NUL included.
    QString campo(Campo campo) const;
    // What an entry field shows: up to the first NUL, without trailing spaces, so that typing at the end of the text
    // is not pushed past the width by invisible padding.
    QString textoVisible(Campo campo) const;
    // The pupil's name without the blanks around it: empty for a slot that holds nobody.
    QString nombre() const { return textoVisible(Campo::Nombre).trimmed(); }
    // Whether an entry field may hold this text: no longer than the width, and every character storable.
    static bool admiteTexto(Campo campo, QStringView texto);

    // The age the age field keeps for a pupil born that day: whole years; empty for a day not yet come.
    static QString edadDe(QDate nacimiento, QDate hoy);

    bool esBlanco() const;
    friend bool operator==(const RegistroAlumno&, const RegistroAlumno&) = default;

private:
    std::array<QChar, Longitud> m_caracteres{};
};
