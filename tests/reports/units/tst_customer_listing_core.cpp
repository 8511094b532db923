/*
 * Checks the pure parts of the customer listing without a database or window. These are the change
 * ratio between consecutive charge standards, the method and amount cells chosen from the charge
 * flags, and the rows built from query records. They also include the statement text with its
 * bound values, and how a GridStore is filled, totalled, widened and filtered. Grid cases set the
 * listing's format on a bare GridStore with PerCharMeasurer, fill it with fillListingGrid and
 * settle widths with settleListingColumns, so every width can be worked out by hand from character
 * counts. filterListingRows reads back a filled grid, and its result is fed to fillListingGrid
 * again.
 */
#include "platform/core/Money.h"
#include "platform/db/SqlDialect.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "reports/units/CustomerListing.h"

#include <QTest>

using namespace units;
using plat::Money;

namespace {

// Test inputs must parse; the optional is dereferenced without a check.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// A null pointer stands for a NULL field and gives no Money.
std::optional<Money> om(const char *text)
{
    if (!text)
        return std::nullopt;
    return m(text);
}

// 100 twips a character.
class PerCharMeasurer final : public plat::TextMeasurer
{
public:
    // Width is 100 twips per character, so "120" measures 300 and a 9-character method 900; the
    // height is a constant, since only widths are checked.
    double textWidth(const QString &text) const override { return 100.0 * text.size(); }
    double textHeight(const QString &) const override { return 240; }
};

QStringList rowsOf(const plat::GridStore &g)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList row(std::initializer_list<const char *> cells)
{
    QStringList out;
    for (const char *c : cells)
        out << QString::fromUtf8(c);
    // Pads to ListingColumns with empty cells, so the literals below can stop after their last
    // non-empty cell.
    while (out.size() < ListingColumns)
        out << QString();
    return out;
}

} // namespace

class CustomerListingCoreTest : public QObject
{
    Q_OBJECT

private slots:
    void changeRatio_data();
    void changeRatio();
    void chargeColumns_data();
    void chargeColumns();
    void ratiosFollowTheRecords();
    void queryBindsEveryBuildingAndTheMonth();
    void fillTotalsWidensAndSettles();
    void settledColumnsHoldEveryText();
    void filterSkipsTheTotalAndRenumbers();
};

void CustomerListingCoreTest::changeRatio_data()
{
    QTest::addColumn<QString>("previousContract");
    QTest::addColumn<QString>("previousItem");
    QTest::addColumn<QString>("previousPrice");
    QTest::addColumn<QString>("contract");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("price");
    // Expected text: a percent to two places, or empty when no ratio is shown.
    QTest::addColumn<QString>("ratio");
    // The ratio is (price − previous) / previous: (12 − 10) / 10 = 20.00%.
    QTest::addRow("rise 10 to 12") << "A"
                                   << "租金"
                                   << "10"
                                   << "A"
                                   << "租金"
                                   << "12"
                                   << "20.00%";
    // (9 − 12) / 12 = −25.00%.
    QTest::addRow("fall 12 to 9") << "A"
                                  << "租金"
                                  << "12"
                                  << "A"
                                  << "租金"
                                  << "9"
                                  << "-25.00%";
    QTest::addRow("fall 10 to 8") << "A"
                                  << "租金"
                                  << "10"
                                  << "A"
                                  << "租金"
                                  << "8"
                                  << "-20.00%";
    QTest::addRow("equal") << "A"
                           << "租金"
                           << "10"
                           << "A"
                           << "租金"
                           << "10"
                           << "0.00%";
    // From a previous price of 0 the ratio is the price over 100, so 35 reads 35.00%.
    QTest::addRow("from 0: price / 100") << "A"
                                         << "能耗"
                                         << "0"
                                         << "A"
                                         << "能耗"
                                         << "35"
                                         << "35.00%";
    QTest::addRow("down to 0") << "A"
                               << "能耗"
                               << "35"
                               << "A"
                               << "能耗"
                               << "0"
                               << "-100.00%";
    QTest::addRow("both 0") << "A"
                            << "能耗"
                            << "0"
                            << "A"
                            << "能耗"
                            << "0"
                            << "0.00%";
    // Only a rise from 0 shows as a percent: −5 after 0 reads 0.00%.
    QTest::addRow("fall from 0 to a credit") << "A"
                                             << "能耗"
                                             << "0"
                                             << "A"
                                             << "能耗"
                                             << "-5"
                                             << "0.00%";
    // (4 − 3) / 3 rounds to 33.33%.
    QTest::addRow("rise by a third") << "A"
                                     << "租金"
                                     << "3"
                                     << "A"
                                     << "租金"
                                     << "4"
                                     << "33.33%";
    // A change of item or contract starts a new group with an empty ratio.
    QTest::addRow("new item") << "A"
                              << "租金"
                              << "10"
                              << "A"
                              << "水费"
                              << "12"
                              << "";
    QTest::addRow("new contract, same item") << "A"
                                             << "租金"
                                             << "10"
                                             << "B"
                                             << "租金"
                                             << "12"
                                             << "";
    // The first row has no previous record, passed as empty contract and item with price 0.
    QTest::addRow("first row of the listing") << ""
                                              << ""
                                              << "0"
                                              << "A"
                                              << "租金"
                                              << "12"
                                              << "";
    // A NULL item is the empty text: it starts its own group after a named one.
    QTest::addRow("no item after a named one") << "A"
                                               << "租金"
                                               << "10"
                                               << "A"
                                               << ""
                                               << "10"
                                               << "";
    // Two empty items are the same group, so the ratio shows: (12 − 10) / 10.
    QTest::addRow("two rows without item") << "A"
                                           << ""
                                           << "10"
                                           << "A"
                                           << ""
                                           << "12"
                                           << "20.00%";
    // A NULL price counts as 0.
    QTest::addRow("price NULL after 10") << "A"
                                         << "租金"
                                         << "10"
                                         << "A"
                                         << "租金"
                                         << "0"
                                         << "-100.00%";
    // Item names compare case-sensitively, so "Rent" and "rent" are different groups.
    QTest::addRow("item names differ in case") << "A"
                                               << "Rent"
                                               << "10"
                                               << "A"
                                               << "rent"
                                               << "12"
                                               << "";
}

