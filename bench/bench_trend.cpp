// Times the trend windows' run for one office, the largest residential one with every charge item and
// property type: in year mode over every year of its bills and in month mode over the 60 months up to
// the current one (snapshot, indexes and four sums per period), against the floor: the same snapshot
// fill and one hand-written pass giving every period's four sums. Checks that both give the same
// figures.
//
//   bench_trend [--db FILE] [--today YYYY-MM-DD] [--repeat N]
//
// Without --db it writes a demo database (demodb --scale 10) into a temporary folder first.

#include "BenchSupport.h"
#include "CurrentRateFloor.h"
#include "DemoGenerator.h"
#include "DemoOptions.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ConditionLists.h"
#include "reports/collection_rate/PeriodSums.h"
#include "reports/collection_rate/PeriodTexts.h"
#include "reports/collection_rate/Trend.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

using namespace collection_rate;

namespace {

QTextStream out(stdout);

struct Timing
{
    double fill = 0;
    double index = 0;
    double total = 0;
};

struct RunResult
{
    QHash<QString, PeriodSums> sums; // by period key
    Timing time;
};

// The trend run as the window makes it, without the window: future periods are not summed.
RunResult runTrend(const BillSnapshot &snapshot, const BillSource &source, const TrendBoxes &boxes)
{
    RunResult r;
    const QStringList keys = TrendPeriodKeys(boxes);
    r.time.total = bench::seconds([&] {
        r.time.fill = bench::seconds([&] {
            snapshot.drop();
            snapshot.fill(source);
        });
        r.time.index = bench::seconds([&] { IndexPeriodSnapshot(snapshot, PeriodRateKind::Current, boxes.yearMode); });
        PeriodComputation computation(PeriodRateKind::Current, db::DbConnection().dialect(), snapshot.ref(), QString());
        for (const QString &key : keys) {
            if (!PeriodIsFuture(key, boxes.yearMode))
                r.sums[key] = computation.sum(boxes.yearMode, key);
        }
    });
    return r;
}

QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options opts(app.arguments());
    const QDate today = opts.today();
    const int repeat = opts.repeat(3);

    QTemporaryDir dir;
    const QString file = bench::demoDatabase(opts, demodb::DemoOptions::scaled(10), dir, out);
    plat::Clock::setToday(today);
    if (!bench::openDatabase(file, out))
        return 1;

    // The residential office with the most bills, and the years of its bills.
    QString office;
    qint64 officeBills = 0;
    QString firstYear;
    QString lastYear;
    {
        db::Query largest(db::SqlText("SELECT 管理处, count(*) AS n, min(ZJ_CNY), max(ZJ_CNY) FROM 单据视图 GROUP BY "
                                      "管理处 ORDER BY n DESC LIMIT 1"),
            QStringLiteral("largest office"));
        if (!largest.next()) {
            out << "no residential bills\n";
            return 1;
        }
        office = largest.text(0);
        officeBills = largest.value(1).toLongLong();
        firstYear = largest.text(2).left(4);
        lastYear = largest.text(3).left(4);
    }
    const PropertyTypesAndItems lists = LoadPropertyTypesAndItems();
    const BillSource source
        = BillSnapshot::residentialSource({ office }, codeList(lists.propertyTypes), codeList(lists.chargeItems));
    const QString now = today.toString(QStringLiteral("yyyyMM"));
    const QString start = today.addMonths(-59).toString(QStringLiteral("yyyyMM"));
    const qint64 bills = db::scalarInt(db::SqlText("SELECT count(*) FROM WYZJ"), QStringLiteral("count"));
    out << file << ": " << bills << " bills; office " << office << " with " << officeBills << " bills, years "
        << firstYear << ".." << lastYear << ", today " << today.toString(Qt::ISODate)
        << ", every charge item and property type\n";

    const BillSnapshot snapshot;
    bool identical = true;
    double worstRatio = 0;
    double slowest = 0;
    for (int i = 0; i < repeat; ++i) {
        for (const TrendBoxes &boxes : { TrendBoxes { true, firstYear, lastYear }, TrendBoxes { false, start, now } }) {
            const RunResult run = runTrend(snapshot, source, boxes);
            double floorTime = 0;
            const QString first = boxes.yearMode ? firstYear + QStringLiteral("01") : start;
            const QString last = boxes.yearMode ? lastYear + QStringLiteral("12") : now;
            const QHash<QString, PeriodSums> floor
                = bench::currentRateFloor(snapshot.ref(), boxes.yearMode, first, last, &floorTime);
            for (auto it = run.sums.cbegin(); it != run.sums.cend(); ++it) {
                const PeriodSums b = floor.value(it.key());
                if (!(it.value() == b)) {
                    identical = false;
                    out << "  period " << it.key() << " differs: run " << bench::figuresText(it.value()) << ", floor "
                        << bench::figuresText(b) << "\n";
                }
            }
            const Timing &t = run.time;
            const double ratio = t.total / (t.fill + floorTime);
            if (i > 0 || repeat == 1) {
                worstRatio = std::max(worstRatio, ratio);
                slowest = std::max(slowest, t.total);
            }
            out << (boxes.yearMode ? "year " : "month") << " (" << run.sums.size() << " periods): run " << ms(t.total)
                << " (fill " << ms(t.fill) << ", indexes " << ms(t.index) << ", sums " << ms(t.total - t.fill - t.index)
                << "); floor: fill + " << ms(floorTime) << "; ratio " << QString::number(ratio, 'f', 2) << "\n";
        }
    }
    out << "worst ratio after the first round " << QString::number(worstRatio, 'f', 2) << ", slowest run "
        << ms(slowest) << "\n";
    out << (identical ? "run and floor agree on every period's figures\n" : "RUN AND FLOOR DIFFER\n");
    snapshot.DropBillSnapshot();
    return identical ? 0 : 2;
}
