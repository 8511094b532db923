#pragma once

#include "platform/db/SqlDialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <utility>

namespace db {

enum class DriverKind { Odbc, SQLite };

struct ConnectionParams
{
    DriverKind driver = DriverKind::Odbc;
    QString odbcDriver = QStringLiteral("FreeTDS");
    QString server;
    QString database;
    QString user;
    QString password;
    QString edition = QStringLiteral("2000");
    int timeoutSeconds = 30;
    // Through ODBC, the dialect of an engine that is not SQL Server (a test reaches the SQLite ODBC
    // driver with the SQLite dialect); unset, SQL Server of `edition`. No setting gives it.
    std::optional<SqlDialect::Kind> odbcDialect;
};

// A statement as the database layer sent it: directly (the driver sends the text as it stands) or
// prepared with its bound values; forward-only (a plain result set) or with a scrollable cursor,
// which the SQL Server driver opens as a server cursor.
struct SentStatement
{
    enum class Path { Direct, Prepared };
    Path path = Path::Prepared;
    QString sql;
    QVariantList params;
    bool forwardOnly = true;
    bool operator==(const SentStatement &) const = default;
};

// One named database connection with the dialect of its engine. Copies of QSqlDatabase are
// never kept: the handle is looked up by name when needed.
class Connection
{
public:
    explicit Connection(QString name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Replaces any earlier connection of this name. On failure returns false and gives a reason
    // that names no password.
    bool open(const ConnectionParams &params, QString *error = nullptr);
    void close();
    bool isOpen() const;
    QSqlDatabase database() const;
    const QString &name() const { return m_name; }
    const SqlDialect &dialect() const { return m_dialect; }
    // How long a statement waits for another session's lock, in milliseconds, as the connection
    // was opened: the busy timeout on SQLite, -1 (as long as it takes) on SQL Server.
    int lockWait() const { return m_lockWait; }
    // Whether the engine takes the dialect's lock wait statement: SQLite and SQL Server do. Another
    // engine reached through ODBC (the SQLite ODBC driver) speaks no SQL Server session statements
    // and keeps the wait of its driver.
    bool takesLockWait() const { return m_takesLockWait; }
    // For a test through the SQLite ODBC driver: the lock wait statement is sent all the same, so that
    // the driver manager's trace shows how it goes. Lasts until the connection opens again.
    void sendLockWaitAnyway() { m_takesLockWait = true; }

    // Appends every statement sent from now on to `trace` (nullptr stops). Tests read it to see
    // which statements a run sends, and by which path.
    void setTrace(QList<SentStatement> *trace) { m_trace = trace; }
    QList<SentStatement> *trace() const { return m_trace; }
    // Called with every statement as it goes out (empty stops), after the program's own step before it
    // (setBeforeStatement). Tests see there what the window showed while the engine worked.
    using Watch = std::function<void(const SentStatement &)>;
    void setWatch(Watch watch) { m_watch = std::move(watch); }
    const Watch &watch() const { return m_watch; }
    // Opens with no engine behind it: statements are only traced and queries return no rows. Lets a
    // test see what a run would send to an engine it cannot reach (SQL Server). The engine's Qt driver
    // is loaded but never opened: each statement is built as it would be sent. Without that driver
    // no statement can be built as it would be sent (the cursor it carries is not known): returns
    // false, stays closed and names the missing driver in `error`. `driver` names another Qt driver
    // than the engine's (a test of a missing one); empty, the engine's.
    [[nodiscard]] bool openTraceOnly(const SqlDialect &dialect, QString *error = nullptr, const QString &driver = QString());
    bool isTraceOnly() const { return m_traceOnly; }

    // The ODBC connection string; a value holding ";", "{", "}" or "=" is braced (with "}" doubled),
    // so no value can end its attribute and add another.
    static QString odbcConnectionString(const ConnectionParams &params);
    static QString odbcQuote(const QString &value);

private:
    QString m_name;
    SqlDialect m_dialect;
    int m_lockWait = -1;
    bool m_takesLockWait = true;
    QList<SentStatement> *m_trace = nullptr;
    Watch m_watch;
    bool m_traceOnly = false;
};

} // namespace db
