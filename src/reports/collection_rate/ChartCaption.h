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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CaptionPaint m_paint = CaptionPaint::Level;
};

} // namespace collection_rate
