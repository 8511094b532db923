/*
 * Tests the collection-rate core against a small SQLite fixture: the sums for each month measure,
 * the month indexes a bill snapshot stores beside its dates, the snapshot's lifetime and the
 * statements it sends, and the lists a window fills its choosers from. Most cases copy a fixture
 * table into a fresh BillSnapshot, build BillPeriodConditions over the snapshot's table reference,
 * sum one measure for one month and drop the snapshot again. The fixture database is opened once
 * in initTestCase and made the DbConnection. A case that opens a connection of its own has to
 * reopen it afterwards so the cases after it still see the fixture.
 */
#include "TestDatabase.h"
#include "platform/core/PlatformError.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/basDBUtility.h"
#include "reports/collection_rate/BillPeriodConditions.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ConditionLists.h"
#include "reports/collection_rate/ResidentialRuns.h"
#include "reports/collection_rate/SnapshotIndexes.h"

#include <QTest>

using collection_rate::BillPeriodConditions;
using collection_rate::MonthPeriod;
using Measure = BillPeriodConditions::Measure;

namespace {
// One bill per pattern, each amount a distinct power of two so a sum names the bills it took.
// Columns: amount, bill month, collected, refunded, change date, early end, early end entered.
const char *const BillFixture = R"(
CREATE TABLE bills (ZJ_JE NUMERIC, ZJ_CNY TEXT, ZJ_skrq TEXT, ZJ_Tkrq TEXT, ZJ_BDRQ TEXT, ZJ_Jzrq TEXT, ZJ_Tzrq TEXT);
INSERT INTO bills VALUES
 (1,      '202403', '2024-03-10', NULL,         NULL,         NULL,         NULL),          -- collected in month
 (2,      '202403', '2024-05-02 09:30:00', NULL,NULL,         NULL,         NULL),          -- late
 (4,      '202403', '2024-01-15', NULL,         NULL,         NULL,         NULL),          -- prepaid
 (8,      '202403', NULL,         NULL,         NULL,         NULL,         NULL),          -- never collected
 (16,     '202403', '2024-03-05', '2024-03-20', NULL,         NULL,         NULL),          -- refunded same month
 (32,     '202403', '2024-02-10', '2024-03-15', NULL,         NULL,         NULL),          -- prepaid, refunded in month
 (64,     '202403', '2024-03-01', '2024-06-01', NULL,         NULL,         NULL),          -- refunded later
 (128,    '202403', NULL,         NULL,         '2023-12-10', NULL,         NULL),          -- changed before the year
 (256,    '202403', NULL,         NULL,         '2024-04-10', NULL,         NULL),          -- changed within the year
 (512,    '202403', NULL,         NULL,         NULL,         '2024-03-01', '2024-04-05'),  -- early end entered later
 (1024,   '202403', NULL,         NULL,         NULL,         '2024-05-01', '2024-03-10'),  -- ends after the bill
 (2048,   '202403', NULL,         NULL,         NULL,         '2024-05-01', NULL),          -- end date only
 (4096,   '202405', '2024-03-20', NULL,         NULL,         NULL,         NULL),          -- collected ahead
 (8192,   '202402', '2024-01-10', '2024-03-25', NULL,         NULL,         NULL),          -- year's bill refunded in March
 (16384,  '202305', NULL,         NULL,         NULL,         NULL,         NULL),          -- last year's arrears
 (32768,  '202212', '2024-03-05', NULL,         NULL,         NULL,         NULL),          -- older arrears collected
 (65536,  '202311', '2023-12-20', NULL,         NULL,         NULL,         NULL),          -- collected before the year
 (131072, '202306', '2024-03-12', '2024-03-28', NULL,         NULL,         NULL),          -- arrears collected and refunded
 (262144, '202306', NULL,         NULL,         NULL,         NULL,         '2023-10-01'),  -- entered date only
 (524288, '202401', NULL,         NULL,         NULL,         '2023-11-01', '2023-12-01')   -- ended before the bill
)";

// The fixture's bills as a window copies them into its snapshot.
collection_rate::BillSource fixtureSource(const QString &table)
{
    return { QStringLiteral("ZJ_JE,ZJ_CNY,ZJ_BDRQ,ZJ_Jzrq,ZJ_Tzrq,ZJ_skrq,ZJ_Tkrq"), table, db::SqlText() };
}

