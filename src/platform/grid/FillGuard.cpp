#include "platform/grid/FillGuard.h"

#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"

namespace plat {

FillGuard::FillGuard(GridStore &grid)
    : m_store(grid)
{
    m_store.beginBatch();
}

FillGuard::FillGuard(GridWidget &grid)
    : m_store(grid.store())
{
    m_store.beginBatch();
    // A grid hidden before the fill stays hidden after it.
    if (!grid.isHidden()) {
        m_widget = &grid;
        // Hidden, the grid hands its window's focus to the next control: it takes it back when shown.
        const QWidget *focus = grid.window()->focusWidget();
        m_hadFocus = focus && (focus == &grid || grid.isAncestorOf(focus));
        grid.hide();
    }
}

FillGuard::~FillGuard()
{
    m_store.endBatch();
    if (!m_widget)
        return;
    m_widget->show();
    const QWidget *focus = m_widget->window()->focusWidget();
    if (m_hadFocus && !(focus == m_widget || m_widget->isAncestorOf(focus)) && m_widget->isEnabled())
        m_widget->setFocus(Qt::OtherFocusReason);
}

} // namespace plat
