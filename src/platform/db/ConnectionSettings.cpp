/*
 * Reads the database connection settings from the "DBConfig" group through AppSettings and turns
 * them into ConnectionParams for Connection::open.
 */
#include "platform/db/ConnectionSettings.h"

#include "platform/core/AppSettings.h"

namespace db {

ConnectionSettings ConnectionSettings::read()
{
    const QString group = QStringLiteral("DBConfig");
    using plat::AppSettings;
    ConnectionSettings s;
    // Edition defaults to "2000", Driver to "ODBC" and OdbcDriver to "FreeTDS". The other keys
    // fall back to AppSettings' own default.
    s.edition = AppSettings::text(group, QStringLiteral("Edition"), QStringLiteral("2000"));
    s.server = AppSettings::text(group, QStringLiteral("Svr"));
    s.user = AppSettings::text(group, QStringLiteral("UID"));
    s.password = AppSettings::text(group, QStringLiteral("PWD"));
    s.database = AppSettings::text(group, QStringLiteral("DBname"));
    const QString driver = AppSettings::text(group, QStringLiteral("Driver"), QStringLiteral("ODBC"));
    // Only "SQLite", in any letter case, selects SQLite; every other value gives ODBC.
    s.driver = driver.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0 ? DriverKind::SQLite : DriverKind::Odbc;
    s.odbcDriver = AppSettings::text(group, QStringLiteral("OdbcDriver"), QStringLiteral("FreeTDS"));
    return s;
}

ConnectionParams ConnectionSettings::params() const
{
    // timeoutSeconds and odbcDialect are not set here. They keep ConnectionParams' defaults: 30
    // seconds, and the SQL Server dialect of the edition.
    ConnectionParams p;
    p.driver = driver;
    p.odbcDriver = odbcDriver;
    p.server = server;
    p.database = database;
    p.user = user;
    p.password = password;
    p.edition = edition;
    return p;
}

} // namespace db
