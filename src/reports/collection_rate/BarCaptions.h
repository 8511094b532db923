#pragma once

#include "reports/collection_rate/ChartTwips.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <limits>
#include <vector>

namespace collection_rate {

// How a row of bar captions is painted: on one line, a period key on two lines ("2023" over "06"),
// or turned a quarter turn to read upwards.
enum class CaptionPaint
{
    Level,
    TwoLines,
    Turned
};

// The paint and font size of one row of captions; every caption of the row shares them.
struct CaptionStyle
{
    CaptionPaint paint = CaptionPaint::Level;
    double pointSize = 0;
    bool operator==(const CaptionStyle &) const = default;
};

// Measures caption texts in twips with the window's caption font at a given size.
class CaptionMetrics
{
public:
    explicit CaptionMetrics(const QFont &font);

    const QFont &font() const { return m_font; }
    double pointSize() const;
    QFont fontAt(double pointSize) const;
    double textWidth(const QString &text, double pointSize) const;
    double lineHeight(double pointSize) const;

private:
    QFont m_font;
};

// The smallest size a caption is shrunk to: below it digits stop being read at a glance.
constexpr double SmallestCaptionSize = 7;
// The least room kept between two neighbouring captions, and between the axis and a caption hung
// below it when its row is not painted level.
constexpr double CaptionGap = 30;

// The lines a caption is painted on: a period key "YYYYMM" as its year over its month; any other text
// on one line.
QStringList CaptionLines(const QString &text, CaptionPaint paint);

// The room the text of a caption takes painted in a style: across the row (width) and along the
// caption's own direction up or down (height).
QSizeF CaptionTextSize(const QString &text, const CaptionStyle &style, const CaptionMetrics &metrics);

// One caption of a row: its text, the x its bar is centred on, and the box the chart's own rule gives
// it.
struct RowCaption
{
    QString text;
    double centre = 0;
    TwipsRect box;
};

// Where a row stands: hung below the axis (period captions, down to the plot frame's foot) or standing
// each on its own bar (value captions, up to the plot frame's top).
struct CaptionRowRoom
{
    bool hanging = true;
    double axis = 0; // hanging rows: the axis they hang from
    double foot = 0; // hanging rows: the lowest a caption may reach
    bool twoLines = false; // the texts are period keys that may go on two lines
};

struct CaptionRowFit
{
    CaptionStyle style;
    std::vector<TwipsRect> boxes;
};

// Fits a row of captions. Where every text fits the box the chart's rule gives it and no two texts
// come closer than the gap, the boxes stay and the text keeps the window's size; a standing box the
// rule puts past the frame's top stands at the top instead, centred on its bar. Otherwise each
// caption is centred on its bar: level at the window's size or smaller down to the smallest size,
// then (period keys) on two lines, then turned a quarter turn, each at the largest size that fits. A
// hung caption may take the room up to its neighbours' centres, less the gap; captions standing on
// bars of different heights only need to keep clear of those level with them. A row where nothing
// fits is turned at the smallest size.
CaptionRowFit FitCaptionRow(
    const std::vector<RowCaption> &captions, const CaptionRowRoom &room, const CaptionMetrics &metrics);

// The rate written onto a bar at a click stands in a label of its own: a line of this many pixels
// round the text and as many pixels of room inside the line.
constexpr int RateLabelLine = 1;
constexpr int RateLabelPadding = 1;

// The box of the rate written onto a bar at a click: from the bar's top, centred on the bar, as wide
// and as high as its text in the metrics' own size with the label's line and room round it, so a
// narrow bar's rate reads whole past its sides. A bar lower than that box would leave the rate's foot
// under the axis: the rate then stands on `ceiling` (the top of what stands over the bar, its value
// caption), or on the axis where that is lower. The rate stays inside what holds the bar, from 0 to
// `roomWidth` across and from 0 down: a rate that would reach past the right edge moves left to end
// on it, one past the left edge or the top moves in, so that no edge cuts a digit off.
TwipsRect BarOwnCaptionBox(const TwipsRect &bar, const QString &text, const CaptionMetrics &metrics,
    double ceiling = std::numeric_limits<double>::infinity(),
    double roomWidth = std::numeric_limits<double>::infinity());

} // namespace collection_rate
