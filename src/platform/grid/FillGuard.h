#pragma once

#include "platform/ui/FocusHold.h"

#include <optional>

namespace plat {

class GridStore;
class GridWidget;

// Holds back a grid's repaints while a fill writes its cells; the grid repaints once when the guard
// goes, on every path out of the fill. Given the widget, it also keeps the grid out of sight for the
// fill (as the reports do by hiding the grid or giving it height 0) and shows it again afterwards; the
// focus the hidden grid hands on is none of the user's (FocusHold), and goes back to the control the user
// left once the grid shows.
class FillGuard
{
public:
    explicit FillGuard(GridStore &grid);
    explicit FillGuard(GridWidget &grid);
    ~FillGuard();
    FillGuard(const FillGuard &) = delete;
    FillGuard &operator=(const FillGuard &) = delete;

private:
    GridStore &m_store;
    GridWidget *m_widget = nullptr;
    std::optional<FocusHold> m_focus;
};

} // namespace plat
