/*
 * Converts a report month's year text to a number and derives its "yyyymm" texts and its month
 * indexes, counted as year × 12 + month.
 */
#include "reports/collection_rate/MonthPeriod.h"

#include "platform/core/PlatformError.h"

#include <QRegularExpression>

namespace collection_rate {

int MonthPeriod::yearNumber(const QString &yearText)
{
    // Surrounding blanks, a sign and one to six digits pass: " 2024 " gives 2024, while "2024a"
    // throws.
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d{1,6}\\s*$"));
    if (!whole.match(yearText).hasMatch())
        throw plat::PlatformError(13, QStringLiteral("类型不匹配"));
    return yearText.trimmed().toInt();
}

QString MonthPeriod::mm() const
{
    return QString::number(month).rightJustified(2, QLatin1Char('0'));
}

QString MonthPeriod::yearMonth() const
{
    return year + mm();
}

QString MonthPeriod::year4() const
{
    return year.left(4);
}

// For year 2024 and month 3, R is 24291 and J is 24289, so R − J is month − 1.
int MonthPeriod::R() const
{
    return yearNumber(year) * 12 + month;
}

int MonthPeriod::J() const
{
    return yearNumber(year) * 12 + 1;
}

} // namespace collection_rate
