#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace db {

// The connection settings of the product family: group "DBConfig" of "Tavenmark2011".
// "Driver" is ours: "SQLite" (DBname is a database file) or "ODBC" (SQL Server; the default).
// "OdbcDriver" names the ODBC driver ("FreeTDS" unless set). The password is only ever handed to
// the driver.
struct ConnectionSettings
{
    QString edition;
    QString server;
    QString user;
    QString password;
    QString database;
    DriverKind driver = DriverKind::Odbc;
    QString odbcDriver;

    static ConnectionSettings read();
    ConnectionParams params() const;
};

} // namespace db
