#pragma once

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace plat {
class GridWidget;
}

// What a reader sees of the texts of a window: every text that shows only in part, so that it may read
// as another value. A text shows whole when the width (and, wrapped, the height) its font needs fits
// the box the control paints it in, no container cuts it and no control stacked above covers it. A
// text shortened on purpose ("…") fits its box and so passes.
namespace textfit {

struct CutText
{
    QString control; // object names from the window down, e.g. "Frame1/Option1(2)", a cell "MSFlexGrid1[3,2]"
    QString text;
    QString why;
    QString describe() const;
};

// How a label that paints its text itself shows it: the lines it draws, aligned in its box, level or
// turned a quarter turn to read upwards.
struct OwnPaint
{
    QStringList lines;
    Qt::Alignment alignment = Qt::AlignCenter;
    bool turned = false;
};
// Asked first for every label: nothing means the label paints its text as a QLabel does.
using OwnPaintReader = std::function<std::optional<OwnPaint>(const QWidget *)>;
void setOwnPaintReader(OwnPaintReader reader);

// Labels, push buttons, option buttons, check boxes and frame titles under root that are visible. A
// control that does not lie wholly inside `view` (root's coordinates: what the main window's client
// area shows of root) is out of view, not cut: the reader scrolls or widens the main window to see it.
// A text a scrolling panel's edge cuts is not cut where the panel shows a scroll bar that runs that way
// (across for a text cut at its left or right, down for one cut at its top or foot).
QList<CutText> cutControlTexts(QWidget *root, const QRect &view);

// The cells of a grid whose row and column show whole in the grid, inside every container up to root
// and inside `view`, and whose text does not fit the rectangle the grid paints it in.
QList<CutText> cutGridCells(const plat::GridWidget &grid, QWidget *root, const QRect &view);

// Both, over every control and every grid under root, one line per cut text.
QStringList cutTexts(QWidget *root, const QRect &view);

// The controls under root a user works with (lists, trees, boxes, option buttons, check boxes, push
// buttons) that are visible but cannot be brought into view: cut by the window or a panel that holds
// them, covered by the window's status bar, out of view of a scrolling area (a panel that scrolls, the
// main window's client area) whose scroll bars do not show or do not reach that far, or covered wholly
// by what is stacked above them in root and paints its whole box (a panel that fills its background,
// a list, tree or grid) where no scroll brings some of them out from under it. A control covered in
// part is still clicked. One line per control, naming it and what keeps it out of reach.
QStringList outOfReach(QWidget *root);

// Empty when cell (r, c) shows its text whole and unshortened, inside the grid and inside `area` (the
// main window's client area); else what is wrong ("not shown", "past the grid's edge", …).
QString cellNotWholeInView(const plat::GridWidget &grid, int r, int c, const QWidget *area);

} // namespace textfit