void CustomerListingCoreTest::changeRatio()
{
    QFETCH(QString, previousContract);
    QFETCH(QString, previousItem);
    QFETCH(QString, previousPrice);
    QFETCH(QString, contract);
    QFETCH(QString, item);
    QFETCH(QString, price);
    QFETCH(QString, ratio);
    QCOMPARE(units::changeRatio(
                 previousContract, previousItem, *Money::parse(previousPrice), contract, item, *Money::parse(price)),
        ratio);
}

void CustomerListingCoreTest::chargeColumns_data()
{
    // Four flags in the order passed to chargingMethodOf: by day, by quantity, by area, by meter
    // reading.
    QTest::addColumn<QVariantList>("flags");
    QTest::addColumn<QString>("fixedAmount"); // "-" for NULL
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("amount");
    const QVariant null;
    // By day and by fixed amount show the fixed amount to two places; the other methods show the
    // price as written, e.g. "3.5".
    QTest::addRow("by day: the fixed amount") << QVariantList { 1, 0, 0, 0 } << "1500"
                                              << "3"
                                              << "按天计费"
                                              << "1500.00";
    QTest::addRow("by quantity: the price as it is") << QVariantList { 0, 1, 0, 0 } << "1500"
                                                     << "3.5"
                                                     << "按实际发生数×单价"
                                                     << "3.5";
    QTest::addRow("by area") << QVariantList { 0, 0, 1, 0 } << "1500"
                             << "8.5"
                             << "租赁面积×单价×数量"
                             << "8.5";
    QTest::addRow("by meter reading, whole price") << QVariantList { 0, 0, 0, 1 } << "0"
                                                   << "12"
                                                   << "按抄见数×单价"
                                                   << "12";
    QTest::addRow("none: the fixed amount") << QVariantList { 0, 0, 0, 0 } << "425.5"
                                            << "8"
                                            << "按固定金额"
                                            << "425.50";
    QTest::addRow("NULL flags count as not set") << QVariantList { null, null, null, null } << "0"
                                                 << "8"
                                                 << "按固定金额"
                                                 << "0.00";
    // Flags are tried in order and the first equal to 1 wins; 0, 2 and NULL all count as not set.
    QTest::addRow("the first set flag wins") << QVariantList { 0, 1, 1, 1 } << "10"
                                             << "2"
                                             << "按实际发生数×单价"
                                             << "2";
    QTest::addRow("by day before all others") << QVariantList { 1, 1, 1, 1 } << "10"
                                              << "2"
                                              << "按天计费"
                                              << "10.00";
    QTest::addRow("a flag other than 1 is not set") << QVariantList { 2, 0, 0, 0 } << "10"
                                                    << "2"
                                                    << "按固定金额"
                                                    << "10.00";
    // A NULL value where the method needs one gives an empty amount, not 0.00.
    QTest::addRow("NULL fixed amount") << QVariantList { 0, 0, 0, 0 } << "-"
                                       << "2"
                                       << "按固定金额"
                                       << "";
    QTest::addRow("by day, NULL fixed amount") << QVariantList { 1, 0, 0, 0 } << "-"
                                               << "2"
                                               << "按天计费"
                                               << "";
    QTest::addRow("by quantity, NULL price") << QVariantList { 0, 1, 0, 0 } << "10"
                                             << "-"
                                             << "按实际发生数×单价"
                                             << "";
}

