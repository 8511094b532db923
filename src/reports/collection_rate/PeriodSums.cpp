/*
 * Builds the SQL behind a period's sums and runs it through SumBillAmount. PeriodStatements
 * composes the statements from the bill-period and bill-year conditions. PeriodComputation picks
 * the current or arrears statements and caches each year's arrears base for the rest of the run.
 * IndexPeriodSnapshot prepares the snapshot's indexes for the window's kind and mode.
 */
#include "reports/collection_rate/PeriodSums.h"

#include "reports/collection_rate/BillPeriodConditions.h"
#include "reports/collection_rate/BillYearConditions.h"
#include "reports/collection_rate/ComparisonSums.h"
#include "reports/collection_rate/MonthPeriod.h"
#include "reports/collection_rate/SnapshotIndexes.h"

#include <QDate>

namespace collection_rate {

using db::SqlText;

namespace {
// A month key splits into year text and month number, e.g. "202403" gives "2024" and 3.
MonthPeriod monthOf(const QString &key) { return { key.left(4), key.right(2).toInt() }; }
} // namespace

PeriodStatements::PeriodStatements(const db::SqlDialect &dialect, QString table)
    : m_dialect(dialect)
    , m_table(std::move(table))
{
}

std::array<SqlText, 4> PeriodStatements::current(bool yearMode, const QString &period) const
{
    if (yearMode) {
        // Takes the first four of the seven year statements, which sum() reads as receivable,
        // collected, refunded and prepaid.
        const std::array<SqlText, 7> q = OfficeComparisonStatements(m_dialect, m_table, SqlText()).yearStatements(period);
        return { q[0], q[1], q[2], q[3] };
    }
    using M = BillPeriodConditions::Measure;
    const BillPeriodConditions bills(m_dialect, m_table);
    const MonthPeriod p = monthOf(period);
    return { bills.measure(M::ReceivableInMonth, p), bills.measure(M::CollectedInMonth, p),
        bills.measure(M::RefundedInMonth, p), bills.measure(M::PrepaidTransferredIn, p) };
}

SqlText PeriodStatements::arrearsReceivable(const QString &year, const QString &itemCode) const
{
    // The same January 1 date is bound to both placeholders: bills whose zj_bdrq is empty or
    // before it, and whose zj_skrq is empty or on or after it.
    const QVariant january = m_dialect.dateParam(QDate(MonthPeriod::yearNumber(year), 1, 1));
    SqlText q = BillPeriodConditions(m_dialect, m_table).frame();
    q += BillYearConditions(m_dialect).yearHead(QStringLiteral(" <"), year);
    q += SingleItemFilter(itemCode);
    q += SqlText(QStringLiteral(" and (zj_bdrq is null or zj_bdrq<?) and (zj_skrq is null or (zj_skrq is not null and "
                                "zj_skrq>=?))  "),
        { january, january });
    return q;
}

SqlText PeriodStatements::arrearsCollected(bool yearMode, const QString &period, const QString &itemCode) const
{
    const BillPeriodConditions bills(m_dialect, m_table);
    const BillYearConditions years(m_dialect);
    SqlText q = bills.frame();
    if (yearMode) {
        // Year mode counts collections whose ZJ_SKRQ falls in the year, given to inYear as a month
        // count, e.g. 2024 × 12 = 24288.
        const QVariant january = m_dialect.dateParam(QDate(MonthPeriod::yearNumber(period), 1, 1));
        q += years.yearHead(QStringLiteral("<"), period);
        q += SingleItemFilter(itemCode);
        q += SqlText(QStringLiteral(" and (zj_bdrq is null or zj_bdrq<?) and (ZJ_skrq) Is Not null and "), { january });
        q += years.inYear(QStringLiteral("ZJ_SKRQ"), MonthPeriod::yearNumber(period) * 12);
        return q;
    }
    const MonthPeriod p = monthOf(period);
    // Month mode takes the bills of years before the month's year that were collected in that
    // month.
    q += years.yearHead(QStringLiteral(" <"), p.year4());
    q += SingleItemFilter(itemCode);
    q += bills.collectedInMonth(p.R());
    return q;
}

void IndexPeriodSnapshot(const BillSnapshot &snapshot, PeriodRateKind kind, bool yearMode)
{
    if (kind == PeriodRateKind::Arrears) {
        // Arrears in year mode builds no index at all.
        if (!yearMode)
            IndexBillSnapshot(snapshot, SnapshotUse::PeriodArrears);
        return;
    }
    IndexBillSnapshot(snapshot, yearMode ? SnapshotUse::PeriodCurrentYear : SnapshotUse::PeriodCurrentMonth);
}

PeriodComputation::PeriodComputation(
    PeriodRateKind kind, const db::SqlDialect &dialect, QString table, QString itemCode)
    : m_kind(kind)
    , m_statements(dialect, std::move(table))
    , m_itemCode(std::move(itemCode))
{
}

PeriodSums PeriodComputation::sum(bool yearMode, const QString &period)
{
    PeriodSums s;
    if (m_kind == PeriodRateKind::Current) {
        const std::array<SqlText, 4> q = m_statements.current(yearMode, period);
        // Collected is net of refunds, e.g. 500 collected and 20 refunded gives 480.
        s.receivable = SumBillAmount(q[0]);
        s.collected = SumBillAmount(q[1]) - SumBillAmount(q[2]);
        s.prepaid = SumBillAmount(q[3]);
        return s;
    }
    const QString year = period.left(4);
    // The base is keyed by the period's first four characters, so each year's months share one
    // query; prepaid stays 0.
    auto base = m_arrearsBases.constFind(year);
    if (base == m_arrearsBases.constEnd())
        base = m_arrearsBases.insert(year, SumBillAmount(m_statements.arrearsReceivable(year, m_itemCode)));
    s.receivable = *base;
    s.collected = SumBillAmount(m_statements.arrearsCollected(yearMode, period, m_itemCode));
    return s;
}

} // namespace collection_rate
