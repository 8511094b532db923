// Times the residential collection-rate runs for one year (current charges: 8 sums a month, arrears:
// 9 sums a month) against the floor: one hand-written aggregate query that computes the same twelve
// months of sums from the same snapshot rows in a single pass. Checks that both give the same figures.
//
//   bench_collection_rate [--db FILE] [--year YYYY] [--today YYYY-MM-DD] [--repeat N] [--no-indexes]
//                         [--sort-threads N]
//
// --no-indexes leaves out the snapshot indexes (to see whether they pay for themselves);
// --sort-threads sets the engine's worker threads for sorts instead of the connection's default.
//
// Without --db it writes a demo database of about one million bills (demodb --scale 10) into a
// temporary folder first.

#include "BenchSupport.h"
#include "DemoGenerator.h"
#include "DemoOptions.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "reports/collection_rate/ArrearsQueries.h"
#include "reports/collection_rate/BillPeriodConditions.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ConditionLists.h"
#include "reports/collection_rate/ResidentialRuns.h"
#include "reports/collection_rate/SnapshotIndexes.h"
#include "services/DepartmentOffices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

using namespace collection_rate;
using plat::Money;

namespace {

// One stdout stream for the whole program; the setup helpers, the difference lines and the report
// lambda all write to it.
QTextStream out(stdout);

// The code lists that select the bills. They shape the snapshot's fill, the arrears queries and
// the opening-balance filters of floorArrears.
struct Lists
{
    QStringList offices;
    QStringList chargeItems;
    QStringList propertyTypes;
};

using bench::seconds;

// ---- the runs as the window makes them, without the window ----

struct Timing
{
    double fill = 0; // the snapshot's drop and fill
    double index = 0; // its indexes
    // Includes fill and index; report subtracts both to get the time spent on the sums.
    double total = 0; // the whole run
};

struct CurrentResult
{
    // Indexed by month 1..12. Entry 0 and any month not computed stay zero from the {}
    // initialiser.
    std::array<CurrentMonthSums, 13> sums {};
    Timing time;
};

// Read by indexSnapshot during each run; main sets it from --no-indexes before the first run.
bool g_indexes = true;

void indexSnapshot(const BillSnapshot &snapshot, SnapshotUse use)
{
    if (g_indexes)
        IndexBillSnapshot(snapshot, use);
}

// The current-charges run drops and refills the snapshot from the residential source, indexes it,
// then sums each computed month of `year`. The total timer also covers building
// BillPeriodConditions and the month loop, so total - fill - index is the sums' share.
CurrentResult runCurrent(const BillSnapshot &snapshot, const Lists &lists, const QString &year)
{
    CurrentResult r;
    r.time.total = seconds([&] {
        r.time.fill = seconds([&] {
            // The snapshot is shared by every repetition and by both runs, so each run refills it.
            snapshot.drop();
            snapshot.fill(BillSnapshot::residentialSource(lists.offices, lists.propertyTypes, lists.chargeItems));
        });
        r.time.index = seconds([&] { indexSnapshot(snapshot, SnapshotUse::CurrentCharges); });
        const BillPeriodConditions bills(db::DbConnection().dialect(), snapshot.ref());
        // main calls plat::Clock::setToday with the --today date before any run.
        const QString today = plat::Clock::currentMonth();
        for (int m = 1; m <= 12; ++m) {
            if (MonthIsComputed(year, m, today))
                r.sums[size_t(m)] = SumCurrentMonth(bills, MonthPeriod { year, m });
        }
    });
    return r;
}

struct ArrearsResult
{
    std::array<ArrearsMonthSums, 13> sums {};
    Timing time;
};

// The arrears run fills through CreateBillSnapshot instead of drop and fill, then indexes for
// SnapshotUse::Arrears.
ArrearsResult runArrears(const BillSnapshot &snapshot, const Lists &lists, const QString &year)
{
    ArrearsResult r;
    r.time.total = seconds([&] {
        r.time.fill
            = seconds([&] { snapshot.CreateBillSnapshot(lists.offices, lists.propertyTypes, lists.chargeItems); });
        r.time.index = seconds([&] { indexSnapshot(snapshot, SnapshotUse::Arrears); });
        const BillPeriodConditions bills(db::DbConnection().dialect(), snapshot.ref());
        const ArrearsQueries queries(bills, lists.offices, lists.chargeItems, lists.propertyTypes);
        const QString today = plat::Clock::currentMonth();
        std::optional<ArrearsStartSums> start;
        for (int m = 1; m <= 12; ++m) {
            if (!MonthIsComputed(year, m, today))
                continue;
            // The year's start sums are computed once, on the first computed month, and reused for
            // the rest. With no computed month, SumArrearsStart is never called.
            if (!start)
                start = SumArrearsStart(queries, year);
            r.sums[size_t(m)] = SumArrearsMonth(queries, MonthPeriod { year, m }, *start);
        }
    });
    return r;
}

// ---- the floor: one pass over the snapshot rows ----

// Each row's month indexes worked out once.
QString rowsOf(const QString &table, const QString &where)
{
    const db::SqlDialect &d = db::DbConnection().dialect();
    // MATERIALIZED has r computed once, so every SUM column reads the month indexes already worked
    // out per row instead of recomputing them.
    return QStringLiteral("WITH r AS MATERIALIZED (SELECT ZJ_JE AS je, ZJ_CNY AS cny, %1 AS bm, %2 AS sk, %3 AS tk, "
                          "%4 AS bd, %5 AS jz, %6 AS tz FROM %7 WHERE %8) ")
        .arg(d.billMonthIndex(QStringLiteral("ZJ_CNY")), d.monthIndex(QStringLiteral("ZJ_skrq")),
            d.monthIndex(QStringLiteral("ZJ_Tkrq")), d.monthIndex(QStringLiteral("ZJ_BDRQ")),
            d.monthIndex(QStringLiteral("ZJ_Jzrq")), d.monthIndex(QStringLiteral("ZJ_Tzrq")), table, where);
}

// Like the month-mode end test in billRows, except that tz is compared with the fixed month index
// X while jz is still compared with the row's own bm.
QString earlyEnd(int X)
{
    return QStringLiteral("((jz IS NULL AND tz IS NULL) OR (jz IS NOT NULL AND tz IS NOT NULL AND tz > %1) OR "
                          "(jz IS NOT NULL AND tz IS NOT NULL AND tz <= %1 AND jz > bm))")
        .arg(X);
}

QString sumWhen(const QString &condition) { return QStringLiteral("SUM(CASE WHEN %1 THEN je END)").arg(condition); }

// Eight columns per month, for months 1..months. They are the month's receivable, receipts and
// refunds in the month, and prepaid. Then come bills of January up to the month with bd in J..R,
// their receipts by R, later bills received by R, and refunds in R. For March 2023: R = 24279, J =
// 24277, ym = '202303', first = '202301'.
std::array<CurrentMonthSums, 13> floorCurrent(const QString &table, int year, int months, double *elapsed)
{
    QStringList columns;
    // Y also bounds the rows. ZJ_CNY > '2023' holds for every 'yyyymm' of 2023 and later, since
    // '2023' is a shorter prefix of each, while earlier years compare lower.
    const QString Y = QString::number(year);
    for (int m = 1; m <= months; ++m) {
        const int R = year * 12 + m;
        const int J = year * 12 + 1;
        const QString ym = QStringLiteral("'%1%2'").arg(Y).arg(m, 2, 10, QLatin1Char('0'));
        const QString first = QStringLiteral("'%1'").arg(Y + QStringLiteral("01"));
        columns << sumWhen(
            QStringLiteral("cny = %1 AND (bd IS NULL OR bd <= %2) AND %3").arg(ym).arg(R).arg(earlyEnd(R)))
                << sumWhen(QStringLiteral("cny = %1 AND sk = %2").arg(ym).arg(R))
                << sumWhen(QStringLiteral("cny = %1 AND tk = %2").arg(ym).arg(R))
                << sumWhen(QStringLiteral("cny = %1 AND sk < %2 AND (tk IS NULL OR tk >= %2) AND %3")
                               .arg(ym)
                               .arg(R)
                               .arg(earlyEnd(R)))
                << sumWhen(QStringLiteral("cny BETWEEN %1 AND %2 AND (bd IS NULL OR bd BETWEEN %3 AND %4) AND %5")
                               .arg(first, ym)
                               .arg(J)
                               .arg(R)
                               .arg(earlyEnd(R)))
                << sumWhen(QStringLiteral("cny BETWEEN %1 AND %2 AND sk <= %3 AND (tk IS NULL OR tk > %3)")
                               .arg(first, ym)
                               .arg(R))
                << sumWhen(QStringLiteral("cny > %1 AND sk <= %2").arg(ym).arg(R))
                << sumWhen(QStringLiteral("tk = %1").arg(R));
    }
    // Every measure reads bills of the year and later only.
    const QString sql = rowsOf(table, QStringLiteral("ZJ_CNY > '%1'").arg(Y)) + QStringLiteral("SELECT ")
        + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM r");
    std::array<CurrentMonthSums, 13> sums {};
    *elapsed = seconds([&] {
        db::Query q(db::SqlText(sql), QStringLiteral("floor"));
        // One row holds every month, as the select has no GROUP BY.
        q.next();
        for (int m = 1; m <= months; ++m) {
            // Month m's eight columns start at (m - 1) * 8; MC and PB are each the difference of
            // two of them.
            const int c = (m - 1) * 8;
            CurrentMonthSums &s = sums[size_t(m)];
            s.MR = q.money(c);
            s.MC = q.money(c + 1) - q.money(c + 2);
            s.PI = q.money(c + 3);
            s.CR = q.money(c + 4);
            s.CC = q.money(c + 5);
            s.PB = q.money(c + 6) - q.money(c + 7);
        }
    });
    return sums;
}

// Two outstanding totals at S (January of the year), then four columns per month, then the
// opening-balance total and the receipt columns. For 2023: S = 24277, lastYear is '202112' < cny <
// '202301' (the 2022 bills), and older is cny < '202201'.
std::array<ArrearsMonthSums, 13> floorArrears(
    const QString &table, const Lists &lists, int year, int months, double *elapsed)
{
    const int S = year * 12 + 1;
    const QString lastYear
        = QStringLiteral("(cny < '%1' AND cny > '%2')").arg(year * 100 + 1).arg((year - 2) * 100 + 12);
    const QString older = QStringLiteral("cny < '%1'").arg((year - 1) * 100 + 1);
    const QString outstanding
        = QStringLiteral("(bd IS NULL OR bd <= %1) AND (sk IS NULL OR sk >= %1) AND %2").arg(S).arg(earlyEnd(S));
    QStringList columns;
    columns << sumWhen(lastYear + QStringLiteral(" AND ") + outstanding)
            << sumWhen(older + QStringLiteral(" AND ") + outstanding);
    for (int m = 1; m <= months; ++m) {
        const int R = year * 12 + m;
        columns << sumWhen(QStringLiteral("%1 AND sk BETWEEN %2 AND %3").arg(lastYear).arg(S).arg(R))
                << sumWhen(QStringLiteral("%1 AND tk BETWEEN %2 AND %3").arg(lastYear).arg(S).arg(R))
                << sumWhen(QStringLiteral("%1 AND sk BETWEEN %2 AND %3").arg(older).arg(S).arg(R))
                << sumWhen(QStringLiteral("%1 AND tk BETWEEN %2 AND %3").arg(older).arg(S).arg(R));
    }
    // The opening balances and their receipts, in the same statement.
    const db::SqlDialect &d = db::DbConnection().dialect();
    const QString paid = d.monthIndex(QStringLiteral("SZ_SZRQ"));
    const QString opening
        = QStringLiteral(" FROM WYZQ JOIN 业主表 ON WYZQ.ZH_ID = 业主表.ZH_ID JOIN 室表 ON 业主表.S_ID = "
                         "室表.S_ID JOIN 楼表 ON 室表.L_ID = 楼表.L_ID WHERE qc_lx IN ")
        + db::inList(lists.chargeItems).sql + QStringLiteral(" AND 管理处 IN ") + db::inList(lists.offices).sql
        + QStringLiteral(" AND WYZQ.fwxz_dh IN ") + db::inList(lists.propertyTypes).sql;
    // The first column holds receipts before S. Each further column holds receipts from S to that
    // month's index.
    QStringList receipts { QStringLiteral("SUM(CASE WHEN %1 < %2 THEN SZ_je END)").arg(paid).arg(S) };
    for (int m = 1; m <= months; ++m)
        receipts
            << QStringLiteral("SUM(CASE WHEN %1 BETWEEN %2 AND %3 THEN SZ_je END)").arg(paid).arg(S).arg(year * 12 + m);
    // Only rows with ZJ_CNY < '202301' for 2023 are read. The receipts subquery reuses `opening`
    // from after " FROM WYZQ", so it joins WYSZ to WYZQ and then the same tables and filters.
    const QString sql = rowsOf(table, QStringLiteral("ZJ_CNY < '%1'").arg(year * 100 + 1)) + QStringLiteral("SELECT ")
        + columns.join(QLatin1Char(',')) + QStringLiteral(", (SELECT SUM(QC_yszj)") + opening
        + QStringLiteral("), o.* FROM r, (SELECT ") + receipts.join(QLatin1Char(','))
        + QStringLiteral(" FROM WYSZ JOIN WYZQ ON WYZQ.QC_ID = WYSZ.QC_ID")
        + opening.mid(QStringLiteral(" FROM WYZQ").size()) + QStringLiteral(") o");
    db::SqlText text(sql);
    // The code lists bind once for the opening balances and once for the receipts.
    for (int i = 0; i < 2; ++i) {
        // Values are appended in the order the lists appear in `opening` (charge items, offices,
        // property types). Any change to that order in `opening` needs the same change here.
        for (const QStringList *l : { &lists.chargeItems, &lists.offices, &lists.propertyTypes }) {
            for (const QString &v : *l)
                text.params << v;
        }
    }
    std::array<ArrearsMonthSums, 13> sums {};
    *elapsed = seconds([&] {
        db::Query q(text, QStringLiteral("floor"));
        q.next();
        const Money A = q.money(0);
        const Money olderOut = q.money(1);
        // Column layout: 0 and 1 hold the outstanding totals, and 2 + 4(m - 1) onward holds month
        // m. Then `after` holds the opening balances, after + 1 the receipts before S, and after +
        // 1 + m the receipts up to month m. With 12 months, after = 50 and month 1's receipts sit
        // at 52.
        const int after = 2 + 4 * months;
        const Money balances = q.money(after);
        const Money before = q.money(after + 1);
        for (int m = 1; m <= months; ++m) {
            const int c = 2 + (m - 1) * 4;
            ArrearsMonthSums &s = sums[size_t(m)];
            s.A = A;
            s.B = q.money(c) - q.money(c + 1);
            // C is the same for every month: older outstanding plus opening balances, minus what
            // was received on them before S.
            s.C = olderOut + balances - before;
            // D is the older bills' receipts minus refunds, plus the receipts on opening balances
            // from S to month m.
            s.D = q.money(c + 2) - q.money(c + 3) + q.money(after + 1 + m);
        }
    });
    return sums;
}

// Exact Money equality on each field; any mismatch is printed month by month in main.
bool same(const CurrentMonthSums &a, const CurrentMonthSums &b)
{
    return a.MR == b.MR && a.MC == b.MC && a.PI == b.PI && a.CR == b.CR && a.CC == b.CC && a.PB == b.PB;
}

bool same(const ArrearsMonthSums &a, const ArrearsMonthSums &b)
{
    return a.A == b.A && a.B == b.B && a.C == b.C && a.D == b.D;
}

// Seconds shown as whole milliseconds, e.g. 0.1234 gives "123 ms".
QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bench::Options opts(args);
    const QDate today = opts.today();
    // The default year is the one before --today: 2023 with the default 2024-06-15.
    const QString year = opts.text(QStringLiteral("--year"), QString::number(today.year() - 1));
    const int repeat = opts.repeat(3);

