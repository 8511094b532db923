#pragma once

#include "Wait.h"
#include "WindowClick.h"

#include <QString>

namespace hand {

// A click on a node of a tree (plat::CheckTree) with the key, as a hand makes it through the window: in
// the middle of the node's row, the node scrolled into view first as the user would scroll to it.
// Whether the node was there to click. Its text is taken to be the only one of the tree.
template <class Tree> [[nodiscard]] bool clickNode(Tree *tree, const QString &key)
{
    const auto node = tree->nodeByKey(key);
    if (!node)
        return false;
    const auto *item = tree->findItems(node.text(), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    if (!item)
        return false;
    tree->scrollToItem(item);
    if (!waitfor::idle())
        return false;
    const QRect row = tree->visualItemRect(item) & tree->viewport()->rect();
    if (row.isEmpty())
        return false;
    Click(tree->viewport(), row.center()).click();
    return true;
}

} // namespace hand
