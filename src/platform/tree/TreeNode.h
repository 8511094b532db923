#pragma once

#include "platform/ui/VbColor.h"

#include <QString>

class QTreeWidgetItem;

namespace plat {

class CheckTree;

// A handle on one node of a CheckTree. A null handle stands for "no node" (no parent, no next
// sibling, nothing selected); using it raises error 91 like an unset object reference. A handle
// stays valid until its node is removed or the tree is cleared.
//
// A handle is like a reference: its setters change the node, not the handle, and are const. Setting
// a node's tick, expansion or selection in code raises none of the tree's events; only the user's
// actions do.
class TreeNode
{
public:
    TreeNode() = default;

    bool isNull() const { return m_item == nullptr; }
    explicit operator bool() const { return m_item != nullptr; }
    bool operator==(const TreeNode &other) const { return m_item == other.m_item; }

    CheckTree *tree() const { return m_tree; }

    QString key() const;
    QString text() const;
    void setText(const QString &text) const;
    QString tag() const;
    void setTag(const QString &tag) const;

    bool checked() const;
    void setChecked(bool on) const;
    bool expanded() const;
    void setExpanded(bool on) const;
    bool selected() const;
    void setSelected(bool on) const;

    // 1-based picture of the tree's image list; 0 for none.
    int image() const;
    void setImage(int image) const;

    // Colours as written, read back as the same integers (system colours included).
    VbColor backColor() const;
    void setBackColor(VbColor color) const;
    VbColor foreColor() const;
    void setForeColor(VbColor color) const;

    // 1-based position in the order the nodes were added (not the display order).
    int index() const;

    int childCount() const;
    TreeNode firstChild() const;
    // The last node under the same parent (the last root for a root node).
    TreeNode lastSibling() const;
    // The following node under the same parent.
    TreeNode next() const;
    TreeNode parent() const;

    // Expands the node's ancestors and scrolls the tree to it.
    void ensureVisible() const;

private:
    friend class CheckTree;
    TreeNode(CheckTree *tree, QTreeWidgetItem *item)
        : m_tree(tree)
        , m_item(item)
    {
    }
    QTreeWidgetItem *item() const;

    CheckTree *m_tree = nullptr;
    QTreeWidgetItem *m_item = nullptr;
};

} // namespace plat
