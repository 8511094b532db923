/*
 * Builds the sum statements over a bill snapshot table. measure() starts from the SELECT Sum frame
 * and appends one period head that opens the Where clause. It then appends date conditions that
 * each begin with AND, so the head must come before any condition. Month texts reach the heads as
 * bound strings, and month indexes reach the conditions as bound integers on the snapshot's index
 * columns. SumBillAmount runs a finished statement and reads its single row.
 */
#include "reports/collection_rate/BillPeriodConditions.h"

#include "platform/db/Query.h"

namespace collection_rate {

using db::SqlText;

BillPeriodConditions::BillPeriodConditions(const db::SqlDialect &dialect, QString table)
    : m_dialect(dialect)
    , m_table(std::move(table))
{
}

SqlText BillPeriodConditions::frame() const
{
    return SqlText(QStringLiteral("SELECT Sum(ZJ_JE) AS JE FROM ") + m_table);
}

SqlText BillPeriodConditions::monthHead(const MonthPeriod &p) const
{
    return SqlText(QStringLiteral(" Where ZJ_CNY =?"), { p.yearMonth() });
}

SqlText BillPeriodConditions::yearToMonthHead(const MonthPeriod &p) const
{
    // Spans January to the period's month, compared as texts: a year4 of 2023 with yearMonth
    // 202306 binds "202301" and "202306".
    return SqlText(QStringLiteral(" Where ZJ_CNY Between ? AND ?"), { p.year4() + QStringLiteral("01"), p.yearMonth() });
}

SqlText BillPeriodConditions::afterMonthHead(const MonthPeriod &p) const
{
    return SqlText(QStringLiteral(" Where ZJ_CNY >?"), { p.yearMonth() });
}

SqlText BillPeriodConditions::afterYearHead(const MonthPeriod &p) const
{
    return SqlText(QStringLiteral(" Where ZJ_CNY >?"), { p.year });
}

SqlText BillPeriodConditions::beforeYearHead(const MonthPeriod &p) const
{
    // The year text with "01" appended is the year's first bill month, so "<" keeps only bills of
    // earlier years.
    return SqlText(QStringLiteral(" Where ZJ_CNY <?"), { p.year + QStringLiteral("01") });
}

QString BillPeriodConditions::mi(const QString &col)
{
    // Every condition names its column through this mapping; a column without a stored index makes
    // monthIndexColumn throw.
    return BillSnapshot::monthIndexColumn(col);
}

SqlText BillPeriodConditions::collectedInMonth(int R) const
{
    return SqlText(QStringLiteral(" AND (ZJ_skrq) Is Not null AND %1=?").arg(mi(QStringLiteral("ZJ_SKRQ"))), { R });
}

SqlText BillPeriodConditions::refundedInMonth(int R) const
{
    return SqlText(QStringLiteral(" AND (ZJ_Tkrq) Is Not null AND %1=?").arg(mi(QStringLiteral("ZJ_TKRQ"))), { R });
}

SqlText BillPeriodConditions::collectedBefore(int R) const
{
    return SqlText(QStringLiteral(" AND (ZJ_skrq) IS NOT NULL AND %1<?").arg(mi(QStringLiteral("ZJ_SKRQ"))), { R });
}

SqlText BillPeriodConditions::notRefundedBefore(int R) const
{
    // Passes a bill that was never refunded, or was refunded in month R or later. Together with
    // collectedBefore it keeps money paid before R that was still held at R.
    return SqlText(QStringLiteral(" AND (((ZJ_Tkrq IS NULL)) Or ((ZJ_Tkrq) IS NOT NULL AND %1>=?))")
                       .arg(mi(QStringLiteral("ZJ_TKRQ"))),
                   { R });
}

SqlText BillPeriodConditions::collectedBy(int R) const
{
    return SqlText(QStringLiteral(" AND (ZJ_skrq) Is Not null AND %1<=?").arg(mi(QStringLiteral("ZJ_SKRQ"))), { R });
}

SqlText BillPeriodConditions::notRefundedBy(int R) const
{
    // The test is strictly after R: a refund in month R itself drops the bill from what counts as
    // collected by R.
    return SqlText(QStringLiteral(" AND (((ZJ_Tkrq) Is Null) Or ((ZJ_Tkrq) Is Not Null AND %1>?))")
                       .arg(mi(QStringLiteral("ZJ_TKRQ"))),
                   { R });
}

SqlText BillPeriodConditions::unpaidAtStart(int S) const
{
    return SqlText(QStringLiteral(" AND ((ZJ_Skrq) IS NULL Or ((ZJ_Skrq) IS NOT NULL AND %1>=?))")
                       .arg(mi(QStringLiteral("ZJ_SKRQ"))),
                   { S });
}

SqlText BillPeriodConditions::collectedSpan(int S, int R) const
{
    // R is bound first and S second, following the order of the placeholders "<=?" then ">=?". If
    // they were swapped, the span would hold only when S equals R.
    return SqlText(QStringLiteral(" AND (ZJ_skrq) Is Not null AND %1<=? AND %1>=?").arg(mi(QStringLiteral("ZJ_SKRQ"))),
                   { R, S });
}

SqlText BillPeriodConditions::refundedSpan(int S, int R) const
{
    return SqlText(QStringLiteral(" AND (ZJ_Tkrq) Is Not null AND %1<=? AND %1>=?").arg(mi(QStringLiteral("ZJ_TKRQ"))),
                   { R, S });
}

SqlText BillPeriodConditions::changeUpTo(int X) const
{
    // A bill with no change date always passes; one changed after month X does not.
    return SqlText(QStringLiteral(" AND ((ZJ_BDRQ) Is Null OR ((ZJ_BDRQ) Is Not Null AND %1<=?))")
                       .arg(mi(QStringLiteral("ZJ_BDRQ"))),
                   { X });
}

SqlText BillPeriodConditions::changeWithin(int J, int R) const
{
    return SqlText(QStringLiteral(" AND ((ZJ_BDRQ) Is Null OR ((ZJ_BDRQ) Is Not Null AND %1 Between ? AND ?))")
                       .arg(mi(QStringLiteral("ZJ_BDRQ"))),
                   { J, R });
}

SqlText BillPeriodConditions::earlyEnd(int X) const
{
    // Counts when no early end is set; or it was entered after the month; or it was entered by then
    // and the bill's month lies before the end. Exactly one of the two dates set never counts.
    const QString tz = mi(QStringLiteral("ZJ_TZRQ"));
    const QString jz = mi(QStringLiteral("ZJ_JZRQ"));
    const QString bill = mi(QStringLiteral("ZJ_CNY"));
    // %1 is the entry-date index, %2 the end index and %3 the bill-month index, and both
    // placeholders take X. With X at June, an entry in July passes by the second branch, while an
    // entry in May passes only if the end lies after the bill's month.
    return SqlText(QStringLiteral(" AND (((ZJ_Jzrq) Is Null AND (ZJ_Tzrq) Is Null)"
                                  " Or ((ZJ_Jzrq) Is Not Null AND (ZJ_Tzrq) Is Not Null AND %1>?)"
                                  " Or ((ZJ_Jzrq) Is Not Null AND (ZJ_Tzrq) Is Not Null AND %1<=? AND %2>%3))")
                       .arg(tz, jz, bill),
                   { X, X });
}

SqlText BillPeriodConditions::measure(Measure m, const MonthPeriod &p) const
{
    SqlText q = frame();
    switch (m) {
    case Measure::ReceivableInMonth: {
        const int R = p.R();
        q += monthHead(p);
        q += changeUpTo(R) + earlyEnd(R);
        break;
    }
    case Measure::CollectedInMonth: {
        const int R = p.R();
        q += monthHead(p);
        q += collectedInMonth(R);
        break;
    }
    case Measure::RefundedInMonth: {
        const int R = p.R();
        q += monthHead(p);
        q += refundedInMonth(R);
        break;
    }
    case Measure::PrepaidTransferredIn: {
        const int R = p.R();
        q += monthHead(p);
        q += collectedBefore(R) + notRefundedBefore(R) + earlyEnd(R);
        break;
    }
    case Measure::CumulativeReceivable: {
        const int R = p.R();
        const int J = p.J();
        q += yearToMonthHead(p);
        q += changeWithin(J, R) + earlyEnd(R);
        break;
    }
    case Measure::CumulativeCollected: {
        const int R = p.R();
        q += yearToMonthHead(p);
        q += collectedBy(R) + notRefundedBy(R);
        break;
    }
    case Measure::CollectedAhead: {
        const int R = p.R();
        q += afterMonthHead(p);
        q += collectedBy(R);
        break;
    }
    case Measure::RefundsOfYearInMonth: {
        const int R = p.R();
        q += afterYearHead(p);
        q += refundedInMonth(R);
        break;
    }
    case Measure::OutstandingAtYearStart: {
        // The start index J serves as S in all three conditions, so validity and payment are both
        // judged as at that start.
        const int S = p.J();
        q += beforeYearHead(p);
        q += changeUpTo(S) + unpaidAtStart(S) + earlyEnd(S);
        break;
    }
    case Measure::ArrearsCollectedInMonth: {
        const int R = p.R();
        q += beforeYearHead(p);
        q += collectedInMonth(R);
        break;
    }
    case Measure::ArrearsRefundedInMonth: {
        const int R = p.R();
        q += beforeYearHead(p);
        q += refundedInMonth(R);
        break;
    }
    }
    return q;
}

plat::Money SumBillAmount(const SqlText &query)
{
    db::Query q(query, QStringLiteral("SumBillAmount"));
    // Only the first row is read; a statement built from frame() has no grouping, so it yields a
    // single row holding the sum.
    return q.next() ? q.money(QStringLiteral("Je")) : plat::Money();
}

} // namespace collection_rate
