#pragma once

#include "platform/db/SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {
class Connection;
class SqlDialect;
} // namespace db

namespace plat {
class CheckTree;
class GridStore;
class TextMeasurer;
} // namespace plat

namespace payroll {

// What one row stands for: a department, an employee of a department, a month.
enum class PayrollView
{
    Summary,
    Employee,
    Month
};

// A ticked pay item: its node's whole text, the code before the first blank and the name after it.
struct PayItem
{
    QString code;
    QString name;
    QString text;
};

// What the condition panel asks for, read once at the start of a run.
struct PayrollConditions
{
    // Ticked department nodes in node order: the code of the text (before its first blank) and the key
    // without its "$".
    QStringList departmentCodes;
    QStringList departmentKeys;
    // Ticked nodes whose key begins with "X", in node order.
    std::vector<PayItem> items;
    QDate from;
    QDate to;
};

// Reads the ticks of the two trees and the month boxes.
PayrollConditions readConditions(
    const plat::CheckTree &departments, const plat::CheckTree &payItems, const QDate &from, const QDate &to);

// A message box a run answers with instead of running.
struct Refusal
{
    QString text;
    int style = 0;
    QString title;
    bool operator==(const Refusal &) const = default;
};

// The first reason, in the order the window checks them, not to run; none when the run may go on.
std::optional<Refusal> refusal(PayrollView view, const PayrollConditions &conditions);

// Calendar months from the first box to the second, both included; days play no part.
int monthCount(const QDate &from, const QDate &to);

// The grid a run leaves: header, data rows with their total row, fixed columns and merging.
struct PayrollResult
{
    QString formatString;
    int fixedCols = 0;
    std::vector<QStringList> rows; // each row's cells from column 0
    bool mergeDepartments = false; // equal texts of column 1 shown as one cell
};

// The header a window shows before its first run.
QString initialFormatString(PayrollView view);
QString runFormatString(PayrollView view, const std::vector<PayItem> &items);

// The statements of the runs. Every value is bound; the sum columns are named by position (s1, s2, …), so
// no item name reaches the SQL text.
db::SqlText departmentSummaryQuery(const db::SqlDialect &dialect, const std::vector<PayItem> &items,
    const QString &department, const QString &fromMonth, const QString &toMonth);
db::SqlText employeeQuery(const db::SqlDialect &dialect, const std::vector<PayItem> &items, const QString &department,
    const QString &fromMonth, const QString &toMonth);
// The month window reads its months in two statements over the range, grouped by month.
db::SqlText monthItemQuery(const std::vector<PayItem> &items, const QStringList &departments, const QString &fromMonth,
    const QString &toMonth);
db::SqlText monthTotalQuery(const QStringList &departments, const QString &fromMonth, const QString &toMonth);

// Reads every statement of the run and returns the grid it makes; nothing is shown until all are read.
// A database failure throws db::DbError. The conditions must have passed refusal().
PayrollResult runPayroll(PayrollView view, const PayrollConditions &conditions, db::Connection &connection);

// Empties the grid and writes the result into it.
void showPayrollResult(plat::GridStore &grid, const PayrollResult &result, const plat::TextMeasurer &measurer);

} // namespace payroll
