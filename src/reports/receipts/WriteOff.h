#pragma once

#include "platform/core/Money.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace receipts {

// The receivables write-off status: per contract of the ticked buildings, what was billed and what was
// collected in each month of a period of a year, with rates by amount and by households.

// The periods of the period list, by position: 上半年, 下半年, 全年, 第一季度 … 第四季度.
struct WriteOffPeriod
{
    int first = 1; // first month
    int months = 6;
};
WriteOffPeriod writeOffPeriod(int index);
// The grid's format string of a period (2n + 5 columns).
QString writeOffFormat(int index);
QStringList writeOffPeriodNames();

struct WriteOffConditions
{
    QString year; // as typed, bound as text
    int period = 0;
    QStringList buildings; // 楼表.L_ID
    QStringList items; // SetupSFXM.DH
};

// The distinct contracts with a unit in one of the buildings, by contract number.
db::SqlText writeOffContractQuery(const QStringList &buildings);

// The period's bills of the ticked items of those contracts, one row per contract and month: the
// amount billed (Je), the amount collected (Sk) and how many bills were collected (SkCount).
db::SqlText writeOffBillQuery(const db::SqlDialect &dialect, const WriteOffConditions &c);

struct WriteOffContract
{
    QString number; // 合同编号
    QString customer; // column 2 as shown
    QString location; // column 1 as shown
};

// The row of the contract list (by number) that a bill row belongs to, -1 for none. A number listed
// twice takes its last row. Fastest when the bills come in the list's order, right for any order.
class WriteOffContractFinder
{
public:
    explicit WriteOffContractFinder(const std::vector<WriteOffContract> &contracts);
    int find(const QString &number);

private:
    int found(size_t i);

    const std::vector<WriteOffContract> &m_contracts;
    size_t m_next = 0;
    QHash<QString, int> m_index; // made when the order first fails
};

// One month of a contract: billed D; collected R when at least one bill was collected.
struct MonthFigures
{
    plat::Money due;
    plat::Money received;
    bool collected = false;
};

// One contract's months by period position (from 0): empty where it has no bill of the ticked items.
using ContractMonths = std::vector<std::optional<MonthFigures>>;

struct WriteOffTally
{
    plat::Money due;
    plat::Money dueHouseholds;
    plat::Money received;
    plat::Money paying;
};

// What the run tells its window: the contract count once the list is read (before the grid changes),
// after each contract row (false stops the run there), and when the contract pass is over (also on
// the way out of a failure).
struct WriteOffHooks
{
    std::function<void(int contracts)> listed;
    std::function<bool()> contractDone;
    std::function<void()> passEnded;
};

enum class WriteOffOutcome
{
    Completed,
    Stopped
};

// The whole run on the grid: header of the period, one row per contract, the four summary rows, the
// column fitting and three fixed columns. Database errors reach the caller before the grid changes.
WriteOffOutcome runWriteOff(
    plat::GridStore &grid, const WriteOffConditions &c, const plat::TextMeasurer &measurer, const WriteOffHooks &hooks);

// The month keys ("YYYYMM" as the year text and two digits) of the period's positions, in order.
QStringList writeOffMonthKeys(const QString &year, const WriteOffPeriod &period);
// The period position (from 0) whose key a bill month (ZJ_CNY) is exactly; -1 for any other text.
int writeOffMonthPosition(QStringView month, QStringView year, const WriteOffPeriod &period);

// The cells of one contract row from column 3 on (month pairs, then the two totals), adding to the
// tallies (per position from 1, then the period's at index 0).
QStringList writeOffMonthCells(const ContractMonths &months, std::vector<WriteOffTally> &tallies);
// The same for `count` months stored one after the other.
QStringList writeOffMonthCells(
    const std::optional<MonthFigures> *months, int count, std::vector<WriteOffTally> &tallies);

} // namespace receipts
