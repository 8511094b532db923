/*
 * Tests the monthly figure engine by running its passes over a report grid backed by a test
 * database seeded from Fixture. Each test builds a grid with three header rows and one data row
 * per key using reportGrid. It then calls one or more passes: 率计算 (the rate pass), 统计New
 * (statistics over bills), 期初统计 (opening balances) or 期初详细 (opening balance detail). The resulting
 * cell texts are compared with rows assembled by row, rates and balanceFigures. Recorder collects
 * every status text, progress triple and breathe call, so tests can check the engine's feedback
 * and make it stop early. init builds a fresh database before every test function and data row,
 * and cleanup detaches the statement trace and closes the shared connection.
 */
#include "DemoGenerator.h"
#include "DemoOptions.h"
#include "TestDatabase.h"

#include "reports/monthly/EngineFeedback.h"
#include "reports/monthly/MonthlyFigureEngine.h"
#include "reports/monthly/OpeningBalanceStatements.h"

#include "platform/core/PlatformError.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"

#include <QtTest>

#include <memory>

using namespace monthly;
using plat::GridStore;
using plat::Money;

namespace {

// Two offices, items 01 and 02, natures A and B.
//  C1: building 1 南京路10弄1号 (rooms 101, 102), building 2 南京路3号 (room 201); street block 1 holds
//      both buildings, street block 2 building 2 only.
//  C2: building 3 淮海路8号 (room 301).
// Opening balances and their receipts, by report month 202406:
//  Q1 room 101, 01, A: 1000; receipts 2023-12 300, 2024-03 200, 2024-06 100, 2024-07 50
//  Q2 room 101, 02, A: 500; none
//  Q3 room 201, 01, B: 200; paid off 2023-05
//  Q4 room 301, 01, B: 100; overpaid 2023-11 150, then 2024-06 10
//  Q5 room 102, 01, A: 80; 2024-01 30
//  Q6 room 201, 02, B: 60; none
// Bills: a table of the fields a bill query delivers, filled by each test.
const char *const Fixture = R"(
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('C1', '南京路商场', 1);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('C2', '淮海路写字楼', 1);
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('01', '物业管理费', '物业');
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('02', '租金', '租赁');
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('A', '商铺');
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('B', '办公');
INSERT INTO 楼表 (L_ID, 管理处, 路, 弄, 支弄, 号) VALUES (1, 'C1', '南京路', '10', NULL, '1');
INSERT INTO 楼表 (L_ID, 管理处, 路, 弄, 支弄, 号) VALUES (2, 'C1', '南京路', NULL, NULL, '3');
INSERT INTO 楼表 (L_ID, 管理处, 路, 弄, 支弄, 号) VALUES (3, 'C2', '淮海路', NULL, NULL, '8');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (101, 1, '101');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (102, 1, '102');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (201, 2, '201');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (301, 3, '301');
INSERT INTO 业主表 (ZH_ID, S_ID) VALUES (1, 101);
INSERT INTO 业主表 (ZH_ID, S_ID) VALUES (2, 102);
INSERT INTO 业主表 (ZH_ID, S_ID) VALUES (3, 201);
INSERT INTO 业主表 (ZH_ID, S_ID) VALUES (4, 301);
INSERT INTO YWH (YWH_ID, YWH_MC, GYD_DH) VALUES (1, '一街坊', 'C1');
INSERT INTO YWH (YWH_ID, YWH_MC, GYD_DH) VALUES (2, '二街坊', 'C1');
INSERT INTO YWH_FW (YWH_ID, L_ID) VALUES (1, 1);
INSERT INTO YWH_FW (YWH_ID, L_ID) VALUES (1, 2);
INSERT INTO YWH_FW (YWH_ID, L_ID) VALUES (2, 2);
INSERT INTO WYZQ (QC_ID, ZH_ID, QC_LX, FWXZ_DH, QC_yszj) VALUES (1, 1, '01', 'A', 1000);
INSERT INTO WYZQ (QC_ID, ZH_ID, QC_LX, FWXZ_DH, QC_yszj) VALUES (2, 1, '02', 'A', 500);
INSERT INTO WYZQ (QC_ID, ZH_ID, QC_LX, FWXZ_DH, QC_yszj) VALUES (3, 3, '01', 'B', 200);
INSERT INTO WYZQ (QC_ID, ZH_ID, QC_LX, FWXZ_DH, QC_yszj) VALUES (4, 4, '01', 'B', 100);
INSERT INTO WYZQ (QC_ID, ZH_ID, QC_LX, FWXZ_DH, QC_yszj) VALUES (5, 2, '01', 'A', 80);
INSERT INTO WYZQ (QC_ID, ZH_ID, QC_LX, FWXZ_DH, QC_yszj) VALUES (6, 3, '02', 'B', 60);
INSERT INTO WYSZ (QC_ID, SZ_je, SZ_SZRQ) VALUES (1, 300, '2023-12-10');
INSERT INTO WYSZ (QC_ID, SZ_je, SZ_SZRQ) VALUES (1, 200, '2024-03-05 10:30:00');
INSERT INTO WYSZ (QC_ID, SZ_je, SZ_SZRQ) VALUES (1, 100, '2024-06-10');
INSERT INTO WYSZ (QC_ID, SZ_je, SZ_SZRQ) VALUES (1, 50, '2024-07-01');
INSERT INTO WYSZ (QC_ID, SZ_je, SZ_SZRQ) VALUES (3, 200, '2023-05-01');
INSERT INTO WYSZ (QC_ID, SZ_je, SZ_SZRQ) VALUES (4, 150, '2023-11-01');
INSERT INTO WYSZ (QC_ID, SZ_je, SZ_SZRQ) VALUES (4, 10, '2024-06-20');
INSERT INTO WYSZ (QC_ID, SZ_je, SZ_SZRQ) VALUES (5, 30, '2024-01-15');
CREATE TABLE Bills (n INTEGER PRIMARY KEY, bz, DZ TEXT, ZJ_CNY TEXT, ZJ_JE NUMERIC, ZJ_BDRQ TEXT, ZJ_JZRQ TEXT,
                    ZJ_TZRQ TEXT, ZJ_SKRQ TEXT, ZJ_TKRQ TEXT)
)";

// Orders by the INTEGER PRIMARY KEY n, so bills reach the engine in the order each test inserts
// them; the expected results depend on this order (see badBillStopsThePassKeepingEarlierBills,
// where a later bill for the same key is never booked).
const db::SqlText BillQuery("SELECT bz, dz, zj_cny, zj_je AS ZJ_Je, zj_bdrq, zj_jzrq, zj_tzrq, zj_skrq, zj_tkrq "
                            "FROM Bills ORDER BY n");

// EngineFeedback that only records what the engine reports, so tests can assert on statuses,
// progress steps and how often the engine yielded.
struct Recorder : EngineFeedback
{
    // Every status text, in call order.
    QStringList statuses;
    // Every progress call as {minimum, maximum, value}, in call order.
    QList<QList<int>> steps;
    // Number of breathe calls so far.
    int breaths = 0;
    // breathe keeps returning true while the call count stays at or below this; setting it to 0
    // makes the very first call return false, which a detail test uses to make the engine give up
    // before reading.
    int breathsAllowed = 1000;

    void status(const QString &text) override { statuses << text; }
    void progress(int minimum, int maximum, int value) override { steps.append({ minimum, maximum, value }); }
    // Pre-increment counts the current call first: with the limit at 1000, call 1000 still returns
    // true and call 1001 returns false.
    bool breathe() override { return ++breaths <= breathsAllowed; }
};

// The em dash the rate pass writes where a rate has no usable base, e.g. when the divisor cell is
// empty or 0.00.
const QString Dash = QString(QChar(0x2014));

