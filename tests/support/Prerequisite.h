#pragma once

// A test that needs a tool or driver which scripts/setup installs. On a developer's machine a
// missing one skips the test; under CI (CI=true) it fails it, since a skip would count as a pass.

#include <QSettings>
#include <QTest>
#include <QtGlobal>

inline bool orvUnderCi() { return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

#define ORV_REQUIRE_PREREQUISITE(present, what)                                                                        \
    do {                                                                                                               \
        if (!(present)) {                                                                                              \
            if (orvUnderCi())                                                                                          \
                QFAIL(what " is missing (CI=true: scripts/setup should have installed it)");                           \
            QSKIP(what " is missing (scripts/setup installs it)");                                                     \
        }                                                                                                              \
    } while (false)

// Whether the system's driver manager knows the SQLite ODBC driver "SQLite3" (libsqliteodbc).
inline bool orvHaveOdbcSqlite()
{
    QSettings drivers(QStringLiteral("/etc/odbcinst.ini"), QSettings::IniFormat);
    return drivers.childGroups().contains(QStringLiteral("SQLite3"));
}
