// Times the office comparison runs (every residential office, then every commercial office, side by
// side, seven sums an office) for one year and for one month against the floor: one hand-written
// single pass over the same snapshot rows, grouped by office with conditional sums, that gives every
// office's R, K, P, AR and AC. Checks that both give the same figures.
//
//   bench_office_comparison [--db FILE] [--year YYYY] [--month MM] [--today YYYY-MM-DD] [--repeat N]
//                           [--no-indexes]
//
// Without --db it writes a demo database of about one million residential bills in forty offices and
// one million commercial bills (demodb --scale 10 --commercial 10) into a temporary folder first.

#include "BenchSupport.h"
#include "DemoGenerator.h"
#include "DemoOptions.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/CommercialComparisonSums.h"
#include "reports/collection_rate/ComparisonSums.h"
#include "reports/collection_rate/ConditionLists.h"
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
// Cleared by --no-indexes in main; when false, runComparison still times an index step, but that
// step does nothing.
bool g_indexes = true;

// The fill and index times are measured inside the total, so main gets the time spent on the sums
// as total minus fill minus index.
struct Timing
{
    double fill = 0;  // the snapshot's drop and fill
    double index = 0; // its indexes
    double total = 0; // the whole run
};

struct RunResult
{
    // Keyed by office code; main reads it with value(), so an office with no entry compares as a
    // default OfficeSums.
    QHash<QString, OfficeSums> sums;
    Timing time;
};

// The run as a window makes it, without the window: its snapshot source and its item filter.
RunResult runComparison(const BillSnapshot &snapshot, const QStringList &offices, const BillSource &source,
    const db::SqlText &itemFilter, bool yearMode, const QString &period)
{
    RunResult r;
    // The whole run is wrapped so that the fill, the indexes and the per-office sums all fall
    // inside one total.
    r.time.total = bench::seconds([&] {
        r.time.fill = bench::seconds([&] {
            // The snapshot is dropped before it is filled, so each repetition and each mode starts
            // from an empty table rather than adding to the last one's rows.
            snapshot.drop();
            snapshot.fill(source);
        });
        r.time.index = bench::seconds([&] {
            if (g_indexes)
                IndexBillSnapshot(snapshot, yearMode ? SnapshotUse::OfficeComparisonYear : SnapshotUse::OfficeComparisonMonth);
        });
        // The statements are built once per run and reused for every office; period is the year
        // text in year mode and the year-and-month text otherwise.
        const OfficeComparisonStatements statements(db::DbConnection().dialect(), snapshot.ref(), itemFilter);
        for (const QString &office : offices)
            r.sums[office] = SumOffice(statements.statements(yearMode, period, office));
    });
    return r;
}

// ---- the floor ----

QString sumWhen(const QString &condition) { return QStringLiteral("SUM(CASE WHEN %1 THEN je END)").arg(condition); }

QString earlyEnd(int X)
{
    // Holds when neither jz nor tz is set, when tz falls after month index X, or when tz is at or
    // before X but jz falls after the bill's own month bm.
    return QStringLiteral("((jz IS NULL AND tz IS NULL) OR (jz IS NOT NULL AND tz IS NOT NULL AND tz > %1) OR "
                          "(jz IS NOT NULL AND tz IS NOT NULL AND tz <= %1 AND jz > bm))")
        .arg(X);
}

