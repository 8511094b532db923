/*
 * Month-by-month arithmetic of the residential collection-rate runs. The chosen code lists are
 * checked first. For each computed month, sums are read from the snapshot queries, turned into
 * three percentage series and stored in BarFigures under the month index. Current charges and
 * arrears take the same path of sum, rates, store; arrears reuse start-of-year sums that are read
 * once. The table cells and value captions format the stored rates, and YearlyAverage collects the
 * shown first-series captions for the title.
 */
#include "reports/collection_rate/ResidentialRuns.h"

#include "platform/core/VbFormat.h"
#include "reports/collection_rate/ArrearsQueries.h"
#include "reports/collection_rate/BillPeriodConditions.h"
#include "reports/collection_rate/ConditionLists.h"

namespace collection_rate {

using plat::Money;
using Measure = BillPeriodConditions::Measure;

SeriesValue RateOf(Money part, Money base)
{
    // A zero base gives a default SeriesValue: rate 0 and hasBase false.
    if (base.isZero())
        return {};
    // For example, part 45 and base 60 give 75 with hasBase true.
    return { Money::fromDouble(part / base * 100), true };
}

QString ValueCaption(const SeriesValue &value)
{
    // The "0" format rounds to a whole number, so 74.6 shows as 75.
    return value.hasBase ? plat::vb::format(value.rate, QStringLiteral("0")) : QString();
}

bool MonthIsComputed(const QString &yearText, int month, const QString &todayMonth)
{
    // Both texts are "yyyymm" of equal length, so string order is date order. With todayMonth
    // "202405", month 3 of "2024" gives "202403" and is computed, while month 7 gives "202407" and
    // is not.
    return !(yearText + QString::number(month).rightJustified(2, QLatin1Char('0')) > todayMonth);
}

std::optional<RunCodeLists> BuildRunCodeLists(const QStringList &chosenOffices, const QStringList &chosenChargeItems,
    const QStringList &chosenPropertyTypes, QString *message)
{
    // The lists are checked in order: offices, charge items, property types. Only the first empty
    // list's message is written, so message must point to a string whenever a refusal is possible.
    RunCodeLists lists;
    lists.offices = codeList(chosenOffices);
    if (lists.offices.isEmpty()) {
        *message = QStringLiteral("请选择管理处！");
        return std::nullopt;
    }
    lists.chargeItems = codeList(chosenChargeItems);
    if (lists.chargeItems.isEmpty()) {
        *message = QStringLiteral("请选择收费项目！");
        return std::nullopt;
    }
    lists.propertyTypes = codeList(chosenPropertyTypes);
    if (lists.propertyTypes.isEmpty()) {
        *message = QStringLiteral("请选择房屋性质！");
        return std::nullopt;
    }
    return lists;
}

CurrentMonthSums SumCurrentMonth(const BillPeriodConditions &bills, const MonthPeriod &period)
{
    auto sum = [&](Measure m) { return SumBillAmount(bills.measure(m, period)); };
    CurrentMonthSums s;
    s.MR = sum(Measure::ReceivableInMonth);
    s.MC = sum(Measure::CollectedInMonth);
    // The month's collections are net of the month's refunds.
    s.MC -= sum(Measure::RefundedInMonth);
    s.PI = sum(Measure::PrepaidTransferredIn);
    s.CR = sum(Measure::CumulativeReceivable);
    s.CC = sum(Measure::CumulativeCollected);
    s.PB = sum(Measure::CollectedAhead);
    // The prepaid balance is reduced by the year's refunds made in the month.
    s.PB -= sum(Measure::RefundsOfYearInMonth);
    return s;
}

CurrentMonthStep CurrentMonthRates(int month, const CurrentMonthSums &sums)
{
    CurrentMonthStep step;
    step.month = month;
    step.sums = sums;
    // The monthly rate counts prepaid transfers with collections: PI 100, MC 800 and MR 1000 give
    // 90.
    step.series[0] = RateOf(sums.PI + sums.MC, sums.MR);
    // Series 1 adds the prepaid balance to cumulative collections; series 2 uses collections
    // alone. Both rest on CR.
    step.series[1] = RateOf(sums.CC + sums.PB, sums.CR);
    step.series[2] = RateOf(sums.CC, sums.CR);
    return step;
}

void StoreCurrentMonth(BarFigures &f, const CurrentMonthStep &step)
{
    const int m = step.month;
    const CurrentMonthSums &s = step.sums;
    f.BarRates1[m] = step.series[0].rate;
    f.BarRates2[m] = step.series[1].rate;
    f.BarRates3[m] = step.series[2].rate;
    // The monthly amounts are blanked when MR is 0, and the cumulative ones when CR is 0, matching
    // the bases of the rates.
    const bool month = !s.MR.isZero();
    f.MonthPrepaidIn[m] = month ? s.PI : Money();
    f.MonthCollected[m] = month ? s.MC : Money();
    f.MonthReceivable[m] = month ? s.MR : Money();
    const bool cumulative = !s.CR.isZero();
    f.PrepaidBalance[m] = cumulative ? s.PB : Money();
    f.CumCollected[m] = cumulative ? s.CC : Money();
    f.CumReceivable[m] = cumulative ? s.CR : Money();
}

// A stored 75 becomes 0.75 and shows as "75.00%".
QString TableRate(Money rate) { return plat::vb::format(rate.toDouble() / 100, QStringLiteral("#0.00%")); }

QStringList CurrentTableColumn(const BarFigures &f, int m)
{
    // The eleven rows are: monthly amounts and rate, then cumulative amounts with series 3, then
    // the prepaid balance and the same cumulative amounts again with series 2.
    return { f.MonthPrepaidIn[m].toString(), f.MonthCollected[m].toString(), f.MonthReceivable[m].toString(),
        TableRate(f.BarRates1[m]), f.CumCollected[m].toString(), f.CumReceivable[m].toString(),
        TableRate(f.BarRates3[m]), f.PrepaidBalance[m].toString(), f.CumCollected[m].toString(),
        f.CumReceivable[m].toString(), TableRate(f.BarRates2[m]) };
}

ArrearsStartSums SumArrearsStart(const ArrearsQueries &queries, const QString &year)
{
    using Sum = ArrearsQueries::Sum;
    // Start sums are always read for January of the year, whatever month the run is at.
    const MonthPeriod january { year, 1 };
    auto sum = [&](Sum s) { return SumBillAmount(queries.query(s, january)); };
    ArrearsStartSums s;
    s.A = sum(Sum::LastYearOutstanding);
    s.C = sum(Sum::OlderOutstanding);
    // C is the older outstanding amount plus opening balances, less the receipts on those balances
    // before the year.
    s.C += sum(Sum::OpeningBalances);
    s.C -= sum(Sum::OpeningReceiptsBefore);
    return s;
}

ArrearsMonthSums SumArrearsMonth(
    const ArrearsQueries &queries, const MonthPeriod &period, const ArrearsStartSums &start)
{
    using Sum = ArrearsQueries::Sum;
    auto sum = [&](Sum s) { return SumBillAmount(queries.query(s, period)); };
    ArrearsMonthSums s;
    s.A = start.A;
    s.B = sum(Sum::LastYearCollected);
    s.B -= sum(Sum::LastYearRefunded);
    s.C = start.C;
    s.D = sum(Sum::OlderCollected);
    s.D -= sum(Sum::OlderRefunded);
    // Older collections also take in the opening-balance receipts within the period.
    s.D += sum(Sum::OpeningReceiptsInSpan);
    return s;
}

ArrearsMonthStep ArrearsMonthRates(int month, const ArrearsMonthSums &sums)
{
    ArrearsMonthStep step;
    step.month = month;
    step.sums = sums;
    step.series[0] = RateOf(sums.B, sums.A);
    step.series[1] = RateOf(sums.D, sums.C);
    // The combined rate pools both parts: B 30, A 100, D 20 and C 100 give 50/200, which is 25.
    step.series[2] = RateOf(sums.B + sums.D, sums.A + sums.C);
    return step;
}

void StoreArrearsMonth(BarFigures &f, const ArrearsMonthStep &step)
{
    const int m = step.month;
    const ArrearsMonthSums &s = step.sums;
    f.BarRates1[m] = step.series[0].rate;
    f.BarRates2[m] = step.series[1].rate;
    f.BarRates3[m] = step.series[2].rate;
    // Each pair of amounts is blanked when its series had a zero base.
    const bool first = step.series[0].hasBase;
    f.ArrearsCollected1[m] = first ? s.B : Money();
    f.ArrearsReceivable1[m] = first ? s.A : Money();
    const bool second = step.series[1].hasBase;
    f.ArrearsCollected2[m] = second ? s.D : Money();
    f.ArrearsReceivable2[m] = second ? s.C : Money();
    const bool all = step.series[2].hasBase;
    f.ArrearsCollectedAll[m] = all ? s.B + s.D : Money();
    f.ArrearsReceivableAll[m] = all ? s.A + s.C : Money();
}

void YearlyAverage::add(const QString &caption)
{
    // Empty captions come from zero bases and are not counted.
    if (caption.isEmpty())
        return;
    ++m_count;
    // val reads the caption's leading number, so the mean is taken over the rounded whole percents
    // as shown.
    m_sum += float(plat::vb::val(caption));
}

QString YearlyAverage::title() const
{
    if (m_count == 0)
        return QStringLiteral(" 年收缴率统计");
    // A single carries seven significant digits into the format.
    const float mean = m_sum / float(m_count);
    // For example, a sum of 250 over 3 months gives 83.33334, which shows as "83.33".
    const double shown = QString::number(double(mean), 'g', 7).toDouble();
    return QStringLiteral(" 年平均收缴率： ") + plat::vb::format(shown, QStringLiteral("0.00")) + QLatin1Char('%');
}

} // namespace collection_rate
