/*
 * Builds SQL fragments that place a bill's dates against a year index Y, each as text plus bound
 * values that a statement appends. The five month-index tests are the building blocks. The
 * receivable, collected, refunded and prepaid conditions join those tests with null tests on the
 * date columns. yearHead and the two year comparisons work on the bill month ZJ_CNY instead, and
 * the dialect is kept only for yearHead's leading-characters expression.
 */
#include "reports/collection_rate/BillYearConditions.h"

#include "reports/collection_rate/BillSnapshot.h"

namespace collection_rate {

using db::SqlText;

BillYearConditions::BillYearConditions(const db::SqlDialect &dialect)
    : m_dialect(dialect)
{
}

QString BillYearConditions::monthIndexOf(const QString &column) const
{
    return BillSnapshot::monthIndexColumn(column);
}

QString BillYearConditions::yearOf(const QString &column) const
{
    // Whole-number division: the year of a month index.
    return QStringLiteral("(%1-1)/12").arg(monthIndexOf(column));
}

SqlText BillYearConditions::inYear(const QString &column, int Y) const
{
    // Both bounds are inclusive: with Y = 60 a month index from 61 to 72 passes, the twelve months
    // of year 5.
    return SqlText(monthIndexOf(column) + QStringLiteral(" Between ? AND ?"), { Y + 1, Y + 12 });
}

SqlText BillYearConditions::beforeYear(const QString &column, int Y) const
{
    return SqlText(monthIndexOf(column) + QStringLiteral("<?"), { Y + 1 });
}

SqlText BillYearConditions::fromYear(const QString &column, int Y) const
{
    return SqlText(monthIndexOf(column) + QStringLiteral(">=?"), { Y + 1 });
}

SqlText BillYearConditions::afterYear(const QString &column, int Y) const
{
    // Past the year's last month: with Y = 60 only 73 and later pass.
    return SqlText(monthIndexOf(column) + QStringLiteral(">?"), { Y + 12 });
}

SqlText BillYearConditions::upToYear(const QString &column, int Y) const
{
    return SqlText(monthIndexOf(column) + QStringLiteral("<=?"), { Y + 12 });
}

QString BillYearConditions::yearAfterBillYear(const QString &column) const
{
    // Compares whole years rather than month indexes, so any month of a later year passes and
    // every month of the bill's own year fails.
    return yearOf(column) + QLatin1Char('>') + yearOf(QStringLiteral("ZJ_CNY"));
}

QString BillYearConditions::billYearBefore(const QString &column) const
{
    // The same comparison as yearAfterBillYear, with its sides swapped.
    return yearOf(QStringLiteral("ZJ_CNY")) + QLatin1Char('<') + yearOf(column);
}

SqlText BillYearConditions::yearHead(
    const QString &op, const QString &yearText, const QString &tail, const QString &where) const
{
    // The year text is bound as a value, so it is compared as text with ZJ_CNY's first four
    // characters; where and tail are spliced in verbatim.
    return SqlText(where + m_dialect.left(QStringLiteral("ZJ_CNY"), 4) + op + QStringLiteral("?") + tail, { yearText });
}

SqlText BillYearConditions::changeInYear(int Y) const
{
    SqlText t(QStringLiteral(" AND ((ZJ_BDRQ) Is Null OR ((ZJ_BDRQ) Is Not Null AND "));
    t += inYear(QStringLiteral("ZJ_BDRQ"), Y);
    t += QStringLiteral(")) ");
    return t;
}

SqlText BillYearConditions::earlyEndForYear(int Y) const
{
    // Three accepted cases: neither end date set; both set with ZJ_TZRQ after the year; or both
    // set with ZJ_TZRQ no later than the year's end and ZJ_JZRQ in a later year than the bill
    // month.
    SqlText t(QStringLiteral(" AND (((ZJ_Jzrq) Is Null AND(ZJ_Tzrq) Is Null)"
                             " Or ((ZJ_Jzrq) Is Not Null AND (ZJ_Tzrq) Is Not Null  AND "));
    t += afterYear(QStringLiteral("ZJ_TZRQ"), Y);
    t += QStringLiteral(") Or ((ZJ_Jzrq) Is Not Null  AND (ZJ_Tzrq)  Is Not Null AND ");
    t += upToYear(QStringLiteral("ZJ_TZRQ"), Y);
    t += QStringLiteral(" AND ") + yearAfterBillYear(QStringLiteral("ZJ_JZRQ")) + QStringLiteral("))");
    return t;
}

SqlText BillYearConditions::collectedInYear(int Y, const QString &wording) const
{
    return SqlText(wording) + inYear(QStringLiteral("ZJ_SKRQ"), Y);
}

SqlText BillYearConditions::refundedInYear(int Y, const QString &wording) const
{
    return SqlText(wording) + inYear(QStringLiteral("ZJ_TKRQ"), Y);
}

SqlText BillYearConditions::collectedBeforeYear(int Y) const
{
    return SqlText(QStringLiteral(" AND (ZJ_skrq) IS NOT  NULL AND ")) + beforeYear(QStringLiteral("ZJ_SKRQ"), Y);
}

SqlText BillYearConditions::notRefundedBeforeYear(int Y) const
{
    // Kept when never refunded, or refunded no earlier than the year's first month.
    SqlText t(QStringLiteral(" AND (((ZJ_Tkrq IS NULL)) Or ((ZJ_Tkrq) IS NOT  NULL AND "));
    t += fromYear(QStringLiteral("ZJ_TKRQ"), Y);
    t += QStringLiteral("))");
    return t;
}

SqlText BillYearConditions::earlyEndBeforeYear(int Y) const
{
    SqlText t(QStringLiteral(" AND (((ZJ_Jzrq IS NULL) AND (ZJ_Tzrq) IS NULL)"
                             " Or ((ZJ_Jzrq) IS NOT  NULL AND (ZJ_Tzrq) IS NOT  NULL AND "));
    t += afterYear(QStringLiteral("ZJ_TZRQ"), Y);
    t += QStringLiteral(") Or ((ZJ_Jzrq) IS NOT  NULL AND (ZJ_Tzrq) IS NOT  NULL AND ");
    t += upToYear(QStringLiteral("ZJ_TZRQ"), Y);
    t += QStringLiteral(" AND ") + billYearBefore(QStringLiteral("ZJ_JZRQ")) + QStringLiteral("))");
    return t;
}

} // namespace collection_rate
