#include "class_lists/CsvReader.h"

#include "records/Windows1252.h"

#include <QHash>
#include <QStringDecoder>

#include <unicode/ucsdet.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace CsvReader {

namespace {

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes); // the decoder works only when its result is taken
    return !decoder.hasError();
}

// Latin-1 or Windows-1252, as ICU's detector tells them apart (by the bytes 0x80 to 0x9F, which only the second uses
// for letters and signs); Windows-1252 where it cannot tell.
bool isLatin1(const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status), ucsdet_close);
    if (U_FAILURE(status))
        return false;
    ucsdet_setText(detector.get(), bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const QByteArray name = ucsdet_getName(matches[i], &status);
        if (U_FAILURE(status))
            return false;
        if (name == "ISO-8859-1")
            return true;
        if (name == "windows-1252")
            return false;
    }
    return false;
}

// UTF-16 without its mark, as a few programs write it: in text of Latin letters every other byte is zero.
std::optional<QStringDecoder::Encoding> unmarkedUtf16(const QByteArray& bytes)
{
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 4096) / 2;
    if (pairs == 0 || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenZeros += bytes[2 * i] == '\0';
        oddZeros += bytes[2 * i + 1] == '\0';
    }
    if (evenZeros == 0 && oddZeros * 10 >= pairs * 9)
        return QStringDecoder::Utf16LE;
    if (oddZeros == 0 && evenZeros * 10 >= pairs * 9)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

} // namespace

QString decode(const QByteArray& bytes)
{
    static const QByteArray Utf8Mark("\xEF\xBB\xBF");
    // Spreadsheets save "Unicode text" as UTF-16 with its byte-order mark, tabs between the cells.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    if (const auto utf16 = unmarkedUtf16(bytes)) {
        QStringDecoder decoder(*utf16);
        return decoder.decode(bytes);
    }
    if (bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(bytes.mid(Utf8Mark.size()));
    // Text in one of the one-byte encodings is almost never valid UTF-8 once it holds an accent, so the strict
    // check decides better than a guess.
    if (isUtf8(bytes))
        return QString::fromUtf8(bytes);
    if (isLatin1(bytes))
        return QString::fromLatin1(bytes);
    return Windows1252::decode(bytes);
}

QChar separator(const QString& text)
{
    static const QChar Candidates[] = {u';', u'\t', u'|', u','};
    const QStringList lines = text.left(64 * 1024).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(0, 30);
    QChar best = Candidates[0];
    qsizetype bestScore = -1;
    for (const QChar candidate : Candidates) {
        // Lines that split into the most common number of fields (above one), title lines left aside.
        QHash<qsizetype, qsizetype> linesByFields;
        for (const QString& line : lines) {
            const qsizetype fields = line.count(candidate) + 1;
            if (fields > 1)
                ++linesByFields[fields];
        }
        qsizetype score = 0;
        for (const qsizetype count : std::as_const(linesByFields))
            score = std::max(score, count);
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

QList<QStringList> parse(const QString& text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool wasQuoted = false; // the field began with a quote: its spaces are its own
    bool inQuotes = false;
    const auto endField = [&] {
        row.append(wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    const auto endRow = [&] {
        endField();
        rows.append(row); // an empty line too, so that rows keep the file's line numbers
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else
                inQuotes = false;
        } else if (c == separator) {
            endField();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRow();
        } else if (c == u'"' && !wasQuoted && field.trimmed().isEmpty()) {
            field.clear();
            wasQuoted = true;
            inQuotes = true;
        } else if (!wasQuoted || !c.isSpace()) {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty() || wasQuoted)
        endRow();
    return rows;
}

QList<QStringList> read(const QByteArray& bytes)
{
    const QString text = decode(bytes);
    return parse(text, separator(text));
}

} // namespace CsvReader