// Bills whose dates the stored month indexes can get wrong: no date, a text that is no date, a time of
// day, the turn of the year. Amounts are distinct powers of two, as above.
const char *const EdgeFixture = R"(
CREATE TABLE edge_bills (ZJ_JE NUMERIC, ZJ_CNY TEXT, ZJ_skrq TEXT, ZJ_Tkrq TEXT, ZJ_BDRQ TEXT, ZJ_Jzrq TEXT, ZJ_Tzrq TEXT);
INSERT INTO edge_bills VALUES
 (1,     '202312', '2023-12-31 23:59:59', NULL,         NULL,         NULL,         NULL),
 (2,     '202401', '2024-01-01T00:00:00', NULL,         NULL,         NULL,         NULL),
 (4,     '202312', '2023-11-30', '2024/01/05',          NULL,         NULL,         NULL),
 (8,     '202312', 'never',      NULL,         '2023-12-01 08:00:00.000', NULL, NULL),
 (16,    '202312', NULL,         NULL,         '12/01/2023', NULL,         NULL),
 (32,    '202312', NULL,         NULL,         NULL,         '2024-01-01', '2023-12-05 17:30'),
 (64,    '202401', NULL,         NULL,         NULL,         '2024-01-01', '2023-12-05'),
 (128,   '202312', NULL,         NULL,         NULL,         '',           '2023-12-05'),
 (256,   '202311', '',           '',           NULL,         NULL,         NULL),
 (512,   '202401', '2023-12-15', '2024-01-31 12:00:00', NULL, NULL,        NULL),
 (1024,  '202212', NULL,         NULL,         '2023-01-01 00:00:01', NULL, NULL)
)";

// Drops everything from the first "--" on each line, which removes the notes after the fixture
// rows before the script runs. The cut falls wherever "--" appears on the line, so a script passed
// through here must not hold "--" inside a quoted value.
QString stripComments(const QString &script)
{
    QStringList lines;
    for (const QString &l : script.split(QLatin1Char('\n')))
        lines << l.section(QStringLiteral("--"), 0, 0);
    return lines.join(QLatin1Char('\n'));
}

// Beside the shared offices: property types, items and bills reaching 单据视图.
const char *const OfficeBillFixture = R"(
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('02', '商品房');
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('01', '公房');
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('B1', '物业费', '物业');
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('A1', '水费', '代收');
INSERT INTO 楼表 (L_ID, 管理处, 路) VALUES (1, '10', '长乐路');
INSERT INTO 楼表 (L_ID, 管理处, 路) VALUES (2, '2', '新华路');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (11, 1, '101');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (21, 2, '201');
INSERT INTO 业主表 (ZH_ID, S_ID) VALUES (111, 11);
INSERT INTO 业主表 (ZH_ID, S_ID) VALUES (211, 21);
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, FWXZ_DH, Zh_ID) VALUES ('202403', 100, 'B1', '01', 111);
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, FWXZ_DH, Zh_ID) VALUES ('202403', 20, 'A1', '01', 111);
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, FWXZ_DH, Zh_ID) VALUES ('202403', 3, 'B1', '02', 111);
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, FWXZ_DH, Zh_ID) VALUES ('202403', 4000, 'B1', '01', 211)
)";
} // namespace

class CollectionRateCoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void measures_data();
    void measures();
    void monthTextsAreBoundValues();
    void yearThatIsNoNumberFailsBeforeQuerying();
    void sumsCompareStoredMonthIndexes();
    void storedMonthIndexes_data();
    void storedMonthIndexes();
    void storedIndexesCountTheSameBills_data();
    void storedIndexesCountTheSameBills();
    void edgeBillsCountAsTheirDatesSay_data();
    void edgeBillsCountAsTheirDatesSay();
    void snapshotsOfTwoWindowsDoNotInterfere();
    void snapshotStatementsPerEdition_data();
    void snapshotStatementsPerEdition();
    void snapshotRunsOneShapeOnSqlite();
    void propertyTypesAndChargeItems();
    void codeListFromChosenItems();

private:
    // The shared fixture database. It is filled and opened once by initTestCase, and every case
    // reads from it through DbConnection.
    TestDatabase m_db;
};

void CollectionRateCoreTest::initTestCase()
{
    // Runs in a fixed order: the bill patterns, then offices.sql, then the office bills that need
    // its tables, then the edge bills. Only after all of that is the database made the
    // DbConnection that every case reads through.
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.exec(stripComments(QString::fromUtf8(BillFixture))), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/fixtures/offices.sql")), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.exec(QString::fromUtf8(OfficeBillFixture)), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.exec(QString::fromUtf8(EdgeFixture)), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
}

