#include "records/Windows1252.h"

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
