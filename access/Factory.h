#pragma once
// The client factory: the operations through which the program talks to the database server.
// Windows and procedures only ever see these interfaces; TcpFactory speaks the wire protocol of
// docs/protocol.md, tests may put a scripted factory in its place.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace server {

// A failed server operation: the error number and description that the common error report shows.
class ServerError : public std::runtime_error {
public:
    ServerError(int number, const QString &description);
    int number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Error numbers raised by the client itself (see docs/protocol.md).
enum ClientError {
    NotConnected = 10001,
    ConnectionLost = 10002,
    AnswerTimeout = 10003,
    ProtocolViolation = 10004,
    UnsafeValue = 10005,
};

// An object on the server: created with newObject or opened by key with openObject.
// Destroying it releases the reference only; call "sys_close" to discard it on the server.
class ServerObject {
public:
    virtual ~ServerObject() = default;
    virtual QString property(const QString &name) = 0;
    virtual void setProperty(const QString &name, const QString &value) = 0;
    // Runs a method by name ("Xecute", "getliste", "sys_save", "sys_close", ...).
    virtual QString call(const QString &method, const QStringList &args = {}) = 0;
};

// A class query's result set. Rows arrive in batches; the interface stays per row.
class ResultSet {
public:
    virtual ~ResultSet() = default;
    virtual void execute(const QStringList &args = {}) = 0;
    // Moves to the next row; false after the last one.
    virtual bool next() = 0;
    // Column of the current row, counted from 1.
    virtual QString columnValue(int column) const = 0;
    // The same into `text`, replacing what it held: a loop over many rows then needs no new
    // text for each of them.
    virtual void readColumn(int column, QString &text) const { text = columnValue(column); }
    // The result set's "sys_close".
    virtual void close() = 0;
};

class Factory {
public:
    virtual ~Factory() = default;
    // True when connected; false when the server cannot be reached or refuses the namespace.
    virtual bool connect(const QString &connString) = 0;
    virtual bool isConnected() const = 0;
    virtual void disconnect() = 0;
    virtual std::unique_ptr<ServerObject> newObject(const QString &className) = 0;
    virtual std::unique_ptr<ServerObject> openObject(const QString &className, const QString &key) = 0;
    virtual std::unique_ptr<ResultSet> resultSet(const QString &className, const QString &query) = 0;
};

// "create factory": makes a new, unconnected factory. Tests replace it with a scripted one.
using FactoryMaker = std::function<std::unique_ptr<Factory>()>;

} // namespace server
