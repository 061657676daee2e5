// The locales the number targets run under: the teacher's Spanish ones, and others whose decimal point, signs or
// group separators are not ASCII, since the screens convert with whatever locale the system has.
#pragma once

#include <QLocale>

#include <array>
#include <cstdint>

// Picked by a letter, so that corpus files stay readable: 'a' is C, 'b' Spain, 'c' Mexico, and so on round.
inline const QLocale& fuzzLocale(unsigned char letter)
{
    static const std::array<QLocale, 10> locales{
        QLocale::c(),
        QLocale(QLocale::Spanish, QLocale::Spain),
        QLocale(QLocale::Spanish, QLocale::Mexico),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Swedish, QLocale::Sweden),
        QLocale(QLocale::German, QLocale::Switzerland),
    };
    return locales[std::uint8_t(letter - 'a') % locales.size()];
}
