#pragma once

namespace plat {

class GridStore;

// Holds back a grid's repaints while a fill writes its cells; the grid repaints once when the guard
// goes, on every path out of the fill.
class FillGuard
{
public:
    explicit FillGuard(GridStore &grid);
    ~FillGuard();
    FillGuard(const FillGuard &) = delete;
    FillGuard &operator=(const FillGuard &) = delete;

private:
    GridStore &m_grid;
};

} // namespace plat