void CollectionRateCoreTest::measures_data()
{
    QTest::addColumn<int>("measure");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("expected");
    // Sums by hand from the rules, named by the bills (amounts) they take.
    QTest::addRow("receivable Mar: all of March but change in April and end date only")
        << int(Measure::ReceivableInMonth) << 3 << (1 + 2 + 4 + 8 + 16 + 32 + 64 + 128 + 512 + 1024);
    QTest::addRow("receivable Apr: no bill of April") << int(Measure::ReceivableInMonth) << 4 << 0;
    QTest::addRow("receivable May: the May bill") << int(Measure::ReceivableInMonth) << 5 << 4096;
    QTest::addRow("receivable Jan: bill after its early end") << int(Measure::ReceivableInMonth) << 1 << 0;
    QTest::addRow("collected Mar") << int(Measure::CollectedInMonth) << 3 << (1 + 16 + 64);
    QTest::addRow("collected May: late bill's month is March") << int(Measure::CollectedInMonth) << 5 << 0;
    QTest::addRow("refunded Mar: same month and prepaid refunded") << int(Measure::RefundedInMonth) << 3 << (16 + 32);
    QTest::addRow("refunded Jun: refund of March bill is in June, month head is June") << int(Measure::RefundedInMonth) << 6 << 0;
    QTest::addRow("prepaid into Mar") << int(Measure::PrepaidTransferredIn) << 3 << (4 + 32);
    QTest::addRow("prepaid into May") << int(Measure::PrepaidTransferredIn) << 5 << 4096;
    QTest::addRow("prepaid into Jan: collected in Jan is not before") << int(Measure::PrepaidTransferredIn) << 1 << 0;
    // Bills 128 and 256 fall out here, changed before the year and after March. Bill 8192 comes
    // in, since February lies within the January-to-March range.
    QTest::addRow("cumulative receivable Mar: change before the year out, end entered later in")
        << int(Measure::CumulativeReceivable) << 3 << (1 + 2 + 4 + 8 + 16 + 32 + 64 + 512 + 1024 + 8192);
    QTest::addRow("cumulative receivable Apr: change in April in, early end now out")
        << int(Measure::CumulativeReceivable) << 4 << (1 + 2 + 4 + 8 + 16 + 32 + 64 + 256 + 1024 + 8192);
    QTest::addRow("cumulative receivable Feb") << int(Measure::CumulativeReceivable) << 2 << 8192;
    QTest::addRow("cumulative collected Mar") << int(Measure::CumulativeCollected) << 3 << (1 + 4 + 64);
    QTest::addRow("cumulative collected Jun: late in, refunded in June out, May bill in")
        << int(Measure::CumulativeCollected) << 6 << (1 + 2 + 4 + 4096);
    QTest::addRow("collected ahead Mar") << int(Measure::CollectedAhead) << 3 << 4096;
    QTest::addRow("collected ahead Feb") << int(Measure::CollectedAhead) << 2 << (4 + 32);
    QTest::addRow("refunds of the year in Mar: February bill too") << int(Measure::RefundsOfYearInMonth) << 3
                                                                    << (16 + 32 + 8192);
    QTest::addRow("refunds of the year in Jun") << int(Measure::RefundsOfYearInMonth) << 6 << 64;
    QTest::addRow("outstanding at year start") << int(Measure::OutstandingAtYearStart) << 3 << (16384 + 32768 + 131072);
    QTest::addRow("outstanding at year start is the same in Dec") << int(Measure::OutstandingAtYearStart) << 12
                                                                   << (16384 + 32768 + 131072);
    QTest::addRow("arrears collected Mar") << int(Measure::ArrearsCollectedInMonth) << 3 << (32768 + 131072);
    QTest::addRow("arrears refunded Mar") << int(Measure::ArrearsRefundedInMonth) << 3 << 131072;
    QTest::addRow("arrears collected Apr") << int(Measure::ArrearsCollectedInMonth) << 4 << 0;
}

// Each data row builds and drops its own snapshot, so no row sees another's table.
void CollectionRateCoreTest::measures()
{
    QFETCH(int, measure);
    QFETCH(int, month);
    QFETCH(int, expected);
    const collection_rate::BillSnapshot snapshot;
    snapshot.fill(fixtureSource(QStringLiteral("bills")));
    const BillPeriodConditions c(db::DbConnection().dialect(), snapshot.ref());
    // MonthPeriod's month index is year*12+month. March 2024 gives 24291, the number the
    // conditions bind for the month.
    const plat::Money sum = collection_rate::SumBillAmount(c.measure(Measure(measure), MonthPeriod { "2024", month }));
    QCOMPARE(sum, plat::Money::fromInt(expected));
    snapshot.DropBillSnapshot();
}

