#include "platform/db/Connection.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace db {

Connection::Connection(QString name)
    : m_name(std::move(name))
{
}

Connection::~Connection()
{
    close();
}

QString Connection::odbcQuote(const QString &value)
{
    // Braces only where a value could end or open an attribute: some drivers (the SQLite one) take
    // braces literally, so plain values stay plain.
    static const QString special = QStringLiteral(";{}=");
    bool needs = value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
    for (const QChar c : value)
        needs = needs || special.contains(c);
    if (!needs)
        return value;
    return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}');
}

QString Connection::odbcConnectionString(const ConnectionParams &p)
{
    return QStringLiteral("DRIVER=") + odbcQuote(p.odbcDriver) + QStringLiteral(";SERVER=") + odbcQuote(p.server)
        + QStringLiteral(";DATABASE=") + odbcQuote(p.database) + QStringLiteral(";UID=") + odbcQuote(p.user)
        + QStringLiteral(";PWD=") + odbcQuote(p.password) + QLatin1Char(';');
}

bool Connection::openTraceOnly(const SqlDialect &dialect, QString *error, const QString &driver)
{
    close();
    const QString name
        = !driver.isEmpty() ? driver : (dialect.isSqlServer() ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE"));
    // Never opened: it gives each statement the object its engine's driver would send, so that the
    // trace records the cursor that object carries. A missing driver gives objects that keep no
    // cursor setting at all, so every statement would read as sent with a scrollable one.
    const bool present = QSqlDatabase::addDatabase(name, m_name).isValid();
    if (!present) {
        QSqlDatabase::removeDatabase(m_name);
        if (error)
            *error = QStringLiteral("the Qt SQL driver %1 is not available (available: %2): statements cannot be "
                                    "traced as they would be sent")
                         .arg(name, QSqlDatabase::drivers().join(QStringLiteral(", ")));
        return false;
    }
    m_dialect = dialect;
    m_traceOnly = true;
    m_lockWait = dialect.isSqlServer() ? -1 : ConnectionParams().timeoutSeconds * 1000;
    m_takesLockWait = true;
    return true;
}

bool Connection::open(const ConnectionParams &p, QString *error)
{
    close();
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (p.driver == DriverKind::SQLite) {
        m_dialect = SqlDialect(SqlDialect::Kind::SQLite);
        // Opening a missing file would create an empty database and report success.
        if (p.database.isEmpty() || !QFileInfo(p.database).isFile())
            return fail(QStringLiteral("数据库文件不存在：") + p.database);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(p.database);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(p.timeoutSeconds * 1000));
        if (!db.open())
            return fail(db.lastError().text());
        m_lockWait = p.timeoutSeconds * 1000;
        m_takesLockWait = true;
        // Large sorts (a scratch table's index over a million bills) may use worker threads.
        QSqlQuery threads(db);
        threads.setForwardOnly(true);
        threads.exec(QStringLiteral("PRAGMA threads = %1").arg(qBound(0, QThread::idealThreadCount() - 1, 4)));
        return true;
    }
    m_dialect = p.odbcDialect ? SqlDialect(*p.odbcDialect) : SqlDialect::forSqlServerEdition(p.edition);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    if (!db.isValid())
        return fail(QStringLiteral("ODBC driver not available"));
    // User and password travel inside the braced string: the driver's own setters would be
    // appended to it unquoted.
    db.setDatabaseName(odbcConnectionString(p));
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(p.timeoutSeconds));
    if (!db.open()) {
        QString why = db.lastError().text();
        if (!p.password.isEmpty())
            why.replace(p.password, QStringLiteral("***"));
        return fail(why);
    }
    m_lockWait = -1;
    const QSqlDriver::DbmsType engine = db.driver()->dbmsType();
    m_takesLockWait = engine == QSqlDriver::MSSqlServer || engine == QSqlDriver::Sybase;
    return true;
}

void Connection::close()
{
    m_traceOnly = false;
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool Connection::isOpen() const
{
    return m_traceOnly || (QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen());
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

} // namespace db