// A report grid as the window leaves it: header rows, then one row per (key, name).
std::unique_ptr<GridStore> reportGrid(const QList<QPair<QString, QString>> &rowList)
{
    // The key column is 28 and row builds 29 cells, so the whole-row comparisons only match when
    // ColumnCount is 29.
    auto g = std::make_unique<GridStore>();
    g->setCols(MonthlyFigureEngine::ColumnCount);
    // Rows 0 to 2 are the fixed header rows; the first data row is always row 3.
    g->setRows(3);
    g->setFixedRows(3);
    // Gives header row 2 a visible label in every column but the last, so a comparison from row 0
    // would notice a pass that wrote into the header.
    for (int c = 0; c < MonthlyFigureEngine::ColumnCount - 1; ++c)
        g->setTextMatrix(2, c, QStringLiteral("[%1]").arg(c));
    for (const auto &[key, name] : rowList) {
        // Each entry is appended at the current end and numbered r - 2, so the first data row (row
        // 3) gets "1".
        const int r = g->rows();
        g->setRows(r + 1);
        g->setTextMatrix(r, 0, QString::number(r - 2));
        g->setTextMatrix(r, 1, name);
        g->setTextMatrix(r, MonthlyFigureEngine::KeyColumn, key);
    }
    return g;
}

// Joins every column of row r with '|', so an empty cell shows as nothing between two bars and the
// whole row can be compared as one string.
QString rowText(const GridStore &g, int r)
{
    QStringList cells;
    for (int c = 0; c < g.cols(); ++c)
        cells << g.textMatrix(r, c);
    return cells.join(QLatin1Char('|'));
}

// Collects rowText for rows first .. rows() - 1; tests pass 3 to compare the data rows, or 0 to
// include the headers.
QStringList rowsFrom(const GridStore &g, int first)
{
    QStringList out;
    for (int r = first; r < g.rows(); ++r)
        out << rowText(g, r);
    return out;
}

// A data row: number, name, the 26 figures given as "col=text" pairs (others empty), key.
QString row(const QString &number, const QString &name, const QStringList &figures, const QString &key)
{
    // 29 empty cells: 0 is the number, 1 the name, 2 to 27 the figures and 28 the key.
    QStringList cells(29);
    cells[0] = number;
    cells[1] = name;
    cells[28] = key;
    for (const QString &f : figures) {
        // Splits at the first '=', so "23=x" puts "x" into cell 23.
        const int eq = f.indexOf(QLatin1Char('='));
        cells[f.left(eq).toInt()] = f.mid(eq + 1);
    }
    return cells.join(QLatin1Char('|'));
}

// 17 to 23 as the rate pass writes them.
QStringList rates(const QStringList &seven)
{
    // Turns seven texts into "17=..", "18=..", up to "23=..", in order.
    QStringList out;
    for (int i = 0; i < 7; ++i)
        out << QStringLiteral("%1=%2").arg(17 + i).arg(seven[i]);
    return out;
}

// The cells a row reached only by balances shows.
QStringList balanceFigures(const QString &c5, const QString &c9, const QString &c15, const QString &c24)
{
    // A row that only opening balances reach shows c5 in columns 5 and 6, and c9 in 9, 11 and 26.
    // Example: office C1 in June has balances 1000+500+200+80+60 = 1840, less the 500 received
    // before 2024, which gives 1340 in column 5. Its June receipt of 100 goes in column 9, and its
    // receipts from January to June (200+100+30 = 330) go in column 15.
    QStringList f { "5=" + c5, "6=" + c5, "9=" + c9, "11=" + c9, "26=" + c9, "15=" + c15 };
    // A null c24 leaves column 24 empty; the street block, building and room cases need this for
    // balances with no receipts in the year.
    if (!c24.isNull())
        f << "24=" + c24;
    return f;
}

// bz and je are spliced into the SQL as they stand, so callers pass quoted literals like "'A'",
// bare numbers or NULL. The other fields go through lit.
QString billRow(const QString &bz, const QString &dz, const QString &cny, const QString &je,
    const QString &skrq = QString(), const QString &tkrq = QString())
{
    // A null QString becomes SQL NULL; anything else is wrapped in single quotes without escaping.
    // Passing NULL from C++ gives a null QString, so it also stores SQL NULL.
    auto lit = [](const QString &s) { return s.isNull() ? QStringLiteral("NULL") : "'" + s + "'"; };
    return QStringLiteral("INSERT INTO Bills (bz, DZ, ZJ_CNY, ZJ_JE, ZJ_SKRQ, ZJ_TKRQ) VALUES (%1, %2, %3, %4, %5, %6)")
        .arg(bz, lit(dz), lit(cny), je, lit(skrq), lit(tkrq));
}

// A daily-report context over both offices and both items, for report month 202406 unless given;
// callers set places or trim offices and items where a case needs it.
MonthlyRunContext dailyContext(
    Grouping grouping, OfficeSplit split = OfficeSplit::Office, const QString &month = QStringLiteral("202406"))
{
    MonthlyRunContext c;
    c.reportMonth = month;
    c.kind = ReportKind::Daily;
    c.grouping = grouping;
    c.officeSplit = split;
    // Both offices are always selected, so opening balances of C2 are counted even when the row
    // list holds only C1, and C2 gets an appended row.
    c.offices = QStringList { "C1", "C2" };
    c.items = QStringList { "01", "02" };
    return c;
}

using RowList = QList<QPair<QString, QString>>;

} // namespace

// Registers MonthlyRunContext with the meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(MonthlyRunContext)

class MonthlyEngineTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row of data-driven ones, so each case
    // starts from the unchanged Fixture.
    void init();
    void cleanup();

    void ratePassFinishesARow_data();
    void ratePassFinishesARow();
    void statisticsPassBooksScatteredKeys();
    void statisticsPassSecondCallContinues();
    void statisticsPassWithoutBillsChangesNothing();
    void statisticsPassMatchesKeysAsTexts_data();
    void statisticsPassMatchesKeysAsTexts();
    void statisticsPassWithoutRowListAppendsRows();
    void badBillStopsThePassKeepingEarlierBills_data();
    void badBillStopsThePassKeepingEarlierBills();
    void runningSumsKeepCents();
    void progressStartsOverAfter5000Bills();
    void openingBalancesByGrouping_data();
    void openingBalancesByGrouping();
    void billsThenBalancesKeepTheSumColumns();
    void openingBalanceDetail_data();
    void openingBalanceDetail();
    void detailIgnoresOtherCellsAndStopsOnClose();
    void refusesBadContextsBeforeAnyStatement_data();
    void refusesBadContextsBeforeAnyStatement();
    void sqlServerStatementsBindEveryValue();
    void demoMonthFillsEveryColumn();

private:
    // Owns the test database; replaced in init and released in cleanup after the shared connection
    // is closed.
    std::unique_ptr<TestDatabase> m_db;
    // Receives every statement sent through the shared connection while it is installed with
    // setTrace; tests assert it stays empty to prove that nothing reached the database.
    QList<db::SentStatement> m_trace;
};

void MonthlyEngineTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The whole Fixture runs as one script; on failure the database's last error is shown.
    QVERIFY2(m_db->exec(QString::fromUtf8(Fixture)), qPrintable(m_db->lastError()));
    // Opens the same database as the process-wide db::DbConnection() that every engine in this
    // suite is given.
    QVERIFY(m_db->openAsDbConnection());
    m_trace.clear();
}

void MonthlyEngineTest::cleanup()
{
    // Detaches m_trace first so statements of later tests are not recorded unless a test installs
    // the trace again.
    db::DbConnection().setTrace(nullptr);
    db::DbConnection().close();
    m_db.reset();
}

