#pragma once

#include <QString>

class QAbstractItemView;
class QHelpEvent;
class QPoint;
class QStyleOptionViewItem;

namespace plat {

// The whole text of the item under `pos` (viewport coordinates) where the view shows it cut: shortened
// with "…", running past the viewport's edge, or scrolled partly out of it. Empty where the item shows
// whole, or where there is none. What the item needs is what its delegate asks for it (check box, icon,
// text and their margins, as the view lays it out), against the room its row gives it after the
// indentation; `option` is the view's own item option.
QString cutItemText(const QAbstractItemView &view, const QStyleOptionViewItem &option, const QPoint &pos);

// Answers a tool-tip event of the view's viewport with that text, for as long as the pointer stays on
// the item; false, leaving the event to the view, where the item shows whole.
bool showCutItemTip(const QAbstractItemView &view, const QStyleOptionViewItem &option, const QHelpEvent &event);

} // namespace plat
