/*
 * Builds the seven SQL sums of one office for one period and runs them into its five figures. The
 * statements are assembled from the frame, a year or month head, the window's item filter and
 * condition pieces, and end with the office tail. SumOffice expects them in the order the builders
 * return, which it combines by index. ResidentialComparisonSource gives the snapshot those sums
 * read.
 */
#include "reports/collection_rate/ComparisonSums.h"

#include "reports/collection_rate/BillPeriodConditions.h"
#include "reports/collection_rate/BillYearConditions.h"
#include "reports/collection_rate/MonthPeriod.h"

namespace collection_rate {

using db::SqlText;

SqlText SingleItemFilter(const QString &itemCode)
{
    // An empty code yields an empty SqlText, so appending it adds nothing to any statement.
    if (itemCode.isEmpty())
        return SqlText();
    // The item code is bound as a parameter, not pasted into the text.
    return SqlText(QStringLiteral(" and zj_lx=?"), { itemCode });
}

OfficeComparisonStatements::OfficeComparisonStatements(
    const db::SqlDialect &dialect, QString table, db::SqlText itemFilter)
    : m_dialect(dialect)
    , m_table(std::move(table))
    , m_itemFilter(std::move(itemFilter))
{
}

std::array<SqlText, 7> OfficeComparisonStatements::statements(
    bool yearMode, const QString &period, const QString &office) const
{
    std::array<SqlText, 7> q = yearMode ? yearStatements(period) : monthStatements(period);
    // The office tail is appended after every condition, so each of the seven statements ends with
    // the office.
    for (SqlText &s : q)
        s += SqlText(QStringLiteral(" and 管理处 =?"), { office });
    return q;
}

std::array<SqlText, 7> OfficeComparisonStatements::yearStatements(const QString &year) const
{
    const BillPeriodConditions bills(m_dialect, m_table);
    const BillYearConditions years(m_dialect);
    // Y is the year number times 12 and J one more, the values passed to the condition builders
    // that take a month count.
    const int Y = MonthPeriod::yearNumber(year) * 12;
    const int J = Y + 1;
    const SqlText frame = bills.frame();
    const SqlText head = years.yearHead(QStringLiteral(" ="), year);
    const SqlText prepaidHead = years.yearHead(QStringLiteral("="), year);
    // The " <" heads pick bills of earlier years, which the arrears statements (the last three)
    // sum.
    const SqlText arrearsHead = years.yearHead(QStringLiteral(" <"), year);
    const SqlText arrearsHead2 = years.yearHead(QStringLiteral(" <"), year, QStringLiteral(" "));
    const SqlText &f = m_itemFilter;
    // The order is what SumOffice reads: receivable, collected, refunded, prepaid, arrears
    // receivable, arrears collected, arrears refunded.
    return {
        frame + head + f + years.changeInYear(Y) + years.earlyEndForYear(Y),
        frame + head + f + years.collectedInYear(Y, QStringLiteral(" AND (ZJ_skrq) Is Not null AND ")),
        frame + head + f + years.refundedInYear(Y, QStringLiteral(" AND (ZJ_Tkrq) Is Not null  AND ")),
        frame + prepaidHead + f + years.collectedBeforeYear(Y) + years.notRefundedBeforeYear(Y)
            + years.earlyEndBeforeYear(Y),
        frame + arrearsHead + f + bills.changeUpTo(J) + bills.unpaidAtStart(J) + bills.earlyEnd(J),
        frame + arrearsHead2 + f + years.collectedInYear(Y, QStringLiteral(" AND (ZJ_skrq) Is Not null  AND ")),
        frame + arrearsHead2 + f + years.refundedInYear(Y, QStringLiteral(" AND (ZJ_Tkrq)  Is Not null AND ")),
    };
}

std::array<SqlText, 7> OfficeComparisonStatements::monthStatements(const QString &month) const
{
    const BillPeriodConditions bills(m_dialect, m_table);
    const BillYearConditions years(m_dialect);
    // The month text is split as given, the first four characters and the last two. A non-numeric
    // month part gives toInt 0.
    const MonthPeriod p { month.left(4), month.right(2).toInt() };
    const int R = p.R();
    const int J = p.J();
    const SqlText frame = bills.frame();
    const SqlText head = bills.monthHead(p);
    const SqlText arrearsHead = years.yearHead(QStringLiteral(" <"), p.year4());
    const SqlText arrearsHead2 = years.yearHead(QStringLiteral(" <"), p.year4(), QStringLiteral(" "));
    const SqlText arrearsHead3
        = years.yearHead(QStringLiteral(" <"), p.year4(), QStringLiteral(" "), QStringLiteral(" Where  "));
    const SqlText &f = m_itemFilter;
    // Unlike year mode, the arrears collected and refunded sums here take the month's condition
    // over earlier-year bills.
    return {
        frame + head + f + bills.changeUpTo(R) + bills.earlyEnd(R),
        frame + head + f + bills.collectedInMonth(R),
        frame + head + f + bills.refundedInMonth(R),
        frame + head + f + bills.collectedBefore(R) + bills.notRefundedBefore(R) + bills.earlyEnd(R),
        frame + arrearsHead + f + bills.changeUpTo(J) + bills.unpaidAtStart(J) + bills.earlyEnd(J),
        frame + arrearsHead2 + f + bills.collectedInMonth(R),
        frame + arrearsHead3 + f + bills.refundedInMonth(R),
    };
}

OfficeSums SumOffice(const std::array<SqlText, 7> &q)
{
    OfficeSums s;
    s.R = SumBillAmount(q[0]);
    // K is net of refunds, so it is negative where refunds in the period exceed collections.
    s.K = SumBillAmount(q[1]) - SumBillAmount(q[2]);
    s.P = SumBillAmount(q[3]);
    s.AR = SumBillAmount(q[4]);
    s.AC = SumBillAmount(q[5]) - SumBillAmount(q[6]);
    return s;
}

BillSource ResidentialComparisonSource(
    const QStringList &offices, const QStringList &propertyTypes, const QStringList &chargeItems)
{
    // The list filters are appended in this order: offices, property types, then charge items.
    db::SqlText where(QStringLiteral(" Where 管理处 in "));
    where += db::inList(offices);
    where += QStringLiteral(" and fwxz_dh in ");
    where += db::inList(propertyTypes);
    where += QStringLiteral(" and ZJ_LX in ");
    where += db::inList(chargeItems);
    return { QStringLiteral("单据视图.*"), QStringLiteral("单据视图"), where };
}

} // namespace collection_rate
