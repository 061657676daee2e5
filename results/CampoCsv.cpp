/*
 * Picks a separator that the locale's decimals cannot clash with, then escapes each field: an
 * apostrophe before a formula start, then quotes with inner quotes doubled.
 */
#include "results/CampoCsv.h"

#include "evaluation/NumberText.h"

namespace CampoCsv {

QChar separador(const QLocale& locale)
{
    return locale.decimalPoint() == u"," ? u';' : u',';
}

QString campo(const QString& texto, QChar separador, const QLocale& locale)
{
    static const QString inicios = QStringLiteral("=+-@\t\r");
    QString c = texto;
    // Text that NumberText reads as a number of the locale gets no apostrophe, so a negative
    // number stays a number.
    if (!c.isEmpty() && inicios.contains(c.front()) && !NumberText::toDouble(c, locale).ok())
        c.prepend(u'\'');
    const bool cita = c.contains(separador) || c.contains(u'"') || c.contains(u'\n') || c.contains(u'\r') ||
                      (!c.isEmpty() && (c.front().isSpace() || c.back().isSpace()));
    if (!cita)
        return c;
    c.replace(u'"', QStringLiteral("\"\""));
    return u'"' + c + u'"';
}

} // namespace CampoCsv
