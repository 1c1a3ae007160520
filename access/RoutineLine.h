#pragma once
// A routine line put together from fixed code and values. Code is only ever written in the
// program (a string literal); values are made safe on the way in: a value inside double quotes
// has its double quotes doubled (M string rules); a value placed without quotes must be digits,
// or the whole line is refused and nothing of it is ever sent. ServerInterface.h builds the
// lines the program sends.

#include <QString>

#include <optional>

namespace cacheapi {

// What an unquoted value may be: one or more of the digits 0 to 9.
bool onlyDigits(const QString &value);

class RoutineLine {
public:
    // Fixed code, taken as it is.
    explicit RoutineLine(const char *code);

    RoutineLine &code(const char *text);
    // The value as an M string literal.
    RoutineLine &quoted(const QString &value);
    // The value as an unquoted number: a company, branch, supplier or group code of digits only.
    RoutineLine &digits(const QString &value);

    // The line to send. Raises ServerError (UnsafeValue) when a value was refused.
    QString text() const;
    // The line as put together, for messages and the log, also when it was refused.
    const QString &shown() const { return m_text; }

private:
    QString m_text;
    std::optional<QString> m_refusal;
};

} // namespace cacheapi