void MonthlyEngineTest::ratePassFinishesARow_data()
{
    // Each entry is "col=text" and is written into row 3 before the rate pass runs.
    QTest::addColumn<QStringList>("amounts"); // "col=text"
    QTest::addColumn<QStringList>("expected"); // 17 .. 23

    // With no amounts, every rate has no base and shows the dash, while the differences in columns
    // 21 to 23 show 0.00.
    QTest::addRow("all empty") << QStringList {} << QStringList { Dash, Dash, Dash, Dash, "0.00", "0.00", "0.00" };
    // Column 17 is (7 + 12) / 2: (500 + 100) / 800 = 75.00%.
    QTest::addRow("month with prepayments") << QStringList { "2=800.00", "7=500.00", "12=100.00" }
                                            << QStringList { "75.00%", Dash, Dash, Dash, "0.00", "0.00", "0.00" };
    // 18 = 14 / 4 = 150 / 100 = 150.00%; 20 = (14 + 15) / 6 = 150 / 100; 21 = 4 - 14 = -50.00; and
    // 23 = 21 + 22.
    QTest::newRow("above 100 %") << QStringList { "4=100.00", "6=100.00", "14=150.00" }
                                 << QStringList { Dash, "150.00%", Dash, "150.00%", "-50.00", "0.00", "-50.00" };
    // A negative base still divides: 19 = 15 / 5 = 10 / -50 = -20.00%. Column 22 = 5 - 15 =
    // -60.00.
    QTest::addRow("negative base") << QStringList { "5=-50.00", "6=-50.00", "15=10.00" }
                                   << QStringList { Dash, Dash, "-20.00%", "-20.00%", "0.00", "-60.00", "-60.00" };
    // A base of 0.00 is treated like an empty one: the dash, not a division.
    QTest::addRow("base 0.00") << QStringList { "2=0.00", "7=5.00" }
                               << QStringList { Dash, Dash, Dash, Dash, "0.00", "0.00", "0.00" };
    // Rates come from the texts as shown: 18 = 1 / 3 = 33.33%, 19 = 0.5 / 1 = 50.00% and 20 = 1.5
    // / 4 = 37.50%.
    QTest::addRow("rates of the texts shown") << QStringList { "4=3.00", "5=1.00", "6=4.00", "14=1.00",
        "15=0.50" } << QStringList { Dash, "33.33%", "50.00%", "37.50%", "2.00", "0.50", "2.50" };
    // Leftover text in 17, 21 and 23 is overwritten, not read: 17 becomes 2.5 / 10 = 25.00%.
    QTest::addRow("old rates and shortfalls replaced") << QStringList { "2=10.00", "7=2.50", "17=0.25", "21=9",
        "23=x" } << QStringList { "25.00%", Dash, Dash, Dash, "0.00", "0.00", "0.00" };
}

void MonthlyEngineTest::ratePassFinishesARow()
{
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, expected);
    auto grid = reportGrid({ { "K", "甲" } });
    for (const QString &a : amounts)
        grid->setTextMatrix(3, a.section('=', 0, 0).toInt(), a.section('=', 1));
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    // The rate pass works on the one row it is given, reading the amount cells and writing columns
    // 17 to 23.
    engine.率计算(3);
    QStringList got;
    for (int c = 17; c <= 23; ++c)
        got << grid->textMatrix(3, c);
    QCOMPARE(got, expected);
    const QString once = rowText(*grid, 3);
    // A second run must leave the row as it was, because the rates are recomputed from the amount
    // cells and never added to the earlier results.
    engine.率计算(3);
    QCOMPARE(rowText(*grid, 3), once);
}

void MonthlyEngineTest::statisticsPassBooksScatteredKeys()
{
    // Bills arrive as A, B, A, X. The A bills are split by B, key X has no row, and row C gets no
    // bill.
    QVERIFY(m_db->exec(QStringList {
        billRow("'A'", "甲名", "202406", "100", "2024-06-05"),
        billRow("'B'", "乙名", "202406", "50"),
        billRow("'A'", "甲名", "202405", "30", "2024-06-01 09:00:00"),
        billRow("'X'", "无行", "202406", "20", "2024-05-10"),
    }));
    auto grid = reportGrid({ { "A", "甲" }, { "B", "乙" }, { "C", "丙" } });
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    // Row A: the June bill of 100 goes in column 2, and together with the May bill of 30 gives 130
    // in columns 4, 6, 11, 14 and 24. Both were collected in June: 100 in column 7 and 30 in
    // columns 8 and 26. X's bill was collected in May for a June bill, so its 20 lands in column
    // 12. B's uncollected 50 lands in column 27.
    engine.统计New(BillQuery);

    // The figure cells every booked row shows as 0.00 when no bill feeds them.
    const QStringList zeros { "3=0.00", "5=0.00", "9=0.00", "10=0.00", "13=0.00", "15=0.00", "16=0.00", "25=0.00" };
    QCOMPARE(rowsFrom(*grid, 3),
        QStringList({
            row("1", "甲",
                zeros
                    + QStringList { "2=100.00", "4=130.00", "6=130.00", "7=100.00", "8=30.00", "11=130.00", "12=0.00",
                        "14=130.00", "24=130.00", "26=30.00", "27=0.00" }
                    + rates({ "100.00%", "100.00%", Dash, "100.00%", "0.00", "0.00", "0.00" }),
                "A"),
            row("2", "乙",
                zeros
                    + QStringList { "2=50.00", "4=50.00", "6=50.00", "7=0.00", "8=0.00", "11=0.00", "12=0.00",
                        "14=0.00", "24=0.00", "26=0.00", "27=50.00" }
                    + rates({ "0.00%", "0.00%", Dash, "0.00%", "50.00", "0.00", "50.00" }),
                "B"),
            // The row list's last row is rated when the first bill arrives, though it gets none.
            row("3", "丙", rates({ Dash, Dash, Dash, Dash, "0.00", "0.00", "0.00" }), "C"),
            // A key without a row gets its own row, named from the bill query.
            row("4", "无行",
                zeros
                    + QStringList { "2=20.00", "4=20.00", "6=20.00", "7=0.00", "8=0.00", "11=0.00", "12=20.00",
                        "14=20.00", "24=20.00", "26=0.00", "27=0.00" }
                    + rates({ "100.00%", "100.00%", Dash, "100.00%", "0.00", "0.00", "0.00" }),
                "X"),
        }));
    // With bills present, the second status is the counting message, not the completion message of
    // the empty case.
    QCOMPARE(rec.statuses, QStringList({ "正在从数据库获得数据,稍等...", "正在统计,稍等..." }));
    // Progress runs from 0 to a fixed maximum of 5000 and steps once per bill: four bills end at
    // value 4.
    QCOMPARE(rec.steps.first(), QList<int>({ 0, 5000, 0 }));
    QCOMPARE(rec.steps.last(), QList<int>({ 0, 5000, 4 }));
    // This pass never calls breathe.
    QCOMPARE(rec.breaths, 0);
    // dataRowEnd is the row after the last data row: 3 header rows plus A, B, C and the appended X
    // give 7.
    QCOMPARE(engine.dataRowEnd(), 7);
}

void MonthlyEngineTest::statisticsPassSecondCallContinues()
{
    QVERIFY(m_db->exec(QStringList {
        billRow("'A'", "甲名", "202406", "100", "2024-06-05"),
        billRow("'X'", "无行", "202406", "20"),
    }));
    auto grid = reportGrid({ { "A", "甲" }, { "C", "丙" } });
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    // Each call adds the bills again to what the grid already shows.
    engine.统计New(BillQuery);
    engine.统计New(BillQuery);

    // 3 header rows plus A, C and X: the second pass finds X's appended row by its key instead of
    // adding another.
    QCOMPARE(grid->rows(), 6); // X's row is found again, not added twice
    // A's June bill booked twice: 100 + 100.
    QCOMPARE(grid->textMatrix(3, 2), QStringLiteral("200.00"));
    QCOMPARE(grid->textMatrix(3, 7), QStringLiteral("200.00"));
    QCOMPARE(grid->textMatrix(3, 17), QStringLiteral("100.00%"));
    QCOMPARE(grid->textMatrix(5, 2), QStringLiteral("40.00"));
    QCOMPARE(grid->textMatrix(5, 27), QStringLiteral("40.00"));
    QCOMPARE(grid->textMatrix(5, 17), QStringLiteral("0.00%"));
    // C is rated on both calls but never receives an amount.
    QCOMPARE(grid->textMatrix(4, 17), Dash);
    QCOMPARE(grid->textMatrix(4, 2), QString());
}

