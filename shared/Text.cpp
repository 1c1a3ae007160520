/*
 * Text helpers built on QString. piece and piececount cut delimited text into fields, and ersetze
 * replaces occurrences. umwandeln upper-cases and then runs the replacement list of one named mode
 * from a fixed table through ersetze. readNumber parses a leading number without the locale, and
 * markieren selects a line edit's text. The mode table is built once, on first use, and every
 * later call shares it.
 */
#include "Text.h"

#include <QLineEdit>

#include <utility>
#include <vector>

namespace cacheapi {

namespace {

using Replacements = std::vector<std::pair<QString, QString>>;

// One conversion: the name umwandeln compares exactly, whether ersetze matches whole texts or only
// first characters, and the pairs applied in the listed order.
struct Mode {
    const char *name;
    bool wholeTexts;
    Replacements replacements;
};

// The conversion modes, each with its replacements in the order they are applied.
const std::vector<Mode> &modes()
{
    static const std::vector<Mode> table{
        {"RTF", true,
         {{"ä", "\\'e4"}, {"ö", "\\'f6"}, {"ü", "\\'fc"}, {"ß", "\\'df"},
          {"Ä", "\\'C4"}, {"Ö", "\\'d6"}, {"Ü", "\\'dc"}}},
        {"VELTARSUCHE", true, {{"ß", "SS"}, {"Ä", "AE"}, {"Ö", "OE"}, {"Ü", "UE"}}},
        {"VELTAR", false,
         {{"{", "ä"}, {"|", "ö"}, {"}", "ü"}, {"~", "ß"}, {"[", "Ä"}, {"\\", "Ö"}, {"]", "Ü"},
          {"õ", "§"}}},
        {"VELTARSZ", false,
         {{"{", "ä"}, {"}", "ü"}, {"~", "ß"}, {"[", "Ä"}, {"]", "Ü"}, {"õ", "§"}}},
        {"GUIVELTAR", false,
         {{"ä", "{"}, {"ö", "|"}, {"ü", "}"}, {"ß", "~"}, {"Ä", "["}, {"Ö", "\\"}, {"Ü", "]"},
          {"§", "õ"}}},
    };
    return table;
}

} // namespace

QString inUpperCase(const QString &text)
{
    QString result = text;
    // Characters are upper-cased one at a time, so the length never changes; ß is left as it is.
    for (QChar &c : result)
        if (c != QChar(0xDF))
            c = c.toUpper();
    return result;
}

QString piece(const QString &source, const QString &delimiter, int number, const QString &fallback)
{
    // An empty source returns the empty text even when a fallback is given.
    if (source.isEmpty())
        return {};
    if (delimiter.isEmpty() || number < 1)
        return fallback;
    qsizetype start = 0;
    // Skips number-1 delimiters: for piece("a;b;;c", ";", 3, "x") the start lands at index 4, the
    // next ';' is also at 4, so the piece is empty and "x" comes back.
    for (int n = 1; n < number; ++n) {
        const qsizetype at = source.indexOf(delimiter, start);
        if (at < 0)
            return fallback;
        start = at + delimiter.size();
    }
    const qsizetype end = source.indexOf(delimiter, start);
    const QString found = source.mid(start, end < 0 ? -1 : end - start);
    return found.isEmpty() ? fallback : found;
}

int piececount(const QString &source, const QString &delimiter)
{
    if (source.isEmpty())
        return 0;
    if (delimiter.size() != 1)
        return 1;
    const QChar d = delimiter.front();
    // Each delimiter ends a piece and text after the last one adds one more: "a;b" gives 1+1 = 2,
    // "a;b;" gives 2+0 = 2.
    return int(source.count(d)) + (source.back() == d ? 0 : 1);
}

QString ersetze(const QString &source, const QString &search, const QString &replacement, bool wholeTexts)
{
    // Without wholeTexts only first characters count, so ersetze("a{b", "{x", "äy") gives "aäb".
    const QString what = wholeTexts ? search : search.left(1);
    // An empty search would match at every position, so the source comes back unchanged.
    if (what.isEmpty())
        return source;
    QString result = source;
    return result.replace(what, wholeTexts ? replacement : replacement.left(1), Qt::CaseSensitive);
}

QString umwandeln(const QString &text, const QString &mode, bool upperCase)
{
    QString result = upperCase ? inUpperCase(text) : text;
    // Names are compared exactly; a mode not in the table applies no replacement.
    for (const Mode &m : modes()) {
        if (mode != QLatin1String(m.name))
            continue;
        for (const auto &[search, replacement] : m.replacements)
            result = ersetze(result, search, replacement, m.wholeTexts);
    }
    return result;
}

double readNumber(const QString &text)
{
    QString number;
    bool point = false;
    // Blanks and tabs before the stop are skipped, so " -1 2.5x" reads -12.5. A sign counts only
    // before any digit, and a second full stop ends the number, so "1.2.3" reads 1.2.
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (c.isDigit() && c.unicode() < 128)
            number += c;
        else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && number.isEmpty())
            number += c;
        else if (c == QLatin1Char('.') && !point)
            point = true, number += c;
        else
            break;
    }
    bool ok = false;
    const double value = number.toDouble(&ok); // QString::toDouble reads the C locale
    // Text that never formed a number, such as "" or "-", gives 0.
    return ok ? value : 0.0;
}

void markieren(QLineEdit &field, bool focusKept)
{
    // The selection is set first; focus moves only when the caller has not kept it and the field
    // is shown.
    field.setSelection(0, int(field.text().size()));
    if (!focusKept && field.isVisible())
        field.setFocus();
}

} // namespace cacheapi