// Only builds statements and never runs them. That is why the plain table name "bills" serves
// here, even though it has no stored index columns.
void CollectionRateCoreTest::monthTextsAreBoundValues()
{
    const BillPeriodConditions c(db::DbConnection().dialect(), QStringLiteral("bills"));
    const MonthPeriod may { "2024", 5 };
    const db::SqlText q = c.measure(Measure::CumulativeReceivable, may);
    // The first two parameters are the bill-month texts bounding the year, 202401 to 202405. Next
    // comes J, January's index 24289. The last three are R, May's index 24293, one for each
    // comparison against the month.
    QCOMPARE(q.params, QVariantList({ "202401", "202405", 24289, 24293, 24293, 24293 }));
    QVERIFY(q.sql.contains(QStringLiteral("MI_BDRQ Between ? AND ?")));
    // No part of the year may appear as literal text in the SQL. Each month value has to reach the
    // database as a bound parameter.
    QVERIFY(!q.sql.contains(QStringLiteral("2024")));
    QCOMPARE(c.measure(Measure::RefundsOfYearInMonth, may).params, QVariantList({ "2024", 24293 }));
    QCOMPARE(c.measure(Measure::OutstandingAtYearStart, may).params, QVariantList({ "202401", 24289, 24289, 24289, 24289 }));
    QCOMPARE(c.measure(Measure::ReceivableInMonth, may).params, QVariantList({ "202405", 24293, 24293, 24293 }));
    QCOMPARE(may.R(), 2024 * 12 + 5);
    QCOMPARE(may.J(), 2024 * 12 + 1);
}

// Error number 13 is raised while the conditions are being built. Because of that, the table name
// that does not exist is never reached for these years.
void CollectionRateCoreTest::yearThatIsNoNumberFailsBeforeQuerying()
{
    const BillPeriodConditions c(db::DbConnection().dialect(), QStringLiteral("no_such_table"));
    for (const QString &year : { QString(), QStringLiteral("20x4"), QStringLiteral("2024.5") }) {
        try {
            c.measure(Measure::ReceivableInMonth, MonthPeriod { year, 1 });
            QFAIL("no error");
        } catch (const plat::PlatformError &e) {
            QCOMPARE(e.number(), 13);
        }
    }
    // A missing snapshot table is the database's error, reported to the run.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             collection_rate::SumBillAmount(c.measure(Measure::ReceivableInMonth, MonthPeriod { "2024", 1 })));
}

// Needs no server. The SQL Server 2000 dialect only shapes the text, and the text is compared as
// it stands.
void CollectionRateCoreTest::sumsCompareStoredMonthIndexes()
{
    // The sums send no date function: they compare the snapshot's stored indexes with bound numbers.
    const BillPeriodConditions c(db::SqlDialect(db::SqlDialect::Kind::SqlServer2000), QStringLiteral("[#DanJu_7_1]"));
    const db::SqlText q = c.measure(Measure::CollectedInMonth, MonthPeriod { "2024", 3 });
    QCOMPARE(q.sql, QStringLiteral("SELECT Sum(ZJ_JE) AS JE FROM [#DanJu_7_1] Where ZJ_CNY =? AND (ZJ_skrq) Is Not null AND "
                                   "MI_SKRQ=?"));
    QCOMPARE(q.params, QVariantList({ "202403", 24291 }));
    QCOMPARE(c.measure(Measure::ReceivableInMonth, MonthPeriod { "2024", 3 }).sql,
             QStringLiteral("SELECT Sum(ZJ_JE) AS JE FROM [#DanJu_7_1] Where ZJ_CNY =? AND ((ZJ_BDRQ) Is Null OR ((ZJ_BDRQ) Is Not "
                            "Null AND MI_BDRQ<=?)) AND (((ZJ_Jzrq) Is Null AND (ZJ_Tzrq) Is Null) Or ((ZJ_Jzrq) Is Not Null AND "
                            "(ZJ_Tzrq) Is Not Null AND MI_TZRQ>?) Or ((ZJ_Jzrq) Is Not Null AND (ZJ_Tzrq) Is Not Null AND "
                            "MI_TZRQ<=? AND MI_JZRQ>MI_CNY))"));
    // Walks every measure from ReceivableInMonth to ArrearsRefundedInMonth by their enum values.
    // This relies on those measures being numbered one after another.
    for (int m = int(Measure::ReceivableInMonth); m <= int(Measure::ArrearsRefundedInMonth); ++m) {
        const QString sql = c.measure(Measure(m), MonthPeriod { "2024", 3 }).sql;
        QVERIFY2(!sql.contains(QStringLiteral("DATEPART")) && !sql.contains(QStringLiteral("Left(")), qPrintable(sql));
    }
}