// One pass over the snapshot's copied rows, working out each row's month indexes itself.
QHash<QString, OfficeSums> floorSums(const QString &table, bool yearMode, const QString &period, double *elapsed)
{
    const db::SqlDialect &d = db::DbConnection().dialect();
    const int year = period.left(4).toInt();
    // Months are numbered as year times 12 plus the month number, so the year's months are Y+1 to
    // Y+12. For example, year 2023 gives Y = 24276, January J = 24277 and December 24288.
    const int Y = year * 12;
    const int J = Y + 1;
    // cy is the first four characters of ZJ_CNY, so the year is compared as quoted text; arrears
    // are bills of any earlier year.
    const QString y4 = QStringLiteral("'%1'").arg(year);
    const QString arrears = QStringLiteral("cy < %1").arg(y4);
    // Bills still open at the start of the year (J): not written before J, not collected before J,
    // and not ended by then.
    const QString outstanding
        = QStringLiteral("(bd IS NULL OR bd <= %1) AND (sk IS NULL OR sk >= %1) AND %2").arg(J).arg(earlyEnd(J));
    // The seven columns keep a fixed order because the loop below reads them back by position 1 to
    // 7.
    QStringList columns;
    if (yearMode) {
        const QString inYear = QStringLiteral("BETWEEN %1 AND %2").arg(Y + 1).arg(Y + 12);
        const QString own = QStringLiteral("cy = %1").arg(y4);
        // (x - 1) / 12 turns a month index back into its year by integer division. For example,
        // (24288 - 1) / 12 = 2023 and (24277 - 1) / 12 = 2023, so January and December of 2023
        // both land in 2023.
        columns << sumWhen(own
                       + QStringLiteral(" AND (bd IS NULL OR bd %1) AND ((jz IS NULL AND tz IS NULL) OR (jz IS NOT NULL "
                                        "AND tz IS NOT NULL AND tz > %2) OR (jz IS NOT NULL AND tz IS NOT NULL AND "
                                        "tz <= %2 AND (jz - 1) / 12 > (bm - 1) / 12))")
                             .arg(inYear)
                             .arg(Y + 12))
                << sumWhen(own + QStringLiteral(" AND sk ") + inYear)
                << sumWhen(own + QStringLiteral(" AND tk ") + inYear)
                << sumWhen(own
                       + QStringLiteral(" AND sk < %1 AND (tk IS NULL OR tk >= %1) AND ((jz IS NULL AND tz IS NULL) OR "
                                        "(jz IS NOT NULL AND tz IS NOT NULL AND tz > %2) OR (jz IS NOT NULL AND tz IS "
                                        "NOT NULL AND tz <= %2 AND (bm - 1) / 12 < (jz - 1) / 12))")
                             .arg(Y + 1)
                             .arg(Y + 12))
                << sumWhen(arrears + QStringLiteral(" AND ") + outstanding)
                << sumWhen(arrears + QStringLiteral(" AND sk ") + inYear)
                << sumWhen(arrears + QStringLiteral(" AND tk ") + inYear);
    } else {
        // Uses the last two characters of the period, so "202306" gives R = Y + 6.
        const int R = Y + period.right(2).toInt();
        const QString own = QStringLiteral("cny = '%1'").arg(period);
        columns << sumWhen(own + QStringLiteral(" AND (bd IS NULL OR bd <= %1) AND %2").arg(R).arg(earlyEnd(R)))
                << sumWhen(own + QStringLiteral(" AND sk = %1").arg(R))
                << sumWhen(own + QStringLiteral(" AND tk = %1").arg(R))
                << sumWhen(own
                       + QStringLiteral(" AND sk < %1 AND (tk IS NULL OR tk >= %1) AND %2").arg(R).arg(earlyEnd(R)))
                << sumWhen(arrears + QStringLiteral(" AND ") + outstanding)
                << sumWhen(arrears + QStringLiteral(" AND sk = %1").arg(R))
                << sumWhen(arrears + QStringLiteral(" AND tk = %1").arg(R));
    }
    // The inner select keeps only bills whose ZJ_CNY text is below (year + 1) * 100; for 2023 that
    // is '202400', which cuts off every month after the year. GROUP BY then gives one row per
    // office.
    const QString sql
        = QStringLiteral("SELECT 管理处, %1 FROM (SELECT 管理处, ZJ_JE AS je, ZJ_CNY AS cny, substr(ZJ_CNY,1,4) AS cy, "
                         "%2 AS bm, %3 AS sk, %4 AS tk, %5 AS bd, %6 AS jz, %7 AS tz FROM %8 WHERE ZJ_CNY < '%9') "
                         "GROUP BY 管理处")
              .arg(columns.join(QLatin1Char(',')), d.billMonthIndex(QStringLiteral("ZJ_CNY")),
                  d.monthIndex(QStringLiteral("ZJ_SKRQ")), d.monthIndex(QStringLiteral("ZJ_TKRQ")),
                  d.monthIndex(QStringLiteral("ZJ_BDRQ")), d.monthIndex(QStringLiteral("ZJ_JZRQ")),
                  d.monthIndex(QStringLiteral("ZJ_TZRQ")), table, QString::number((year + 1) * 100));
    QHash<QString, OfficeSums> sums;
    *elapsed = bench::seconds([&] {
        db::Query q(db::SqlText(sql), QStringLiteral("floor"));
        while (q.next()) {
            // An office with no snapshot rows gets no entry here.
            OfficeSums &s = sums[q.text(0)];
            s.R = q.money(1);
            // K and AC are differences of two columns: the sk sum minus the tk sum.
            s.K = q.money(2) - q.money(3);
            s.P = q.money(4);
            s.AR = q.money(5);
            s.AC = q.money(6) - q.money(7);
        }
    });
    return sums;
}

QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }

