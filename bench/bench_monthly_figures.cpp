// Times the monthly report's figure passes for daily charges by office, over every office and charge
// item of a large demo database, against the floor: one hand-written query that computes the same
// columns per office in a single pass (each bill's months worked out once, the column rules as sums of
// CASE terms, the opening balances as joined aggregates). Checks that both give every cell alike.
//
//   bench_monthly_figures [--db FILE] [--today YYYY-MM-DD] [--repeat N]
//
// Without --db it writes a demo database of about one million bills (demodb --scale 10) into a
// temporary folder first. The report month is the month of --today.

#include "BenchSupport.h"
#include "MonthlyRunAlone.h"
#include "DemoGenerator.h"
#include "DemoOptions.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "reports/monthly/DrillDownList.h"
#include "reports/monthly/DrillDownStatements.h"
#include "reports/monthly/EngineFeedback.h"
#include "reports/monthly/MonthlyFigureEngine.h"
#include "reports/monthly/MonthlyStatements.h"
#include "reports/monthly/MonthlyTotalRow.h"
#include "reports/monthly/MonthlyWorkbook.h"
#include "reports/monthly/ReportMonth.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <array>
#include <functional>
#include <memory>
#include <optional>

using namespace monthly;
using plat::Money;

namespace {

// Every figure, time and difference line of the run goes to standard output through this one
// stream, shared by the helpers below and main.
QTextStream out(stdout);

using bench::seconds;

// Seconds are printed as whole milliseconds, so 0.4567 becomes "457 ms".
QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }

// The bill query of the office grouping as a stand-in for the window's: every bill with the office of
// its unit (the owner account's room, or the contract's first unit for a lease bill), ordered by office.
const QString billSource = QStringLiteral(
    " FROM WYZJ W LEFT JOIN 业主表 y ON y.ZH_ID = W.Zh_ID LEFT JOIN 室表 sa ON sa.S_ID = y.S_ID"
    " LEFT JOIN 楼表 la ON la.L_ID = sa.L_ID LEFT JOIN 合同信息 h ON h.合同编号 = W.合同编号"
    " LEFT JOIN (SELECT 合同ID, MIN(单元ID) AS 单元ID FROM 合同单元信息 GROUP BY 合同ID) hd ON hd.合同ID = h.ID"
    " LEFT JOIN 室表 sc ON sc.S_ID = hd.单元ID LEFT JOIN 楼表 lc ON lc.L_ID = sc.L_ID");

// The office of a bill is the contract's first-unit building office when the bill has a contract,
// and otherwise the owner room's building office. Only bills whose office and charge item are in
// the two lists are admitted, and they are ordered by that office so each office's bills arrive
// together.
db::SqlText billQuery(const QStringList &offices, const QStringList &items)
{
    // The eight columns are the office key and the seven bill fields that the statistics pass
    // reads by position. The readAlone timing in main reads exactly these eight.
    return db::SqlText(QStringLiteral("SELECT coalesce(lc.管理处, la.管理处) AS bz, W.ZJ_CNY, W.ZJ_JE, W.ZJ_BDRQ, "
                                      "W.ZJ_JZRQ, W.ZJ_TZRQ, W.ZJ_SKRQ, W.ZJ_TKRQ")
               + billSource + QStringLiteral(" WHERE coalesce(lc.管理处, la.管理处) IN"))
        + db::inList(offices) + QStringLiteral(" AND W.ZJ_LX IN") + db::inList(items) + QStringLiteral(" ORDER BY bz");
}

// Columns 2 to 27 of an office in cents, as the floor computes them; nothing for an empty cell.
using Figures = std::array<std::optional<qint64>, 28>;

// Which bills the floor reads and what it groups them and the opening balances by.
struct FloorShape
{
    // The FROM clause the bill rows come from, with its joins. The default shape reaches the
    // office through either the contract unit or the owner room.
    QString source = billSource;
    // The expression bills are grouped by. It is substituted for %1 and becomes the bz column that
    // the balances are joined on.
    QString billKey = QStringLiteral("coalesce(lc.管理处, la.管理处)");
    // The expression the office list filters bills on. It can differ from billKey, as in the
    // by-building shape, where bills are keyed by building but still filtered by office.
    QString billOffice = QStringLiteral("coalesce(lc.管理处, la.管理处)");
    // The expression balances are grouped by. It replaces each :BK and must yield values
    // comparable with billKey for the FULL JOIN to pair rows.
    QString balanceKey = QStringLiteral("楼表.管理处");
};

