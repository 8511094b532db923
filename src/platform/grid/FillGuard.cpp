#include "platform/grid/FillGuard.h"

#include "platform/grid/GridStore.h"

namespace plat {

FillGuard::FillGuard(GridStore &grid)
    : m_grid(grid)
{
    m_grid.beginBatch();
}

FillGuard::~FillGuard()
{
    m_grid.endBatch();
}

} // namespace plat
