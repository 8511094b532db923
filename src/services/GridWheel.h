#pragma once

namespace plat {
class GridWidget;
}

// From now on every mouse-wheel message moves the grid's top row by one (two when the first row
// below the window is the last row); other messages reach the grid unchanged. Each grid carries its
// own mode, so several grids can be hooked at once and nothing is shared between them.
void HookGridWheel(plat::GridWidget &grid);

// The grid scrolls with the wheel as it did before HookGridWheel.
void UnhookGridWheel(plat::GridWidget &grid);
