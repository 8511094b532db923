// Times the two period windows' computations (current and arrears collection rate of every period,
// every residential office, charge item and property type) in year mode over Y−4..Y−1 and in month
// mode over months 01–12 of those years (48 periods), against the floor: one hand-written single pass
// over the same snapshot rows with conditional sums, grouped by bill year or bill month (current), or
// by the month of collection with the base of every year beside it (arrears). Checks that both give
// the same figures.
//
//   bench_period_comparison [--db FILE] [--today YYYY-MM-DD] [--repeat N] [--no-indexes]
//
// Without --db it writes a demo database of about one million bills (demodb --scale 10) into a
// temporary folder first.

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
#include "reports/collection_rate/ComparisonSums.h"
#include "reports/collection_rate/ConditionLists.h"
#include "reports/collection_rate/PeriodSums.h"
#include "reports/collection_rate/SnapshotIndexes.h"
#include "services/DepartmentOffices.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

using namespace collection_rate;
using plat::Money;

namespace {

QTextStream out(stdout);
bool g_indexes = true;

struct Timing
{
    double fill = 0;  // the snapshot's drop and fill
    double index = 0; // its indexes
    double total = 0; // the whole run
};

struct RunResult
{
    QHash<QString, PeriodSums> sums; // by period key
    Timing time;
};

// The run as a window makes it, without the window.
RunResult runPeriods(const BillSnapshot &snapshot, const QStringList &offices, const QStringList &types,
    const QStringList &items, PeriodRateKind kind, bool yearMode, const QStringList &keys)
{
    RunResult r;
    r.time.total = bench::seconds([&] {
        r.time.fill = bench::seconds([&] {
            snapshot.drop();
            snapshot.fill(ResidentialComparisonSource(offices, types, items));
        });
        r.time.index = bench::seconds([&] {
            if (g_indexes)
                IndexPeriodSnapshot(snapshot, kind, yearMode);
        });
        PeriodComputation computation(kind, db::DbConnection().dialect(), snapshot.ref(), QString());
        for (const QString &key : keys)
            r.sums[key] = computation.sum(yearMode, key);
    });
    return r;
}

// ---- the floor ----

// Arrears figures: one pass grouped by the month of collection, with every year's base beside it.
QHash<QString, PeriodSums> arrearsFloor(
    const QString &table, bool yearMode, int first, int last, const QStringList &keys, double *elapsed)
{
    QStringList columns;
    for (int y = first; y <= last; ++y) {
        columns << bench::sumWhen(QStringLiteral("cy < %1 AND (bd IS NULL OR bdate < '%1-01-01') AND (sk IS NULL OR sk >= %2)")
                               .arg(y)
                               .arg(y * 12 + 1));
    }
    // Collected in the year of collection (with the change-date test) or in its month (without).
    columns << (yearMode ? bench::sumWhen(QStringLiteral("cy < (sk - 1) / 12 AND (bd IS NULL OR bd <= ((sk - 1) / 12) * 12)"))
                         : bench::sumWhen(QStringLiteral("cy < (sk - 1) / 12")));
    const QString sql = QStringLiteral("SELECT sk, %1 FROM (%2) GROUP BY sk")
                            .arg(columns.join(QLatin1Char(',')),
                                bench::billRows(table, QStringLiteral("ZJ_CNY < '%1'").arg((last + 1) * 100)));
    const int years = last - first + 1;
    QHash<int, Money> bases;
    QHash<int, Money> collected; // by year or by month index
    *elapsed = bench::seconds([&] {
        db::Query q(db::SqlText(sql), QStringLiteral("floor"));
        while (q.next()) {
            for (int k = 0; k < years; ++k)
                bases[first + k] += q.money(1 + k);
            if (q.value(0).isNull())
                continue;
            const int sk = q.value(0).toInt();
            collected[yearMode ? (sk - 1) / 12 : sk] += q.money(1 + years);
        }
    });
    QHash<QString, PeriodSums> sums;
    for (const QString &key : keys) {
        const int year = key.left(4).toInt();
        PeriodSums &s = sums[key];
        s.receivable = bases.value(year);
        s.collected = collected.value(yearMode ? year : year * 12 + key.right(2).toInt());
    }
    return sums;
}

QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }


} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bench::Options opts(args);
    const QDate today = opts.today();
    const int repeat = opts.repeat(3);
    g_indexes = !args.contains(QStringLiteral("--no-indexes"));
    const int first = today.year() - 4;
    const int last = today.year() - 1;

    QTemporaryDir dir;
    const QString file = bench::demoDatabase(opts, demodb::DemoOptions::scaled(10), dir, out);
    plat::Clock::setToday(today);
    if (!bench::openDatabase(file, out))
        return 1;

    const QStringList offices = codeList(LoadDepartmentOffices(OfficeKind::Residential, QString(), true));
    const PropertyTypesAndItems lists = LoadPropertyTypesAndItems();
    const QStringList items = codeList(lists.chargeItems);
    const QStringList types = codeList(lists.propertyTypes);
    const qint64 bills = db::scalarInt(db::SqlText("SELECT count(*) FROM WYZJ"), QStringLiteral("count"));
    out << file << ": " << bills << " bills; years " << first << ".." << last << ", today "
        << today.toString(Qt::ISODate) << ", " << offices.size() << " offices, every charge item and property type"
        << (g_indexes ? "" : ", no snapshot indexes") << "\n";

    const QString y1 = QString::number(first);
    const QString y2 = QString::number(last);
    const BillSnapshot snapshot;
    bool identical = true;
    for (int i = 0; i < repeat; ++i) {
        for (const PeriodRateKind kind : { PeriodRateKind::Current, PeriodRateKind::Arrears }) {
            for (const bool yearMode : { true, false }) {
                const QStringList keys = PeriodKeys({ yearMode, y1, y2, QStringLiteral("1"), QStringLiteral("12") });
                const RunResult run = runPeriods(snapshot, offices, types, items, kind, yearMode, keys);
                if (i == 0 && kind == PeriodRateKind::Current && yearMode) {
                    out << "snapshot rows: "
                        << db::scalarInt(db::SqlText("SELECT count(*) FROM " + snapshot.ref()), QStringLiteral("rows"))
                        << "\n";
                }
                double floorTime = 0;
                const QHash<QString, PeriodSums> floor = kind == PeriodRateKind::Current
                    ? bench::currentRateFloor(snapshot.ref(), yearMode, QString::number(first * 100 + 1),
                        QString::number(last * 100 + 12), &floorTime)
                    : arrearsFloor(snapshot.ref(), yearMode, first, last, keys, &floorTime);
                for (const QString &key : keys) {
                    const PeriodSums a = run.sums.value(key);
                    const PeriodSums b = floor.value(key);
                    if (!(a == b)) {
                        identical = false;
                        out << "  period " << key << " differs: run " << bench::figuresText(a) << ", floor " << bench::figuresText(b) << "\n";
                    }
                }
                const Timing &t = run.time;
                const double sums = t.total - t.fill - t.index;
                out << (kind == PeriodRateKind::Current ? "current " : "arrears ") << (yearMode ? "year " : "month")
                    << " (" << keys.size() << " periods): run " << ms(t.total) << " (fill " << ms(t.fill)
                    << ", indexes " << ms(t.index) << ", sums " << ms(sums) << "); floor: fill + " << ms(floorTime)
                    << "; ratio " << QString::number(t.total / (t.fill + floorTime), 'f', 2) << "\n";
            }
        }
    }
    out << (identical ? "run and floor agree on every period's figures\n" : "RUN AND FLOOR DIFFER\n");
    snapshot.DropBillSnapshot();
    return identical ? 0 : 2;
}
