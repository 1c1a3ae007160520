// The decoder of frames and fields: any bytes from the peer must either parse into fields that
// encode and parse back to themselves, or be refused; nothing else may happen.

#include "FuzzCheck.h"
#include "access/Cp1252.h"
#include "access/Wire.h"

#include <cstddef>
#include <cstdint>

using namespace server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const auto header = wire::parseHeader(QByteArrayView(bytes).first(qMin<qsizetype>(bytes.size(), wire::HeaderSize)));
    if (header)
        FUZZ_CHECK(*header >= 0 && bytes.size() >= wire::HeaderSize);

    const auto number = wire::parseNumber(bytes);
    if (number) {
        qsizetype first = 0;
        while (first + 1 < bytes.size() && bytes.at(first) == '0')
            ++first;
        FUZZ_CHECK(*number >= 0 && QByteArray::number(*number) == bytes.mid(first));
    }

    const auto message = wire::Message::parse(bytes);
    if (!message)
        return 0;
    QList<QByteArray> fields;
    for (qsizetype i = 0; i < message->size(); ++i) {
        fields.append(message->field(i).toByteArray());
        FUZZ_CHECK(cp1252::encode(message->text(i)) == fields.last());
    }
    // Encoded again, the fields parse back to themselves (a length may have carried leading zeros).
    const QByteArray again = wire::encodeFields(fields);
    FUZZ_CHECK(again.size() <= bytes.size());
    const auto reparsed = wire::Message::parse(again);
    FUZZ_CHECK(reparsed && reparsed->size() == message->size());
    for (qsizetype i = 0; i < reparsed->size(); ++i)
        FUZZ_CHECK(reparsed->field(i) == fields.at(i));
    return 0;
}
