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
        m_focus.emplace(&grid);
        grid.hide();
    }
}

FillGuard::~FillGuard()
{
    m_store.endBatch();
    if (!m_widget)
        return;
    m_widget->show();
    m_focus.reset();
}

} // namespace plat