// All columns are built in one statement with chained CTEs. b reads each admitted bill once and
// turns its dates into yyyymm integers, r adds flags, bills sums CASE terms per key, and receipts
// and balances give the opening figures. A FULL JOIN then pairs bill keys with balance keys. The
// caller gets cents per key, with derived columns filled in C++.
QHash<QString, Figures> floorFigures(
    const ReportMonth &m, const QStringList &offices, const QStringList &items, const FloorShape &shape = {})
{
    // These three are pasted into the SQL as literals. YM and Y01 are compared with yyyymm
    // integers, and Y with sk / 100, a year: 202403 / 100 = 2024.
    const QString YM = QString::number(m.month());
    const QString Y01 = QString::number(m.yearStart());
    const QString Y = QString::number(m.year());
    // MATERIALIZED keeps b computed once for the many references to it. A missing date becomes 0,
    // which every flag below treats as "not set". Amounts become whole cents by round(ZJ_JE *
    // 100), so 12.34 becomes 1234 and later sums stay exact integers.
    QString sql = QStringLiteral("WITH b AS MATERIALIZED (SELECT %1 AS bz, CAST(W.ZJ_CNY AS INTEGER) AS c,"
                                 " CAST(round(W.ZJ_JE * 100) AS INTEGER) AS a,"
                                 " coalesce(CAST(strftime('%Y%m', W.ZJ_BDRQ) AS INTEGER), 0) AS bd,"
                                 " coalesce(CAST(strftime('%Y%m', W.ZJ_JZRQ) AS INTEGER), 0) AS jz,"
                                 " coalesce(CAST(strftime('%Y%m', W.ZJ_TZRQ) AS INTEGER), 0) AS tz,"
                                 " coalesce(CAST(strftime('%Y%m', W.ZJ_SKRQ) AS INTEGER), 0) AS sk,"
                                 " coalesce(CAST(strftime('%Y%m', W.ZJ_TKRQ) AS INTEGER), 0) AS tk");
    // Only %1 is filled here. The later %Y%m inside strftime must not be touched, and arg fills
    // only the lowest-numbered marker.
    sql = sql.arg(shape.billKey);
    // Offices come first and items second among the positional parameters. That order must match
    // the params list built below.
    sql += shape.source + QStringLiteral(" WHERE ") + shape.billOffice + QStringLiteral(" IN")
        + db::placeholders(offices.size()).prepend(QLatin1Char('(')).append(QLatin1Char(')'))
        + QStringLiteral(" AND W.ZJ_LX IN (") + db::placeholders(items.size()) + QStringLiteral(")),");
    // r attaches boolean flags once per bill so the column sums test them cheaply. c is the charge
    // month, bd through tk the date months, and arr marks a charge month before the year start.
    // The receipts CTE compares strftime text with quoted ':Y01' and ':YM', which become quoted
    // yyyymm strings after substitution. balances converts each opening amount minus earlier
    // receipts into cents. q24 has no coalesce, so it stays null when no account has receipts this
    // year.
    sql += QStringLiteral(
        " r AS (SELECT *, ((jz = 0 AND tz = 0) OR (jz > 0 AND tz > 0 AND (tz > :YM OR c < jz))) AS lease,"
        " (bd = 0 OR bd <= :YM) AS chg, (bd = 0 OR (bd >= :Y01 AND bd <= :YM)) AS ychg,"
        " (tk = 0 OR tk > :YM) AS rf, (sk = 0 OR sk / 100 >= :Y) AS ysa, (c < :Y01) AS arr FROM b),"
        " bills AS (SELECT bz,"
        " sum(CASE WHEN c = :YM AND chg AND lease THEN a ELSE 0 END) AS c2,"
        " sum(CASE WHEN c >= :Y01 AND c < :YM AND bd = :YM THEN a ELSE 0 END)"
        "  - sum(CASE WHEN c >= :Y01 AND c < :YM AND chg AND jz > 0 AND tz = :YM AND jz <= c THEN a ELSE 0 END) AS c3,"
        " sum(CASE WHEN c >= :Y01 AND c <= :YM AND ychg AND lease THEN a ELSE 0 END) AS c4,"
        " sum(CASE WHEN arr AND ysa AND chg AND lease THEN a ELSE 0 END) AS c5,"
        " sum(CASE WHEN c = :YM AND sk = :YM THEN a ELSE 0 END) AS c7,"
        " sum(CASE WHEN c >= :Y01 AND c < :YM THEN (sk = :YM) * a - (tk = :YM) * a ELSE 0 END) AS c8,"
        " sum(CASE WHEN arr THEN (sk = :YM) * a - (tk = :YM) * a ELSE 0 END) AS c9,"
        " sum(CASE WHEN c > :YM THEN (sk = :YM) * a - (tk = :YM) * a ELSE 0 END) AS c10,"
        " sum(CASE WHEN c = :YM AND sk > 0 AND sk < :YM AND (tk = 0 OR tk >= :YM) AND lease THEN a ELSE 0 END) AS c12,"
        " sum(CASE WHEN c > :YM AND sk > 0 AND sk <= :YM AND rf AND lease THEN a ELSE 0 END) AS c13,"
        " sum(CASE WHEN c >= :Y01 AND c <= :YM AND sk > 0 AND sk <= :YM AND rf THEN a ELSE 0 END) AS c14,"
        " sum(CASE WHEN arr AND sk >= :Y01 AND sk <= :YM AND NOT (tk >= :Y01 AND tk <= :YM) THEN a ELSE 0 END) AS c15,"
        " sum(CASE WHEN arr AND sk > 0 AND sk < :Y01 AND tk >= :Y01 AND tk <= :YM THEN a ELSE 0 END) AS c16,"
        " sum(CASE WHEN sk >= :Y01 AND sk <= :YM THEN a ELSE 0 END)"
        "  - sum(CASE WHEN sk > 0 AND tk >= :Y01 AND tk <= :YM THEN a ELSE 0 END) AS c24,"
        " sum(CASE WHEN sk > 0 AND sk <= :YM AND jz > 0 AND tz > 0 AND tz <= :YM AND c >= jz AND rf THEN a ELSE 0 END)"
        "  AS c25"
        " FROM r GROUP BY bz),"
        " receipts AS (SELECT QC_ID,"
        " sum(CASE WHEN strftime('%Y%m', SZ_SZRQ) < ':Y01' THEN SZ_je END) AS before,"
        " sum(CASE WHEN strftime('%Y%m', SZ_SZRQ) = ':YM' THEN SZ_je END) AS month,"
        " sum(CASE WHEN strftime('%Y%m', SZ_SZRQ) BETWEEN ':Y01' AND ':YM' THEN SZ_je END) AS year"
        " FROM WYSZ GROUP BY QC_ID),"
        " balances AS (SELECT :BK AS bz,"
        " sum(CAST(round((WYZQ.QC_yszj - coalesce(receipts.before, 0)) * 100) AS INTEGER)) AS q5,"
        " sum(CAST(round(coalesce(receipts.month, 0) * 100) AS INTEGER)) AS q9,"
        " sum(CAST(round(coalesce(receipts.year, 0) * 100) AS INTEGER)) AS q15,"
        " sum(CAST(round(receipts.year * 100) AS INTEGER)) AS q24"
        " FROM WYZQ JOIN 业主表 ON 业主表.ZH_ID = WYZQ.ZH_ID JOIN 室表 ON 室表.S_ID = 业主表.S_ID"
        " JOIN 楼表 ON 楼表.L_ID = 室表.L_ID LEFT JOIN receipts ON receipts.QC_ID = WYZQ.QC_ID"
        " WHERE 楼表.管理处 IN (");
    // The second office/item placeholder run belongs to the balances filter. FULL JOIN keeps keys
    // that have only bills or only balances. Columns 19 and 20 tell the caller which side was
    // present.
    sql += db::placeholders(offices.size()) + QStringLiteral(") AND WYZQ.QC_LX IN (") + db::placeholders(items.size())
        + QStringLiteral(") GROUP BY :BK)"
                         " SELECT coalesce(bills.bz, balances.bz), c2, c3, c4, c5, c7, c8, c9, c10, c12, c13, c14,"
                         " c15, c16, c24, c25, q5, q9, q15, bills.bz IS NOT NULL, balances.bz IS NOT NULL, q24"
                         " FROM bills FULL JOIN balances ON balances.bz = bills.bz");
    // :BK is replaced before the month names. The month names are replaced longest first, because
    // ":Y" is a prefix of ":YM" and ":Y01". Replacing ":Y" first would turn ":YM" into the year
    // followed by "M".
    sql.replace(QStringLiteral(":BK"), shape.balanceKey);
    sql.replace(QStringLiteral(":Y01"), Y01).replace(QStringLiteral(":YM"), YM).replace(QStringLiteral(":Y"), Y);
    // The parameter order mirrors the placeholders: offices then items for the bills CTE, then
    // offices then items again for balances.
    QVariantList params;
    for (const QString &o : offices)
        params << o;
    for (const QString &i : items)
        params << i;
    for (const QString &o : offices)
        params << o;
    for (const QString &i : items)
        params << i;

    // One entry per key. insert replaces an earlier entry, so a key repeated in the result keeps
    // only its last row.
    QHash<QString, Figures> figures;
    db::Query q(db::SqlText(sql, params), QStringLiteral("floor"));
    while (q.next()) {
        // Every cell starts empty (nullopt). Only cells this row writes become amounts, so an
        // office without bills leaves the bill columns blank rather than 0.00.
        Figures f {};
        // v reads a result column as a 64-bit integer. A null sum reads as 0.
        auto v = [&](int i) { return q.value(i).toLongLong(); };
        // at reads a cell with empty treated as 0, for sums over cells that may be unset.
        auto at = [&](int c) { return f[size_t(c)].value_or(0); };
        // Columns 1 to 15 of the result map in order to report columns 2, 3, 4, 5, 7, 8, 9, 10,
        // 12, 13, 14, 15, 16, 24 and 25.
        if (q.value(19).toBool()) {
            const int cols[] = { 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 24, 25 };
            for (int i = 0; i < 15; ++i)
                f[size_t(cols[i])] = v(1 + i);
            // Derived cells follow. For example, with col 2 = 1000, 7 = 300 and 12 = 200, col 27 =
            // 1000 − 300 − 200 = 500.
            f[6] = at(4) + at(5);
            f[11] = at(7) + at(8) + at(9) + at(10);
            f[26] = at(8) + at(9);
            f[27] = at(2) - at(7) - at(12);
        }
        // The balance side adds onto the bill figures, or onto 0 when there were none. q5 goes to
        // cells 5 and 6, q9 to 9, 11 and 26, and q15 to 15.
        if (q.value(20).toBool()) {
            // Cell 24 is written only for receipts this year (a null sum leaves it as it was).
            auto add = [&](int col, qint64 cents) { f[size_t(col)] = at(col) + cents; };
            for (int col : { 5, 6 })
                add(col, v(16));
            for (int col : { 9, 11, 26 })
                add(col, v(17));
            add(15, v(18));
            // q24 is null only when no account had receipts this year. Otherwise cell 24 gets q15,
            // which sums the same receipts with nulls counted as 0.
            if (!q.value(21).isNull())
                add(24, v(18));
        }
        figures.insert(q.text(0), f);
    }
    return figures;
}

