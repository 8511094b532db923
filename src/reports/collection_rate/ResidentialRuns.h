#pragma once

#include "platform/core/Money.h"
#include "reports/collection_rate/BarFigures.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace collection_rate {

class ArrearsQueries;
class BillPeriodConditions;
struct MonthPeriod;

// A series' value of one month: its rate in percent and whether its base was not 0 (a base of 0
// gives the rate 0 and an empty value caption).
struct SeriesValue
{
    plat::Money rate;
    bool hasBase = false;
};

// Rate in percent: part / base × 100 as a double, kept to four decimals; 0 for a base of 0.
SeriesValue RateOf(plat::Money part, plat::Money base);

// The value caption over a bar: the rate as a whole number, empty where the base is 0.
QString ValueCaption(const SeriesValue &value);

// A month is computed unless the year text followed by its two-digit month sorts after today's month.
bool MonthIsComputed(const QString &yearText, int month, const QString &todayMonth);

// The code lists of a run, from the chosen items of the office, charge-item and property-type lists.
struct RunCodeLists
{
    QStringList offices;
    QStringList chargeItems;
    QStringList propertyTypes;
};
// The lists, or the message of the first list with no chosen item ("请选择管理处！" …).
std::optional<RunCodeLists> BuildRunCodeLists(const QStringList &chosenOffices, const QStringList &chosenChargeItems,
    const QStringList &chosenPropertyTypes, QString *message);

// ---- current charges ----

struct CurrentMonthSums
{
    plat::Money MR; // 当月应收
    plat::Money MC; // 收当月
    plat::Money PI; // 预收转入
    plat::Money CR; // 累计应收
    plat::Money CC; // 累计实收
    plat::Money PB; // 预收余额
};

struct CurrentMonthStep
{
    int month = 0;
    CurrentMonthSums sums;
    std::array<SeriesValue, 3> series; // 当月收缴率, 累计收缴率[含预收], 当年累计收缴率
};

// The eight sums of a month over the bill snapshot.
CurrentMonthSums SumCurrentMonth(const BillPeriodConditions &bills, const MonthPeriod &period);
CurrentMonthStep CurrentMonthRates(int month, const CurrentMonthSums &sums);
// Writes the step's rates and amounts (0 for the amounts of a base of 0).
void StoreCurrentMonth(BarFigures &figures, const CurrentMonthStep &step);
// Rows 1..11 of a month's column of the twelve-month table.
QStringList CurrentTableColumn(const BarFigures &figures, int month);

// ---- arrears ----

struct ArrearsMonthSums
{
    plat::Money A; // 旧欠应收[1年内]
    plat::Money B; // 收旧欠[1年内]
    plat::Money C; // 旧欠应收[1年外], opening balances included
    plat::Money D; // 收旧欠[1年外]
};

struct ArrearsMonthStep
{
    int month = 0;
    ArrearsMonthSums sums;
    std::array<SeriesValue, 3> series; // last year's, older, both
};

// What was outstanding at the start of the year: A, and C with the opening balances less their earlier
// receipts. The same for every month of the year, so a run sums it once, at its first computed month.
struct ArrearsStartSums
{
    plat::Money A;
    plat::Money C;
};
ArrearsStartSums SumArrearsStart(const ArrearsQueries &queries, const QString &year);
// The month's collections against the sums at the start of the year.
ArrearsMonthSums SumArrearsMonth(
    const ArrearsQueries &queries, const MonthPeriod &period, const ArrearsStartSums &start);
ArrearsMonthStep ArrearsMonthRates(int month, const ArrearsMonthSums &sums);
void StoreArrearsMonth(BarFigures &figures, const ArrearsMonthStep &step);

// ---- yearly average of the current-charges run ----

// The mean of the first series' value captions as shown, over the months whose caption is not empty.
class YearlyAverage
{
public:
    void add(const QString &caption);
    int count() const { return m_count; }
    // " 年平均收缴率： " and the mean "0.00" with "%", or " 年收缴率统计" when no month counted.
    QString title() const;

private:
    qint16 m_count = 0;
    float m_sum = 0;
};

// A rate as the table shows it: the percentage divided by 100, "#0.00%".
QString TableRate(plat::Money rate);

} // namespace collection_rate
