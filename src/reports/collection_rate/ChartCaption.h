#pragma once

#include "reports/collection_rate/BarCaptions.h"

#include <QLabel>

namespace collection_rate {

// A bar chart's caption. Its text stays what the run wrote; the row's style says whether it is
// painted on one line, as a period key on two lines, or turned a quarter turn to read upwards.
class ChartCaption : public QLabel
{
public:
    explicit ChartCaption(QWidget *parent = nullptr);

    CaptionPaint paint() const { return m_paint; }
    // Takes the row's paint and its font size from the window's caption font.
    void setStyle(const CaptionStyle &style, const QFont &windowFont);

    // A clicked bar's rate: a caption it stands in front of (a value, or a rate clicked before) is
    // left out whole rather than shown in part, where what showed of it would read as part of the
    // rate or as another value.
    void setCovering(bool covering) { m_covering = covering; }
    bool covering() const { return m_covering; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // A rate stacked above this caption, shown and not itself left out, reaches over it.
    bool coveredByARate() const;

private:
    CaptionPaint m_paint = CaptionPaint::Level;
    bool m_covering = false;
};

} // namespace collection_rate