// Money::fromRaw takes a value 100 times the cents, so 1234 cents becomes raw 123400 and shows as
// "12.34". Negative amounts keep their sign.
QString amountText(qint64 cents) { return plat::vb::format(Money::fromRaw(cents * 100), QStringLiteral("#0.00")); }

// A zero base gives an em dash instead of a division by zero. Otherwise the fraction is formatted
// as a percentage, so 25 over 200 gives "12.50%".
QString rateText(qint64 part, qint64 base)
{
    return base == 0 ? QString(QChar(0x2014)) : plat::vb::format(double(part) / double(base), QStringLiteral("0.00%"));
}

// The cells 2 to 27 the floor gives a row: empty figures stay empty, rates as the rate pass writes them.
QStringList floorCells(const Figures &f, bool rated)
{
    // The list holds 26 texts, one per cell from 2 to 27, in grid order, so it compares directly
    // with a row read from the grid.
    QStringList cells;
    auto cents = [&](int c) { return f[size_t(c)].value_or(0); };
    // Cells 17 to 23 are blank on rows the run does not rate. Elsewhere they are computed from
    // other cells with empty treated as 0, so they are never blank on rated rows.
    for (int c = 2; c <= 27; ++c) {
        if (c >= 17 && c <= 23) {
            if (!rated) {
                cells << QString();
                continue;
            }
            switch (c) {
            case 17:
                cells << rateText(cents(7) + cents(12), cents(2));
                break;
            case 18:
                cells << rateText(cents(14), cents(4));
                break;
            case 19:
                cells << rateText(cents(15), cents(5));
                break;
            case 20:
                cells << rateText(cents(14) + cents(15), cents(6));
                break;
            case 21:
                cells << amountText(cents(4) - cents(14));
                break;
            case 22:
                cells << amountText(cents(5) - cents(15));
                break;
            case 23:
                cells << amountText(cents(4) - cents(14) + cents(5) - cents(15));
                break;
            }
            continue;
        }
        // An unset cell stays empty, while a computed zero shows as "0.00". The comparison
        // therefore also checks which cells the run wrote at all.
        cells << (f[size_t(c)] ? amountText(*f[size_t(c)]) : QString());
    }
    return cells;
}

