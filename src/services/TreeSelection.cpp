/*
 * Ticking helpers: select-all over a tree (indices 1..count) and a list box (0..count − 1), and
 * passing a node's tick down to its children by index range or to its whole subtree.
 */
#include "services/TreeSelection.h"

#include "platform/tree/CheckTree.h"
#include "platform/ui/ListBox.h"

void SelectAllNodes(plat::CheckTree &tree, int boxValue)
{
    const int count = tree.count();
    for (int i = 1; i <= count; ++i)
        tree.node(i).setChecked(boxValue != 0);
}

void SelectAllListItems(plat::ListBox &list, int boxValue)
{
    const int count = list.listCount();
    for (int i = 0; i < count; ++i)
        list.setSelected(i, boxValue != 0);
}

void CheckChildNodes(plat::CheckTree &tree, const plat::TreeNode &node)
{
    if (node.childCount() == 0)
        return;
    const bool state = node.checked();
    const plat::TreeNode first = node.firstChild();
    const int from = first.index();
    // This relies on the first child through its last sibling occupying one unbroken index range.
    const int to = first.lastSibling().index();
    for (int i = from; i <= to; ++i)
        tree.node(i).setChecked(state);
}

namespace {
void setSubtree(const plat::TreeNode &node, bool state)
{
    // The recursion follows the real child links, so the order in which nodes were added does not
    // matter.
    for (plat::TreeNode child = node.firstChild(); child; child = child.next()) {
        child.setChecked(state);
        setSubtree(child, state);
    }
}
} // namespace

void CheckDescendantNodes(plat::CheckTree &tree, const plat::TreeNode &node)
{
    Q_UNUSED(tree);
    if (node.childCount() == 0)
        return;
    setSubtree(node, node.checked());
}
