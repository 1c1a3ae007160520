#include "Cp1252.h"

#include <algorithm>
#include <iterator>

namespace server::cp1252 {

namespace {

// Characters of the bytes 0x80-0x9F; every other byte is the Latin-1 character of the same number.
constexpr char16_t kWindowsRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool inWindowsRange(unsigned code)
{
    return code >= 0x80 && code < 0xA0;
}

char toByte(char16_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return char(code);
    const auto *found = std::find(std::begin(kWindowsRange), std::end(kWindowsRange), code);
    return found == std::end(kWindowsRange) ? '?' : char(0x80 + (found - std::begin(kWindowsRange)));
}

} // namespace

QString decode(QByteArrayView bytes)
{
    QString text;
    decodeInto(bytes, text);
    return text;
}

// Every byte becomes the Latin-1 character of its number; only the bytes 0x80-0x9F then need
// the table. Journal rows are mostly ASCII, so that is rare.
void decodeInto(QByteArrayView bytes, QString &text)
{
    text.resize(bytes.size());
    char16_t *chars = reinterpret_cast<char16_t *>(text.data());
    bool windowsRange = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        chars[i] = uchar(bytes[i]);
        windowsRange |= inWindowsRange(chars[i]);
    }
    if (!windowsRange)
        return;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (inWindowsRange(chars[i]))
            chars[i] = kWindowsRange[chars[i] - 0x80];
    }
}

QByteArray encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text[i].unicode();
        // A character outside the basic plane is one character: one "?", not two.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(toByte(code));
    }
    return bytes;
}

} // namespace server::cp1252