// Widths as a fixed number of twips a character: the benchmark has no window font.
struct CharMeasurer : plat::TextMeasurer
{
    // Every character counts as 120 twips, so "12.34" measures 600, whatever the characters are.
    double textWidth(const QString &text) const override { return 120.0 * text.size(); }
    // Each line counts as 240 twips high.
    double textHeight(const QString &) const override { return 240; }
};

// What the window does with a finished grid: the total row with its rates, the busiest drill-down (the
// office with the most contract bills, collections of the year, with its opening balances) and the
// workbook of the whole report.
void windowOutputs(plat::GridStore &grid, MonthlyFigureEngine &engine, const QTemporaryDir &dir)
{
    // The total row is appended and then rated inside one timing, so the time covers both steps.
    const double totalTime = seconds([&] { engine.率计算(appendTotalRow(grid)); });
    out << "window: total row and its rates " << ms(totalTime) << "\n";

    // The busiest office is taken from the bill view by row count. If the view is empty, office is
    // an empty string.
    db::Query top(
        db::SqlText("SELECT 管理处, count(*) FROM 商用_单据视图 GROUP BY 管理处 ORDER BY count(*) DESC LIMIT 1"),
        QStringLiteral("office"));
    const QString office = top.next() ? top.text(0) : QString();
    // Rows 0 to 2 are fixed, and the last row is the total row just appended, so only office rows
    // are searched. If keys repeat, the last match wins.
    int row = -1;
    for (int r = 3; r < grid.rows() - 1; ++r) {
        if (grid.textMatrix(r, MonthlyFigureEngine::KeyColumn) == office)
            row = r;
    }
    if (row >= 0) {
        // Two drill-downs of the same office row are listed, column 24 and then column 21.
        for (int col : { 24, 21 }) {
            DrillDownTarget target { office, grid.textMatrix(row, 1), col, false };
            plat::GridStore detail;
            const CharMeasurer measurer;
            int listed = 0;
            const double t
                = seconds([&] { listed = bench::listDrillDownAlone(engine, target, row, detail, measurer); });
            const QString cell = grid.textMatrix(row, col);
            // The list's last row carries the total in column 5. An empty report cell is taken as
            // "0.00" when the two are compared.
            const QString total = detail.textMatrix(detail.rows() - 1, 5);
            // The balance count is whatever rows remain after the listed bills and two more rows.
            out << "window: drill-down of office " << office << " column " << col << " " << ms(t) << " (" << listed
                << " bills, " << detail.rows() - 2 - listed << " balances, goal < 1000 ms); list total " << total
                << (total == (cell.isEmpty() ? QStringLiteral("0.00") : cell) ? " = the cell\n" : " <> the cell\n");
        }
    }

    // The workbook is written into the temporary folder, so it disappears with the folder when
    // main returns.
    MonthlyWorkbookRequest request;
    request.path = dir.filePath(QStringLiteral("monthly.xlsx"));
    request.reportMonth = engine.context().reportMonth;
    request.title = QStringLiteral("bench");
    request.groupingCaption = QStringLiteral("小区（项目）");
    const double bookTime = seconds([&] { MonthlyWorkbook::write(grid, request); });
    // The row count excludes the three fixed rows but includes the total row.
    out << "window: workbook of " << grid.rows() - 3 << " rows " << ms(bookTime) << " (goal < 1000 ms)\n";
}

