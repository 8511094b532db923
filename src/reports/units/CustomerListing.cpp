/*
 * Reads the customer listing from the database, turns it into display rows and puts those rows
 * into a grid with a total row. readCustomerListing runs customerListingQuery and keeps NULL
 * amounts as empty optionals. listingRows then walks the records in query order, carrying the
 * previous row's contract, item and price so changeRatio compares consecutive periods of one item.
 * fillListingGrid writes the rows and sums column 13, and settleListingColumns is called after it
 * to size and merge columns. filterListingRows reads a filled grid back, skipping header and total
 * row, for a second fill.
 */
#include "reports/units/CustomerListing.h"

#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "services/GridServices.h"

namespace units {

const char *const ListingFormat
    = "序|<合同编号|<客户名称|<座落|>租赁面积|>合同金额|<合同起始日期|<合同终止日期|<收费项目|<起始日期|<终止日期|"
      "<收费方式|>单价|>标准金额|>变动比例|<主营范围";

namespace {

    // A NULL amount stays empty, so the cell helpers can show "0" or nothing instead of a figure.
    std::optional<plat::Money> moneyOrNull(const QVariant &v)
    {
        if (v.isNull())
            return std::nullopt;
        return plat::Money::fromVariant(v);
    }

    // A date in the default date text; a value that is not a date is shown as it stands.
    QString dateCell(const QVariant &v)
    {
        if (v.isNull())
            return QString();
        // Text that does not parse as a date keeps its own form rather than becoming an empty
        // cell.
        const QDateTime d = plat::vb::parseDateTime(v.toString());
        return d.isValid() ? plat::vb::dateText(d) : v.toString();
    }

    // Only the value 1 sets a method; NULL, 0, 2 or any other value leave it unset.
    bool isSet(const QVariant &flag) { return !flag.isNull() && flag.toInt() == 1; }

    // Used for area and contract amount, where a missing figure shows as "0".
    QString amountOrZero(const std::optional<plat::Money> &m)
    {
        return m ? plat::vb::format(*m, QStringLiteral("#0.00")) : QStringLiteral("0");
    }