void MonthlyEngineTest::statisticsPassWithoutBillsChangesNothing()
{
    auto grid = reportGrid({ { "A", "甲" }, { "B", "乙" } });
    // Taken from row 0, so the header rows must stay unchanged too.
    const QStringList before = rowsFrom(*grid, 0);
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    engine.统计New(BillQuery);
    QCOMPARE(rowsFrom(*grid, 0), before);
    // Without bills the pass reports completion right after reading and makes no progress call.
    QCOMPARE(rec.statuses, QStringList({ "正在从数据库获得数据,稍等...", "统计完成" }));
    QVERIFY(rec.steps.isEmpty());
}

void MonthlyEngineTest::statisticsPassMatchesKeysAsTexts_data()
{
    QTest::addColumn<QString>("rowKey");
    // The bill's key as an SQL literal: quoted text, a bare number or NULL.
    QTest::addColumn<QString>("billKey"); // SQL literal
    // The row that should get the bill's 10.00 in column 2: 3 when the keys match, or 5 when the
    // bill gets an appended row after the rows for rowKey and Z.
    QTest::addColumn<int>("bookedRow");
    // Null when the bill should find rowKey's row; otherwise the key the appended row gets in
    // column 28.
    QTest::addColumn<QString>("appendedKey");

    QTest::addRow("same text") << "A"
                               << "'A'" << 3 << QString();
    // An integer 12 read from the database matches the row key "12" as text.
    QTest::addRow("integer key") << "12"
                                 << "12" << 3 << QString();
    // 12.0 stored as a real still matches "12".
    QTest::addRow("whole number stored as real") << "12"
                                                 << "12.0" << 3 << QString();
    // Keys are compared with case, so "A" misses the row "a" and gets a row of its own.
    QTest::addRow("letter case differs") << "a"
                                         << "'A'" << 5 << "A";
    // A trailing blank is not trimmed: "A " gets its own row.
    QTest::addRow("trailing blank") << "A"
                                    << "'A '" << 5 << "A ";
    // A NULL key matches no row and the appended row gets an empty key.
    QTest::addRow("null key") << "A"
                              << "NULL" << 5 << "";
}

void MonthlyEngineTest::statisticsPassMatchesKeysAsTexts()
{
    QFETCH(QString, rowKey);
    QFETCH(QString, billKey);
    QFETCH(int, bookedRow);
    QFETCH(QString, appendedKey);
    QVERIFY(m_db->exec(QStringList { billRow(billKey, "另", "202406", "10") }));
    auto grid = reportGrid({ { rowKey, "甲" }, { "Z", "末" } });
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    engine.统计New(BillQuery);
    QCOMPARE(grid->textMatrix(bookedRow, 2), QStringLiteral("10.00"));
    QCOMPARE(grid->rows(), appendedKey.isNull() ? 5 : 6);
    if (!appendedKey.isNull()) {
        QCOMPARE(grid->textMatrix(3, 2), QString());
        // The appended row is the third data row, so it is numbered "3" and named from the bill's
        // DZ.
        QCOMPARE(grid->textMatrix(5, 0), QStringLiteral("3"));
        QCOMPARE(grid->textMatrix(5, 1), QStringLiteral("另"));
        QCOMPARE(grid->textMatrix(5, 28), appendedKey);
    }
}

void MonthlyEngineTest::statisticsPassWithoutRowListAppendsRows()
{
    QVERIFY(m_db->exec(QStringList {
        billRow("'K1'", "一", "202406", "10"),
        billRow("'K2'", NULL, "202406", "5", "2024-06-01"),
    }));
    // With an empty row list, every key gets an appended row in the order its first bill arrives.
    auto grid = reportGrid({});
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    engine.统计New(BillQuery);
    QCOMPARE(grid->rows(), 5);
    QCOMPARE(grid->textMatrix(3, 0) + grid->textMatrix(3, 1) + grid->textMatrix(3, 28), QStringLiteral("1一K1"));
    QCOMPARE(grid->textMatrix(4, 0) + grid->textMatrix(4, 1) + grid->textMatrix(4, 28), QStringLiteral("2K2"));
    // K1 was never collected, so its rate is 0.00%; K2 was collected on 2024-06-01, so its rate is
    // 100.00%.
    QCOMPARE(grid->textMatrix(3, 17), QStringLiteral("0.00%"));
    QCOMPARE(grid->textMatrix(4, 17), QStringLiteral("100.00%"));
}

void MonthlyEngineTest::badBillStopsThePassKeepingEarlierBills_data()
{
    QTest::addColumn<QString>("badBill");
    QTest::addColumn<QString>("field");

    // Each case is a bill for A with one field the pass cannot read; the text is the field name
    // the error message must contain.
    QTest::addRow("null amount") << billRow("'A'", "甲", "202406", "NULL") << "ZJ_JE";
    QTest::addRow("null bill month") << billRow("'A'", "甲", NULL, "7") << "ZJ_CNY";
    // The bill month must be six digits in year-and-month form; "2024-6" is refused.
    QTest::addRow("bill month not a month") << billRow("'A'", "甲", "2024-6", "7") << "ZJ_CNY";
    QTest::addRow("collection date not a date") << billRow("'A'", "甲", "202406", "7", "soon") << "ZJ_SKRQ";
}

void MonthlyEngineTest::badBillStopsThePassKeepingEarlierBills()
{
    QFETCH(QString, badBill);
    QFETCH(QString, field);
    // The bad bill comes after a good A bill and before another, so the test sees what is kept and
    // what is never booked.
    QVERIFY(m_db->exec(QStringList {
        billRow("'B'", "乙", "202406", "40"),
        billRow("'A'", "甲", "202406", "100", "2024-06-05"),
        badBill,
        billRow("'A'", "甲", "202406", "1000"),
    }));
    auto grid = reportGrid({ { "A", "甲" }, { "B", "乙" } });
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    try {
        // The error must name the method, the key in quotes and the bad field.
        engine.统计New(BillQuery);
        QFAIL("the pass went on past a bad bill");
    } catch (const plat::PlatformError &e) {
        QVERIFY2(e.description().contains(QStringLiteral("统计New")), qPrintable(e.description()));
        QVERIFY2(e.description().contains(QStringLiteral("“A”")), qPrintable(e.description()));
        QVERIFY2(e.description().contains(field), qPrintable(e.description()));
    }
    // B was finished and rated when the pass left it; A keeps the bill before the bad one, unrated.
    QCOMPARE(grid->textMatrix(4, 2), QStringLiteral("40.00"));
    // B was rated when the pass moved on to A.
    QCOMPARE(grid->textMatrix(4, 17), QStringLiteral("0.00%"));
    QCOMPARE(grid->textMatrix(3, 2), QStringLiteral("100.00"));
    QCOMPARE(grid->textMatrix(3, 7), QStringLiteral("100.00"));
    // The bill of 1000 after the bad one never arrives, and A is not rated because the pass
    // stopped before leaving A.
    QCOMPARE(grid->textMatrix(3, 17), QString());
}

