#pragma once

#include "reports/collection_rate/PeriodComparison.h"

#include <QDate>
#include <QString>

namespace collection_rate {

// The range boxes of a trend window: a year "yyyy" each in year mode, a month "yyyymm" each in month
// mode.
struct TrendBoxes
{
    bool yearMode = true;
    QString start; // Text1
    QString end; // Text3
};

enum class TrendBox
{
    None,
    Start,
    End
};

struct TrendCheck
{
    QString message;
    TrendBox focus = TrendBox::None;
    bool ok() const { return message.isEmpty(); }
};

// Year mode checks the start box, then the end box; month mode the end box, then the start box. A
// year is four digits, a month six digits with a month 01..12; anything else is refused with the
// mode's message and the box gets the focus.
TrendCheck CheckTrendRange(const TrendBoxes &boxes);

// The number of periods of a checked range, 0 when the end lies before the start.
int TrendPeriodCount(const TrendBoxes &boxes);
// Period i (1..count): the year in year mode, "yyyymm" in month mode (months roll into the next year).
QString TrendPeriodKey(const TrendBoxes &boxes, int i);
QStringList TrendPeriodKeys(const TrendBoxes &boxes);

// A period's value caption: empty without a receivable; year mode "0.00" with "100.00" shown as
// "100", month mode the whole percent.
QString TrendValueCaption(float rate, bool hasBase, bool yearMode);

// The chart title: the office's text, the range and the average of the shown captions, or " 收缴率统计"
// when no caption counted.
QString TrendChartTitle(const QString &officeText, const TrendBoxes &boxes, const QString &average);

// A click on bar `index` (period index + 1): the bar's caption (the rate "0.00") and the popup's five
// rows, labelled by the mode option as it stands at the click.
PeriodBarDetail TrendBarRows(const PeriodState &state, int index, bool yearModeAtClick);

// What a mode switch leaves in a range box: to years a text longer than four characters is cut to
// four; to months a text of exactly four characters gets today's "MM"; anything else stays.
QString TrendModeSwitchText(const QString &text, bool toYearMode, const QDate &today);

} // namespace collection_rate
