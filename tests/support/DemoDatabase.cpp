/*
 * Writes demo SQLite databases into the object's temporary folder with the generator and points
 * the program at them. open writes options.out, then connects to it; openDated first pins the
 * clock to options.today; prepareLogin only writes the file and the settings for a later login.
 * close undoes both clock and connection.
 */
#include "DemoDatabase.h"

#include "DemoGenerator.h"
#include "platform/core/AppSettings.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/basDBUtility.h"

#include <QSettings>

demodb::DemoOptions DemoDatabase::optionsFor(const QDate &today) const
{
    demodb::DemoOptions options;
    // The file is named by its day, so demos of different days in one folder stay apart.
    options.out = filePath(QStringLiteral("demo-%1.sqlite").arg(today.toString(Qt::ISODate)));
    options.today = today;
    return options;
}

bool DemoDatabase::open(const demodb::DemoOptions &options)
{
    demodb::DemoGenerator(options).run();
    db::ConnectionParams p;
    p.driver = db::DriverKind::SQLite;
    db::setDbEdition(QStringLiteral("2000"));
    return db::OpenConnection(QString(), QString(), options.out, QString(), p);
}

bool DemoDatabase::openDated(const demodb::DemoOptions &options)
{
    plat::Clock::setToday(options.today);
    return open(options);
}

void DemoDatabase::prepareLogin(const demodb::DemoOptions &options)
{
    // Set first, so user-scope INI settings written below land in the temporary folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, filePath(QStringLiteral("config")));
    demodb::DemoGenerator(options).run();
    plat::Clock::setToday(options.today);
    plat::AppSettings::setText(QStringLiteral("DBConfig"), QStringLiteral("Driver"), QStringLiteral("SQLite"));
    plat::AppSettings::setText(QStringLiteral("DBConfig"), QStringLiteral("DBname"), options.out);
}

void DemoDatabase::close()
{
    // Static: it ends whatever connection and clock a test left.
    plat::Clock::reset();
    db::DbConnection().close();
}