// The whole run as the window makes it, without showing it: the row list, the bill statements, the
// statistics and opening-balance passes and the total row, against the floor over the same bills (the
// contracts' bills placed through their first unit) and balances. Returns false when a cell differs.
bool windowRun(const QString &label, const MonthlyRunContext &context, const FloorShape &shape, const ReportMonth &m)
{
    plat::GridStore grid;
    bench::QuietFeedback quiet;
    bench::MonthlyRun run;
    // runMonthlyAlone fills the grid and reports how many rows it listed. The bill statement is
    // then read again separately to show how much of the run time is spent reading.
    const double runTime = seconds([&] { run = bench::runMonthlyAlone(grid, context, quiet); });
    const int listed = run.listed;
    qint64 bills = 0;
    const double readTime = seconds([&] {
        db::Query q(billStatement(context, db::DbConnection().dialect()), QStringLiteral("read"));
        while (q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i)
                (void)q.value(i);
            ++bills;
        }
    });
    QHash<QString, Figures> floor;
    const double floorTime = seconds([&] { floor = floorFigures(m, context.offices, context.items, shape); });

    bool identical = true;
    int differing = 0;
    // Rows 3 up to the last office row are compared, and the last row is skipped. The expected
    // cells are rated for rows the floor knows and for the row list's last row (2 + listed), which
    // matches how the engine rates them.
    for (int r = 3; r < grid.rows() - 1; ++r) {
        const QString key = grid.textMatrix(r, MonthlyFigureEngine::KeyColumn);
        const bool known = floor.contains(key);
        const Figures f = known ? floor.value(key) : Figures {};
        QStringList cells;
        for (int c = 2; c <= 27; ++c)
            cells << grid.textMatrix(r, c);
        const QStringList expected = floorCells(f, known || r == 2 + listed);
        if (cells != expected) {
            identical = false;
            // At most five differing rows are printed per run, so a broad mismatch does not flood
            // the output.
            if (differing++ < 5)
                out << "  " << label << " row " << key << " differs:\n    run   " << cells.join('|') << "\n    floor "
                    << expected.join('|') << "\n";
        }
    }
    // The row count excludes the three fixed rows and the total row. The ratio divides the run
    // time by the floor time.
    out << "window run by " << label << ": " << grid.rows() - 4 << " rows, " << bills << " bills read in "
        << ms(readTime) << "; run " << ms(runTime) << ", floor " << ms(floorTime) << ", ratio "
        << QString::number(runTime / floorTime, 'f', 2) << (identical ? ", every cell equal\n" : ", CELLS DIFFER\n");
    return identical;
}