void MonthlyEngineTest::runningSumsKeepCents()
{
    QStringList bills;
    for (int i = 0; i < 3; ++i)
        bills << billRow("'A'", "甲", "202406", "0.3333");
    bills << billRow("'B'", "乙", "202406", "1234.565");
    bills << billRow("'B'", "乙", "202406", "-0.005");
    // 1000 collected bills of 0.1 for key C: the sum must show exactly 100.00 in columns 2 and 7
    // and leave nothing in column 27.
    bills << "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1000) "
             "INSERT INTO Bills (bz, ZJ_CNY, ZJ_JE, ZJ_SKRQ) SELECT 'C', '202406', 0.1, '2024-06-02' FROM k";
    QVERIFY2(m_db->exec(bills), qPrintable(m_db->lastError()));
    auto grid = reportGrid({ { "A", "甲" }, { "B", "乙" }, { "C", "丙" } });
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    engine.统计New(BillQuery);
    // Each bill's sum is rounded to cents as the cell shows it: 0.33, 0.66, 0.99.
    QCOMPARE(grid->textMatrix(3, 2), QStringLiteral("0.99"));
    // Both the first amount and the second sum round half away from zero: 1234.57 - 0.005 =
    // 1234.565, which shows as 1234.57.
    QCOMPARE(grid->textMatrix(4, 2), QStringLiteral("1234.57")); // 1234.565 -> .57, then -0.005 -> .565 -> .57
    QCOMPARE(grid->textMatrix(5, 2), QStringLiteral("100.00"));
    QCOMPARE(grid->textMatrix(5, 7), QStringLiteral("100.00"));
    QCOMPARE(grid->textMatrix(5, 27), QStringLiteral("0.00"));
}

void MonthlyEngineTest::progressStartsOverAfter5000Bills()
{
    // 5002 bills for one key, two more than the progress maximum.
    QVERIFY(m_db->exec(QStringList { "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 5002) "
                                     "INSERT INTO Bills (bz, ZJ_CNY, ZJ_JE) SELECT 'A', '202406', 1 FROM k" }));
    auto grid = reportGrid({ { "A", "甲" } });
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    engine.统计New(BillQuery);
    // One initial step at 0 plus one step per bill.
    QCOMPARE(rec.steps.size(), 5003);
    QCOMPARE(rec.steps[1], QList<int>({ 0, 5000, 1 }));
    QCOMPARE(rec.steps[5000], QList<int>({ 0, 5000, 5000 }));
    // After value 5000 the counter starts over: bill 5001 reports 0 and bill 5002 reports 1.
    QCOMPARE(rec.steps[5001], QList<int>({ 0, 5000, 0 }));
    QCOMPARE(rec.steps[5002], QList<int>({ 0, 5000, 1 }));
    QCOMPARE(grid->textMatrix(3, 2), QStringLiteral("5002.00"));
}

void MonthlyEngineTest::openingBalancesByGrouping_data()
{
    QTest::addColumn<MonthlyRunContext>("context");
    QTest::addColumn<RowList>("rowList");
    QTest::addColumn<QStringList>("expected");

    // Unused here; the rows are built with r.
    const QStringList noRates { Dash, Dash };
    auto r = [](const QStringList &seven) { return rates(seven); };

    // Only C1 is listed. C2's balances are still counted because both offices are selected, so C2
    // gets an appended row with a name built from the office data. C2: 100 less the 150 overpaid
    // in 2023 gives -50; the June receipt of 10 gives 10 / -50 = -20.00%.
    QTest::addRow("office, June") << dailyContext(Grouping::Office) << RowList { { "C1", "[C1] 南京路商场" } }
                                  << QStringList {
                                         row("1", "[C1] 南京路商场",
                                             balanceFigures("1340.00", "100.00", "330.00", "330.00")
                                                 + r({ Dash, Dash, "24.63%", "24.63%", "0.00", "1010.00", "1010.00" }),
                                             "C1"),
                                         row("2", "C2 淮海路写字楼",
                                             balanceFigures("-50.00", "10.00", "10.00", "10.00")
                                                 + r({ Dash, Dash, "-20.00%", "-20.00%", "0.00", "-60.00", "-60.00" }),
                                             "C2"),
                                     };
    // For January the year starts in the report month. Column 5 stays 1340 because it is reduced
    // by receipts before 202401. Only Q5's 30 falls in January, so the rate is 30 / 1340 = 2.24%.
    QTest::addRow("office, January") << dailyContext(Grouping::Office, OfficeSplit::Office, "202401")
                                     << RowList { { "C1", "[C1] 南京路商场" } }
                                     << QStringList {
                                            row("1", "[C1] 南京路商场",
                                                balanceFigures("1340.00", "30.00", "30.00", "30.00")
                                                    + r({ Dash, Dash, "2.24%", "2.24%", "0.00", "1310.00", "1310.00" }),
                                                "C1"),
                                            row("2", "C2 淮海路写字楼",
                                                balanceFigures("-50.00", "0.00", "0.00", "0.00")
                                                    + r({ Dash, Dash, "0.00%", "0.00%", "0.00", "-50.00", "-50.00" }),
                                                "C2"),
                                        };
    // By nature: A is 700 + 500 + 80 = 1280 with receipts 100 in June and 330 this year. B is 0 +
    // (-50) + 60 = 10 with 10 received, a rate of 100.00%.
    QTest::addRow("property nature") << dailyContext(Grouping::Office, OfficeSplit::Nature)
                                     << RowList { { "A", "[A] 商铺" }, { "B", "[B] 办公" } }
                                     << QStringList {
                                            row("1", "[A] 商铺",
                                                balanceFigures("1280.00", "100.00", "330.00", "330.00")
                                                    + r({ Dash, Dash, "25.78%", "25.78%", "0.00", "950.00", "950.00" }),
                                                "A"),
                                            row("2", "[B] 办公",
                                                balanceFigures("10.00", "10.00", "10.00", "10.00")
                                                    + r({ Dash, Dash, "100.00%", "100.00%", "0.00", "0.00", "0.00" }),
                                                "B"),
                                        };
    // By item: 01 is 700 + 0 - 50 + 80 = 730, with June receipts 100 + 10 = 110 and year receipts
    // 300 + 10 + 30 = 340. Item 02 (500 + 60 = 560) is not listed, so it is appended.
    QTest::addRow("charge item") << dailyContext(Grouping::Office, OfficeSplit::Item)
                                 << RowList { { "01", "物业管理费" } }
                                 << QStringList {
                                        row("1", "物业管理费",
                                            balanceFigures("730.00", "110.00", "340.00", "340.00")
                                                + r({ Dash, Dash, "46.58%", "46.58%", "0.00", "390.00", "390.00" }),
                                            "01"),
                                        row("2", "[02] 租金",
                                            balanceFigures("560.00", "0.00", "0.00", "0.00")
                                                + r({ Dash, Dash, "0.00%", "0.00%", "0.00", "560.00", "560.00" }),
                                            "02"),
                                    };
    MonthlyRunContext blocks = dailyContext(Grouping::StreetBlock);
    // Street block rows are limited to C1's blocks.
    blocks.offices = QStringList { "C1" };
    // Building 2 lies in both blocks and counts in both; block 2's balances have no receipts this year,
    // so its cell 24 stays empty.
    QTest::addRow("street block") << blocks << RowList { { "1", "一街坊" }, { "2", "二街坊" } }
                                  << QStringList {
                                         row("1", "一街坊",
                                             balanceFigures("1340.00", "100.00", "330.00", "330.00")
                                                 + r({ Dash, Dash, "24.63%", "24.63%", "0.00", "1010.00", "1010.00" }),
                                             "1"),
                                         row("2", "二街坊",
                                             balanceFigures("60.00", "0.00", "0.00", QString())
                                                 + r({ Dash, Dash, "0.00%", "0.00%", "0.00", "60.00", "60.00" }),
                                             "2"),
                                     };
    MonthlyRunContext buildings = dailyContext(Grouping::Building);
    // Building 3 is in places but not in the row list, so it gets an appended row named from its
    // address.
    buildings.places = { 1, 2, 3 };
    QTest::addRow("building") << buildings << RowList { { "1", "南京路10弄1号" }, { "2", "南京路3号" } }
                              << QStringList {
                                     row("1", "南京路10弄1号",
                                         balanceFigures("1280.00", "100.00", "330.00", "330.00")
                                             + r({ Dash, Dash, "25.78%", "25.78%", "0.00", "950.00", "950.00" }),
                                         "1"),
                                     row("2", "南京路3号",
                                         balanceFigures("60.00", "0.00", "0.00", QString())
                                             + r({ Dash, Dash, "0.00%", "0.00%", "0.00", "60.00", "60.00" }),
                                         "2"),
                                     row("3", "淮海路8号",
                                         balanceFigures("-50.00", "10.00", "10.00", "10.00")
                                             + r({ Dash, Dash, "-20.00%", "-20.00%", "0.00", "-60.00", "-60.00" }),
                                         "3"),
                                 };
    MonthlyRunContext rooms = dailyContext(Grouping::Room);
    // Room 102 is selected but not listed, so it is appended third: 80 with 30 received this year
    // is 37.50%.
    rooms.places = { 101, 201, 102 };
    QTest::addRow("room") << rooms << RowList { { "101", "南京路10弄1号101室" }, { "201", "南京路3号201室" } }
                          << QStringList {
                                 row("1", "南京路10弄1号101室",
                                     balanceFigures("1200.00", "100.00", "300.00", "300.00")
                                         + r({ Dash, Dash, "25.00%", "25.00%", "0.00", "900.00", "900.00" }),
                                     "101"),
                                 row("2", "南京路3号201室",
                                     balanceFigures("60.00", "0.00", "0.00", QString())
                                         + r({ Dash, Dash, "0.00%", "0.00%", "0.00", "60.00", "60.00" }),
                                     "201"),
                                 row("3", "南京路10弄1号102室",
                                     balanceFigures("80.00", "0.00", "30.00", "30.00")
                                         + r({ Dash, Dash, "37.50%", "37.50%", "0.00", "50.00", "50.00" }),
                                     "102"),
                             };
}

