// The text utilities over any text: cutting into pieces, replacing, converting letters, reading
// numbers and the code page 1252 conversion must never fail and keep their basic promises.

#include "FuzzCheck.h"
#include "access/Cp1252.h"
#include "shared/Text.h"

#include <QStringList>

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace cacheapi;
using namespace server;

namespace {

const QStringList kModes = {"RTF", "VELTARSUCHE", "VELTAR", "VELTARSZ", "GUIVELTAR", "ANDERS"};

// Input layout: one byte chooses the delimiter, then the text in code page 1252.
void pieces(const QString &text, const QString &delimiter)
{
    const int count = piececount(text, delimiter);
    FUZZ_CHECK(count >= 0 && count <= text.size() + 1);
    // Every piece there is can be taken; beyond the last there is only the fallback.
    for (int n = 1; n <= qMin(count, 64); ++n)
        FUZZ_CHECK(text.contains(piece(text, delimiter, n)));
    if (!text.isEmpty())
        FUZZ_CHECK(piece(text, delimiter, count + 1, QStringLiteral("\x01")) == QStringLiteral("\x01"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    FUZZ_CHECK(cp1252::encode(cp1252::decode(bytes)) == bytes);

    const QString text = cp1252::decode(bytes);
    const QString delimiter = cp1252::decode(QByteArray(1, char(data[0])));
    pieces(text, delimiter);
    FUZZ_CHECK(ersetze(text, delimiter, delimiter) == text);
    FUZZ_CHECK(ersetze(text, text, text, true) == text);
    FUZZ_CHECK(!ersetze(text, delimiter, QString(), true).contains(delimiter));

    for (const QString &mode : kModes) {
        umwandeln(text, mode, true);
        umwandeln(text, mode, false);
    }
    const double number = readNumber(text);
    FUZZ_CHECK(!std::isnan(number));
    return 0;
}
