/*
 * Every factory and object made through maker() works on the one ScriptedServer, so a test scripts
 * answers, connect results and failures there and reads back what was asked. ScriptedObject turns
 * each call into a lookup of its first argument. ScriptedFactory counts connect attempts across
 * all factories.
 */
#include "ScriptedFactory.h"

namespace testsupport {

namespace {

class ScriptedObject : public server::ServerObject {
public:
    explicit ScriptedObject(ScriptedServer &server) : m_server(server) {}

    QString property(const QString &) override { return {}; }
    void setProperty(const QString &, const QString &) override {}
    QString call(const QString &method, const QStringList &args) override
    {
        if (method == QLatin1String("sys_close")) {
            ++m_server.closed;
            return {};
        }
        const QString line = args.value(0);
        m_server.lines << line;
        // Failures are checked before answers, so a line listed in both throws.
        if (m_server.failures.contains(line)) {
            const auto [number, text] = m_server.failures.value(line);
            throw server::ServerError(number, text);
        }
        return m_server.answers.value(line);
    }

private:
    ScriptedServer &m_server;
};

class ScriptedFactory : public server::Factory {
public:
    // Each new factory starts disconnected, which is why connected reflects the newest one.
    explicit ScriptedFactory(ScriptedServer &server) : m_server(server) { m_server.connected = false; }

    bool connect(const QString &connString) override
    {
        // The counter is shared: with connectResults {false, true} and connectOthers false,
        // attempts 0, 1 and 2 get false, true and false.
        const int attempt = m_server.attempts++;
        m_server.connStrings << connString;
        m_server.connected = attempt < m_server.connectResults.size() ? m_server.connectResults[attempt]
                                                                        : m_server.connectOthers;
        return m_server.connected;
    }
    bool isConnected() const override { return m_server.connected; }
    void disconnect() override { m_server.connected = false; }
    std::unique_ptr<server::ServerObject> newObject(const QString &className) override
    {
        m_server.classes << className;
        return std::make_unique<ScriptedObject>(m_server);
    }
    std::unique_ptr<server::ServerObject> openObject(const QString &className, const QString &) override
    {
        // The key is ignored; the class is recorded just as for newObject.
        return newObject(className);
    }
    std::unique_ptr<server::ResultSet> resultSet(const QString &, const QString &) override
    {
        throw server::ServerError(4, QStringLiteral("no queries in the scripted server"));
    }

private:
    ScriptedServer &m_server;
};

} // namespace

server::FactoryMaker ScriptedServer::maker()
{
    // Captures this, so the ScriptedServer must stay in place and outlive every factory made.
    return [this] { return std::make_unique<ScriptedFactory>(*this); };
}

} // namespace testsupport