void MonthlyEngineTest::openingBalancesByGrouping()
{
    QFETCH(MonthlyRunContext, context);
    QFETCH(RowList, rowList);
    QFETCH(QStringList, expected);
    auto grid = reportGrid(rowList);
    Recorder rec;
    MonthlyFigureEngine engine(*grid, context, rec, db::DbConnection());
    // Runs only the opening-balance pass on the rows built from rowList.
    engine.期初统计();
    QCOMPARE(rowsFrom(*grid, 3), expected);
    QCOMPARE(rec.statuses, QStringList({ "正在从数据库获得数据,稍等...", "正在统计,稍等..." }));
    // The balance pass steps its progress against a maximum of 500.
    QCOMPARE(rec.steps.first(), QList<int>({ 0, 500, 0 }));
    // Appended rows move dataRowEnd to the grid's new end.
    QCOMPARE(engine.dataRowEnd(), grid->rows());
    QCOMPARE(rec.breaths, 0);
}

void MonthlyEngineTest::billsThenBalancesKeepTheSumColumns()
{
    // All bills are for C1. The 202310 bill of 40 stays uncollected. The 202403 bill of 25 and the
    // 202408 bill of 15 are both collected in June.
    QVERIFY(m_db->exec(QStringList {
        billRow("'C1'", "南", "202406", "100", "2024-06-05"),
        billRow("'C1'", "南", "202310", "40"),
        billRow("'C1'", "南", "202403", "25", "2024-06-05"),
        billRow("'C1'", "南", "202408", "15", "2024-06-05"),
    }));
    auto grid = reportGrid({ { "C1", "[C1] 南京路商场" } });
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    engine.统计New(BillQuery);
    // Column 27 as the bill pass left it; the balance pass must not touch it.
    const QString c27 = grid->textMatrix(3, 27);
    engine.期初统计();

    // The balance pass adds into the same cells the bill pass filled, so the sum columns 6, 11 and
    // 26 must still equal their parts.
    for (int r = 3; r < grid->rows(); ++r) {
        auto v = [&](int c) { return Money::fromDouble(plat::vb::val(grid->textMatrix(r, c))); };
        QCOMPARE(v(6), v(4) + v(5));
        QCOMPARE(v(11), v(7) + v(8) + v(9) + v(10));
        QCOMPARE(v(26), v(8) + v(9));
    }
    QCOMPARE(grid->textMatrix(3, 27), c27);
    // 1340 from balances plus the 40 the bill pass put there: only the uncollected 202310 bill is
    // 40.
    QCOMPARE(grid->textMatrix(3, 5), QStringLiteral("1380.00"));
    QCOMPARE(grid->textMatrix(3, 9), QStringLiteral("100.00"));
    // 100 + 25 + 100 + 15: the bills' collections plus June's balance receipt.
    QCOMPARE(grid->textMatrix(3, 11), QStringLiteral("240.00"));
    // The bills' 100 + 25 + 15 plus the balances' 330.
    QCOMPARE(grid->textMatrix(3, 24), QStringLiteral("470.00"));
    QCOMPARE(grid->textMatrix(3, 19), QStringLiteral("23.91%")); // 330 / 1380
    QCOMPARE(grid->textMatrix(3, 20), QStringLiteral("30.23%")); // (125 + 330) / 1505
    // C2 gets its row from the balance pass only, so the bill-only cells stay empty.
    QCOMPARE(grid->textMatrix(4, 28), QStringLiteral("C2"));
    QCOMPARE(grid->textMatrix(4, 2), QString());
    QCOMPARE(grid->textMatrix(4, 27), QString());
}

