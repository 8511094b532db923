#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace contracts {

// The register's listing choices, one option group.
enum class ListingChoice
{
    InForce, // 全部履行中合同
    PayablesDue, // 应付到期合同: open payment instalments due within N days
    ReceivablesDue, // 应收到期合同: open receipt instalments due within N days
    Expiring, // 到期合同: ending within N days
    Ended, // 已终止履行合同: ended, in a date range
    Overdue, // 已到期未终止履行合同: past its end date, still in force
    BeingSigned, // 签约中
    All, // 全部(合同较多)
};

// The date column the ended contracts' range applies to.
enum class DateColumn
{
    Effective,
    End,
    Stopped
};

// What a listing reads from the register's filter panel.
struct ListingFilter
{
    bool wholeCompany = false; // 按全公司显示
    QString department; // the chosen department's code; "" lists contracts without a department
    ListingChoice choice = ListingChoice::InForce;
    QString days; // the days box as typed
    DateColumn dateColumn = DateColumn::Effective;
    QDate from;
    QDate to;
    QDate today;
};

// The whole number at the start of a text, after leading blanks ("60天" -> 60, "-7" -> -7); 0 when
// the text does not start with one. Kept within ±1 000 000 days.
int leadingWholeNumber(const QString &text);

// The listing statement: contracts with their type's name, category and account, every value bound,
// in the order of their row id.
db::SqlText contractListingStatement(const ListingFilter &filter, const db::SqlDialect &dialect);

// The contract grid: one fixed row and column, 23 columns; 18 to 22 (提交日期, 流转结束日期, 流转通过,
// 对应科目, id) carry no header.
extern const QString ContractGridFormat;
constexpr int ContractGridCols = 23;
constexpr int LastMeasuredCol = 17; // columns 0..17 widen to their texts
constexpr int AccountCol = 21;
constexpr int IdCol = 22;
constexpr int HiddenColsFrom = 18;

// The result columns that fill grid columns 1 to 22, in that order.
extern const QStringList ContractFields;
using ContractValues = std::array<QVariant, ContractGridCols - 1>;

// The 23 cell texts of one listed contract: its number in the listing, then the values of
// ContractFields; a null value is the empty text, dates in the default date text, the amount "0.00".
QStringList contractRowCells(const ContractValues &values, int number);

// Empties the grid to its header row and appends one row per contract of the statement, each row
// becoming the current one; columns 0 to 17 grow to their widest text + 90 (never shrink). Returns the
// number of contracts. The statement runs before the grid is touched, so a failing statement leaves
// the previous listing; a failing read leaves the rows so far. Failures throw plat::PlatformError.
int ListContracts(plat::GridStore &grid, const plat::TextMeasurer &measurer, const db::SqlText &statement);

// "共有 " n " 份合同".
QString contractCountText(int count);

} // namespace contracts
