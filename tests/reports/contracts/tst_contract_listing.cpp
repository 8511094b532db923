/*
 * Checks contract listings: the statement that contractListingStatement builds from a
 * ListingFilter for each choice, department and date column, the rows that ListContracts writes
 * into a GridStore, the cell text of a row of values, column widths, and the SQL Server text with
 * its bound parameters. Grids are measured with FixedMeasurer, so widths in twips follow directly
 * from character counts. Each listing runs against the fixture that initTestCase loads and opens
 * once, with today fixed at Today so day windows give the same rows on every run.
 */
#include "TestDatabase.h"
#include "platform/core/PlatformError.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "reports/contracts/ContractListing.h"

#include <QFile>
#include <QTest>

using contracts::DateColumn;
using contracts::ListingChoice;
using contracts::ListingFilter;

Q_DECLARE_METATYPE(ListingChoice)
Q_DECLARE_METATYPE(DateColumn)

namespace {

// The fixture is dated around this day; 60 days on is 2024-08-14.
const QDate Today(2024, 6, 15);

// Measures every character as 100 twips.
class FixedMeasurer final : public plat::TextMeasurer
{
public:
    // Every character counts as 100 twips and every text as 180 high, so an expected width is 100
    // times the length plus the grid's margin.
    double textWidth(const QString &text) const override { return 100.0 * text.size(); }
    double textHeight(const QString &) const override { return 180; }
};

void prepare(plat::GridStore &g)
{
    // One fixed row and one fixed column with a single row: data rows start at 1, column 0 holds
    // the row number and column 1 the contract number.
    g.setFormatString(contracts::ContractGridFormat, FixedMeasurer());
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setRows(1);
}

// Collects column 1 of every data row, the contract numbers in listing order.
QStringList numbersIn(const plat::GridStore &g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.textMatrix(r, 1);
    return out;
}

// Today is always set, so due-date and expiry windows are measured from the same day whatever the
// clock says.
ListingFilter filter(bool whole, const QString &department, ListingChoice choice, const QString &days = "60",
    DateColumn column = DateColumn::Effective, QDate from = Today, QDate to = Today)
{
    ListingFilter f;
    f.wholeCompany = whole;
    f.department = department;
    f.choice = choice;
    f.days = days;
    f.dateColumn = column;
    f.from = from;
    f.to = to;
    f.today = Today;
    return f;
}

} // namespace

class ContractListingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listing_data();
    void listing();
    void leadingWholeNumber_data();
    void leadingWholeNumber();
    void rowCells();
    void nullValuesAreEmptyText();
    void widthsOnlyGrow();
    void failedStatementKeepsPreviousListing();
    void sqlServerText_data();
    void sqlServerText();

private:
    TestDatabase m_db;
};

void ContractListingTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/contracts/fixtures/contracts.sql")), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
}

void ContractListingTest::listing_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("department");
    QTest::addColumn<ListingChoice>("choice");
    QTest::addColumn<QString>("days");
    QTest::addColumn<DateColumn>("column");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("numbers");

    const QDate jan1(2024, 1, 1), jun30(2024, 6, 30), apr1(2024, 4, 1), may31(2024, 5, 31);
    const auto E = DateColumn::Effective;
    auto row
        = [&](const char *name, bool whole, const char *dept, ListingChoice choice, const char *days,
              const char *numbers, DateColumn column = DateColumn::Effective, QDate from = Today, QDate to = Today) {
              QTest::newRow(name) << whole << QString::fromUtf8(dept) << choice << QString::fromUtf8(days) << column
                                  << from << to << QString::fromUtf8(numbers);
          };
    row("in force, one department, no leases", false, "0104", ListingChoice::InForce, "60", "C01 C02 C03");
    row("in force, no sub-departments", false, "01", ListingChoice::InForce, "60", "");
    row("in force, empty department", false, "", ListingChoice::InForce, "60", "C12");
    row("in force, whole company, no leases", true, "0104", ListingChoice::InForce, "60", "C01 C02 C03 C12 C13");
    row("payables 60 days, overdue counts, closed not", false, "0104", ListingChoice::PayablesDue, "60", "C01");
    // Only the leading digits of the days text count, so "120天" is 120.
    row("payables 120 days", false, "0104", ListingChoice::PayablesDue, "120天", "C01 C02");
    row("payables, empty days is today", false, "0104", ListingChoice::PayablesDue, "", "C01");
    row("payables, days not a number is today", false, "0104", ListingChoice::PayablesDue, "abc", "C01");
    row("payables, negative days", false, "0104", ListingChoice::PayablesDue, "-30", "");
    // The day count is capped at 1000000, so a huge text lists what any far window would.
    row("payables, days far ahead", false, "0104", ListingChoice::PayablesDue, "99999999", "C01 C02");
    row("payables, days far back", false, "0104", ListingChoice::PayablesDue, "-99999999", "");
    row("payables, whole company", true, "", ListingChoice::PayablesDue, "60", "C01 C13");
    row("receivables, one department leaves leases out", false, "0104", ListingChoice::ReceivablesDue, "60", "C03");
    row("receivables, whole company takes leases", true, "", ListingChoice::ReceivablesDue, "60", "C03 C04");
    row("receivables, whole company, later instalment", true, "", ListingChoice::ReceivablesDue, "120", "C03 C04 C12");
    row("expiring within 60 days, past ones too", false, "0104", ListingChoice::Expiring, "60", "C02 C03");
    row("expiring, whole company", true, "", ListingChoice::Expiring, "60", "C02 C03 C13");
    row("overdue still in force", false, "0104", ListingChoice::Overdue, "60", "C03");
    row("ended by effective date, department", false, "0104", ListingChoice::Ended, "60", "C08 C10", E, jan1, jun30);
    row("ended by stop date, both texts, department", false, "0104", ListingChoice::Ended, "60", "C09 C10",
        DateColumn::Stopped, apr1, may31);
    row("ended by stop date, both texts, whole company, no leases", true, "", ListingChoice::Ended, "60", "C09 C10 C11",
        DateColumn::Stopped, apr1, may31);
    row("ended by effective date, whole company", true, "", ListingChoice::Ended, "60", "C08 C10 C11", E, jan1, jun30);
    row("ended by end date, both ends included", false, "0104", ListingChoice::Ended, "60", "C08", DateColumn::End,
        may31, may31);
    // A range whose start is after its end matches nothing rather than being swapped.
    row("ended, reversed range finds nothing", false, "0104", ListingChoice::Ended, "60", "", E, jun30, jan1);
    row("being signed, department", false, "0104", ListingChoice::BeingSigned, "60", "C05 C06");
    row("being signed, whole company", true, "", ListingChoice::BeingSigned, "60", "C05 C06 C07");
    row("all, department", false, "0104", ListingChoice::All, "60", "C01 C02 C03 C05 C06 C08 C09 C10");
    row("all, whole company without leases", true, "", ListingChoice::All, "60",
        "C01 C02 C03 C05 C06 C07 C08 C09 C10 C11 C12 C13");
}