    QTemporaryDir dir;
    // Written before the clock is set; demoDatabase passes the --today date to the generator
    // itself.
    const QString file = bench::demoDatabase(opts, demodb::DemoOptions::scaled(10), dir, out);
    plat::Clock::setToday(today);
    if (!bench::openDatabase(file, out))
        return 1;
    // Checked as a bare flag, so it takes no value.
    g_indexes = !args.contains(QStringLiteral("--no-indexes"));
    const QString threads = opts.text(QStringLiteral("--sort-threads"));
    if (!threads.isEmpty())
        db::execute(db::SqlText(QStringLiteral("PRAGMA threads = %1").arg(threads.toInt())), QStringLiteral("threads"));

    Lists lists;
    lists.offices = codeList(LoadDepartmentOffices(OfficeKind::Residential, QString(), true));
    const PropertyTypesAndItems items = LoadPropertyTypesAndItems();
    lists.chargeItems = codeList(items.chargeItems);
    lists.propertyTypes = codeList(items.propertyTypes);
    const qint64 bills = db::scalarInt(db::SqlText("SELECT count(*) FROM WYZJ"), QStringLiteral("count"));
    out << file << ": " << bills << " bills; year " << year << ", today " << today.toString(Qt::ISODate) << ", "
        << lists.offices.size() << " offices, every charge item and property type\n";

