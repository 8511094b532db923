/*
 * Parses a six-digit month text, keeping its text, its YYYYMM number and January of its year.
 */
#include "reports/monthly/ReportMonth.h"

namespace monthly {

std::optional<ReportMonth> ReportMonth::parse(const QString &text)
{
    if (text.size() != 6)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int value = text.toInt();
    const int mm = value % 100;
    if (mm < 1 || mm > 12)
        return std::nullopt;
    ReportMonth m;
    m.m_text = text;
    m.m_month = value;
    // For example, 202407 gives 202401.
    m.m_yearStart = value / 100 * 100 + 1;
    return m;
}

} // namespace monthly
