#pragma once
// Frames and fields of the wire protocol (docs/protocol.md): a frame is 8 decimal digits giving
// the payload length, then the payload; a payload is a sequence of fields "LENGTH:BYTES".
// Any byte 0-255 may occur in a field.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace server::wire {

constexpr qsizetype HeaderSize = 8;
// The longest request payload the server accepts (the longest M string).
constexpr qsizetype MaxRequestPayload = 1048576;

QByteArray encodeFields(const QList<QByteArray> &fields);
// The complete frame: header and payload. The payload must fit the 8-digit header.
QByteArray frame(const QList<QByteArray> &fields);

// The payload length a header announces; nothing unless it is exactly 8 ASCII digits.
std::optional<qsizetype> parseHeader(QByteArrayView header);

// A decimal number of digits only (no sign, no blanks); nothing for anything else or overflow.
std::optional<qint64> parseNumber(QByteArrayView text);

// A received payload split into fields. The payload is kept as received; fields are views
// into it, so a batch of journal rows costs one buffer and one offset pair per value.
class Message {
public:
    // Nothing when the payload is not a clean sequence of fields.
    static std::optional<Message> parse(QByteArray payload);

    qsizetype size() const { return qsizetype(m_spans.size()); }
    QByteArrayView field(qsizetype index) const;
    // The field as text (decoded from code page 1252).
    QString text(qsizetype index) const;

private:
    struct Span {
        qsizetype offset;
        qsizetype length;
    };
    QByteArray m_payload;
    std::vector<Span> m_spans;
};

} // namespace server::wire
