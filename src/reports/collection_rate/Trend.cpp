/*
 * Turns a trend window's two range boxes into checked periods, period keys, captions, a chart
 * title and bar-popup rows. CheckTrendRange should pass first, since the counting and key
 * functions convert the box text with toInt without checking it. Months count as year×12+month, so
 * a range can cross year ends.
 */
#include "reports/collection_rate/Trend.h"

#include "platform/core/VbFormat.h"
#include "reports/collection_rate/PeriodTexts.h"

namespace collection_rate {

namespace {

    TrendCheck refuse(bool yearMode, TrendBox focus)
    {
        return { yearMode ? QStringLiteral("请输入正确的统计年份！") : QStringLiteral("请输入正确的统计年月！"),
            focus };
    }

    // For example, "202312" gives 2023×12+12, which is 24288.
    int monthIndex(const QString &month) { return month.left(4).toInt() * 12 + month.right(2).toInt(); }

} // namespace

TrendCheck CheckTrendRange(const TrendBoxes &b)
{
    if (b.yearMode) {
        if (!IsYearText(b.start))
            return refuse(true, TrendBox::Start);
        if (!IsYearText(b.end))
            return refuse(true, TrendBox::End);
        return {};
    }
    // Month mode checks the end box first, so when both boxes are wrong the focus lands on the end
    // box.
    if (!IsReportMonthText(b.end))
        return refuse(false, TrendBox::End);
    if (!IsReportMonthText(b.start))
        return refuse(false, TrendBox::Start);
    return {};
}

int TrendPeriodCount(const TrendBoxes &b)
{
    // For example, 202311 to 202402 gives 24290 − 24287 + 1, which is 4 periods.
    const int n = b.yearMode ? b.end.toInt() - b.start.toInt() + 1 : monthIndex(b.end) - monthIndex(b.start) + 1;
    // A reversed range gives 0, so TrendPeriodKeys returns an empty list.
    return n > 0 ? n : 0;
}

QString TrendPeriodKey(const TrendBoxes &b, int i)
{
    if (b.yearMode)
        return QString::number(b.start.toInt() + i - 1);
    // m is a zero-based month count. From 202311 with i = 3, m is 24288: year 24288/12 = 2024 and
    // month 0+1, giving "202401".
    const int m = monthIndex(b.start) - 1 + (i - 1);
    return QStringLiteral("%1%2").arg(m / 12, 4, 10, QLatin1Char('0')).arg(m % 12 + 1, 2, 10, QLatin1Char('0'));
}

QStringList TrendPeriodKeys(const TrendBoxes &b)
{
    QStringList keys;
    const int n = TrendPeriodCount(b);
    for (int i = 1; i <= n; ++i)
        keys << TrendPeriodKey(b, i);
    return keys;
}

QString TrendValueCaption(float rate, bool hasBase, bool yearMode)
{
    if (yearMode)
        return PeriodValueCaption(rate, hasBase);
    return hasBase ? plat::vb::format(double(rate), QStringLiteral("0")) : QString();
}

QString TrendChartTitle(const QString &officeText, const TrendBoxes &b, const QString &average)
{
    const QString head = officeText + b.start + QLatin1Char('-') + b.end;
    // An empty average means no caption counted, so the title carries no figure.
    if (average.isEmpty())
        return head + QStringLiteral(" 收缴率统计");
    return head + (b.yearMode ? QStringLiteral(" 年度平均收缴率： ") : QStringLiteral(" 月度平均收缴率： ")) + average
        + QLatin1Char('%');
}

PeriodBarDetail TrendBarRows(const PeriodState &state, int index, bool yearModeAtClick)
{
    // Bars are zero-based, while the state's periods start at 1.
    const int i = index + 1;
    const PeriodSums f = state.figuresOf(i);
    PeriodBarDetail d;
    d.barCaption = plat::vb::format(double(state.rate(i)), QStringLiteral("0.00"));
    // The labels follow yearModeAtClick, not the mode the figures were computed in.
    d.rows << QStringList { QStringLiteral("     标 题"), QStringLiteral("     内 容") }
           << QStringList { QStringLiteral("收缴率 "), d.barCaption + QLatin1Char('%') }
           << QStringList { QStringLiteral("预收转入 "), f.prepaid.toString() }
           << QStringList { yearModeAtClick ? QStringLiteral("收当年 ") : QStringLiteral("收当月 "),
                  f.collected.toString() }
           << QStringList { yearModeAtClick ? QStringLiteral("当年应收 ") : QStringLiteral("当月应收 "),
                  f.receivable.toString() };
    return d;
}

QString TrendModeSwitchText(const QString &text, bool toYearMode, const QDate &today)
{
    if (toYearMode)
        return text.size() > 4 ? text.left(4) : text;
    // For example, "2024" with today in May becomes "202405"; a six-character text is left as it
    // is.
    return text.size() == 4 ? text + plat::vb::formatDate(today, QStringLiteral("MM")) : text;
}

} // namespace collection_rate