    // The floors compute months 1..months, so the comparisons below cover months 1..months as
    // well.
    int months = 0;
    for (int m = 1; m <= 12; ++m)
        months += MonthIsComputed(year, m, plat::Clock::currentMonth()) ? 1 : 0;
    // One snapshot table serves both runs and every repetition. Each run refills it, and it is
    // dropped once at the end.
    const BillSnapshot snapshot;
    bool identical = true;

    // The run against the same snapshot fill followed by the one-pass query.
    auto report = [&](const char *name, const Timing &run, double floor) {
        // Example: a total of 3.0 s with fill 1.0 s and indexes 0.5 s gives sums of 1.5 s. With a
        // 0.5 s floor query, the ratio is 3.0 / 1.5 = 2.00 and sums alone / floor is 3.00.
        const double sums = run.total - run.fill - run.index;
        out << name << ": run " << ms(run.total) << " (fill " << ms(run.fill) << ", indexes " << ms(run.index)
            << ", sums " << ms(sums) << "); floor: fill + " << ms(floor) << "; ratio "
            << QString::number(run.total / (run.fill + floor), 'f', 2) << " (sums alone / floor query "
            << QString::number(sums / floor, 'f', 2) << ")\n";
    };

    for (int i = 0; i < repeat; ++i) {
        const CurrentResult current = runCurrent(snapshot, lists, year);
        // Counted on the current-charges fill and printed only on the first repetition.
        const qint64 rows
            = db::scalarInt(db::SqlText("SELECT count(*) FROM " + snapshot.ref()), QStringLiteral("rows"));
        double floorTime = 0;
        // Runs right after runCurrent, on the rows that run left in the snapshot.
        const auto floor = floorCurrent(snapshot.ref(), year.toInt(), months, &floorTime);
        for (int m = 1; m <= months; ++m) {
            if (!same(floor[size_t(m)], current.sums[size_t(m)])) {
                identical = false;
                const CurrentMonthSums &a = current.sums[size_t(m)];
                const CurrentMonthSums &b = floor[size_t(m)];
                out << "  month " << m << " differs: run " << a.MR.toString() << ' ' << a.MC.toString() << ' '
                    << a.PI.toString() << ' ' << a.CR.toString() << ' ' << a.CC.toString() << ' ' << a.PB.toString()
                    << ", floor " << b.MR.toString() << ' ' << b.MC.toString() << ' ' << b.PI.toString() << ' '
                    << b.CR.toString() << ' ' << b.CC.toString() << ' ' << b.PB.toString() << "\n";
            }
        }
        if (i == 0)
            out << "snapshot rows: " << rows << ", months computed: " << months << "\n";
        report("current charges", current.time, floorTime);

        // Refills the snapshot, so floorArrears below reads the arrears fill, not the current one.
        const ArrearsResult arrears = runArrears(snapshot, lists, year);
        double arrearsFloorTime = 0;
        const auto arrearsFloor = floorArrears(snapshot.ref(), lists, year.toInt(), months, &arrearsFloorTime);
        for (int m = 1; m <= months; ++m) {
            if (!same(arrearsFloor[size_t(m)], arrears.sums[size_t(m)])) {
                identical = false;
                const ArrearsMonthSums &a = arrears.sums[size_t(m)];
                const ArrearsMonthSums &b = arrearsFloor[size_t(m)];
                out << "  month " << m << " differs: run " << a.A.toString() << ' ' << a.B.toString() << ' '
                    << a.C.toString() << ' ' << a.D.toString() << ", floor " << b.A.toString() << ' ' << b.B.toString()
                    << ' ' << b.C.toString() << ' ' << b.D.toString() << "\n";
            }
        }
        report("arrears", arrears.time, arrearsFloorTime);
    }
    out << (identical ? "runs and floor agree on every sum\n" : "RUNS AND FLOOR DIFFER\n");
    snapshot.DropBillSnapshot();
    // Exit code 2 when any sum differs, 1 when the database could not be opened, 0 otherwise.
    return identical ? 0 : 2;
}
