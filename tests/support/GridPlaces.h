#pragma once

// Places of a flex grid's viewport a hand clicks: the middle of a cell, and the grid's grey ground below
// the last row and right of the last column, where no cell stands. The ground lies a few pixels past the
// cells, inside the viewport; a test checks that it is there (cellAt finds no cell, the viewport holds it)
// before it clicks, so a grid grown to fill its window fails the test instead of clicking a cell.
//
//     hand::Click(grid->viewport(), gridplace::cell(grid, 1, 2)).click();
//     const QPoint below = gridplace::groundBelow(grid);
//     QVERIFY(gridplace::isGround(grid, below));

#include "platform/core/Twips.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"

#include <QPoint>
#include <QWidget>

namespace gridplace {

inline QRect cellInView(const plat::GridWidget *grid, int r, int c)
{
    return plat::Twips::toPixels(grid->cellRectTwips(r, c)).toRect().translated(-grid->viewport()->pos());
}

inline QPoint cell(const plat::GridWidget *grid, int r, int c) { return cellInView(grid, r, c).center(); }

// Below the last row, in the middle of the first scrolling column.
inline QPoint groundBelow(const plat::GridWidget *grid)
{
    const plat::GridStore &g = grid->store();
    const QRect last = cellInView(grid, g.rows() - 1, g.fixedCols());
    return QPoint(last.center().x(), last.bottom() + 6);
}

// Right of the last column, level with the middle of the last row.
inline QPoint groundRight(const plat::GridWidget *grid)
{
    const plat::GridStore &g = grid->store();
    int c = g.cols() - 1;
    while (c > 0 && g.colWidth(c) == 0)
        --c;
    const QRect last = cellInView(grid, g.rows() - 1, c);
    return QPoint(last.right() + 6, last.center().y());
}

inline bool isGround(const plat::GridWidget *grid, QPoint at)
{
    return grid->viewport()->rect().contains(at) && !grid->cellAt(at, nullptr, nullptr);
}

} // namespace gridplace
