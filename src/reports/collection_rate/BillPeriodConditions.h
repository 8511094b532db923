#pragma once

#include "platform/core/Money.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/MonthPeriod.h"

namespace collection_rate {

// The conditions that decide in which month a bill of the snapshot table counts as receivable,
// collected or refunded. Month texts are compared as texts with ZJ_CNY; month indexes are compared
// through the snapshot's month-index columns. Both are bound values.
class BillPeriodConditions
{
public:
    enum class Measure {
        ReceivableInMonth,       // 当月应收
        CollectedInMonth,
        RefundedInMonth,
        PrepaidTransferredIn,    // 预收转入
        CumulativeReceivable,    // 累计应收
        CumulativeCollected,     // 累计实收
        CollectedAhead,
        RefundsOfYearInMonth,
        OutstandingAtYearStart,
        ArrearsCollectedInMonth,
        ArrearsRefundedInMonth,
    };

    // `table` is the snapshot table as referenced in statements.
    BillPeriodConditions(const db::SqlDialect &dialect, QString table);

    // "SELECT Sum(ZJ_JE) AS JE FROM <table>"
    db::SqlText frame() const;

    // Period heads.
    db::SqlText monthHead(const MonthPeriod &p) const;
    db::SqlText yearToMonthHead(const MonthPeriod &p) const;
    db::SqlText afterMonthHead(const MonthPeriod &p) const;
    // Compares the bill month with the year text alone: every bill month of that year and later
    // sorts after it.
    db::SqlText afterYearHead(const MonthPeriod &p) const;
    db::SqlText beforeYearHead(const MonthPeriod &p) const;

    // Date conditions for a month index, on the snapshot's month-index columns, the index bound.
    db::SqlText collectedInMonth(int R) const;
    db::SqlText refundedInMonth(int R) const;
    db::SqlText collectedBefore(int R) const;
    db::SqlText notRefundedBefore(int R) const;
    db::SqlText collectedBy(int R) const;
    db::SqlText notRefundedBy(int R) const;
    db::SqlText unpaidAtStart(int S) const;
    // Collected (refunded) within S..R, both included.
    db::SqlText collectedSpan(int S, int R) const;
    db::SqlText refundedSpan(int S, int R) const;

    // Validity: change date up to X, change date within J..R, early end for X.
    db::SqlText changeUpTo(int X) const;
    db::SqlText changeWithin(int J, int R) const;
    db::SqlText earlyEnd(int X) const;

    db::SqlText measure(Measure m, const MonthPeriod &p) const;

    const db::SqlDialect &dialect() const { return m_dialect; }

private:
    // The snapshot's month-index column of a bill column.
    static QString mi(const QString &col);

    db::SqlDialect m_dialect;
    QString m_table;
};

// The sum idiom of the runs: field "Je" of the single row; an empty sum is 0.
plat::Money SumBillAmount(const db::SqlText &query);

} // namespace collection_rate
