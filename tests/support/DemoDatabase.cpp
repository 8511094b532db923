#include "DemoDatabase.h"

#include "DemoGenerator.h"
#include "platform/db/Connection.h"
#include "platform/db/basDBUtility.h"
#include "platform/ui/Clock.h"

DemoDatabase::DemoDatabase()
{
    db::setDbEdition(QStringLiteral("2000"));
}

demodb::DemoOptions DemoDatabase::optionsFor(const QDate &today) const
{
    demodb::DemoOptions options;
    options.out = filePath(QStringLiteral("demo-%1.sqlite").arg(today.toString(Qt::ISODate)));
    options.today = today;
    return options;
}

bool DemoDatabase::open(const demodb::DemoOptions &options)
{
    demodb::DemoGenerator(options).run();
    plat::Clock::setToday(options.today);
    db::ConnectionParams p;
    p.driver = db::DriverKind::SQLite;
    return db::OpenConnection(QString(), QString(), options.out, QString(), p);
}

void DemoDatabase::close()
{
    plat::Clock::reset();
    db::DbConnection().close();
}
