/*
 * Small helpers shared by the benchmarks. They time a callable by wall clock and look up "--name
 * value" pairs in the argument list. They also make or take the database file and open it as the
 * program's SQLite connection.
 */
#include "BenchSupport.h"

#include "DemoGenerator.h"
#include "platform/db/Connection.h"
#include "platform/db/basDBUtility.h"

#include <QElapsedTimer>

#include <algorithm>

namespace bench {

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

QString Options::text(const QString &name, const QString &fallback) const
{
    const int i = int(m_args.indexOf(name));
    // A name given as the last argument has no value and yields the fallback. Only its first
    // occurrence counts.
    return i >= 0 && i + 1 < m_args.size() ? m_args[i + 1] : fallback;
}

int Options::number(const QString &name, int fallback) const
{
    bool ok = false;
    const int n = text(name).toInt(&ok);
    return ok ? n : fallback;
}

QDate Options::today() const
{
    return QDate::fromString(text(QStringLiteral("--today"), QStringLiteral("2024-06-15")), Qt::ISODate);
}

int Options::repeat(int fallback) const
{
    // A --repeat of 0, a negative one or a non-number is raised to 1; for example --repeat -2
    // gives 1.
    return std::max(1, number(QStringLiteral("--repeat"), fallback));
}

QString demoDatabase(const Options &options, demodb::DemoOptions demo, const QTemporaryDir &dir, QTextStream &out)
{
    const QString given = options.text(QStringLiteral("--db"));
    // With --db the file is used as given: no demo is written and `dir` stays unused.
    if (!given.isEmpty())
        return given;
    demo.today = options.today();
    demo.out = dir.filePath(QStringLiteral("bench.sqlite"));
    const double made = seconds([&] { demodb::DemoGenerator(demo).run(); });
    out << "demo database written in " << QString::number(made, 'f', 1) << " s\n";
    out.flush();
    return demo.out;
}

bool openDatabase(const QString &file, QTextStream &out)
{
    db::ConnectionParams params;
    params.driver = db::DriverKind::SQLite;
    if (db::OpenConnection(QString(), QString(), file, QString(), params))
        return true;
    out << "cannot open " << file << "\n";
    return false;
}

} // namespace bench
