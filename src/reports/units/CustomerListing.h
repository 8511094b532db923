#pragma once

#include "platform/core/Money.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace units {

// The customer listing: contracts of the ticked buildings started by a month, one row per charge
// standard, with the change of each item's unit price against its previous period.

constexpr int ListingColumns = 16;
constexpr int ListingContractCol = 1; // 合同编号, the code that identifies a row
constexpr int ListingAmountCol = 13; // 标准金额, summed into the total row
constexpr int ListingCustomerCol = 2; // 客户名称, searched by the filter
extern const char *const ListingFormat;

// Contracts whose first unit (the smallest 单元ID) lies in one of the buildings and whose lease
// started in or before the month ("YYYYMM"), joined to their charge standards and customers; by
// floor and contract number, a contract's standards by item and start date, so each item's periods
// follow one another. One bound value per building and the month.
db::SqlText customerListingQuery(const db::SqlDialect &dialect, const QStringList &buildingIds, const QString &month);

enum class ChargingMethod
{
    ByDay,
    ByQuantity,
    ByArea,
    ByReading,
    FixedAmount
};

// The first of 按天计费, 按数量, 按面积, 按抄见数 that equals 1 decides; NULL counts as not set.
ChargingMethod chargingMethodOf(
    const QVariant &byDay, const QVariant &byQuantity, const QVariant &byArea, const QVariant &byReading);

// Columns 11 (收费方式) and 13 (标准金额) of a listing row: by day and by fixed amount the fixed
// amount "#0.00", the others the unit price as plain number text; a NULL amount or price is empty.
struct ChargeCells
{
    QString method;
    QString amount;
};
ChargeCells chargeCells(
    ChargingMethod method, const std::optional<plat::Money> &fixedAmount, const std::optional<plat::Money> &price);

// Change of the unit price against the previous row (column 14): only when the contract and the item
// are the previous row's. A fall "-0.00%" of the previous price, a rise "0.00%" of it (from 0 the
// price ÷ 100), equal "0.00%"; otherwise empty. A NULL item is the empty text, a NULL price 0.
QString changeRatio(const QString &previousContract, const QString &previousItem, plat::Money previousPrice,
    const QString &contract, const QString &item, plat::Money price);

// One record of the listing query, as read.
struct ListingRecord
{
    QString contract;
    QString customer;
    QString location;
    std::optional<plat::Money> area;
    std::optional<plat::Money> amount;
    QString leaseStart; // default date text; empty when NULL
    QString leaseEnd;
    QString item;
    QString itemStart;
    QString itemEnd;
    ChargingMethod method = ChargingMethod::FixedAmount;
    std::optional<plat::Money> fixedAmount;
    std::optional<plat::Money> price;
    QString business;
};

// Runs the listing query on the connection and reads every record before anything is shown, so a
// failing read (DbError) leaves the shown listing as it was.
std::vector<ListingRecord> readCustomerListing(const QStringList &buildingIds, const QString &month);

// The listing rows (16 texts each, column 0 the row number), ratios computed in record order.
std::vector<QStringList> listingRows(const std::vector<ListingRecord> &records);

// Cuts the grid to its header, appends the rows and, when there is at least one, the total row: "合计"
// and the sum of the leading numbers of column 13. Returns the number of rows appended before the
// total. The columns keep their widths until settleListingColumns.
int fillListingGrid(plat::GridStore &grid, const std::vector<QStringList> &rows);

// Columns 1–3 at 1500, 3000 and 4000 twips, merging of equal contracts, customers and locations;
// then every column, header and total row included, at least as wide as its widest text + 90.
void settleListingColumns(plat::GridStore &grid, const plat::TextMeasurer &measurer);

// The listing rows 1 … Rows − 2 (the total row never) whose customer contains the text, case
// sensitive, renumbered from 1; the other columns as listed.
std::vector<QStringList> filterListingRows(const plat::GridStore &listing, const QString &text);

} // namespace units
