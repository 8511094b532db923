#pragma once

#include <QString>

#include <optional>

namespace monthly {

// The report month and the month windows the column rules sort a bill into. Months are held as the
// number YYYYMM (0 for "no date"): for six-digit month texts their order is the order of the texts,
// and the empty text, below every month, is 0.
class ReportMonth
{
public:
    // Six digits, month 01 to 12; anything else is refused.
    static std::optional<ReportMonth> parse(const QString &text);

    const QString &text() const { return m_text; }
    int year() const { return m_month / 100; }
    // YM
    int month() const { return m_month; }
    // Y01: January of the report year.
    int yearStart() const { return m_yearStart; }
    // January one and two years back.
    int yearStartBack1() const { return m_yearStart - 100; }
    int yearStartBack2() const { return m_yearStart - 200; }
    // Y01 as text, as bound into statements.
    QString yearStartText() const { return m_text.left(4) + QStringLiteral("01"); }

private:
    ReportMonth() = default;
    QString m_text;
    int m_month = 0;
    int m_yearStart = 0;
};

} // namespace monthly
