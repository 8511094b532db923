/*
 * Builds parameterised SQL for each arrears sum. Bill sums start from the shared bill frame and
 * add a year head on the bill month text. They then add the bill conditions' tails for month J, or
 * for J through R. Opening-balance sums join the opening table to owner, room and building, and
 * filter by charge items, offices and property types.
 */
#include "reports/collection_rate/ArrearsQueries.h"

namespace collection_rate {

using db::SqlText;

ArrearsQueries::ArrearsQueries(
    const BillPeriodConditions &bills, QStringList offices, QStringList chargeItems, QStringList propertyTypes)
    : m_bills(bills)
    , m_offices(std::move(offices))
    , m_chargeItems(std::move(chargeItems))
    , m_propertyTypes(std::move(propertyTypes))
{
}

SqlText ArrearsQueries::lastYearHead(const MonthPeriod &p) const
{
    const int year = MonthPeriod::yearNumber(p.year);
    // With p.year "2024" and yearNumber 2024, this binds "202401" and "202212", so six-digit month
    // texts from 202301 to 202312 pass.
    return SqlText(QStringLiteral(" Where ZJ_CNY <? and ZJ_CNY >?"),
        { p.year + QStringLiteral("01"), QString::number(year - 2) + QStringLiteral("12") });
}

SqlText ArrearsQueries::olderHead(const MonthPeriod &p) const
{
    const int year = MonthPeriod::yearNumber(p.year);
    // For 2024 the bound is "202301", so only months before 2023 pass.
    return SqlText(QStringLiteral(" Where ZJ_CNY <?"), { QString::number(year - 1) + QStringLiteral("01") });
}

QString ArrearsQueries::openingJoin() const
{
    // The office of an opening balance is that of the owner's building.
    return QStringLiteral(" FROM WYZQ INNER JOIN 业主表 ON WYZQ.ZH_ID = 业主表.ZH_ID INNER JOIN 室表 ON 业主表.S_ID = "
                          "室表.S_ID INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID");
}

SqlText ArrearsQueries::openingConditions() const
{
    // The three filters are joined by and, so a row must match an entry in every list.
    SqlText t(QStringLiteral(" where qc_lx in "));
    t += db::inList(m_chargeItems);
    t += QStringLiteral(" and 管理处 in ");
    t += db::inList(m_offices);
    t += QStringLiteral(" and WYZQ.fwxz_dh in ");
    t += db::inList(m_propertyTypes);
    return t;
}

SqlText ArrearsQueries::openingBalances() const
{
    SqlText t(QStringLiteral("SELECT Sum(QC_yszj) AS JE") + openingJoin());
    t += openingConditions();
    return t;
}

SqlText ArrearsQueries::receiptsHead() const
{
    // Each receipt row of a matching opening balance adds its amount, so the sum counts receipts,
    // not balances.
    SqlText t(QStringLiteral("SELECT Sum(WYSZ.SZ_je) AS JE") + openingJoin()
        + QStringLiteral(" INNER JOIN WYSZ ON wyzq.QC_ID = WYSZ.QC_ID"));
    t += openingConditions();
    return t;
}

SqlText ArrearsQueries::receiptsBefore(const MonthPeriod &p) const
{
    // The bound is year×12+1, e.g. 24289 for 2024, and the dialect's month index of the receipt
    // date must be strictly below it.
    const int start = MonthPeriod::yearNumber(p.year4()) * 12 + 1;
    return SqlText(QStringLiteral(" and %1<?").arg(m_bills.dialect().monthIndex(QStringLiteral("SZ_SZRQ"))), { start });
}

SqlText ArrearsQueries::receiptsSpan(int S, int R) const
{
    const QString m = m_bills.dialect().monthIndex(QStringLiteral("SZ_SZRQ"));
    // R is bound first because it fills the upper limit; receipts with no date are left out.
    return SqlText(QStringLiteral(" AND (SZ_SZRQ) Is Not null AND %1<=? AND %1>=?").arg(m), { R, S });
}

SqlText ArrearsQueries::query(Sum sum, const MonthPeriod &p) const
{
    switch (sum) {
    case Sum::LastYearOutstanding:
    case Sum::OlderOutstanding: {
        SqlText q = m_bills.frame();
        q += sum == Sum::LastYearOutstanding ? lastYearHead(p) : olderHead(p);
        const int S = p.J();
        // The outstanding sums add three tails for month J; the collected and refunded sums below
        // use a single span tail from J to R instead.
        q += m_bills.changeUpTo(S) + m_bills.unpaidAtStart(S) + m_bills.earlyEnd(S);
        return q;
    }
    case Sum::LastYearCollected:
    case Sum::LastYearRefunded:
    case Sum::OlderCollected:
    case Sum::OlderRefunded: {
        SqlText q = m_bills.frame();
        const bool lastYear = sum == Sum::LastYearCollected || sum == Sum::LastYearRefunded;
        q += lastYear ? lastYearHead(p) : olderHead(p);
        const int S = p.J();
        const int R = p.R();
        const bool collected = sum == Sum::LastYearCollected || sum == Sum::OlderCollected;
        q += collected ? m_bills.collectedSpan(S, R) : m_bills.refundedSpan(S, R);
        return q;
    }
    case Sum::OpeningBalances:
        return openingBalances();
    case Sum::OpeningReceiptsBefore: {
        SqlText q = receiptsHead();
        q += receiptsBefore(p);
        return q;
    }
    case Sum::OpeningReceiptsInSpan: {
        SqlText q = receiptsHead();
        q += receiptsSpan(p.J(), p.R());
        return q;
    }
    }
    // Reached only for a value outside the enumerators, giving an empty query.
    return SqlText();
}

} // namespace collection_rate
