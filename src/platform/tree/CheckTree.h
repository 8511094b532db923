#pragma once

#include "platform/tree/ImageList.h"
#include "platform/tree/TreeNode.h"

#include <QHash>
#include <QTreeWidget>

#include <vector>

namespace plat {

// A tree of keyed nodes with optional check boxes. Nodes are numbered from 1 in the order they were
// added, whatever their place in the display; keys are unique and compared exactly (an empty key
// means a node without a key).
//
// Events: nodeCheck only for a tick the user made (mouse or space bar), after the node's state has
// changed; nodeClick for the user's click on a node (not on its check box); nodeSelect when the user
// moved the selection onto another node other than by a click on it: a key (an arrow, a page key, Home
// or End, a typed letter's search), once the key is done, or a press that chose the node and ended in no
// click on it (let go off the node, the right button), at the release; nodeExpand for the user's
// expansion. Ticks, expansions and selections made in code raise nothing.
//
// So the selection is the node the window was last told of: a drag with the button held does not carry
// it along (it stays on the node pressed, as in a Windows tree view, and the release chooses nothing
// more), and Ctrl with a click or the space bar on the selected node keeps it (the one choice never goes
// empty).
//
// A node the tree shows cut (shortened with "…" or past its edge) shows whole as its tool tip.
class CheckTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CheckTree(QWidget *parent = nullptr);
    ~CheckTree() override;

    // A top-level node appended after the last one. A key already in the tree raises
    // PlatformError(err::DuplicateKey) and leaves the tree unchanged.
    TreeNode addRoot(const QString &key, const QString &text, int image = 0);
    // A node appended as the last child of the node with the relative key (or handle). An unknown
    // relative raises PlatformError(err::ElementNotFound); a duplicate key as addRoot.
    TreeNode addChild(const QString &relativeKey, const QString &key, const QString &text, int image = 0);
    TreeNode addChild(const TreeNode &relative, const QString &key, const QString &text, int image = 0);

    int count() const { return int(m_order.size()); }
    // The node at a 1-based index; raises PlatformError(err::SubscriptOutOfRange) outside 1..count.
    TreeNode node(int index) const;
    // The node with the key, or a null handle.
    TreeNode nodeByKey(const QString &key) const;
    bool containsKey(const QString &key) const { return m_keys.contains(key); }

    // Removes every node (the nodes added later start again at index 1).
    void clear();
    // Removes a node with everything beneath it; later nodes move up in the numbering.
    void remove(const TreeNode &node);
    void remove(const QString &key);

    void setCheckBoxes(bool on);
    bool checkBoxes() const { return m_checkBoxes; }

    void setImageList(const ImageList &images);
    const ImageList &imageList() const { return m_images; }

    // Shows the expand button on a node that has no children yet, so the user can open it and the
    // window can load its children on nodeExpand.
    void forceExpandIndicator(const TreeNode &node, bool on = true);

    // The selected node, or a null handle.
    TreeNode selectedNode() const;

signals:
    void nodeCheck(const plat::TreeNode &node);
    void nodeClick(const plat::TreeNode &node);
    void nodeSelect(const plat::TreeNode &node);
    void nodeExpand(const plat::TreeNode &node);
    void dblClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;

private:
    friend class TreeNode;

    // What a node keeps besides its text, in column 0 of its item.
    enum Role
    {
        KeyRole = Qt::UserRole + 1,
        TagRole,
        CheckedRole,
        ImageRole,
        BackRole,
        ForeRole,
        NodeRole, // marks the items this tree added
    };

    // Changes made through this guard raise none of the tree's events.
    class Silent
    {
    public:
        explicit Silent(CheckTree *tree)
            : m_tree(tree)
        {
            ++m_tree->m_silent;
        }
        ~Silent() { --m_tree->m_silent; }
        Silent(const Silent &) = delete;
        Silent &operator=(const Silent &) = delete;

    private:
        CheckTree *m_tree;
    };

    TreeNode addNode(QTreeWidgetItem *parentItem, const QString &key, const QString &text, int image);
    TreeNode handle(QTreeWidgetItem *item) const;
    bool isNode(const QTreeWidgetItem *item) const;
    int indexOf(const QTreeWidgetItem *item) const;
    void applyCheckState(QTreeWidgetItem *item) const;
    void applyImage(QTreeWidgetItem *item) const;
    QPersistentModelIndex selectedIndex() const;
    // A press comes down: what is selected before it, for its release to tell a change of it.
    void pressBegan();
    // Raises nodeSelect when the key or press just handled moved the selection off `before` onto a node.
    void reportSelection(const QPersistentModelIndex &before);

    void onItemChanged(QTreeWidgetItem *item, int column);
    void onItemClicked(QTreeWidgetItem *item);
    void onItemExpanded(QTreeWidgetItem *item);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void forgetAll();

    std::vector<QTreeWidgetItem *> m_order;
    QHash<QString, QTreeWidgetItem *> m_keys;
    // Position in m_order by item, rebuilt after a removal.
    mutable QHash<const QTreeWidgetItem *, int> m_position;
    mutable bool m_positionsStale = false;

    ImageList m_images;
    bool m_checkBoxes = false;
    int m_silent = 0;
    // The node the current mouse press ticked, so the same click does not also count as a node click.
    QTreeWidgetItem *m_tickedByPress = nullptr;
    // The current press: where it was made, the selection before it, and whether its release told nodeClick.
    bool m_pressing = false;
    QPersistentModelIndex m_pressedIndex;
    QPersistentModelIndex m_selectedBeforePress;
    bool m_pressToldClick = false;
};

} // namespace plat
