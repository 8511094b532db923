/*
 * Builds the popup of a clicked bar from stored BarFigures: the rate formatted as the bar's
 * caption, a heading row, the rate row, then the amount rows that the mode and series select. It
 * also places the popup's left edge within the chart.
 */
#include "reports/collection_rate/BarDetail.h"

#include "platform/core/VbFormat.h"

#include <algorithm>

namespace collection_rate {

BarDetail ShowBarDetail(const BarFigures &f, int series, int month, RateMode mode)
{
    BarDetail d;
    d.barCaption = plat::vb::format(f.rates(series)[size_t(month)], QStringLiteral("0.00"));

    const bool current = mode == RateMode::Current;
    const QString blanks = QString(current && series == 1 ? 8 : 7, QLatin1Char(' '));
    d.rows << QStringList { blanks + QStringLiteral("标 题"), blanks + QStringLiteral("内 容") };
    const QString rateName = current ? QStringLiteral("当月收缴率") : QStringLiteral("旧欠收缴率");
    // The rate row's label carries the month number: for month 6 in current mode it reads
    // 当月收缴率[6月], and the caption with a % sign follows it.
    d.rows << QStringList { rateName + QStringLiteral("[%1月] ").arg(month), d.barCaption + QLatin1Char('%') };

    auto row = [&](const QString &caption, const BarFigures::Months &values) {
        d.rows << QStringList { caption, values[size_t(month)].toString() };
    };
    if (current) {
        switch (series) {
        case 1:
            row(QStringLiteral("预收转入"), f.MonthPrepaidIn);
            row(QStringLiteral("收当月"), f.MonthCollected);
            row(QStringLiteral("当月应收"), f.MonthReceivable);
            break;
        case 2:
            row(QStringLiteral("预 收"), f.PrepaidBalance);
            row(QStringLiteral("当年累计实收"), f.CumCollected);
            row(QStringLiteral("当年累计应收 "), f.CumReceivable);
            break;
        // Any series other than 1 or 2 falls through to here, so series 3 gets only the two
        // cumulative rows.
        default:
            row(QStringLiteral("当年累计实收"), f.CumCollected);
            row(QStringLiteral("当年累计应收"), f.CumReceivable);
            break;
        }
    } else {
        switch (series) {
        case 1:
            row(QStringLiteral("收旧欠[1年内]"), f.ArrearsCollected1);
            row(QStringLiteral("旧欠应收[1年内]"), f.ArrearsReceivable1);
            break;
        case 2:
            row(QStringLiteral("收旧欠[1年外]"), f.ArrearsCollected2);
            row(QStringLiteral("旧欠应收[1年外]"), f.ArrearsReceivable2);
            break;
        default:
            row(QStringLiteral("收旧欠 "), f.ArrearsCollectedAll);
            row(QStringLiteral("旧欠应收"), f.ArrearsReceivableAll);
            break;
        }
    }
    return d;
}

double BarDetailLeft(double chartWidth, double panelWidth) { return chartWidth - panelWidth - BarDetailRightMargin; }

double BarDetailLeft(double chartWidth, double panelWidth, double frameWidth, double rightMargin)
{
    // Takes the smaller left edge. For example, chart 1000, panel 300, frame 600 and margin 50
    // give min(650, 300) = 300, so the popup ends on the frame's right edge at 600.
    return std::min(chartWidth - panelWidth - rightMargin, frameWidth - panelWidth);
}

} // namespace collection_rate
