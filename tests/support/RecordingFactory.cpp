/*
 * Wraps each object of the real TCP factory in a RecordingObject, which writes every call into the
 * shared Recording before passing it on. Xecute lines are also kept and checked against the
 * failing prefixes, and a match throws a ServerError instead of reaching the server. connect can
 * redirect the default port to a test server.
 */
#include "RecordingFactory.h"

namespace testsupport {

namespace {

class RecordingObject : public server::ServerObject {
public:
    RecordingObject(std::unique_ptr<server::ServerObject> inner, Recording &recording)
        : m_inner(std::move(inner))
        , m_recording(recording)
    {
    }
    QString property(const QString &name) override { return m_inner->property(name); }
    void setProperty(const QString &name, const QString &value) override { m_inner->setProperty(name, value); }
    QString call(const QString &method, const QStringList &args) override
    {
        // Recorded before the failing check, so a failed Xecute still appears in calls.
        m_recording.calls << method + QLatin1Char(' ') + args.join(QLatin1Char('|'));
        if (method == QLatin1String("Xecute"))
            recordLine(args.value(0));
        return m_inner->call(method, args);
    }

private:
    void recordLine(const QString &line)
    {
        m_recording.lines << line;
        // Throwing here skips the forwarding call below, so the server never sees the line.
        for (const QString &prefix : std::as_const(m_recording.failing))
            if (line.startsWith(prefix))
                throw server::ServerError(150373850, QStringLiteral("%GTM-E-UNDEF, Undefined local variable: X"));
    }

    std::unique_ptr<server::ServerObject> m_inner;
    // Held by reference: the Recording must outlive the factory and every object it made.
    Recording &m_recording;
};

} // namespace

QStringList Recording::linesStarting(const QString &prefix) const
{
    QStringList found;
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            found << line;
    return found;
}

RecordingFactory::RecordingFactory(Recording &recording, quint16 defaultPortTo)
    : m_recording(recording)
    , m_defaultPortTo(defaultPortTo)
{
}

bool RecordingFactory::connect(const QString &connString)
{
    if (!m_defaultPortTo)
        return TcpFactory::connect(connString);
    // Only the exact text [1973] is rewritten: with defaultPortTo 40000, "cn_iptcp:h[1973]:VELTAR"
    // becomes "cn_iptcp:h[40000]:VELTAR"; a zero port passes the string through unchanged.
    return TcpFactory::connect(QString(connString).replace(QStringLiteral("[1973]"), QStringLiteral("[%1]").arg(m_defaultPortTo)));
}

std::unique_ptr<server::ServerObject> RecordingFactory::newObject(const QString &className)
{
    return std::make_unique<RecordingObject>(TcpFactory::newObject(className), m_recording);
}

std::unique_ptr<server::ServerObject> RecordingFactory::openObject(const QString &className, const QString &key)
{
    return std::make_unique<RecordingObject>(TcpFactory::openObject(className, key), m_recording);
}

} // namespace testsupport