void CustomerListingCoreTest::chargeColumns()
{
    QFETCH(QVariantList, flags);
    QFETCH(QString, fixedAmount);
    QFETCH(QString, price);
    QFETCH(QString, method);
    QFETCH(QString, amount);
    // Maps "-" to no value and parses anything else.
    auto orNull = [](const QString &t) { return t == QLatin1String("-") ? std::nullopt : Money::parse(t); };
    const ChargeCells cells
        = chargeCells(chargingMethodOf(flags[0], flags[1], flags[2], flags[3]), orNull(fixedAmount), orNull(price));
    QCOMPARE(cells.method, method);
    QCOMPARE(cells.amount, amount);
}

void CustomerListingCoreTest::ratiosFollowTheRecords()
{
    // Sets only contract, item, price and fixed amount; null pointers leave price or fixed amount
    // NULL.
    auto rec = [](const char *contract, const char *item, const char *price, const char *fixed) {
        ListingRecord r;
        r.contract = QString::fromUtf8(contract);
        r.item = QString::fromUtf8(item);
        r.price = om(price);
        r.fixedAmount = om(fixed);
        return r;
    };
    // A contract with no standard rows: customer and amount set, while item, price and fixed
    // amount are left unset.
    ListingRecord noStandards;
    noStandards.contract = QStringLiteral("B");
    noStandards.customer = QStringLiteral("乙");
    noStandards.amount = m("3000.456");
    // Row 2 rises 10 → 12 (20.00%). Row 3's empty item and row 4's 能耗 each start a group. Row 5
    // follows row 4's NULL price, counted as 0, so 35 shows 35.00%. B and C are new contracts with
    // no ratio.
    const std::vector<ListingRecord> records = {
        rec("A", "租金", "10", "100"),
        rec("A", "租金", "12", "120"),
        rec("A", "", "12", "1"),
        rec("A", "能耗", nullptr, nullptr),
        rec("A", "能耗", "35", "5"),
        noStandards,
        rec("C", "能耗", "35", "7"),
    };
    // Rows are numbered from 1 in record order; B's amount 3000.456 prints as 3000.46.
    const std::vector<QStringList> rows = listingRows(records);
    QStringList got;
    for (const QStringList &r : rows)
        got << r.join(QLatin1Char('|'));
    // Area and amount read "0" when NULL; price and amount empty when NULL.
    QCOMPARE(got,
        QStringList({
            "1|A|||0|0|||租金|||按固定金额|10.00|100.00||",
            "2|A|||0|0|||租金|||按固定金额|12.00|120.00|20.00%|",
            "3|A|||0|0||||||按固定金额|12.00|1.00||",
            "4|A|||0|0|||能耗|||按固定金额||||",
            "5|A|||0|0|||能耗|||按固定金额|35.00|5.00|35.00%|",
            "6|B|乙||0|3000.46||||||按固定金额||||",
            "7|C|||0|0|||能耗|||按固定金额|35.00|7.00||",
        }));
}