void ContractListingTest::listing()
{
    QFETCH(bool, whole);
    QFETCH(QString, department);
    QFETCH(ListingChoice, choice);
    QFETCH(QString, days);
    QFETCH(DateColumn, column);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, numbers);

    plat::GridStore g;
    prepare(g);
    const db::SqlText sql = contracts::contractListingStatement(
        filter(whole, department, choice, days, column, from, to), db::DbConnection().dialect());
    const int n = contracts::ListContracts(g, FixedMeasurer(), sql);
    QCOMPARE(numbersIn(g).join(QLatin1Char(' ')), numbers);
    // The count returned equals the data rows, excluding the header row.
    QCOMPARE(n, g.rows() - 1);
    // Numbered from 1; the current row is the last.
    for (int r = 1; r < g.rows(); ++r)
        QCOMPARE(g.textMatrix(r, 0), QString::number(r));
    // With no rows there is no current row to check.
    if (n > 0)
        QCOMPARE(g.row(), g.rows() - 1);
}

void ContractListingTest::leadingWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("plain") << "60" << 60;
    QTest::newRow("leading blanks") << "  45" << 45;
    QTest::newRow("trailing text") << "30天" << 30;
    QTest::newRow("decimal part dropped") << "7.9" << 7;
    QTest::newRow("negative") << "-12" << -12;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("text") << "abc" << 0;
    QTest::newRow("sign alone") << "-" << 0;
    // Overflowing text is capped at 1000000 instead of wrapping.
    QTest::newRow("huge is capped") << "99999999999999999999" << 1000000;
}

void ContractListingTest::leadingWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(contracts::leadingWholeNumber(text), number);
}

void ContractListingTest::rowCells()
{
    plat::GridStore g;
    prepare(g);
    contracts::ListContracts(g, FixedMeasurer(),
        contracts::contractListingStatement(
            filter(false, "0104", ListingChoice::PayablesDue), db::DbConnection().dialect()));
    QCOMPARE(g.rows(), 2);
    QStringList cells;
    for (int c = 0; c < g.cols(); ++c)
        cells << g.textMatrix(1, c);
    QCOMPARE(cells,
        QStringList({ "1", "C01", "办公用品采购", "采购合同", "付款合同", "12345.60", "文具公司", "沁澜银行", "1001",
            "2024-01-05", "2024-01-10", "12", "2024-12-31", "", "履行中", "张三", "李四", "C21", "2023-12-20",
            "2023-12-28", "1", "6601", "1" }));
}

