#pragma once

#include <QLabel>

namespace collection_rate {

// A label that reports a click: the chart's bars, the popup's "关闭" and the panel toggle.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace collection_rate
