/*
 * Builds a routine line by appending fixed code, quoted values and digit-only values. The first
 * refused value is remembered and makes text() raise a ServerError, while shown() still returns
 * the whole line.
 */
#include "RoutineLine.h"

#include "Factory.h"

namespace cacheapi {

bool onlyDigits(const QString &value)
{
    // An empty value counts as not digits.
    if (value.isEmpty())
        return false;
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

RoutineLine::RoutineLine(const char *code)
    : m_text(QString::fromUtf8(code))
{
}

RoutineLine &RoutineLine::code(const char *text)
{
    m_text += QString::fromUtf8(text);
    return *this;
}

RoutineLine &RoutineLine::quoted(const QString &value)
{
    QString escaped = value;
    // Example: a"b becomes "a""b" inside the line.
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    m_text += QLatin1Char('"') + escaped + QLatin1Char('"');
    return *this;
}

RoutineLine &RoutineLine::digits(const QString &value)
{
    // Only the first refusal is kept. The value is still appended, so shown() displays the full
    // line.
    if (!onlyDigits(value) && !m_refusal)
        m_refusal = QStringLiteral("Der Wert \"%1\" ist keine Nummer; die Anfrage wurde nicht gesendet").arg(value);
    m_text += value;
    return *this;
}

QString RoutineLine::text() const
{
    if (m_refusal)
        throw server::ServerError(server::UnsafeValue, *m_refusal);
    return m_text;
}

} // namespace cacheapi
