/*
 * Checks how write-off bill rows are placed. writeOffMonthPosition turns a month text into a
 * column position within the chosen period, or -1, and WriteOffContractFinder maps a contract
 * number to its row in the contract list. The first case checks every period's keys from
 * writeOffMonthKeys round trip. The data-driven cases cover texts that must not match, and lookups
 * asked in any order against one finder.
 */
#include "reports/receipts/WriteOff.h"

#include <QTest>

// Where a bill row of the write-off lands: its period position read off ZJ_CNY, and its contract row
// found by number, in whatever order the rows come.
class WriteOffPlacingTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyOfEveryPeriodHasItsPosition();
    void otherMonthTextsHaveNone_data();
    void otherMonthTextsHaveNone();
    void contractsFoundInAnyOrder_data();
    void contractsFoundInAnyOrder();
};

void WriteOffPlacingTest::everyKeyOfEveryPeriodHasItsPosition()
{
    // Round trip per period: the keys number period.months and the key at index p maps back to p.
    for (int index = 0; index < receipts::writeOffPeriodNames().size(); ++index) {
        const receipts::WriteOffPeriod period = receipts::writeOffPeriod(index);
        const QStringList keys = receipts::writeOffMonthKeys(QStringLiteral("2023"), period);
        QCOMPARE(keys.size(), period.months);
        for (int p = 0; p < keys.size(); ++p)
            QCOMPARE(receipts::writeOffMonthPosition(keys[p], u"2023", period), p);
    }
}

void WriteOffPlacingTest::otherMonthTextsHaveNone_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("position");

    // 全年 is period 2, 上半年 0, 下半年 1, 第四季度 6.
    QTest::newRow("first of the year") << 2 << "202301" << 0;
    // Positions count from the period's first month: December in the full year is 11, July in the
    // second half is 0.
    QTest::newRow("last of the year") << 2 << "202312" << 11;
    QTest::newRow("second half starts in July") << 1 << "202307" << 0;
    QTest::newRow("July outside the first half") << 0 << "202307" << -1;
    QTest::newRow("September before the fourth quarter") << 6 << "202309" << -1;
    QTest::newRow("a thirteenth month") << 2 << "202313" << -1;
    QTest::newRow("month nought") << 2 << "202300" << -1;
    QTest::newRow("another year") << 2 << "202201" << -1;
    // Only the year plus exactly two ASCII digits matches: a short or long month, blanks or
    // full-width digits give -1.
    QTest::newRow("one digit of month") << 2 << "20231" << -1;
    QTest::newRow("three digits of month") << 2 << "2023011" << -1;
    QTest::newRow("a blank for the tens") << 2 << "2023 1" << -1;
    QTest::newRow("a trailing blank") << 2 << "202301 " << -1;
    QTest::newRow("full-width digits") << 2 << QStringLiteral("2023０１") << -1;
    QTest::newRow("empty") << 2 << "" << -1;
}

void WriteOffPlacingTest::otherMonthTextsHaveNone()
{
    QFETCH(int, period);
    QFETCH(QString, month);
    QFETCH(int, position);
    QCOMPARE(receipts::writeOffMonthPosition(month, u"2023", receipts::writeOffPeriod(period)), position);
}

void WriteOffPlacingTest::contractsFoundInAnyOrder_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QList<int>>("rows");

    // The list below: HT00 … HT19 in order, HT07 listed twice (rows 7 and 8).
    QTest::newRow("in the list's order")
        << QStringList { "HT00", "HT01", "HT02", "HT03" } << QList<int> { 0, 1, 2, 3 };
    // HT09 sits at 10 and HT10 at 11 because the second HT07 shifts every later contract down one
    // row.
    QTest::newRow("past contracts without bills")
        << QStringList { "HT00", "HT04", "HT09", "HT10" } << QList<int> { 0, 4, 10, 11 };
    QTest::newRow("backwards") << QStringList { "HT19", "HT12", "HT03", "HT00" } << QList<int> { 20, 13, 3, 0 };
    // A lookup far ahead does not stop later ones from finding earlier rows.
    QTest::newRow("far ahead, then on in order")
        << QStringList { "HT00", "HT17", "HT18", "HT01", "HT02" } << QList<int> { 0, 18, 19, 1, 2 };
    QTest::newRow("a number listed twice takes its last row")
        << QStringList { "HT06", "HT07", "HT09" } << QList<int> { 6, 8, 10 };
    // The same number asked again, with another between, still gives its last row.
    QTest::newRow("listed twice, met first") << QStringList { "HT07", "HT00", "HT07" } << QList<int> { 8, 0, 8 };
    // Matching is exact and case-sensitive: "ht02" and the empty text give -1, and a miss does not
    // disturb the lookups after it.
    QTest::newRow("a number not listed")
        << QStringList { "HT00", "HT99", "HT01", "", "ht02", "HT02" } << QList<int> { 0, -1, 1, -1, -1, 2 };
}

void WriteOffPlacingTest::contractsFoundInAnyOrder()
{
    QFETCH(QStringList, asked);
    QFETCH(QList<int>, rows);
    std::vector<receipts::WriteOffContract> contracts;
    // 21 rows: HT00 … HT19, with HT07 pushed twice.
    for (int i = 0; i < 20; ++i) {
        receipts::WriteOffContract k;
        k.number = QStringLiteral("HT%1").arg(i, 2, 10, QLatin1Char('0'));
        contracts.push_back(k);
        if (i == 7)
            contracts.push_back(k);
    }
    // One finder answers every number of a data row in turn, so each lookup follows those before
    // it.
    receipts::WriteOffContractFinder finder(contracts);
    QList<int> found;
    for (const QString &number : asked)
        found << finder.find(number);
    QCOMPARE(found, rows);
}

QTEST_MAIN(WriteOffPlacingTest)
#include "tst_write_off_placing.moc"