void MonthlyEngineTest::openingBalanceDetail_data()
{
    QTest::addColumn<MonthlyRunContext>("context");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("total");

    // The expected detail row: number, address, an empty cell, the 期初 marker, item and amount,
    // with the other five of the 11 columns empty.
    auto d = [](int n, const QString &address, const QString &item, const QString &amount) {
        return QStringLiteral("%1|%2||期初|%3|%4|||||").arg(n).arg(address, item, amount);
    };
    const QString r101 = QStringLiteral("南京路10弄1号101室");
    const QString r102 = QStringLiteral("南京路10弄1号102室");
    const QString r201 = QStringLiteral("南京路3号201室");
    const QString r301 = QStringLiteral("淮海路8号301室");
    const QString fee = QStringLiteral("物业管理费");
    const QString rent = QStringLiteral("租金");

    // Ordered by office, road, then the lengths and texts of lane, house and room: building 2 has no
    // lane, so it comes first. Room 201's first balance was paid off before the year: not listed.
    QTest::addRow("office, arrears receivable") << dailyContext(Grouping::Office) << "C1" << 5
                                                << QStringList { d(3, r201, rent, "60.00"), d(4, r101, fee, "700.00"),
                                                       d(5, r101, rent, "500.00"), d(6, r102, fee, "80.00") }
                                                << "1350";
    // Only Q1 has a receipt in June. V1 starts at 10 and grows by each listed amount: 10 + 100 =
    // 110.
    QTest::addRow("office, collected in the month")
        << dailyContext(Grouping::Office) << "C1" << 9 << QStringList { d(3, r101, fee, "100.00") } << "110";
    QTest::addRow("office, collected this year")
        << dailyContext(Grouping::Office) << "C1" << 15
        << QStringList { d(3, r101, fee, "300.00"), d(4, r102, fee, "30.00") } << "340";
    // Column 24 lists the same balances as column 15.
    QTest::addRow("office, book collections")
        << dailyContext(Grouping::Office) << "C1" << 24
        << QStringList { d(3, r101, fee, "300.00"), d(4, r102, fee, "30.00") } << "340";
    QTest::addRow("office, January") << dailyContext(Grouping::Office, OfficeSplit::Office, "202401") << "C1" << 9
                                     << QStringList { d(3, r102, fee, "30.00") } << "40";
    // A nature row still lists balances of every nature: 1290 in all, plus the starting 10.
    QTest::addRow("nature row lists every nature")
        << dailyContext(Grouping::Office, OfficeSplit::Nature) << "A" << 5
        << QStringList { d(3, r201, rent, "60.00"), d(4, r101, fee, "700.00"), d(5, r101, rent, "500.00"),
               d(6, r102, fee, "80.00"), d(7, r301, fee, "-50.00") }
        << "1300";
    QTest::addRow("charge item") << dailyContext(Grouping::Office, OfficeSplit::Item) << "02" << 5
                                 << QStringList { d(3, r201, rent, "60.00"), d(4, r101, rent, "500.00") } << "570";
    MonthlyRunContext blocks = dailyContext(Grouping::StreetBlock);
    blocks.offices = QStringList { "C1" };
    QTest::addRow("street block") << blocks << "2" << 5 << QStringList { d(3, r201, rent, "60.00") } << "70";
    MonthlyRunContext buildings = dailyContext(Grouping::Building);
    buildings.places = { 1, 2, 3 };
    // An overpaid balance is listed with its negative amount: 10 - 50 = -40.
    QTest::addRow("building, overpaid") << buildings << "3" << 5 << QStringList { d(3, r301, fee, "-50.00") } << "-40";
    MonthlyRunContext rooms = dailyContext(Grouping::Room);
    rooms.places = { 101, 201, 102 };
    // Q2 in room 101 has no receipts at all, so it is not listed in column 15.
    QTest::addRow("room, null receipts dropped")
        << rooms << "101" << 15 << QStringList { d(3, r101, fee, "300.00") } << "310";
    // Nothing matches, so nothing is listed, V1 stays at 10 and no progress call is made.
    QTest::addRow("room without balances in the column") << rooms << "201" << 9 << QStringList {} << "10";
}

void MonthlyEngineTest::openingBalanceDetail()
{
    QFETCH(MonthlyRunContext, context);
    QFETCH(QString, key);
    QFETCH(int, column);
    QFETCH(QStringList, expected);
    QFETCH(QString, total);

    // The clicked row is row 3 of a one-row grid keyed by key.
    auto grid = reportGrid({ { key, "行" } });
    Recorder rec;
    MonthlyFigureEngine engine(*grid, context, rec, db::DbConnection());
    GridStore detail;
    detail.setCols(11);
    // Listed rows start at row 3, and each is numbered with its row index.
    detail.setRows(3); // the header and two bill rows
    Money V1 = Money::fromInt(10);
    // Lists the balances behind the cell at row 3 and column, appending to detail and adding each
    // amount to V1.
    engine.期初详细(V1, 3, column, detail);
    QCOMPARE(rowsFrom(detail, 3), expected);
    QCOMPARE(V1, *Money::parse(total));
    QCOMPARE(rec.statuses, QStringList({ "正在从数据库获得数据,稍等...", "正在列表从数据库获得的数据,稍等..." }));
    // The detail call yields twice on its normal path.
    QCOMPARE(rec.breaths, 2);
    if (!expected.isEmpty()) {
        // Progress counts the listed rows, from 0 up to their count.
        QCOMPARE(rec.steps.first(), QList<int>({ 0, int(expected.size()), 0 }));
        QCOMPARE(rec.steps.last(), QList<int>({ 0, int(expected.size()), int(expected.size()) }));
    } else {
        QVERIFY(rec.steps.isEmpty());
    }
}

void MonthlyEngineTest::detailIgnoresOtherCellsAndStopsOnClose()
{
    auto grid = reportGrid({ { "C1", "[C1] 南京路商场" } });
    Recorder rec;
    MonthlyFigureEngine engine(*grid, dailyContext(Grouping::Office), rec, db::DbConnection());
    // The window's total row, after the passes.
    grid->setRows(5);
    grid->setTextMatrix(4, 1, QStringLiteral("合计"));
    GridStore detail;
    detail.setCols(11);
    detail.setRows(1);
    Money V1 = Money::fromInt(7);
    db::DbConnection().setTrace(&m_trace);
    // Columns 6 and 11 are not detail columns; row 4 is the total row, row 2 a header row, and row
    // 99 lies outside the grid. None may read, list, change V1 or report a status.
    for (const auto &[r, c] : QList<QPair<int, int>> { { 3, 6 }, { 3, 11 }, { 4, 5 }, { 2, 5 }, { 99, 5 } })
        engine.期初详细(V1, r, c, detail);
    QCOMPARE(detail.rows(), 1);
    QCOMPARE(V1, Money::fromInt(7));
    QVERIFY(rec.statuses.isEmpty());
    QVERIFY(m_trace.isEmpty());

    // Parking reports have no opening balances.
    MonthlyRunContext parking = dailyContext(Grouping::Office);
    parking.kind = ReportKind::Parking;
    MonthlyFigureEngine parkingEngine(*grid, parking, rec, db::DbConnection());
    // Neither balance call sends a statement for a Parking report.
    parkingEngine.期初统计();
    parkingEngine.期初详细(V1, 3, 5, detail);
    QVERIFY(m_trace.isEmpty());

    // The window closing at the first breath: nothing read, nothing listed.
    rec.breathsAllowed = 0;
    engine.期初详细(V1, 3, 5, detail);
    QCOMPARE(detail.rows(), 1);
    QCOMPARE(V1, Money::fromInt(7));
    QVERIFY(m_trace.isEmpty());
    QCOMPARE(rec.breaths, 1);
}

void MonthlyEngineTest::refusesBadContextsBeforeAnyStatement_data()
{
    QTest::addColumn<MonthlyRunContext>("context");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("billsRefused");

    // Empty, too short, month 00, month 13 and a non-digit month all fail the month check.
    for (const char *month : { "", "2024", "202400", "202413", "2024a1" })
        QTest::addRow("month '%s'", month)
            << dailyContext(Grouping::Office, OfficeSplit::Office, month) << "统计年月非法" << true;
    MonthlyRunContext c = dailyContext(Grouping::Office);
    c.offices.clear();
    // The remaining cases are refused by the balance passes but are not checked against 统计New.
    QTest::addRow("no offices") << c << "请确定小区（项目）" << false;
    c = dailyContext(Grouping::Office);
    c.items.clear();
    QTest::addRow("no items") << c << "请选择收费项目!" << false;
    // Building and Room groupings need places, and dailyContext leaves them empty.
    QTest::addRow("no buildings") << dailyContext(Grouping::Building) << "请选择要统计的门牌号" << false;
    QTest::addRow("no rooms") << dailyContext(Grouping::Room) << "请选择要统计的室号" << false;
}

void MonthlyEngineTest::refusesBadContextsBeforeAnyStatement()
{
    QFETCH(MonthlyRunContext, context);
    QFETCH(QString, message);
    QFETCH(bool, billsRefused);
    auto grid = reportGrid({ { "C1", "甲" } });
    const QStringList before = rowsFrom(*grid, 0);
    Recorder rec;
    MonthlyFigureEngine engine(*grid, context, rec, db::DbConnection());
    db::DbConnection().setTrace(&m_trace);
    if (billsRefused)
        QVERIFY_THROWS_EXCEPTION(plat::PlatformError, engine.统计New(BillQuery));
    try {
        engine.期初统计();
        QFAIL("refused context accepted");
    } catch (const plat::PlatformError &e) {
        QCOMPARE(e.description(), message);
    }
    GridStore detail;
    detail.setCols(11);
    detail.setRows(1);
    Money V1;
    // The detail call must refuse the same contexts before any statement is sent.
    QVERIFY_THROWS_EXCEPTION(plat::PlatformError, engine.期初详细(V1, 3, 5, detail));
    QVERIFY(m_trace.isEmpty());
    QCOMPARE(rowsFrom(*grid, 0), before);
    QCOMPARE(detail.rows(), 1);
}

