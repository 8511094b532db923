/*
 * Computes report columns for one bill in one report month. Each exported function yields the
 * bill's amount, its negation or zero, by feeding month tests to terms. Months are YYYYMM
 * integers, so comparisons follow calendar order, and 0 (no such date) is tested apart wherever it
 * would otherwise rank below every month. The three age bands and the year-to-date window rest on
 * the bounds ReportMonth supplies.
 */
#include "reports/monthly/ColumnRules.h"

namespace monthly {

using plat::Money;

namespace {

    // The amount when the first term holds, less the amount when the second holds.
    Money terms(const BillRecord &b, bool first, bool second)
    {
        // If both terms hold, they cancel to zero: amount 100 gives +100 then -100.
        Money r;
        if (first)
            r += b.amount;
        if (second)
            r -= b.amount;
        return r;
    }

    bool changeFilter(const ReportMonth &m, const BillRecord &b)
    {
        // A bill whose change month lies after the report month stays out; 0 means never changed.
        return b.changeMonth == 0 || b.changeMonth <= m.month();
    }

    bool thisYearChangeFilter(const ReportMonth &m, const BillRecord &b)
    {
        return b.changeMonth == 0 || (m.yearStart() <= b.changeMonth && b.changeMonth <= m.month());
    }

    // Decided in this order; a bill with only one of the two lease dates always fails.
    bool leaseFilter(const ReportMonth &m, const BillRecord &b)
    {
        const bool jz = b.earlyEndMonth != 0;
        const bool tz = b.endEnteredMonth != 0;
        if (!jz && !tz)
            return true;
        if (jz && tz && b.endEnteredMonth > m.month())
            return true;
        // Here the lease ended early but the bill predates the early end. With early end 202403,
        // end entered 202404 and report month 202405, bill 202402 passes and bill 202403 fails.
        if (jz && tz && b.endEnteredMonth <= m.month() && b.billMonth < b.earlyEndMonth)
            return true;
        return false;
    }

    bool refundFilter(const ReportMonth &m, const BillRecord &b)
    {
        return b.refundedMonth == 0 || b.refundedMonth > m.month();
    }

    // Still unpaid when the report year began.
    bool yearStartArrears(const ReportMonth &m, const BillRecord &b)
    {
        // Compares by year only: collected month 202403 gives 2024, which must not be before the
        // report year.
        return b.collectedMonth == 0 || b.collectedMonth / 100 >= m.year();
    }

    bool earlierThisYear(const ReportMonth &m, int month) { return m.yearStart() <= month && month < m.month(); }
    bool thisYearToDate(const ReportMonth &m, int month) { return m.yearStart() <= month && month <= m.month(); }

    bool ageBeforeLastTwoYears(const ReportMonth &m, const BillRecord &b) { return b.billMonth < m.yearStartBack2(); }
    bool ageYearBeforeLast(const ReportMonth &m, const BillRecord &b)
    {
        return m.yearStartBack2() <= b.billMonth && b.billMonth < m.yearStartBack1();
    }
    bool ageLastYear(const ReportMonth &m, const BillRecord &b)
    {
        return m.yearStartBack1() <= b.billMonth && b.billMonth < m.yearStart();
    }

    Money arrearsReceivable(const ReportMonth &m, const BillRecord &b, bool inAge)
    {
        // These receivable columns never subtract; the age test alone picks which of the three
        // bands the bill belongs to.
        return terms(b, inAge && yearStartArrears(m, b) && changeFilter(m, b) && leaseFilter(m, b), false);
    }

    Money arrearsCollected(const ReportMonth &m, const BillRecord &b, bool inAge)
    {
        // Collection in the report month adds and a refund in the report month subtracts, so both
        // in the same month net to zero.
        return terms(b, inAge && b.collectedMonth != 0 && b.collectedMonth == m.month(),
            inAge && b.refundedMonth != 0 && b.refundedMonth == m.month());
    }

