#pragma once

#include "reports/collection_rate/BarFigures.h"

#include <QString>
#include <QStringList>

namespace collection_rate {

enum class RateMode
{
    Current,
    Arrears
};

// What the popup of a clicked bar shows: the bar's own caption and the grid's rows (two columns
// each, row 0 the headings, row 1 the rate).
struct BarDetail
{
    QString barCaption;
    QList<QStringList> rows;
};

// The popup of bar series 1..3 (Shape1, Shape2, Shape5) of month 1..12 in the mode shown at the
// click, from the figures the runs stored.
BarDetail ShowBarDetail(const BarFigures &figures, int series, int month, RateMode mode);

// How far inside the chart's right edge the popup's right edge stands, unless a window says otherwise.
constexpr double BarDetailRightMargin = 50;
// The popup's left edge inside the chart picture.
double BarDetailLeft(double chartWidth, double panelWidth);
// The same with the popup's right edge `rightMargin` inside the chart's, kept inside the plot frame
// that holds the popup: where the frame stops short of that, the popup's right edge stands on the
// frame's.
double BarDetailLeft(
    double chartWidth, double panelWidth, double frameWidth, double rightMargin = BarDetailRightMargin);
constexpr double BarDetailTop = 10;

} // namespace collection_rate
