// Conversion between text and the one-byte Windows-1252 encoding of the grade files.
// Every byte 0x00..0xFF decodes to exactly one character and encodes back to the same byte.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class Windows1252
{
public:
    // One character per byte; never fails.
    static QString decode(QByteArrayView bytes);
    // One byte per character; a character the code page cannot hold (a lone surrogate included) becomes '?'.
    static QByteArray encode(QStringView text);
    // Whether the code page holds this character as a byte of its own (and gives it back unchanged).
    static bool canEncode(char32_t codePoint);
    static bool canEncode(QStringView text);
    static constexpr char Replacement = '?';

    // The nearest text the code page holds, for a name that comes from elsewhere: accents the code page has are kept
    // ("ǘ" becomes "ü"), others leave their letter ("ă" becomes "a", "ș" "s"), typographic forms become plain ones
    // ("ﬁ" "fi"). unrepresentable lists, once each, the characters that have no such form (other scripts among them),
    // which text leaves out.
    struct Closest
    {
        QString text;
        QString unrepresentable;
    };
    static Closest closest(QStringView text);
};