    Money arrearsCumulative(const ReportMonth &m, const BillRecord &b, bool inAge)
    {
        const bool first = inAge && b.collectedMonth != 0 && thisYearToDate(m, b.collectedMonth);
        // The refund is subtracted only when the collection was itself counted, so the result is
        // either the amount or zero.
        return terms(b, first, first && b.refundedMonth != 0 && thisYearToDate(m, b.refundedMonth));
    }

} // namespace

Money 当月应收(const ReportMonth &m, const BillRecord &b)
{
    // For report month 202405, a bill of 202405 counts only if it is unchanged or changed by
    // 202405, and only if it passes leaseFilter.
    return terms(b, b.billMonth == m.month() && changeFilter(m, b) && leaseFilter(m, b), false);
}

Money 当月调整(const ReportMonth &m, const BillRecord &b)
{
    const bool earlier = earlierThisYear(m, b.billMonth);
    // A change recorded this month to a bill from an earlier month this year adds the amount. An
    // early end entered this month subtracts it for bills dated from the early-end month up to,
    // but not including, the entry month.
    const bool changed = earlier && b.changeMonth != 0 && b.changeMonth == m.month();
    const bool endedEarly = earlier && changeFilter(m, b) && b.earlyEndMonth != 0 && b.endEnteredMonth != 0
        && b.endEnteredMonth == m.month() && b.earlyEndMonth <= b.billMonth && b.billMonth < b.endEnteredMonth;
    return terms(b, changed, endedEarly);
}

Money 当年累计应收(const ReportMonth &m, const BillRecord &b)
{
    // Unlike 当月应收, this uses thisYearChangeFilter, so a change dated before the report year's
    // window excludes the bill.
    return terms(b, thisYearToDate(m, b.billMonth) && thisYearChangeFilter(m, b) && leaseFilter(m, b), false);
}

Money 前年前旧欠应收(const ReportMonth &m, const BillRecord &b)
{
    return arrearsReceivable(m, b, ageBeforeLastTwoYears(m, b));
}

Money 前年旧欠应收(const ReportMonth &m, const BillRecord &b)
{
    return arrearsReceivable(m, b, ageYearBeforeLast(m, b));
}

Money 去年旧欠应收(const ReportMonth &m, const BillRecord &b) { return arrearsReceivable(m, b, ageLastYear(m, b)); }

Money 收当月(const ReportMonth &m, const BillRecord &b)
{
    // An unpaid bill's month 0 equals no report month.
    return terms(b, b.billMonth == m.month() && b.collectedMonth == m.month(), false);
}

Money 收当年(const ReportMonth &m, const BillRecord &b)
{
    const bool earlier = earlierThisYear(m, b.billMonth);
    // Bills from earlier months this year that are collected in the report month add; those
    // refunded in it subtract.
    return terms(
        b, earlier && b.collectedMonth == m.month(), earlier && b.refundedMonth != 0 && b.refundedMonth == m.month());
}

Money 收前年前旧欠(const ReportMonth &m, const BillRecord &b)
{
    return arrearsCollected(m, b, ageBeforeLastTwoYears(m, b));
}

Money 收前年旧欠(const ReportMonth &m, const BillRecord &b) { return arrearsCollected(m, b, ageYearBeforeLast(m, b)); }

Money 收去年旧欠(const ReportMonth &m, const BillRecord &b) { return arrearsCollected(m, b, ageLastYear(m, b)); }

Money 预收(const ReportMonth &m, const BillRecord &b)
{
    // Covers bills of later months that are collected or refunded in the report month.
    const bool later = b.billMonth > m.month();
    return terms(b, later && b.collectedMonth != 0 && b.collectedMonth == m.month(),
        later && b.refundedMonth != 0 && b.refundedMonth == m.month());
}

Money 预收转入(const ReportMonth &m, const BillRecord &b)
{
    // Refunded in the report month still counts: the test is "not before", not "after".
    return terms(b,
        b.billMonth == m.month() && b.collectedMonth != 0 && b.collectedMonth < m.month()
            && (b.refundedMonth == 0 || b.refundedMonth >= m.month()) && leaseFilter(m, b),
        false);
}

Money 预收余额(const ReportMonth &m, const BillRecord &b)
{
    // For example, with report month 202405, a bill of 202407 collected 202404 and refunded 202406
    // counts, since the refund comes after the report month.
    return terms(b,
        b.billMonth > m.month() && b.collectedMonth != 0 && b.collectedMonth <= m.month() && refundFilter(m, b)
            && leaseFilter(m, b),
        false);
}

Money 当年累计数(const ReportMonth &m, const BillRecord &b)
{
    return terms(b,
        thisYearToDate(m, b.billMonth) && b.collectedMonth != 0 && b.collectedMonth <= m.month() && refundFilter(m, b),
        false);
}

Money 前年前旧欠累计(const ReportMonth &m, const BillRecord &b)
{
    return arrearsCumulative(m, b, ageBeforeLastTwoYears(m, b));
}

Money 前年旧欠累计(const ReportMonth &m, const BillRecord &b)
{
    return arrearsCumulative(m, b, ageYearBeforeLast(m, b));
}

Money 去年旧欠累计(const ReportMonth &m, const BillRecord &b) { return arrearsCumulative(m, b, ageLastYear(m, b)); }

Money 旧欠退款累计(const ReportMonth &m, const BillRecord &b)
{
    return terms(b,
        b.billMonth < m.yearStart() && b.collectedMonth != 0 && b.collectedMonth < m.yearStart() && b.refundedMonth != 0
            && thisYearToDate(m, b.refundedMonth),
        false);
}

Money 账面累计实收(const ReportMonth &m, const BillRecord &b)
{
    // The refund is taken off only for a collected bill, whatever its bill month.
    const bool collected = b.collectedMonth != 0;
    return terms(b, collected && thisYearToDate(m, b.collectedMonth), collected && thisYearToDate(m, b.refundedMonth));
}

Money 溢收累计(const ReportMonth &m, const BillRecord &b)
{
    // Counts bills dated at or after the early-end month, once that end is entered and the bill is
    // collected by the report month, unless refunded by then.
    return terms(b,
        b.collectedMonth != 0 && b.collectedMonth <= m.month() && b.earlyEndMonth != 0 && b.endEnteredMonth != 0
            && b.endEnteredMonth <= m.month() && b.billMonth >= b.earlyEndMonth && refundFilter(m, b),
        false);
}

} // namespace monthly