// The report window's own statements: the picker's buildings and rooms, each grouping's row list and the
// bill statements of the office grouping, each read to the end once.
void windowStatements(const MonthlyRunContext &base)
{
    const db::SqlDialect &d = db::DbConnection().dialect();
    auto readAll = [](const db::SqlText &s) {
        qint64 rows = 0;
        const double t = seconds([&] {
            db::Query q(s, QStringLiteral("read"));
            while (q.next()) {
                for (int i = 0; i < q.fieldCount(); ++i)
                    (void)q.value(i);
                ++rows;
            }
        });
        return std::pair<double, qint64> { t, rows };
    };
    // The office with the most buildings, and within it the building with the most rooms, set the
    // picker's heaviest lists. With no data the result is an empty office and building 0.
    db::Query top(db::SqlText("SELECT 管理处, count(*) FROM 楼表 GROUP BY 管理处 ORDER BY count(*) DESC LIMIT 1"),
        QStringLiteral("office"));
    const QString largest = top.next() ? top.text(0) : QString();
    db::Query building(db::SqlText("SELECT 室表.L_ID FROM 室表 JOIN 楼表 ON 楼表.L_ID = 室表.L_ID WHERE 楼表.管理处 = ?"
                                   " GROUP BY 室表.L_ID ORDER BY count(*) DESC LIMIT 1",
                           { largest }),
        QStringLiteral("building"));
    const qint64 biggest = building.next() ? building.integer(QStringLiteral("L_ID")) : 0;

    const auto [buildingsTime, buildings] = readAll(buildingListStatement(largest, d));
    const auto [roomsTime, rooms] = readAll(buildingRoomsStatement(biggest, d));
    out << "window: buildings of office " << largest << " " << ms(buildingsTime) << " (" << buildings
        << " buildings, goal < 500 ms); rooms of building " << biggest << " " << ms(roomsTime) << " (" << rooms
        << " rooms, goal < 100 ms)\n";

    // The copy lets each grouping change grouping, split and places without touching the caller's
    // context.
    MonthlyRunContext c = base;
    QList<qint64> buildingIds;
    QList<qint64> roomIds;
    {
        db::Query q(db::SqlText("SELECT L_ID FROM 楼表 WHERE 管理处 = ?", { largest }), QStringLiteral("ids"));
        while (q.next())
            buildingIds << q.integer(QStringLiteral("L_ID"));
        db::Query r(
            db::SqlText("SELECT S_ID FROM 室表 JOIN 楼表 ON 楼表.L_ID = 室表.L_ID WHERE 楼表.管理处 = ?", { largest }),
            QStringLiteral("ids"));
        while (r.next())
            roomIds << r.integer(QStringLiteral("S_ID"));
    }
    // Six row lists are tried: three splits of the office grouping, then street blocks, buildings
    // and rooms.
    const struct
    {
        const char *name;
        Grouping grouping;
        OfficeSplit split;
    } lists[] = { { "offices", Grouping::Office, OfficeSplit::Office },
        { "natures", Grouping::Office, OfficeSplit::Nature }, { "items", Grouping::Office, OfficeSplit::Item },
        { "street blocks", Grouping::StreetBlock, OfficeSplit::Office },
        { "buildings", Grouping::Building, OfficeSplit::Office }, { "rooms", Grouping::Room, OfficeSplit::Office } };
    for (const auto &l : lists) {
        c.grouping = l.grouping;
        c.officeSplit = l.split;
        // The building grouping gets the largest office's building ids. Every other grouping gets
        // that office's room ids.
        c.places = l.grouping == Grouping::Building ? buildingIds : roomIds;
        const auto [t, n] = readAll(rowListStatement(c, d));
        const auto [bt, bn] = readAll(billStatement(c, d));
        out << "window: row list by " << l.name << " " << ms(t) << " (" << n
            << " rows, goal < 500 ms); its bill statement read " << ms(bt) << " (" << bn << " bills)\n";
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options opts(app.arguments());
    const QDate today = opts.today();
    const int repeat = opts.repeat(3);

    QTemporaryDir dir;
    // Without --db, a demo database at scale 10 is written into dir. dir must outlive the run
    // because the file lives there.
    const QString file = bench::demoDatabase(opts, demodb::DemoOptions::scaled(10), dir, out);
    if (!bench::openDatabase(file, out))
        return 1;

    MonthlyRunContext context;
    // The report month is today's yyyyMM, for example "202403" for any day in March 2024.
    context.reportMonth = today.toString(QStringLiteral("yyyyMM"));
    context.kind = ReportKind::Daily;
    context.grouping = Grouping::Office;
    context.officeSplit = OfficeSplit::Office;
    QList<QPair<QString, QString>> rowList;
    {
        // The report covers every office in code order, and each row's label reads "[code] name".
        // The charge items are read the same way.
        db::Query q(db::SqlText("SELECT GYD_DH, GYD_Name FROM 设置管理处 ORDER BY GYD_DH"), QStringLiteral("offices"));
        while (q.next()) {
            context.offices << q.text(0);
            rowList.append({ q.text(0), QStringLiteral("[%1] %2").arg(q.text(0), q.text(1)) });
        }
        db::Query items(db::SqlText("SELECT DH FROM SetupSFXM ORDER BY DH"), QStringLiteral("items"));
        while (items.next())
            context.items << items.text(0);
    }
    const ReportMonth month = *ReportMonth::parse(context.reportMonth);
    const qint64 bills = db::scalarInt(db::SqlText("SELECT count(*) FROM WYZJ"), QStringLiteral("count"));
    const db::SqlText query = billQuery(context.offices, context.items);
    // The admitted count is the number of rows the statistics query will see after the office and
    // item filters.
    const qint64 admitted = db::countRows(query, QStringLiteral("count"));
    out << file << ": " << bills << " bills, " << admitted << " admitted; report month " << context.reportMonth << ", "
        << context.offices.size() << " offices, " << context.items.size() << " charge items\n";

    windowStatements(context);

    bool identical = true;
    for (int run = 0; run < repeat; ++run) {
        // A fresh grid is built for each run: three fixed header rows, then one row per office
        // with its sequence number from 1, its label and its key. The engine books into these rows
        // by key.
        plat::GridStore grid;
        grid.setCols(MonthlyFigureEngine::ColumnCount);
        grid.setRows(3);
        grid.setFixedRows(3);
        for (const auto &[key, name] : rowList) {
            const int r = grid.rows();
            grid.setRows(r + 1);
            grid.setTextMatrix(r, 0, QString::number(r - 2));
            grid.setTextMatrix(r, 1, name);
            grid.setTextMatrix(r, MonthlyFigureEngine::KeyColumn, key);
        }
        bench::QuietFeedback quiet;
        MonthlyFigureEngine engine(grid, context, quiet, db::DbConnection());
        double statistics = 0;
        double balances = 0;
        // The statistics pass runs first and the opening-balance pass second, each timed on its
        // own. Their sum is compared with the single floor query.
        statistics = seconds([&] { engine.统计New(query); });
        balances = seconds([&] { engine.期初统计(); });
        // The bill query alone: every value read once, as the statistics pass reads it.
        const double readAlone = seconds([&] {
            db::Query q(query, QStringLiteral("read"));
            qint64 n = 0;
            while (q.next()) {
                for (int i = 0; i < 8; ++i)
                    n += q.value(i).isNull() ? 0 : 1;
            }
            // n is never negative. The test only makes the read values count toward output, so the
            // reading loop cannot be dropped as having no effect.
            if (n < 0)
                out << n;
        });
        QHash<QString, Figures> floor;
        const double floorTime = seconds([&] { floor = floorFigures(month, context.offices, context.items); });

        int differing = 0;
        // No total row exists yet at this point, so every row from 3 to the end is an office row.
        for (int r = 3; r < grid.rows(); ++r) {
            const QString key = grid.textMatrix(r, MonthlyFigureEngine::KeyColumn);
            Figures f {};
            const bool known = floor.contains(key);
            if (known)
                f = floor.value(key);
            // The engine rates every row it books into and the row list's last row.
            const bool rated = known || r == 2 + rowList.size();
            QStringList engineCells;
            for (int c = 2; c <= 27; ++c)
                engineCells << grid.textMatrix(r, c);
            const QStringList expected = floorCells(f, rated);
            if (engineCells != expected) {
                identical = false;
                if (differing++ < 5)
                    out << "  office " << key << " differs:\n    engine " << engineCells.join('|') << "\n    floor  "
                        << expected.join('|') << "\n";
            }
        }
        // Any row beyond the prepared list means the engine added rows the floor cannot match.
        if (grid.rows() != 3 + rowList.size()) {
            identical = false;
            out << "  the engine appended " << grid.rows() - 3 - rowList.size() << " rows\n";
        }
        const double total = statistics + balances;
        // Only the last run produces the window outputs, because they append a total row to this
        // grid.
        if (run == repeat - 1)
            windowOutputs(grid, engine, dir);
        out << "run " << run + 1 << ": statistics pass " << ms(statistics) << ", balances " << ms(balances)
            << ", together " << ms(total) << " (bill query read alone " << ms(readAlone) << "); floor " << ms(floorTime)
            << "; ratio " << QString::number(total / floorTime, 'f', 2) << "\n";
    }
    // The window's own runs over the commercial offices (demodb --commercial N), by office and by building
    // of the office with the most buildings.
    MonthlyRunContext commercial = context;
    // The office list is rebuilt from the offices flagged as commercial only.
    commercial.offices.clear();
    {
        db::Query q(
            db::SqlText("SELECT GYD_DH FROM 设置管理处 WHERE 商用物业 = 1 ORDER BY GYD_DH"), QStringLiteral("offices"));
        while (q.next())
            commercial.offices << q.text(0);
    }
    // With no commercial offices, both window-run sections are skipped.
    if (!commercial.offices.isEmpty()) {
        // The joins here are inner joins, so only contract bills that have a first unit are read.
        // Their office comes from that unit's building.
        const FloorShape byOffice {
            QStringLiteral(" FROM WYZJ W JOIN 合同信息 h ON h.合同编号 = W.合同编号"
                           " JOIN (SELECT 合同ID, MIN(单元ID) AS 单元ID FROM 合同单元信息 GROUP BY 合同ID) hd"
                           " ON hd.合同ID = h.ID JOIN 室表 sc ON sc.S_ID = hd.单元ID"
                           " JOIN 楼表 lc ON lc.L_ID = sc.L_ID"),
            QStringLiteral("lc.管理处"), QStringLiteral("lc.管理处"), QStringLiteral("楼表.管理处")
        };
        // windowRun is called before the && so that it runs every time, even after an earlier run
        // has already differed.
        for (int run = 0; run < repeat; ++run)
            identical = windowRun(QStringLiteral("office"), commercial, byOffice, month) && identical;

        // Among the commercial offices, the one with the most buildings is chosen, and ties go to
        // the lowest code.
        db::Query top(
            db::SqlText("SELECT 楼表.管理处 FROM 楼表 JOIN 设置管理处 ON GYD_DH = 楼表.管理处"
                        " WHERE 商用物业 = 1 GROUP BY 楼表.管理处 ORDER BY count(*) DESC, 楼表.管理处 LIMIT 1"),
            QStringLiteral("office"));
        MonthlyRunContext byBuildingContext = commercial;
        // The by-building run covers this single office and lists its buildings as places. If
        // there is no such office, the key is an empty string.
        byBuildingContext.offices = { top.next() ? top.text(0) : QString() };
        byBuildingContext.grouping = Grouping::Building;
        db::Query ids(db::SqlText("SELECT L_ID FROM 楼表 WHERE 管理处 = ?", { byBuildingContext.offices.first() }),
            QStringLiteral("ids"));
        while (ids.next())
            byBuildingContext.places << ids.integer(QStringLiteral("L_ID"));
        // Bills and balances are keyed by building id, while bills are still filtered by office
        // through billOffice.
        FloorShape byBuilding = byOffice;
        byBuilding.billKey = QStringLiteral("lc.L_ID");
        byBuilding.balanceKey = QStringLiteral("楼表.L_ID");
        for (int run = 0; run < repeat; ++run)
            identical = windowRun(QStringLiteral("building of office ") + byBuildingContext.offices.first(),
                            byBuildingContext, byBuilding, month)
                && identical;
    }
    // The exit code is 0 when every cell matched and 2 when any cell or row count differed. An
    // earlier failure to open the database returns 1.
    out << (identical ? "every cell equal\n" : "CELLS DIFFER\n");
    return identical ? 0 : 2;
}
