#pragma once

#include <QObject>
#include <QPointF>

#include <functional>

namespace units {

// Calls back on a left click (press and release) on every widget it is installed on; the marker
// box and its label share one. The second press of a double click is a click when the first click
// went to another control (which showed one of these widgets under the pointer); after a click of
// its own it is the rest of that double click and calls back no second time.
class ClickFilter : public QObject
{
public:
    ClickFilter(QObject *parent, std::function<void()> onClick);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a double click's press follows a press on these widgets closely enough in time and
    // place to make it the second half of that one.
    bool repeatsOwnPress(quint64 timestamp, QPointF global) const;

    std::function<void()> m_onClick;
    QObject *m_pressed = nullptr;
    bool m_hadPress = false;
    quint64 m_pressTime = 0;
    QPointF m_pressAt;
};

} // namespace units