void MonthlyEngineTest::sqlServerStatementsBindEveryValue()
{
    // Builds the statements for the SQL Server 2000 dialect without executing them.
    const db::SqlDialect sqlServer(db::SqlDialect::Kind::SqlServer2000);
    const ReportMonth june = *ReportMonth::parse(QStringLiteral("202406"));
    MonthlyRunContext c = dailyContext(Grouping::Building);
    c.places = { 7, 9 };
    // The statement for the building grouping, checked as text together with its bound values.
    const db::SqlText balances = openingBalanceStatement(c, june, sqlServer);
    QCOMPARE(balances.sql,
        QStringLiteral(
            "SELECT 楼表.L_ID AS BZ,楼表.路+ CASE WHEN NOT 弄 IS NULL THEN 弄+'弄' ELSE '' END + CASE WHEN NOT 支弄 "
            "IS NULL THEN 支弄+'支弄' ELSE '' END + CASE WHEN NOT 号 IS NULL THEN 号+'号' ELSE '' END  AS "
            "DZ,WYZQ.QC_yszj, WYZQ.QC_lx,SETUPSFXM.XM, WYZQ.FWXZ_dh,QCSrje,DYSrje,LJSrje FROM WYZQ INNER JOIN 业主表 "
            "ON WYZQ.ZH_ID = 业主表.ZH_ID INNER JOIN 室表 ON 业主表.S_ID = 室表.S_ID INNER JOIN 楼表 ON 室表.L_ID = "
            "楼表.L_ID Left JOIN (SELECT SUM(SZ_je) AS QCSrje, QC_ID From WYSZ WHERE (Convert(Char(6),SZ_szrq,112) "
            "< ?) GROUP BY QC_ID) AS QC On WYZQ.QC_ID=QC.QC_ID Left JOIN (SELECT SUM(SZ_je) AS DYSrje, QC_ID From "
            "WYSZ WHERE (Convert(Char(6),SZ_szrq,112) = ?) GROUP BY QC_ID) AS SR On WYZQ.QC_ID=SR.QC_ID Left JOIN "
            "(SELECT SUM(SZ_je) AS LJSrje, QC_ID From WYSZ WHERE (Convert(Char(6),SZ_szrq,112) Between ? AND ?) "
            "GROUP BY QC_ID) AS LJ On WYZQ.QC_ID=LJ.QC_ID Inner Join SetupSFXM ON WYZQ.QC_LX=SetupSFXM.DH Where "
            "楼表.L_ID In(?,?) AND SetupSFXM.DH IN(?,?)"));
    // Bound in placeholder order: the start of the year (before), the report month (equal), the
    // year start and report month (between), the places as 64-bit integers, then the items.
    QCOMPARE(
        balances.params, QVariantList({ "202401", "202406", "202401", "202406", qint64(7), qint64(9), "01", "02" }));

    MonthlyRunContext o = dailyContext(Grouping::Office, OfficeSplit::Item);
    const std::optional<db::SqlText> detail
        = openingBalanceDetailStatement(o, june, sqlServer, 9, QStringLiteral("02"));
    QVERIFY(detail);
    QVERIFY2(
        detail->sql.endsWith(QStringLiteral(
            " Where 楼表.管理处 In(?,?) AND SetupSFXM.DH IN(?,?) AND Case When Not DYSrje Is Null Then DYSrje Else 0 "
            "End<>0 AND 楼表.管理处 IN(?,?) AND SetupSFXM.DH=? Order By "
            "楼表.管理处,楼表.路,LEN(弄),弄,LEN(支弄),支弄,LEN(号),号,LEN(室),室,室表.S_ID,WYZQ.QC_LX")),
        qPrintable(detail->sql));
    // The report month for the month receipt filter, then the selected offices and items, the
    // offices again, and the clicked key.
    QCOMPARE(detail->params, QVariantList({ "202406", "C1", "C2", "01", "02", "C1", "C2", "02" }));
    // Column 6 has no detail statement, so the result is empty.
    QVERIFY(!openingBalanceDetailStatement(o, june, sqlServer, 6, QStringLiteral("02")));
}

void MonthlyEngineTest::demoMonthFillsEveryColumn()
{
    QTemporaryDir dir;
    demodb::DemoOptions options;
    // The demo database is written inside the temporary directory and is removed with it.
    options.out = dir.filePath(QStringLiteral("demo.sqlite"));
    // A fixed "today" keeps the generated data in line with report month 202406.
    options.today = QDate(2024, 6, 15);
    demodb::DemoGenerator(options).run();
    db::ConnectionParams params;
    params.driver = db::DriverKind::SQLite;
    QVERIFY(db::OpenConnection(QString(), QString(), options.out, QString(), params));

    // The offices of the bills' units: the owner account's, or the contract's first unit's.
    const db::SqlText bills(
        "SELECT coalesce(lc.管理处, la.管理处) AS bz, W.ZJ_CNY, W.ZJ_JE, W.ZJ_BDRQ, W.ZJ_JZRQ, W.ZJ_TZRQ, W.ZJ_SKRQ,"
        " W.ZJ_TKRQ FROM WYZJ W LEFT JOIN 业主表 y ON y.ZH_ID = W.Zh_ID LEFT JOIN 室表 sa ON sa.S_ID = y.S_ID"
        " LEFT JOIN 楼表 la ON la.L_ID = sa.L_ID LEFT JOIN 合同信息 h ON h.合同编号 = W.合同编号"
        " LEFT JOIN (SELECT 合同ID, MIN(单元ID) AS 单元ID FROM 合同单元信息 GROUP BY 合同ID) hd ON hd.合同ID = h.ID"
        " LEFT JOIN 室表 sc ON sc.S_ID = hd.单元ID LEFT JOIN 楼表 lc ON lc.L_ID = sc.L_ID"
        " WHERE coalesce(lc.管理处, la.管理处) IN ('21', '22') ORDER BY bz");
    MonthlyRunContext context = dailyContext(Grouping::Office, OfficeSplit::Office, QStringLiteral("202406"));
    context.offices = QStringList { "21", "22" };
    context.items = QStringList { "01", "02", "03", "04", "11", "12" };
    auto grid = reportGrid({ { "21", "[21] 商业中心" }, { "22", "[22] 写字楼" } });
    Recorder rec;
    MonthlyFigureEngine engine(*grid, context, rec, db::DbConnection());
    engine.统计New(bills);
    engine.期初统计();
    // Two listed offices and no appended rows: the demo data has no bills or balances outside
    // offices 21 and 22.
    QCOMPARE(grid->rows(), 5);
    for (int r = 3; r <= 4; ++r) {
        // Every figure column from 2 to 27 must hold a real value, so no column is left unfed by
        // the demo data.
        for (int c = 2; c <= 27; ++c) {
            const QString cell = grid->textMatrix(r, c);
            QVERIFY2(
                !cell.isEmpty() && cell != QStringLiteral("0.00") && cell != QStringLiteral("0.00%") && cell != Dash,
                qPrintable(QStringLiteral("row %1 column %2: '%3'").arg(grid->textMatrix(r, 28)).arg(c).arg(cell)));
        }
    }
}

// A test main without a GUI application object, which the grid and engine tests here do not need.
QTEST_GUILESS_MAIN(MonthlyEngineTest)
#include "tst_monthly_engine.moc"