QString figures(const OfficeSums &s)
{
    // Prints the five compared figures in the order R, K, P, AR, AC.
    return QStringList { s.R.toString(), s.K.toString(), s.P.toString(), s.AR.toString(), s.AC.toString() }.join(' ');
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bench::Options opts(args);
    const QDate today = opts.today();
    // The year defaults to the one before today's. The month is padded to two digits, so "--month
    // 6" with year 2023 gives "202306".
    const QString year = opts.text(QStringLiteral("--year"), QString::number(today.year() - 1));
    const QString month = year + opts.text(QStringLiteral("--month"), QStringLiteral("06")).rightJustified(2, '0');
    const int repeat = opts.repeat(3);
    g_indexes = !args.contains(QStringLiteral("--no-indexes"));

    QTemporaryDir dir;
    demodb::DemoOptions demo = demodb::DemoOptions::scaled(10);
    demo.commercial = 10;
    const QString file = bench::demoDatabase(opts, demo, dir, out);
    // Today is set before the runs, so the platform clock follows --today rather than the
    // machine's date.
    plat::Clock::setToday(today);
    if (!bench::openDatabase(file, out))
        return 1;

    const PropertyTypesAndItems lists = LoadPropertyTypesAndItems();
    const QStringList items = codeList(lists.chargeItems);
    const QStringList types = codeList(lists.propertyTypes);
    // The count is only printed; nothing depends on it.
    const qint64 bills = db::scalarInt(db::SqlText("SELECT count(*) FROM WYZJ"), QStringLiteral("count"));
    out << file << ": " << bills << " bills; year " << year << " and month " << month << ", today "
        << today.toString(Qt::ISODate) << ", every charge item (and property type)"
        << (g_indexes ? "" : ", no snapshot indexes") << "\n";

    struct Window
    {
        const char *name;
        QStringList offices;
        BillSource source;
        db::SqlText itemFilter;
    };
    const QStringList residential = codeList(LoadDepartmentOffices(OfficeKind::Residential, QString(), true));
    const QStringList commercial = codeList(LoadDepartmentOffices(OfficeKind::Commercial, QString(), true));
    // The residential window with "全部" items sums without an item filter; the commercial window
    // filters every sum by the ticked items, here all of them.
    const Window windows[] = {
        { "residential", residential, ResidentialComparisonSource(residential, types, items), SingleItemFilter({}) },
        { "commercial", commercial, CommercialComparisonSource(commercial, items), ChargeItemListFilter(items) },
    };

    // One snapshot object serves both windows and both modes; each run drops and refills it.
    const BillSnapshot snapshot;
    bool identical = true;
    for (const Window &window : windows) {
        const QStringList &offices = window.offices;
        out << window.name << ": " << offices.size() << " offices\n";
        for (int i = 0; i < repeat; ++i) {
            for (const bool yearMode : { true, false }) {
                const QString period = yearMode ? year : month;
                const RunResult run
                    = runComparison(snapshot, offices, window.source, window.itemFilter, yearMode, period);
                // The row count is printed once per window, after its first year-mode run.
                if (i == 0 && yearMode) {
                    out << "snapshot rows: "
                        << db::scalarInt(db::SqlText("SELECT count(*) FROM " + snapshot.ref()), QStringLiteral("rows"))
                        << "\n";
                }
                double floorTime = 0;
                // The floor queries the snapshot the run has just filled, so its time leaves out
                // the fill.
                const QHash<QString, OfficeSums> floor = floorSums(snapshot.ref(), yearMode, period, &floorTime);
                // Only the window's own offices are compared; an office that appears only in the
                // floor's result is not checked.
                for (const QString &office : offices) {
                    const OfficeSums a = run.sums.value(office);
                    const OfficeSums b = floor.value(office);
                    if (!(a == b)) {
                        identical = false;
                        out << "  office " << office << " differs: run " << figures(a) << ", floor " << figures(b)
                            << "\n";
                    }
                }
                const Timing &t = run.time;
                // What is left of the total after the fill and the indexes: the 7 × offices
                // statements.
                const double sums = t.total - t.fill - t.index;
                // The first ratio charges the floor the run's fill time too. For example, a total
                // of 900 ms with a 300 ms fill and a 150 ms floor gives 900 / 450 = 2.00. The
                // second ratio sets the sums alone against the floor query.
                out << (yearMode ? "year " : "month") << ": run " << ms(t.total) << " (fill " << ms(t.fill)
                    << ", indexes " << ms(t.index) << ", " << 7 * offices.size() << " sums " << ms(sums)
                    << "); floor: fill + " << ms(floorTime) << "; ratio "
                    << QString::number(t.total / (t.fill + floorTime), 'f', 2) << " (sums alone / floor query "
                    << QString::number(sums / floorTime, 'f', 2) << ")\n";
            }
        }
    }
    out << (identical ? "run and floor agree on every office's five figures\n" : "RUN AND FLOOR DIFFER\n");
    // Removes the snapshot table so it does not remain in the database after the bench.
    snapshot.DropBillSnapshot();
    // Exits with 2, not 1, when the figures differ; 1 is left for a database that would not open.
    return identical ? 0 : 2;
}
