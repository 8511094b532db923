#pragma once

#include <functional>

class QAbstractItemView;

namespace plat {

// Hands a press to Qt's item view (`press` calls the view's own handler) so that the view stays where it is
// after it. Qt brings an entry pressed that the view cuts at its edge into view once the double-click time
// has passed: the entry moves from under the pointer, and a second click there lands on its neighbour. The
// switch Qt reads for that (autoScroll) also brings the current entry into view for the keys and scrolls a
// drag held at the edge, so it goes off only for the rest of the press once the view has told it (pressed),
// where Qt decides on that scroll, and comes back before the press returns.
void pressKeepingView(QAbstractItemView &view, const std::function<void()> &press);

} // namespace plat