void CollectionRateCoreTest::storedMonthIndexes_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("amount"); // the edge bill
    QTest::addColumn<QVariant>("index");
    const QVariant none;
    // 2023-12-31 23:59:59 has to land in December, giving 2023*12+12 = 24288 and not 24289. A time
    // of day may not carry the date over into the next month.
    QTest::addRow("last second of the year") << "ZJ_SKRQ" << 1 << QVariant(2023 * 12 + 12);
    QTest::addRow("first instant of the year, with T") << "ZJ_SKRQ" << 2 << QVariant(2024 * 12 + 1);
    QTest::addRow("bill month at the turn of the year") << "ZJ_CNY" << 1 << QVariant(2023 * 12 + 12);
    QTest::addRow("bill month January") << "ZJ_CNY" << 2 << QVariant(2024 * 12 + 1);
    // An invalid QVariant here means the stored index has to be NULL. A date that cannot be read
    // gets no month index, so it matches no month condition.
    QTest::addRow("no date") << "ZJ_TKRQ" << 1 << none;
    QTest::addRow("slashes are no date") << "ZJ_TKRQ" << 4 << none;
    QTest::addRow("a word is no date") << "ZJ_SKRQ" << 8 << none;
    QTest::addRow("month first is no date") << "ZJ_BDRQ" << 16 << none;
    QTest::addRow("empty text is no date") << "ZJ_SKRQ" << 256 << none;
    QTest::addRow("milliseconds") << "ZJ_BDRQ" << 8 << QVariant(2023 * 12 + 12);
    QTest::addRow("minutes only") << "ZJ_TZRQ" << 32 << QVariant(2023 * 12 + 12);
    QTest::addRow("early end") << "ZJ_JZRQ" << 32 << QVariant(2024 * 12 + 1);
    QTest::addRow("noon of the last day") << "ZJ_TKRQ" << 512 << QVariant(2024 * 12 + 1);
}

// Reads the one stored index column that monthIndexColumn names for the given date column, from
// the edge bill with the given amount. The amounts are all distinct, so exactly one row matches.
void CollectionRateCoreTest::storedMonthIndexes()
{
    QFETCH(QString, column);
    QFETCH(int, amount);
    QFETCH(QVariant, index);
    const collection_rate::BillSnapshot snapshot;
    snapshot.fill(fixtureSource(QStringLiteral("edge_bills")));
    {
        db::Query q(db::SqlText(QStringLiteral("SELECT %1 FROM %2 WHERE ZJ_JE = ?")
                                    .arg(collection_rate::BillSnapshot::monthIndexColumn(column), snapshot.ref()),
                                { amount }),
                    QStringLiteral("index"));
        QVERIFY(q.next());
        if (index.isNull())
            QVERIFY2(q.value(0).isNull(), qPrintable(q.value(0).toString()));
        else
            QCOMPARE(q.value(0).toInt(), index.toInt());
    }
    snapshot.DropBillSnapshot();
}

void CollectionRateCoreTest::storedIndexesCountTheSameBills_data()
{
    QTest::addColumn<QString>("table");
    QTest::addRow("edge bills") << "edge_bills";
    QTest::addRow("pattern bills") << "bills";
}

// The on-the-spot conditions read the fixture table itself, which has no index columns. Each index
// column name in their SQL is therefore replaced by the dialect's expression over the date column.
// ZJ_CNY is year-month text, so it gets billMonthIndex, while the other columns get the date form.
void CollectionRateCoreTest::storedIndexesCountTheSameBills()
{
    // Every measure of every month around the fixtures' dates, summed over the snapshot's stored
    // indexes, against the same conditions with each index worked out on the spot from its column.
    QFETCH(QString, table);
    const db::SqlDialect &d = db::DbConnection().dialect();
    const collection_rate::BillSnapshot snapshot;
    snapshot.fill(fixtureSource(table));
    const BillPeriodConditions stored(d, snapshot.ref());
    const BillPeriodConditions onTheSpot(d, table);
    int nonZero = 0;
    for (const QString &year : { QStringLiteral("2023"), QStringLiteral("2024") }) {
        for (int month = 1; month <= 12; ++month) {
            for (int m = int(Measure::ReceivableInMonth); m <= int(Measure::ArrearsRefundedInMonth); ++m) {
                const MonthPeriod period { year, month };
                db::SqlText spot = onTheSpot.measure(Measure(m), period);
                for (const char *c : { "ZJ_CNY", "ZJ_SKRQ", "ZJ_TKRQ", "ZJ_BDRQ", "ZJ_JZRQ", "ZJ_TZRQ" }) {
                    const QString column = QLatin1String(c);
                    const QString index = collection_rate::BillSnapshot::monthIndexColumn(column);
                    // Replacing text in the whole statement relies on each index column name
                    // appearing only where that column is meant.
                    spot.sql.replace(index, column == QLatin1String("ZJ_CNY") ? d.billMonthIndex(column) : d.monthIndex(column));
                }
                const plat::Money expected = collection_rate::SumBillAmount(spot);
                QVERIFY2(collection_rate::SumBillAmount(stored.measure(Measure(m), period)) == expected,
                         qPrintable(QStringLiteral("measure %1, %2-%3").arg(m).arg(year).arg(month)));
                nonZero += expected.raw() != 0 ? 1 : 0;
            }
        }
    }
    // Requires more than 20 month/measure pairs with a nonzero sum. Without that, a snapshot whose
    // sums all came out 0 would match the on-the-spot sums and still pass.
    QVERIFY(nonZero > 20);
    snapshot.DropBillSnapshot();
}

