/*
 * Builds each statement of the daily receipts and write-off reports from conditions whose values
 * contain apostrophes, for SQLite and SQL Server. For each statement it checks that the '?' count
 * equals the bound values, that this count matches a figure worked out from the conditions, and
 * that no value text leaks into the SQL. Engine-specific text is checked as well.
 */
#include "reports/receipts/DailyReceipts.h"
#include "reports/receipts/WriteOff.h"

#include <QTest>

// The statements of both reports on both engines: every outside value bound, one placeholder per value.
class ReceiptsQueriesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyValueBound_data();
    void everyValueBound();
};

namespace {
// Values carry apostrophes, so any value pasted into the text would show up in the checks at the
// end.
receipts::DailyReceiptsConditions daily()
{
    receipts::DailyReceiptsConditions c;
    c.office = QStringLiteral("2'1");
    c.start = QDate(2026, 12, 9);
    // The receipts statement binds this end as 12-13, one day past it.
    c.end = QDate(2026, 12, 12);
    c.methods = { QStringLiteral("现金"), QStringLiteral("O'K") };
    c.items = { QStringLiteral("11"), QStringLiteral("0'1"), QStringLiteral("21") };
    return c;
}

receipts::WriteOffConditions writeOff()
{
    receipts::WriteOffConditions c;
    c.year = QStringLiteral("2026'");
    c.period = 5;
    c.buildings = { QStringLiteral("1"), QStringLiteral("2") };
    c.items = { QStringLiteral("11"), QStringLiteral("0'1") };
    return c;
}
} // namespace

void ReceiptsQueriesTest::everyValueBound_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("sqlServer");
    for (const bool server : { false, true }) {
        // Kinds 0 to 3 pick the statement in everyValueBound; each kind runs once per engine.
        QTest::addRow("receipts %s", server ? "SQL Server" : "SQLite") << 0 << server;
        QTest::addRow("refunds %s", server ? "SQL Server" : "SQLite") << 1 << server;
        QTest::addRow("contracts %s", server ? "SQL Server" : "SQLite") << 2 << server;
        QTest::addRow("write-off bills %s", server ? "SQL Server" : "SQLite") << 3 << server;
    }
}

void ReceiptsQueriesTest::everyValueBound()
{
    QFETCH(int, kind);
    QFETCH(bool, sqlServer);
    const db::SqlDialect dialect(sqlServer ? db::SqlDialect::Kind::SqlServer2005 : db::SqlDialect::Kind::SQLite);
    db::SqlText sql;
    int expected = 0;
    switch (kind) {
    case 0:
        sql = receipts::receiptsQuery(dialect, daily());
        // Forms: office, two days, two exchange offices, methods, items; each collection branch:
        // office, two days, items, methods.
        expected = (1 + 2 + 2 + 2 + 3) + 2 * (1 + 2 + 3 + 2);
        QVERIFY(sql.sql.contains(QStringLiteral(" Union All ")));
        QVERIFY(sql.sql.contains(QStringLiteral("Order By 入库单编号,票据编号,付款人")));
        // Values 1 and 2 are the two days: the start as given and the end moved on one day,
        // 2026-12-12 becoming 2026-12-13, each in the dialect's date form.
        QCOMPARE(sql.params.mid(1, 2),
            (QVariantList { dialect.dateParam(QDate(2026, 12, 9)), dialect.dateParam(QDate(2026, 12, 13)) }));
        break;
    case 1:
        sql = receipts::refundsQuery(dialect, daily());
        // Refunds bind office, two days and three items in each of two branches, 12 values, and no
        // payment method.
        expected = 2 * (1 + 2 + 3);
        QVERIFY(!sql.sql.contains(QStringLiteral("收款方式 In")));
        break;
    case 2:
        // Only the two building codes are bound, with no dialect.
        sql = receipts::writeOffContractQuery(writeOff().buildings);
        expected = 2;
        break;
    default:
        sql = receipts::writeOffBillQuery(dialect, writeOff());
        // Two buildings, two items and two values derived from the year and period.
        expected = 2 + 2 + 2;
        // The year text is bound joined to a two-digit month, so "2026'" shows up in the values as
        // e.g. "2026'07".
        QVERIFY(sql.params.contains(QStringLiteral("2026'07")));
        QVERIFY(sql.params.contains(QStringLiteral("2026'09")));
        break;
    }
    // Placeholders are counted as every '?' in the statement text.
    QCOMPARE(int(sql.sql.count(QLatin1Char('?'))), expected);
    QCOMPARE(int(sql.params.size()), expected);
    // No value is pasted into the text.
    QVERIFY(!sql.sql.contains(QStringLiteral("O'K")));
    QVERIFY(!sql.sql.contains(QStringLiteral("2'1")));
    QVERIFY(!sql.sql.contains(QStringLiteral("0'1")));
    // SQLite joins texts with "||"; the SQL Server statements of kinds 0 and 1 use
    // Convert(Char(8), …) instead, and kinds 2 and 3 use "||" on neither engine.
    QCOMPARE(sql.sql.contains(QStringLiteral("||")), !sqlServer && kind < 2);
    if (sqlServer && kind < 2)
        QVERIFY(sql.sql.contains(QStringLiteral("Convert(Char(8),WYZJ.ZJ_")));
}

QTEST_MAIN(ReceiptsQueriesTest)
#include "tst_receipts_queries.moc"
