#pragma once

#include "platform/db/SqlDialect.h"

#include <QSqlDatabase>
#include <QString>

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

    // The ODBC connection string; a value holding ";", "{", "}" or "=" is braced (with "}" doubled),
    // so no value can end its attribute and add another.
    static QString odbcConnectionString(const ConnectionParams &params);
    static QString odbcQuote(const QString &value);

private:
    QString m_name;
    SqlDialect m_dialect;
};

} // namespace db