void CollectionRateCoreTest::edgeBillsCountAsTheirDatesSay_data()
{
    QTest::addColumn<int>("measure");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("expected");
    // Worked out by hand from the edge bills.
    QTest::addRow("collected Dec 2023: the last second counts, a word does not")
        << int(Measure::CollectedInMonth) << "2023" << 12 << 1;
    QTest::addRow("collected Jan 2024: the first instant") << int(Measure::CollectedInMonth) << "2024" << 1 << 2;
    QTest::addRow("prepaid into Dec 2023: unreadable refund is neither none nor later")
        << int(Measure::PrepaidTransferredIn) << "2023" << 12 << 0;
    QTest::addRow("prepaid into Jan 2024: refunded in January still counts")
        << int(Measure::PrepaidTransferredIn) << "2024" << 1 << 512;
    // Worked example: the December 2023 bills are 1, 4, 8, 16, 32 and 128. Bill 16's change date
    // is month-first and unreadable, and bill 128's end date is empty, so both drop out. Bill 32
    // was entered in December, and its end index 24289 is past its bill month 24288, so it stays.
    // That gives 1+4+8+32 = 45.
    QTest::addRow("receivable Dec 2023: unreadable change date and empty end date do not count, end in January does")
        << int(Measure::ReceivableInMonth) << "2023" << 12 << (1 + 4 + 8 + 32);
    QTest::addRow("receivable Jan 2024: ended from January on") << int(Measure::ReceivableInMonth) << "2024" << 1 << 2 + 512;
    QTest::addRow("cumulative receivable Dec 2023: changed in January 2023, bill of 2022 is outside")
        << int(Measure::CumulativeReceivable) << "2023" << 12 << (1 + 4 + 8 + 32 + 256);
    QTest::addRow("outstanding at the start of 2024: a word or an empty text as collection date is not unpaid")
        << int(Measure::OutstandingAtYearStart) << "2024" << 1 << (32 + 1024);
}

void CollectionRateCoreTest::edgeBillsCountAsTheirDatesSay()
{
    QFETCH(int, measure);
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(int, expected);
    const collection_rate::BillSnapshot snapshot;
    snapshot.fill(fixtureSource(QStringLiteral("edge_bills")));
    const BillPeriodConditions c(db::DbConnection().dialect(), snapshot.ref());
    QCOMPARE(collection_rate::SumBillAmount(c.measure(Measure(measure), MonthPeriod { year, month })),
             plat::Money::fromInt(expected));
    snapshot.DropBillSnapshot();
}

// Two snapshots stand for two windows open at once. Their tables need distinct names, each built
// from the run token.
void CollectionRateCoreTest::snapshotsOfTwoWindowsDoNotInterfere()
{
    const collection_rate::BillSnapshot first;
    const collection_rate::BillSnapshot second;
    QVERIFY(first.name() != second.name());
    QVERIFY(first.name().startsWith(QStringLiteral("DanJu") + db::RunToken() + QLatin1Char('_')));

    // Closing a window that never ran succeeds.
    first.DropBillSnapshot();

    // Worked example from OfficeBillFixture. The first snapshot takes B1 bills of type 01 in
    // offices 10 and 2, which is 100+4000 = 4100. The second takes B1 and A1 bills of types 01 and
    // 02 in office 10, which is 100+20+3 = 123.
    first.CreateBillSnapshot({ "10", "2" }, { "01" }, { "B1" });
    second.CreateBillSnapshot({ "10" }, { "01", "02" }, { "B1", "A1" });
    auto total = [](const collection_rate::BillSnapshot &s) {
        return db::sumMoney(db::SqlText("SELECT Sum(ZJ_JE) AS JE FROM " + s.ref()), "sum");
    };
    QCOMPARE(total(first), plat::Money::fromInt(4100));
    QCOMPARE(total(second), plat::Money::fromInt(123));

    // A new run refills only its own table; closing one window leaves the other's.
    first.CreateBillSnapshot({ "2" }, { "01" }, { "B1" });
    QCOMPARE(total(first), plat::Money::fromInt(4000));
    QCOMPARE(total(second), plat::Money::fromInt(123));
    first.DropBillSnapshot();
    // Once dropped, the table is gone, and summing it is the database's error.
    QVERIFY_THROWS_EXCEPTION(db::DbError, total(first));
    QCOMPARE(total(second), plat::Money::fromInt(123));

    // A fill that matches nothing makes an empty table whose sums count as 0.
    second.CreateBillSnapshot({ "zz" }, { "01" }, { "B1" });
    // Sum over no rows is NULL, and it compares equal to a default Money, which means zero. A
    // second drop of the same table must not throw either.
    QCOMPARE(total(second), plat::Money());
    second.DropBillSnapshot();
    second.DropBillSnapshot();
}

