#pragma once

#include "platform/tree/ImageList.h"
#include "platform/tree/TreeNode.h"

#include <QEvent>
#include <QHash>
#include <QTreeWidget>

#include <vector>

namespace plat {

// A tree of keyed nodes with optional check boxes. Nodes are numbered from 1 in the order they were
// added, whatever their place in the display; keys are unique and compared exactly (an empty key
// means a node without a key).
//
// A tree of one choice. The choice (the selected node) changes only by the user's left press on a node,
// a key, or the program:
// - a left press on a node chooses it, except on its check box or expand button, which tick or expand it
//   only (a click on the box of a node not chosen leaves the choice where it was); the release chooses
//   nothing more, wherever it comes, so a drag with the button held does not carry the choice along (as
//   in a Windows tree view);
// - a press on the empty ground, and any press of the right or middle button, leave the choice as it is
//   and tell nothing (the right and middle buttons do nothing at all: no tick, no expansion);
// - Ctrl with a click or the space bar on the chosen node keeps it: the one choice never goes empty.
//
// What the window is told, once the event is handled: nodeClick for a left press and release on the
// same node, not on its check box; nodeCheck for a tick of the user's (a click on a box, the space bar),
// after the node's state has changed, and nothing else for it; nodeSelect when the choice moved onto
// another node other than by a click on it: by a key (an arrow, a page key, Home or End, a typed
// letter's search), once the key is done, or by a press that ended in no click on the node it chose
// (let go off it), at the release; dblClick for a left double click on a node, not on its expand button
// (whose first click opens or closes the node, and the second nothing); nodeExpand for the user's expansion.
// Ticks, expansions and selections made in code raise nothing. So the choice is always the node the window
// was last told of.
//
// A click leaves the nodes where they are, also on a node the tree shows cut at its edge; the keys bring
// the node they reach into view.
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
    // Whether the point (in the viewport) is on a node's expand button.
    bool onExpandButton(const QPoint &at) const;

    // What the window is told once an event of the user's is handled.
    enum class Tell
    {
        Nothing,
        Moved, // nodeSelect, if the event moved the choice
        Release, // nodeSelect, if the press moved the choice and told no click
        DoubleClick, // dblClick
    };
    // How an event of the user's bears on the choice: whether Qt's view sees it at all, the command
    // its selection takes, and what the window is told after.
    struct Step
    {
        bool seen = true;
        QItemSelectionModel::SelectionFlags command = QItemSelectionModel::NoUpdate;
        Tell tell = Tell::Nothing;
    };
    // The tree's rule: what the user's `event`, acting as a press, a move, a release, a double click's second
    // press or a key (`as`), does at the node `at` (invalid: the empty ground, an expand button).
    Step step(QEvent::Type as, const QEvent &event, const QModelIndex &at) const;
    // Hands the event to Qt's view (`handle`) as step() says, then tells the window.
    template <class Handle> void userEvent(QEvent *event, QEvent::Type as, const QModelIndex &at, Handle handle);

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
    // The press under way (a left one, up to its release): the choice before it, and whether it told
    // a click or made a tick.
    struct Press
    {
        bool on = false;
        QPersistentModelIndex chosenBefore;
        bool clicked = false;
        bool ticked = false;
    };
    Press m_press;
};

} // namespace plat
