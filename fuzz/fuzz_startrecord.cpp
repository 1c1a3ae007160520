// The start-up record of the command line: whatever it holds, the record check and the routine
// lines must agree on it. A record the check accepts gives a company and a branch that the
// routine lines take as values, so that no accepted record can loop on refused lines.

#include "FuzzCheck.h"
#include "login/LoginStore.h"
#include "access/Cp1252.h"
#include "access/RoutineLine.h"
#include "access/Factory.h"
#include "shared/Text.h"

#include <cstddef>
#include <cstdint>

using namespace cacheapi;

namespace {

bool valueTaken(const QString &value)
{
    try {
        RoutineLine("S FIRMA=").digits(value).text();
        return true;
    } catch (const server::ServerError &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString record = server::cp1252::decode(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!startRecordAccepted(record))
        return 0;
    const QString space = QStringLiteral(" ");
    FUZZ_CHECK(valueTaken(piece(record, space, 1)));
    FUZZ_CHECK(valueTaken(piece(record, space, 2)));
    return 0;
}