void CollectionRateCoreTest::snapshotStatementsPerEdition_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("drop");
    QTest::addRow("2000") << "2000"
                          << QStringLiteral("if exists (select * from tempdb.dbo.sysobjects where id = "
                                            "object_id(N'tempdb..[#%1]') and xtype = N'U') drop table [#%1]");
    QTest::addRow("2005") << "2005"
                          << QStringLiteral("IF  EXISTS (Select * From tempdb.sys.objects Where object_id = "
                                            "OBJECT_ID(N'tempdb..[#%1]') AND type in (N'U')) DROP TABLE [#%1]");
}

// Opens a trace-only connection with the edition's dialect and records each statement with its
// path and parameters. The fixture database is reopened at the end so later cases use it again.
void CollectionRateCoreTest::snapshotStatementsPerEdition()
{
    // What a current-charges month sends to SQL Server, in order: the drop and the creation go
    // directly with no values (a table created by a prepared statement would be gone when it
    // returns), the fill and the sums are bound.
    QFETCH(QString, edition);
    QFETCH(QString, drop);
    using Path = db::SentStatement::Path;
    QList<db::SentStatement> trace;
    QString traceError;
    QVERIFY2(db::DbConnection().openTraceOnly(db::SqlDialect::forSqlServerEdition(edition), &traceError), qPrintable(traceError));
    db::DbConnection().setTrace(&trace);
    const collection_rate::BillSnapshot s;
    const QString name = s.name();
    // drop() sends the form for the chosen edition. DropBillSnapshot at close sends the sysobjects
    // form, as trace[11] shows.
    s.drop();
    // The last item code contains a quote and dashes. trace[2] shows it reaching the server only
    // among the bound parameters and never in the statement text.
    s.fill(collection_rate::BillSnapshot::residentialSource({ "01", "03" }, { "02" }, { "B1", "x' or 1=1 --" }));
    collection_rate::IndexBillSnapshot(s, collection_rate::SnapshotUse::CurrentCharges);
    const BillPeriodConditions bills(db::DbConnection().dialect(), s.ref());
    collection_rate::SumCurrentMonth(bills, MonthPeriod { "2024", 3 });
    s.DropBillSnapshot();
    db::DbConnection().setTrace(nullptr);
    QVERIFY(m_db.openAsDbConnection());

    // Each row's month indexes, worked out once by the fill; the same text for both editions.
    const QString monthIndexes = QStringLiteral(
        ",(Left(ZJ_CNY, 4) * 12 + Right(ZJ_CNY, 2)) AS MI_CNY"
        ",(DATEPART(yyyy,ZJ_SKRQ)*12 + DATEPART(mm,ZJ_SKRQ)) AS MI_SKRQ"
        ",(DATEPART(yyyy,ZJ_TKRQ)*12 + DATEPART(mm,ZJ_TKRQ)) AS MI_TKRQ"
        ",(DATEPART(yyyy,ZJ_BDRQ)*12 + DATEPART(mm,ZJ_BDRQ)) AS MI_BDRQ"
        ",(DATEPART(yyyy,ZJ_JZRQ)*12 + DATEPART(mm,ZJ_JZRQ)) AS MI_JZRQ"
        ",(DATEPART(yyyy,ZJ_TZRQ)*12 + DATEPART(mm,ZJ_TZRQ)) AS MI_TZRQ");
    // Three statements make the snapshot: the drop, the empty create, and the fill. Eight sums
    // make the current month. One drop comes at close.
    QCOMPARE(trace.size(), 3 + 8 + 1);
    QCOMPARE(trace[0], (db::SentStatement { Path::Direct, drop.arg(name), {} }));
    // "Where 1 = 0" copies no rows. It gives the temporary table the columns of the select,
    // including the computed month indexes, before the bound INSERT fills it.
    QCOMPARE(trace[1],
             (db::SentStatement { Path::Direct,
                                  QStringLiteral("select ZJ_JE,ZJ_CNY,ZJ_BDRQ,ZJ_Jzrq,ZJ_Tzrq,ZJ_skrq,ZJ_Tkrq") + monthIndexes
                                      + QStringLiteral(" into [#%1] from 单据视图 Where 1 = 0").arg(name),
                                  {} }));
    // The parameters follow the order of the placeholders: office codes first, then property
    // types, then charge items.
    QCOMPARE(trace[2],
             (db::SentStatement { Path::Prepared,
                                  QStringLiteral("INSERT INTO [#%1] select ZJ_JE,ZJ_CNY,ZJ_BDRQ,ZJ_Jzrq,ZJ_Tzrq,ZJ_skrq,ZJ_Tkrq")
                                          .arg(name)
                                      + monthIndexes
                                      + QStringLiteral(" from 单据视图 Where 管理处 in (?,?) and fwxz_dh in (?)  and zj_lx in "
                                                       "(?,?)"),
                                  { "01", "03", "02", "B1", "x' or 1=1 --" } }));
    for (int i = 3; i < 11; ++i) {
        QCOMPARE(trace[i].path, Path::Prepared);
        QVERIFY(trace[i].sql.startsWith(QStringLiteral("SELECT Sum(ZJ_JE) AS JE FROM [#%1] ").arg(name)));
        QVERIFY(!trace[i].params.isEmpty());
    }
    // Closing the window: the sysobjects form whatever the edition.
    const QString onClose = QStringLiteral(
        "if exists (select * from tempdb.dbo.sysobjects where id = object_id(N'tempdb..[#%1]') and xtype = N'U') "
        "drop table [#%1]");
    QCOMPARE(trace[11], (db::SentStatement { Path::Direct, onClose.arg(name), {} }));
}