    // Used for price and fixed amount, where a missing figure leaves the cell empty.
    QString amountOrEmpty(const std::optional<plat::Money> &m)
    {
        return m ? plat::vb::format(*m, QStringLiteral("#0.00")) : QString();
    }

} // namespace

db::SqlText customerListingQuery(const db::SqlDialect &dialect, const QStringList &buildingIds, const QString &month)
{
    db::SqlText sql(QStringLiteral(
        "Select 合同信息.合同编号,合同信息.对方单位,合同信息.座落,合同信息.面积,合同信息.合同金额,"
        "合同信息.起租日期 as 合同生效日期,合同信息.终止日期 as 合同终止日期,"
        " 合同收费标准设置.收费项目名称,合同收费标准设置.起始日期,合同收费标准设置.终止日期,"
        "合同收费标准设置.按天计费,合同收费标准设置.按数量, "
        " 合同收费标准设置.按面积,合同收费标准设置.按抄见数,合同收费标准设置.固定金额,合同收费标准设置.单价,"
        "客户信息.主营范围"
        " From 合同信息 Left Join 合同收费标准设置 On 合同信息.合同编号=合同收费标准设置.合同编号 "
        " Left Join 客户信息 On 合同信息.客户编号=客户信息.客户编号"
        " Inner Join (Select 合同ID,MIN(单元ID) AS S_ID From 合同单元信息 Group By 合同ID) AS HD"
        " on 合同信息.ID=HD.合同ID "
        " Inner Join 室表 On HD.S_ID=室表.S_ID "
        " Where 室表.L_ID In "));
    sql += db::inList(buildingIds);
    // The dialect turns the lease start into its year-month form, which is compared with the bound
    // month, so a lease starting on any day of that month is included.
    sql += db::SqlText(
        QStringLiteral(" AND %1<=?").arg(dialect.yyyymm(QStringLiteral("合同信息.起租日期"))), { month });
    // The standards of one contract by item and period: each ratio then compares consecutive
    // periods of one item, whatever order the server would pick.
    sql += QStringLiteral(
        " Order by 室表.层次,合同信息.合同编号,合同收费标准设置.收费项目名称,合同收费标准设置.起始日期");
    return sql;
}

ChargingMethod chargingMethodOf(
    const QVariant &byDay, const QVariant &byQuantity, const QVariant &byArea, const QVariant &byReading)
{
    if (isSet(byDay))
        return ChargingMethod::ByDay;
    if (isSet(byQuantity))
        return ChargingMethod::ByQuantity;
    if (isSet(byArea))
        return ChargingMethod::ByArea;
    if (isSet(byReading))
        return ChargingMethod::ByReading;
    // No flag set, including all four NULL, means a fixed amount.
    return ChargingMethod::FixedAmount;
}

ChargeCells chargeCells(
    ChargingMethod method, const std::optional<plat::Money> &fixedAmount, const std::optional<plat::Money> &price)
{
    // The price is shown as plain number text, not "#0.00", unlike the fixed amount.
    const QString priceText = price ? price->toString() : QString();
    switch (method) {
    case ChargingMethod::ByDay:
        return { QStringLiteral("按天计费"), amountOrEmpty(fixedAmount) };
    case ChargingMethod::ByQuantity:
        return { QStringLiteral("按实际发生数×单价"), priceText };
    case ChargingMethod::ByArea:
        return { QStringLiteral("租赁面积×单价×数量"), priceText };
    case ChargingMethod::ByReading:
        return { QStringLiteral("按抄见数×单价"), priceText };
    // Breaking out to the return below means any value not matched by a case also gets the
    // fixed-amount texts.
    case ChargingMethod::FixedAmount:
        break;
    }
    return { QStringLiteral("按固定金额"), amountOrEmpty(fixedAmount) };
}

QString changeRatio(const QString &previousContract, const QString &previousItem, plat::Money previousPrice,
    const QString &contract, const QString &item, plat::Money price)
{
    // The first row and the first period of a new contract or item have nothing to compare with.
    if (contract != previousContract || item != previousItem)
        return QString();
    if (previousPrice > price) {
        if (previousPrice.isZero())
            return QStringLiteral("0.00%");
        // Example: previous 10.00, now 8.00 gives 2 ÷ 10 = 0.2, shown as "-20.00%".
        return plat::vb::format((previousPrice - price) / previousPrice, QStringLiteral("-0.00%"));
    }
    if (previousPrice < price) {
        if (previousPrice.isZero())
            return plat::vb::format(price.toDouble() / 100, QStringLiteral("0.00%"));
        // Example: previous 8.00, now 10.00 gives 2 ÷ 8 = 0.25, shown as "25.00%".
        return plat::vb::format((price - previousPrice) / previousPrice, QStringLiteral("0.00%"));
    }
    return QStringLiteral("0.00%");
}

std::vector<ListingRecord> readCustomerListing(const QStringList &buildingIds, const QString &month)
{
    db::Query q(customerListingQuery(db::DbConnection().dialect(), buildingIds, month), QStringLiteral("读取客户信息"));
    std::vector<ListingRecord> records;
    while (q.next()) {
        ListingRecord r;
        // Columns are read by their position in the SELECT list; 10–13 are the four method flags,
        // 14 the fixed amount and 15 the unit price.
        r.contract = q.text(0);
        r.customer = q.text(1);
        r.location = q.text(2);
        r.area = moneyOrNull(q.value(3));
        r.amount = moneyOrNull(q.value(4));
        r.leaseStart = dateCell(q.value(5));
        r.leaseEnd = dateCell(q.value(6));
        r.item = q.text(7);
        r.itemStart = dateCell(q.value(8));
        r.itemEnd = dateCell(q.value(9));
        r.method = chargingMethodOf(q.value(10), q.value(11), q.value(12), q.value(13));
        r.fixedAmount = moneyOrNull(q.value(14));
        r.price = moneyOrNull(q.value(15));
        r.business = q.text(16);
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<QStringList> listingRows(const std::vector<ListingRecord> &records)
{
    std::vector<QStringList> rows;
    rows.reserve(records.size());
    QString previousContract;
    QString previousItem;
    plat::Money previousPrice;
    for (const ListingRecord &r : records) {
        // A NULL price compares as 0, while its cell stays empty.
        const plat::Money price = r.price.value_or(plat::Money());
        const ChargeCells charge = chargeCells(r.method, r.fixedAmount, r.price);
        // The row number is taken before the push, so rows are numbered from 1.
        rows.push_back({ QString::number(rows.size() + 1), r.contract, r.customer, r.location, amountOrZero(r.area),
            amountOrZero(r.amount), r.leaseStart, r.leaseEnd, r.item, r.itemStart, r.itemEnd, charge.method,
            amountOrEmpty(r.price), charge.amount,
            changeRatio(previousContract, previousItem, previousPrice, r.contract, r.item, price), r.business });
        // The baseline moves on every row, including rows whose ratio is empty, so a new item's
        // first period becomes the baseline for its second.
        previousContract = r.contract;
        previousItem = r.item;
        previousPrice = price;
    }
    return rows;
}

int fillListingGrid(plat::GridStore &grid, const std::vector<QStringList> &rows)
{
    const plat::FillGuard quiet(grid);
    // Row 0 is the header; any earlier data rows and total are dropped.
    grid.setRows(1);
    plat::Money total;
    for (const QStringList &texts : rows) {
        const int r = grid.rows();
        grid.setRows(r + 1);
        // Texts beyond the grid's column count are not written.
        for (int c = 0; c < grid.cols() && c < texts.size(); ++c)
            grid.setTextMatrix(r, c, texts[c]);
        // The total reads back the text just written: an empty cell adds 0 and "12.50" adds 12.50.
        total += plat::Money::fromDouble(plat::vb::val(grid.textMatrix(r, ListingAmountCol)));
    }
    // With no rows, the grid keeps only its header and gets no total row.
    if (!rows.empty()) {
        const int r = grid.rows();
        grid.setRows(r + 1);
        grid.setTextMatrix(r, 1, QStringLiteral("合计"));
        grid.setTextMatrix(r, ListingAmountCol, plat::vb::format(total, QStringLiteral("#0.00")));
    }
    return int(rows.size());
}

void settleListingColumns(plat::GridStore &grid, const plat::TextMeasurer &measurer)
{
    grid.setColWidth(1, 1500);
    grid.setColWidth(2, 3000);
    grid.setColWidth(3, 4000);
    // Merging is limited to the columns marked here, 1 to 3.
    grid.setMergeCells(plat::merge::RestrictColumns);
    for (int c = 1; c <= 3; ++c)
        grid.setMergeCol(c, true);
    // Once the rows and the total are in: each distinct text is measured once, however long the list.
    // Where the frozen names must give way, the contract numbers stay whole.
    WidenColumnsToTexts(grid, measurer, 0, 0, grid.cols() - 1, CodeColumns { ListingContractCol });
}

std::vector<QStringList> filterListingRows(const plat::GridStore &listing, const QString &text)
{
    std::vector<QStringList> rows;
    // Row 0 is the header and the last row is the total. A grid holding only its header gives an
    // upper bound of −1, so no row is read.
    for (int r = 1; r <= listing.rows() - 2; ++r) {
        if (!listing.textMatrix(r, ListingCustomerCol).contains(text, Qt::CaseSensitive))
            continue;
        // Column 0 gets a fresh number; every other column is copied as the listing shows it.
        QStringList texts { QString::number(rows.size() + 1) };
        for (int c = 1; c < listing.cols(); ++c)
            texts << listing.textMatrix(r, c);
        rows.push_back(texts);
    }
    return rows;
}

} // namespace units
