#include "records/Windows1252.h"

#include <QList>
#include <QtGlobal>

#include <memory>

#include <unicode/ucnv.h>
#include <unicode/uset.h>

namespace {

// ICU's canonical name for the Windows-1252 table. The alias "windows-1252" is ambiguous across ICU's alias
// tables; this table maps the five bytes Windows leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) to and from
// U+0081 and its kin, which is what lets every byte of a grade file survive a load and a save.
constexpr const char* ConverterName = "ibm-5348_P100-1997";

struct ConverterCloser
{
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// A converter keeps state between calls, so each thread gets its own.
UConverter* converter()
{
    thread_local std::unique_ptr<UConverter, ConverterCloser> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UConverter, ConverterCloser> opened(ucnv_open(ConverterName, &status));
        if (U_FAILURE(status))
            qFatal("Windows-1252 converter unavailable: %s", u_errorName(status));
        // Only round-trip mappings: a "best fit" would store a character that reads back as another one.
        ucnv_setFallback(opened.get(), false);
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(opened.get(), &Windows1252::Replacement, 1, &status);
        return opened;
    }();
    return instance.get();
}

struct SetCloser
{
    void operator()(USet* set) const { uset_close(set); }
};

const USet* roundTripSet()
{
    static const std::unique_ptr<USet, SetCloser> set = [] {
        std::unique_ptr<USet, SetCloser> created(uset_openEmpty());
        UErrorCode status = U_ZERO_ERROR;
        ucnv_getUnicodeSet(converter(), created.get(), UCNV_ROUNDTRIP_SET, &status);
        if (U_FAILURE(status))
            qFatal("Windows-1252 character set unavailable: %s", u_errorName(status));
        uset_freeze(created.get());
        return created;
    }();
    return set.get();
}

} // namespace

QString Windows1252::decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    if (bytes.isEmpty())
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_toUChars(converter(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                          bytes.data(), int32_t(bytes.size()), &status);
    text.resize(U_SUCCESS(status) ? written : 0);
    return text;
}

QByteArray Windows1252::encode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    if (text.isEmpty())
        return bytes;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_fromUChars(converter(), bytes.data(), int32_t(bytes.size()),
                                            reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), &status);
    bytes.resize(U_SUCCESS(status) ? written : 0);
    return bytes;
}

bool Windows1252::canEncode(char32_t codePoint)
{
    return codePoint <= 0x10FFFF && uset_contains(roundTripSet(), UChar32(codePoint));
}

bool Windows1252::canEncode(QStringView text)
{
    for (const QChar c : text) {
        // Everything the code page holds lies in the BMP, so a surrogate half is never storable.
        if (!canEncode(char32_t(c.unicode())))
            return false;
    }
    return true;
}

namespace {

// Letters whose plain form Unicode does not give by decomposition.
QString plainLetter(char32_t codePoint)
{
    switch (codePoint) {
    case 0x0110: // Đ
        return QStringLiteral("D");
    case 0x0111: // đ
        return QStringLiteral("d");
    case 0x0126: // Ħ
        return QStringLiteral("H");
    case 0x0127: // ħ
        return QStringLiteral("h");
    case 0x0131: // dotless ı
        return QStringLiteral("i");
    case 0x0141: // Ł
        return QStringLiteral("L");
    case 0x0142: // ł
        return QStringLiteral("l");
    case 0x0166: // Ŧ
        return QStringLiteral("T");
    case 0x0167: // ŧ
        return QStringLiteral("t");
    case 0x02BC: // the apostrophe of a modifier letter, as in some names
    case 0x02B9:
        return QStringLiteral("'");
    case 0x2010: // hyphens that are not the keyboard's
    case 0x2011:
        return QStringLiteral("-");
    default:
        return {};
    }
}

} // namespace

Windows1252::Closest Windows1252::closest(QStringView text)
{
    Closest closest;
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    for (const char32_t codePoint : composed.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (canEncode(codePoint)) {
            closest.text += character;
            continue;
        }
        // The letter with as many of its marks as the code page holds: the first marks are the ones that make a
        // letter the code page has (u with diaeresis, then acute).
        const QString decomposed = character.normalized(QString::NormalizationForm_D);
        QString found;
        for (qsizetype length = decomposed.size() - 1; length >= 1 && found.isEmpty(); --length) {
            const QString candidate = decomposed.left(length).normalized(QString::NormalizationForm_C);
            if (canEncode(candidate))
                found = candidate;
        }
        if (found.isEmpty()) {
            const QString compatible = character.normalized(QString::NormalizationForm_KC);
            if (compatible != character && canEncode(compatible))
                found = compatible;
        }
        if (found.isEmpty())
            found = plainLetter(codePoint);
        if (found.isEmpty()) {
            if (!closest.unrepresentable.contains(character))
                closest.unrepresentable += character;
            continue;
        }
        closest.text += found;
    }
    return closest;
}
