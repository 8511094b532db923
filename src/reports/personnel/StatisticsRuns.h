#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"
#include "reports/personnel/StatisticsConditions.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace plat {
class CheckTree;
class GridStore;
class TextMeasurer;
} // namespace plat

namespace personnel {

// The statistics roster: 23 titled columns and a last one without a title, width 0.
extern const QString StatisticsRosterFormat;
constexpr int StatisticsRosterCols = 24;
constexpr int LastWrittenCol = 22;
// The summary: 序, 部门, 总人数 and 人数/比例 under one heading over two header rows.
extern const QString StatisticsSummaryFormat;

// The two empty grids as the window is made: formats, fixed parts, colours, free merging.
void setUpStatisticsRoster(plat::GridStore &roster, const plat::TextMeasurer &measurer);
void setUpStatisticsSummary(plat::GridStore &summary, const plat::TextMeasurer &measurer);
// The summary's second header row, its merging rows and columns and its widths, as the window loads:
// 人数 and 比例 centred, 部门 taking what the grid's width (twips) leaves.
void writeSummaryHeader(plat::GridStore &summary, const plat::TextMeasurer &measurer, double gridWidth);

// The department codes a run counts: every ticked node in node order; without the personnel
// permission only those that are, or lie beneath, the login's department.
QStringList countedDepartments(const plat::CheckTree &tree, bool permission, const QString &loginDepartment);

// Current assignments per department (main posts only with mainOnly), whatever the conditions.
db::SqlText inPostTotalsQuery(const QStringList &departments, bool mainOnly);
// The current assignments of the departments' employees, narrowed by the predicates, by department
// code and employee number.
db::SqlText inPostRosterQuery(
    const QStringList &departments, bool mainOnly, const db::SqlText &predicates, const db::SqlDialect &dialect);
// The employees without a post who are still with the company (departed false) or who left.
db::SqlText scopeTotalQuery(bool departed);
db::SqlText scopeRosterQuery(bool departed, const db::SqlText &predicates);

// One roster row as read: the cells of columns 1 to 22 (column 21 stays empty; column 0 is the
// row's number) and the department it counts for.
struct StatisticsRow
{
    QString departmentCode;
    std::array<QString, LastWrittenCol + 1> cells;
};

struct DepartmentTotal
{
    QString code;
    QString name; // as read
    qint64 total = 0;
};

// A run read whole, before any grid is touched.
struct StatisticsResult
{
    StatisticsScope scope = StatisticsScope::InPost;
    std::vector<StatisticsRow> rows;
    std::vector<DepartmentTotal> totals; // in post
    qint64 scopeTotal = 0; // the other scopes
};

// Runs the in-post totals and roster; a failing query throws db::DbError.
StatisticsResult readInPost(
    const QStringList &departments, bool mainOnly, const db::SqlText &predicates, const db::SqlDialect &dialect);
// Runs the total and roster of the employees without a post or of the departed.
StatisticsResult readScope(StatisticsScope scope, const db::SqlText &predicates);

// The employee number shown: 正式工号, else 临时工号, else 工号; digits padded to six, other text
// kept, all NULL "".
QString employeeNumberText(const QVariant &formal, const QVariant &temporary, const QVariant &number);

// Lines a text takes in a column (twips): 1 when it fits.
int wrappedLines(double textWidth, double columnWidth);

// Writes a result into the two grids: the roster rows with stripes, widths that only grow and
// raised rows for wrapped department names; one summary row per department (a single one for the
// other scopes) with 总人数, 人数 and 比例.
void showStatistics(plat::GridStore &roster, plat::GridStore &summary, const StatisticsResult &result,
    const plat::TextMeasurer &measurer);

} // namespace personnel
