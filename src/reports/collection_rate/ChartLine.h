#pragma once

#include "platform/ui/VbColor.h"

#include <QWidget>

namespace collection_rate {

// A line control of a chart: its two ends in twips in the parent's coordinates. The widget covers
// the line's bounding box and lets clicks through.
class ChartLine : public QWidget
{
public:
    explicit ChartLine(QWidget *parent = nullptr);

    double x1() const { return m_x1; }
    double y1() const { return m_y1; }
    double x2() const { return m_x2; }
    double y2() const { return m_y2; }
    void setLine(double x1, double y1, double x2, double y2);

    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);
    void setBorderColor(plat::VbColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    int m_borderWidth = 1;
    plat::VbColor m_color = plat::vbcolor::Black;
};

} // namespace collection_rate