void ContractListingTest::nullValuesAreEmptyText()
{
    // The company's server allows nulls the schema here forbids: none of them stops a listing.
    contracts::ContractValues values;
    values[9] = QVariant(QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    values[8] = QVariant(QStringLiteral("2024-03-01 00:00:00"));
    values[11] = QVariant(QStringLiteral("2024-03-05T10:30:00"));
    values[17] = QVariant(QStringLiteral("2024-02-30"));
    // Cell c shows values[c - 1], because cell 0 holds the row number passed in (7 here).
    const QStringList cells = contracts::contractRowCells(values, 7);
    QCOMPARE(cells.size(), contracts::ContractGridCols);
    QCOMPARE(cells[0], QStringLiteral("7"));
    // A server's date value is shown in the default date text.
    QCOMPARE(cells[10], QStringLiteral("2024-03-02"));
    QCOMPARE(cells[9], QStringLiteral("2024-03-01"));
    QCOMPARE(cells[12], QStringLiteral("2024-03-05 10:30:00"));
    // A text that is not a valid date is kept as it stands instead of emptying the cell.
    QCOMPARE(cells[18], QStringLiteral("2024-02-30")); // no date: shown as stored
    // Every listed cell whose value was never set comes out as empty text.
    for (int c : { 1, 2, 3, 4, 5, 6, 13, 21, 22 })
        QCOMPARE(cells[c], QString());
}

void ContractListingTest::widthsOnlyGrow()
{
    plat::GridStore g;
    prepare(g);
    const int headerWidth = g.colWidth(2); // "合同名称": 4 × 100 + 90
    QCOMPARE(headerWidth, 490);
    const auto dialect = db::DbConnection().dialect();
    contracts::ListContracts(
        g, FixedMeasurer(), contracts::contractListingStatement(filter(true, "", ListingChoice::All), dialect));
    QCOMPARE(g.colWidth(2), 690); // "办公用品采购", the longest name
    QCOMPARE(g.colWidth(5), 990); // "150000.00"
    // The hidden columns are never widened.
    for (int c = contracts::HiddenColsFrom; c < contracts::ContractGridCols; ++c)
        QCOMPARE(g.colWidth(c), 90);

    contracts::ListContracts(
        g, FixedMeasurer(), contracts::contractListingStatement(filter(false, "", ListingChoice::InForce), dialect));
    // The second listing's texts are shorter, yet the widths from the first stay, so widths are
    // never narrowed.
    QCOMPARE(numbersIn(g), QStringList({ "C12" }));
    QCOMPARE(g.colWidth(2), 690);
    QCOMPARE(g.colWidth(5), 990);
}

void ContractListingTest::failedStatementKeepsPreviousListing()
{
    plat::GridStore g;
    prepare(g);
    contracts::ListContracts(g, FixedMeasurer(),
        contracts::contractListingStatement(
            filter(false, "0104", ListingChoice::InForce), db::DbConnection().dialect()));
    // Three data rows plus the header.
    QCOMPARE(g.rows(), 4);
    QVERIFY_THROWS_EXCEPTION(plat::PlatformError,
        contracts::ListContracts(g, FixedMeasurer(), db::SqlText(QStringLiteral("Select * From 无此表"))));
    // The failed statement throws before the grid is touched, so the earlier rows are still there.
    QCOMPARE(numbersIn(g), QStringList({ "C01", "C02", "C03" }));
}

void ContractListingTest::sqlServerText_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<ListingChoice>("choice");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");

    const QString select = QStringLiteral("Select  合同信息.*,合同类型.对应科目,合同类型.合同类型 AS "
                                          "合同类型名称,合同类型.合同类别 From 合同信息 Inner JoIn 合同类型 "
                                          "On 合同信息.合同类型=合同类型.合同类型编号");
    // Every filter value, the department text with its quote included, is bound as a ? parameter
    // and never written into the SQL text; dates are bound as yyyyMMdd text.
    QTest::newRow("department payables") << false << ListingChoice::PayablesDue
                                         << select
            + QStringLiteral(
                " Where 合同类型.合同类型<>? AND 对应部门=? AND (合同状态 = ?) AND 合同类型.合同类别=? AND 合同编号 In "
                "(Select 合同编号 From 合同付款计划表 Where (余额 > 0) AND 付款日期<=?) Order By 合同信息.ID")
                                         << QVariantList { "租赁合同", "0104'; --", "履行中", "付款合同", "20240814" };
    // For the whole company the department condition is left out, and an ended listing binds the
    // end of the range before its start.
    QTest::newRow("whole company ended") << true << ListingChoice::Ended
                                         << select
            + QStringLiteral(" Where 合同类型.合同类型<>? AND (合同状态 = ? Or 合同状态 = ? Or 合同状态 = ?) AND "
                             "合同中止日期<=? AND "
                             "合同中止日期>=? Order By 合同信息.ID")
                                         << QVariantList { "租赁合同", "已中止", "中止", "履行完成", "20240531",
                                                "20240401" };
}

void ContractListingTest::sqlServerText()
{
    QFETCH(bool, whole);
    QFETCH(ListingChoice, choice);
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    const db::SqlText text = contracts::contractListingStatement(
        filter(whole, "0104'; --", choice, "60", DateColumn::Stopped, QDate(2024, 4, 1), QDate(2024, 5, 31)),
        db::SqlDialect(db::SqlDialect::Kind::SqlServer2005));
    QCOMPARE(text.sql, sql);
    QCOMPARE(text.params, params);
}

QTEST_MAIN(ContractListingTest)
#include "tst_contract_listing.moc"
