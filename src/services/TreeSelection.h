#pragma once

namespace plat {
class CheckTree;
class ListBox;
class TreeNode;
} // namespace plat

// "全选" over a check-box tree: every node, by index from 1 to the node count read once, is ticked
// when the box's value is not 0 and unticked when it is 0.
void SelectAllNodes(plat::CheckTree &tree, int boxValue);

// "全选" beside a list box: every item, from the first to the count read once, is chosen when the box's
// value is not 0 and unchosen when it is 0. Each change runs the list's own click handler.
void SelectAllListItems(plat::ListBox &list, int boxValue);

// After the user ticked or unticked a node with children: every node whose index lies from the
// node's first child to that child's last sibling takes the node's state. In a tree built depth
// first that covers the children and the subtrees of all but the last child.
void CheckChildNodes(plat::CheckTree &tree, const plat::TreeNode &node);

// After the user ticked or unticked a node: every node beneath it, at every depth, takes the node's
// state, wherever the tree added it.
void CheckDescendantNodes(plat::CheckTree &tree, const plat::TreeNode &node);
