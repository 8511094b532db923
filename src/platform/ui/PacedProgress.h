#pragma once

#include <QElapsedTimer>
#include <QPointer>

class QProgressBar;

namespace plat {

// A run's progress put on a bar at most once an interval. QProgressBar::setValue repaints the bar
// at once whenever its filled part moves by a chunk, so a run that reports every row would spend
// its time drawing the bar, the longer the wider the bar. No report is lost: the first is drawn at
// once, then the latest one each interval and a value at the bar's end at once; draw() puts the
// last one on the bar, as the destructor does.
class PacedProgress
{
public:
    static constexpr int DefaultIntervalMs = 20;

    explicit PacedProgress(QProgressBar *bar, int intervalMs = DefaultIntervalMs);
    ~PacedProgress();
    PacedProgress(const PacedProgress &) = delete;
    PacedProgress &operator=(const PacedProgress &) = delete;

    // Reports the bar's range and value; true when they were drawn now (a run that lets the
    // message loop run does it then).
    bool report(int minimum, int maximum, int value);
    // Draws the last report if the bar does not show it yet.
    void draw();

private:
    QPointer<QProgressBar> m_bar;
    int m_intervalMs;
    QElapsedTimer m_drawn;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
    bool m_pending = false;
};

} // namespace plat