void CustomerListingCoreTest::queryBindsEveryBuildingAndTheMonth()
{
    // A building code carrying quote-and-or text is bound, not pasted, so the statement text is
    // the same as for any codes.
    const db::SqlText q = customerListingQuery(db::SqlDialect(db::SqlDialect::Kind::SqlServer2000),
        { QStringLiteral("12"), QStringLiteral("15') or ('1'='1") }, QStringLiteral("202405"));
    // Two '?' for the two buildings and one for the month. Convert(Char(6), date, 112) cuts the
    // yyyymmdd form to yyyymm, so contracts starting in or before 202405 pass. The HD subquery
    // keeps each contract's lowest unit ID, giving one building and floor per contract to filter
    // and sort on.
    QCOMPARE(q.sql,
        QStringLiteral(
            "Select 合同信息.合同编号,合同信息.对方单位,合同信息.座落,合同信息.面积,合同信息.合同金额,合同信息."
            "起租日期 as 合同生效日期,合同信息.终止日期 as 合同终止日期, 合同收费标准设置.收费项目名称,"
            "合同收费标准设置.起始日期,合同收费标准设置.终止日期,合同收费标准设置.按天计费,合同收费标准设置."
            "按数量,  合同收费标准设置.按面积,合同收费标准设置.按抄见数,合同收费标准设置.固定金额,"
            "合同收费标准设置.单价,客户信息.主营范围 From 合同信息 Left Join 合同收费标准设置 On "
            "合同信息.合同编号=合同收费标准设置.合同编号  Left Join 客户信息 On "
            "合同信息.客户编号=客户信息.客户编号 Inner Join (Select 合同ID,MIN(单元ID) AS S_ID From "
            "合同单元信息 Group By 合同ID) AS HD on 合同信息.ID=HD.合同ID  Inner Join 室表 On "
            "HD.S_ID=室表.S_ID  Where 室表.L_ID In (?,?) AND Convert(Char(6),合同信息.起租日期,112)<=? "
            "Order by 室表.层次,合同信息.合同编号,合同收费标准设置.收费项目名称,合同收费标准设置.起始日期"));
    // Values bind in placeholder order: buildings, then the month.
    QCOMPARE(q.params, QVariantList({ "12", "15') or ('1'='1", "202405" }));
}

void CustomerListingCoreTest::fillTotalsWidensAndSettles()
{
    plat::GridStore g;
    g.setFormatString(QString::fromUtf8(ListingFormat), PerCharMeasurer());
    g.setRows(1);
    g.setFixedCols(4);
    // A listing from an earlier run is cut away.
    g.setRows(4);
    g.setTextMatrix(3, 1, QStringLiteral("旧"));
    const std::vector<QStringList> rows = {
        row({ "1", "A", "甲", "一号楼", "100.00", "0", "", "", "租金", "", "", "按固定金额", "10.00", "1000.00" }),
        row({ "2", "A", "甲", "一号楼", "100.00", "0", "", "", "水费", "", "", "按实际发生数×单价", "3.50", "3.5" }),
        row({ "3", "B", "乙", "二号楼", "0", "0", "", "", "", "", "", "按固定金额", "", "" }),
        row({ "4", "C", "丙", "三号楼", "0", "0", "", "", "电", "", "", "按抄见数×单价", "0.10", "0.1", "",
            "一个很长很长的主营范围" }),
    };
    // Returns the number of listing rows written.
    QCOMPARE(fillListingGrid(g, rows), 4);
    settleListingColumns(g, PerCharMeasurer());
    // 1 header + 4 rows + 1 total = 6 rows.
    QCOMPARE(g.rows(), 6);
    // Fixed amounts and prices alike: 1000 + 3.5 + 0 + 0.1.
    QCOMPARE(rowsOf(g).last(), QStringLiteral("|合计||||||||||||1003.60||"));
    // Columns 1 to 3 keep their set widths of 1500, 3000 and 4000 when their texts are narrower;
    // other columns widen to their widest text + 90.
    QCOMPARE(g.colWidth(1), 1500);
    QCOMPARE(g.colWidth(2), 3000);
    QCOMPARE(g.colWidth(3), 4000);
    QCOMPARE(g.colWidth(11), 9 * 100 + 90); // "按实际发生数×单价" is wider than its header
    // The 11-character business scope in column 15 needs 1100 + 90.
    QCOMPARE(g.colWidth(15), 11 * 100 + 90);
    QCOMPARE(g.colWidth(4), 6 * 100 + 90); // "100.00" against the header's 4 + 90
    // Merging is limited to columns 1 to 3 (contract, customer, building).
    QCOMPARE(g.mergeCells(), plat::merge::RestrictColumns);
    QVERIFY(g.mergeCol(1) && g.mergeCol(2) && g.mergeCol(3));
    QVERIFY(!g.mergeCol(0) && !g.mergeCol(4));

    // Nothing found: the header only, no total.
    QCOMPARE(fillListingGrid(g, {}), 0);
    QCOMPARE(g.rows(), 1);
}

