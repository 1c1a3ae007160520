/*
 * Builds outgoing frames and splits incoming payloads into fields. parseNumber is the one digit
 * parser behind headers, field lengths and numeric fields. Message::parse keeps the payload and
 * records an offset and length per field, so field() returns views into it that are valid for as
 * long as the Message lives.
 */
#include "Wire.h"

#include "Cp1252.h"

namespace server::wire {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length in front of a field, starting at pos; moves pos behind the colon. Lengths are
// written without padding, so a leading zero is only allowed for the length 0 itself.
std::optional<qsizetype> parseFieldLength(const QByteArray &payload, qsizetype &pos)
{
    const qsizetype colon = payload.indexOf(':', pos);
    // "0:" and "12:" pass, "012:" is refused, and a missing colon fails; the parse loop guarantees
    // that pos is inside the payload.
    if (colon < 0 || (payload.at(pos) == '0' && colon - pos > 1))
        return std::nullopt;
    const auto length = parseNumber(QByteArrayView(payload).sliced(pos, colon - pos));
    // A length running past the end is refused: "5:abc" announces 5 bytes but only 3 follow.
    if (!length || *length > payload.size() - colon - 1)
        return std::nullopt;
    pos = colon + 1;
    return qsizetype(*length);
}

} // namespace

QByteArray encodeFields(const QList<QByteArray> &fields)
{
    QByteArray payload;
    qsizetype size = 0;
    for (const QByteArray &field : fields)
        size += field.size() + 12;
    payload.reserve(size);
    for (const QByteArray &field : fields)
        payload.append(QByteArray::number(field.size())).append(':').append(field);
    return payload;
}

QByteArray frame(const QList<QByteArray> &fields)
{
    const QByteArray payload = encodeFields(fields);
    Q_ASSERT(payload.size() <= 99999999);
    // A 5-byte payload gets the header "00000005".
    return QByteArray::number(payload.size()).rightJustified(HeaderSize, '0') + payload;
}

std::optional<qsizetype> parseHeader(QByteArrayView header)
{
    if (header.size() != HeaderSize)
        return std::nullopt;
    const auto length = parseNumber(header);
    return length ? std::optional<qsizetype>(*length) : std::nullopt;
}

std::optional<qint64> parseNumber(QByteArrayView text)
{
    // At most 18 digits keep the value below 10^18, so value * 10 cannot overflow qint64.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<Message> Message::parse(QByteArray payload)
{
    Message message;
    message.m_payload = std::move(payload);
    const QByteArray &bytes = message.m_payload;
    qsizetype pos = 0;
    // An empty payload parses to a message with no fields.
    while (pos < bytes.size()) {
        const auto length = parseFieldLength(bytes, pos);
        if (!length)
            return std::nullopt;
        message.m_spans.push_back({pos, *length});
        pos += *length;
    }
    return message;
}

QByteArrayView Message::field(qsizetype index) const
{
    // at() throws std::out_of_range for an index past the last field.
    const Span &span = m_spans.at(size_t(index));
    return QByteArrayView(m_payload).sliced(span.offset, span.length);
}

QString Message::text(qsizetype index) const
{
    return cp1252::decode(field(index));
}

} // namespace server::wire
