#include "platform/ui/PacedProgress.h"

#include <QProgressBar>

namespace plat {

PacedProgress::PacedProgress(QProgressBar *bar, int intervalMs)
    : m_bar(bar)
    , m_intervalMs(intervalMs)
{
}

PacedProgress::~PacedProgress() { draw(); }

bool PacedProgress::report(int minimum, int maximum, int value)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = value;
    m_pending = true;
    if (m_drawn.isValid() && !m_drawn.hasExpired(m_intervalMs) && value != maximum)
        return false;
    draw();
    return true;
}

void PacedProgress::draw()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_drawn.start();
    if (!m_bar)
        return;
    // In the order the run reported them, so a value outside a new range fares as it would have.
    m_bar->setRange(m_minimum, m_maximum);
    m_bar->setValue(m_value);
}

} // namespace plat
