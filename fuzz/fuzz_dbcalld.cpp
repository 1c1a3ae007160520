// dbcalld's cutting of a server answer into fields: whatever a routine line writes, the fields
// joined again by the delimiter give back the answer (a delimiter at the end opens no field).

#include "FuzzCheck.h"
#include "access/Cp1252.h"
#include "access/DbCall.h"
#include "access/Global.h"
#include "access/Session.h"
#include "support/ScriptedFactory.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

using namespace cacheapi;

namespace {

constexpr const char *kLine = "W $$antwort^TEST";

// A session of the scripted server that answers the line with `answer`.
void prepare(testsupport::ScriptedServer &server, const QString &answer)
{
    global::reset();
    resetHooks();
    global::Connection &c = global::connection();
    c.ConnString = QStringLiteral("cn_iptcp:127.0.0.1[1973]:VELTAR");
    c.Firma = QStringLiteral("1");
    c.Filiale = QStringLiteral("0");
    server.connectOthers = true;
    server.answers.insert(QString::fromLatin1(kLine), answer);
    hooks().makeFactory = server.maker();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QChar delimiter = QChar(char16_t(data[0]));
    const QString answer = server::cp1252::decode(QByteArrayView(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    testsupport::ScriptedServer server;
    prepare(server, answer);

    QStringList fields;
    bool error = false;
    const auto count = dbcalld(RoutineLine(kLine), delimiter, fields, error);
    FUZZ_CHECK(count && !error);
    // fields[0] is unused: the fields are 1 to count
    FUZZ_CHECK(*count >= 0 && *count <= qMax<qsizetype>(fields.size() - 1, 0));
    QString joined = fields.mid(1, *count).join(delimiter);
    if (answer.endsWith(delimiter))
        joined += delimiter;
    FUZZ_CHECK(joined == answer);
    global::reset();
    return 0;
}
