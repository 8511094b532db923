#pragma once

#include <QString>

namespace plat {
class CheckTree;
class TreeNode;
} // namespace plat

// Gives a node one dummy child ("正在读入...", tag "null", key "null " + the node's key and index) so it
// shows an expand button before its children are read, and collapses the node. A second call leaves
// one placeholder. Returns an empty text.
QString AddLoadingPlaceholder(plat::CheckTree &tree, const plat::TreeNode &parent);

// Whether the node has a placeholder child (tag exactly "null"); mode 1 removes it, mode 2 scrolls it
// into view, other modes do nothing more.
bool FindLoadingPlaceholder(plat::CheckTree &tree, const plat::TreeNode &parent, int mode);
