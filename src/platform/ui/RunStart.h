#pragma once

#include <QPointer>
#include <QWidget>

namespace plat {

// What a run sets to show that it has begun (its status text, its run button disabled, the hourglass)
// is painted before the run's first statement goes to the database: at once, by a repaint that does not
// turn the message loop, so no input is taken there. Otherwise a run that holds the loop shows its start
// only once it is over, and one that turns the loop only at its first turn, seconds in on a large company.
// RunGuard and PointerGuard mark a run's start in its window; the program's start has the database layer
// call PaintRunStarts() before each statement it sends (db::setBeforeStatement, from the GUI thread
// only), and the first statement after a mark paints the marked window once,
// with whatever the run set until then. A run that marks nothing gets no paint: one that sets nothing to
// show that it works, or only the whole screen's hourglass, which the window system shows as it is set.
class RunStartMark
{
public:
    explicit RunStartMark(QWidget *window);
    ~RunStartMark();
    RunStartMark(const RunStartMark &) = delete;
    RunStartMark &operator=(const RunStartMark &) = delete;

private:
    friend void PaintRunStarts();
    QPointer<QWidget> m_window;
    // A mark made while the run's window has been painted for an earlier one of the run (its hourglass
    // after its run guard) needs no paint of its own.
    bool m_painted = false;
};

// Paints the windows of the runs marked since the last statement, each once; the repaint flushes the
// window's backing store to the window system at once.
void PaintRunStarts();

} // namespace plat
