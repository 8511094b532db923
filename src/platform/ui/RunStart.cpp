/*
 * Tracks the live run-start marks; PaintRunStarts flags each unpainted mark as painted and
 * repaints each of their windows once.
 */
#include "platform/ui/RunStart.h"

#include <QList>

namespace plat {

namespace {
QList<RunStartMark *> &liveMarks()
{
    static QList<RunStartMark *> marks;
    return marks;
}
} // namespace

RunStartMark::RunStartMark(QWidget *window)
    : m_window(window)
{
    if (!m_window)
        return;
    // A window already painted for an earlier live mark needs no paint of its own.
    for (const RunStartMark *m : std::as_const(liveMarks())) {
        if (m->m_window == m_window && m->m_painted)
            m_painted = true;
    }
    liveMarks() << this;
}

RunStartMark::~RunStartMark() { liveMarks().removeOne(this); }

void PaintRunStarts()
{
    QList<QPointer<QWidget>> windows;
    for (RunStartMark *m : std::as_const(liveMarks())) {
        if (m->m_painted)
            continue;
        m->m_painted = true;
        // Collected first, so a window marked twice is repainted only once.
        if (m->m_window && !windows.contains(m->m_window))
            windows << m->m_window;
    }
    for (const QPointer<QWidget> &w : std::as_const(windows)) {
        if (w)
            w->repaint();
    }
}

} // namespace plat