// Row numbers of three digits, a name longer than the set 3000 twips and a total longer than every
// line: each column ends at least as wide as its widest text + 90, the set widths the least.
void CustomerListingCoreTest::settledColumnsHoldEveryText()
{
    plat::GridStore g;
    g.setFormatString(QString::fromUtf8(ListingFormat), PerCharMeasurer());
    g.setRows(1);
    g.setFixedCols(4);
    std::vector<QStringList> rows;
    // 120 rows, each with amount 99999.99, the seventh with a 36-character customer name.
    for (int i = 1; i <= 120; ++i) {
        rows.push_back(row({ "", "HT0001", i == 7 ? "上海一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十有限公司" : "甲",
            "一号楼", "100.00", "0", "", "", "租金", "", "", "按固定金额", "10.00", "99999.99" }));
        // Numbered 1 … 120, so column 0's widest text is "120".
        rows.back()[0] = QString::number(i);
    }
    fillListingGrid(g, rows);
    settleListingColumns(g, PerCharMeasurer());
    // 120 × 99999.99 = 11999998.80, 11 characters, which sets the amount column to 1190.
    QCOMPARE(g.textMatrix(g.rows() - 1, ListingAmountCol), QStringLiteral("11999998.80"));
    QCOMPARE(g.colWidth(0), 3 * 100 + 90); // "120"
    QCOMPARE(g.colWidth(1), 1500);
    // The 36-character name needs 3690, past the set 3000.
    QCOMPARE(g.colWidth(2), 36 * 100 + 90);
    QCOMPARE(g.colWidth(3), 4000);
    QCOMPARE(g.colWidth(ListingAmountCol), 11 * 100 + 90);

    // The filter grid settles alike: its own numbers and total.
    plat::GridStore found;
    found.setFormatString(QString::fromUtf8(ListingFormat), PerCharMeasurer());
    found.setRows(1);
    // The filter keeps only the long-name row, renumbered as 1, and the new grid gets its own
    // total.
    fillListingGrid(found, filterListingRows(g, QStringLiteral("有限公司")));
    settleListingColumns(found, PerCharMeasurer());
    QCOMPARE(found.colWidth(2), 36 * 100 + 90);
    // Its total is the one amount, 99999.99: 8 characters, 890.
    QCOMPARE(found.colWidth(ListingAmountCol), 8 * 100 + 90);
}

void CustomerListingCoreTest::filterSkipsTheTotalAndRenumbers()
{
    plat::GridStore g;
    g.setFormatString(QString::fromUtf8(ListingFormat), PerCharMeasurer());
    g.setRows(1);
    const std::vector<QStringList> rows = {
        row({ "1", "A", "张三公司", "一号楼", "0", "0", "", "", "租金", "", "", "按固定金额", "10.00", "100.00", "" }),
        row({ "2", "A", "张三公司", "一号楼", "0", "0", "", "", "租金", "", "", "按固定金额", "12.00", "120.00",
            "20.00%" }),
        row({ "3", "B", "Acme Ltd", "", "0", "0", "", "", "", "", "", "按固定金额", "", "" }),
        row({ "4", "C", "李四", "", "0", "0", "", "", "", "", "", "按固定金额", "", "" }),
    };
    fillListingGrid(g, rows);
    // Reads number, customer and ratio (column 14) of each found row.
    auto numbersAndCustomers = [](const std::vector<QStringList> &found) {
        QStringList out;
        for (const QStringList &r : found)
            out << r[0] + QLatin1Char(' ') + r[2] + QLatin1Char(' ') + r[14];
        return out;
    };
    // Matches are found in column 2 and renumbered from 1; other cells, such as the ratio, come
    // across as they were.
    QCOMPARE(numbersAndCustomers(filterListingRows(g, QStringLiteral("张"))),
        QStringList({ "1 张三公司 ", "2 张三公司 20.00%" }));
    QCOMPARE(numbersAndCustomers(filterListingRows(g, QStringLiteral("Acme"))), QStringList({ "1 Acme Ltd " }));
    // Matching is case-sensitive.
    QCOMPARE(numbersAndCustomers(filterListingRows(g, QStringLiteral("acme"))), QStringList());
    // The total row's "合计" sits in column 1; a customer text never reaches it.
    QCOMPARE(numbersAndCustomers(filterListingRows(g, QStringLiteral("四"))), QStringList({ "1 李四 " }));
    // Even with a customer text in its column 2, the total row is not matched: only the one 李四
    // line comes back.
    g.setTextMatrix(g.rows() - 1, 2, QStringLiteral("李四"));
    QCOMPARE(filterListingRows(g, QStringLiteral("李")).size(), size_t(1));
    // A listing with its header only gives nothing.
    plat::GridStore empty;
    empty.setFormatString(QString::fromUtf8(ListingFormat), PerCharMeasurer());
    empty.setRows(1);
    // Header only: there are no rows to search.
    QCOMPARE(filterListingRows(empty, QStringLiteral("张")).size(), size_t(0));
}

QTEST_GUILESS_MAIN(CustomerListingCoreTest)
#include "tst_customer_listing_core.moc"
