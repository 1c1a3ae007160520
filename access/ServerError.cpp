/*
 * Composes the what() text as "number: description" and keeps both parts separately for the error
 * report.
 */
#include "Factory.h"

namespace server {

ServerError::ServerError(int number, const QString &description)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString())
    , m_number(number)
    , m_description(description)
{
}

} // namespace server