// Runs on the fixture connection itself. trace[0], the drop before the create, is not looked at
// here.
void CollectionRateCoreTest::snapshotRunsOneShapeOnSqlite()
{
    // The embedded engine gets the same shape: an empty table made directly, then a bound fill.
    QList<db::SentStatement> trace;
    db::DbConnection().setTrace(&trace);
    const collection_rate::BillSnapshot s;
    s.CreateBillSnapshot({ "10", "2" }, { "01" }, { "B1" });
    db::DbConnection().setTrace(nullptr);
    QCOMPARE(trace.size(), 3);
    QCOMPARE(trace[1].path, db::SentStatement::Path::Direct);
    QVERIFY(trace[1].sql.startsWith(QStringLiteral("CREATE TEMP TABLE ")));
    QVERIFY(trace[1].params.isEmpty());
    QCOMPARE(trace[2].path, db::SentStatement::Path::Prepared);
    QVERIFY(trace[2].sql.startsWith(QStringLiteral("INSERT INTO ")));
    // The same filter as the first snapshot in snapshotsOfTwoWindowsDoNotInterfere, so the same
    // 100+4000.
    QCOMPARE(db::sumMoney(db::SqlText("SELECT Sum(ZJ_JE) AS JE FROM " + s.ref()), "sum"), plat::Money::fromInt(4100));
    s.DropBillSnapshot();
}

void CollectionRateCoreTest::propertyTypesAndChargeItems()
{
    const auto lists = collection_rate::LoadPropertyTypesAndItems();
    // Types come back in code order, even though 02 was inserted before 01. Charge items are left
    // in the order the database returns them, and they are not sorted.
    QCOMPARE(lists.propertyTypes, QStringList({ "01 公房", "02 商品房" }));
    QCOMPARE(lists.chargeItems, QStringList({ "B1 物业费", "A1 水费" })); // as the database returns them
}

// codeList keeps what comes before the first space of each entry, even when the name after it is
// empty or contains more spaces. listItem with no name still writes the trailing space, so a
// code-only entry keeps the same "code name" shape.
void CollectionRateCoreTest::codeListFromChosenItems()
{
    QCOMPARE(collection_rate::codeList({ "01 东区", "03 西区" }), QStringList({ "01", "03" }));
    QCOMPARE(collection_rate::codeList({ "1 " }), QStringList({ "1" }));
    QCOMPARE(collection_rate::codeList({ "A B 名称" }), QStringList({ "A" }));
    QVERIFY(collection_rate::codeList({}).isEmpty());
    QCOMPARE(collection_rate::listItem("07", QString()), QStringLiteral("07 "));
}

QTEST_GUILESS_MAIN(CollectionRateCoreTest)
#include "tst_collection_rate_core.moc"
