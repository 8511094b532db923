/*
 * Wraps a QTreeWidget whose items carry a key, a stored tick, an image number and a marker in
 * column-0 data roles, and keeps three books on them: m_order in add order (1-based indexes),
 * m_keys for non-empty keys, and m_position, a lazily rebuilt cache of places in m_order. Every
 * removal, whether through remove, clear or QTreeWidget's own calls, reaches the books through the
 * model's removal and reset signals. User mouse and key events go through userEvent, which asks
 * step() for a selection command and what to tell, hands the event to Qt, then emits;
 * selectionCommand gives Qt's view the same step(). Changes made in code run under Silent, whose
 * counter m_silent mutes the signals.
 */
#include "platform/tree/CheckTree.h"

#include "platform/core/PlatformError.h"
#include "platform/ui/CutItemTip.h"
#include "platform/ui/PressKeepsView.h"

#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QStyle>
#include <QStyleOption>

namespace plat {

namespace {
    constexpr int IndexOutOfBounds = 35600;

    // Takes in the item and all its descendants, since removing a row takes its whole subtree out
    // of the model.
    void collectSubtree(QTreeWidgetItem *item, QSet<const QTreeWidgetItem *> &out)
    {
        out.insert(item);
        for (int i = 0; i < item->childCount(); ++i)
            collectSubtree(item->child(i), out);
    }
} // namespace

CheckTree::CheckTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    // Single selection carries the one-choice rule; with sorting off, children stay in the order
    // they were inserted under each parent.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    connect(this, &QTreeWidget::itemChanged, this, &CheckTree::onItemChanged);
    connect(this, &QTreeWidget::itemClicked, this, &CheckTree::onItemClicked);
    connect(this, &QTreeWidget::itemExpanded, this, &CheckTree::onItemExpanded);
    // Items can also leave through QTreeWidget's own calls; the bookkeeping follows the model.
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, &CheckTree::forgetAll);
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &CheckTree::onRowsAboutToBeRemoved);
}

// Without the disconnect, the model's clearing during QTreeWidget's destruction would call
// forgetAll or onRowsAboutToBeRemoved after CheckTree's own members are gone.
CheckTree::~CheckTree()
{
    // The model outlives this part of the tree and clears itself when it goes.
    disconnect(model(), nullptr, this, nullptr);
}

TreeNode CheckTree::addRoot(const QString &key, const QString &text, int image)
{
    return addNode(nullptr, key, text, image);
}

TreeNode CheckTree::addChild(const QString &relativeKey, const QString &key, const QString &text, int image)
{
    // QHash::value gives nullptr for an unknown key, so an unknown relative is reported as
    // ElementNotFound.
    QTreeWidgetItem *relative = m_keys.value(relativeKey);
    if (!relative)
        throw PlatformError(err::ElementNotFound, QStringLiteral("找不到元素"));
    return addNode(relative, key, text, image);
}

TreeNode CheckTree::addChild(const TreeNode &relative, const QString &key, const QString &text, int image)
{
    // A default handle has no tree, so it fails this test just as a handle from another tree does.
    if (relative.m_tree != this)
        throw PlatformError(err::ElementNotFound, QStringLiteral("找不到元素"));
    return addNode(relative.item(), key, text, image);
}

TreeNode CheckTree::addNode(QTreeWidgetItem *parentItem, const QString &key, const QString &text, int image)
{
    // The check runs before any item exists, so a duplicate leaves the tree unchanged; empty keys
    // are never stored, so any number of nodes may have none.
    if (!key.isEmpty() && m_keys.contains(key))
        throw PlatformError(err::DuplicateKey, QStringLiteral("关键字在集合中不唯一"));

    // setText and setData raise itemChanged; the guard keeps onItemChanged from reading them as
    // ticks.
    Silent silent(this);
    auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    item->setData(0, CheckedRole, false);
    item->setData(0, ImageRole, image);
    // NodeRole is how isNode tells this tree's items from any others.
    item->setData(0, NodeRole, true);
    applyCheckState(item);
    applyImage(item);

    // While the cache is stale, the next indexOf rebuilds it from m_order and picks this item up
    // then; otherwise the item is placed directly, e.g. the fourth node added gets position 3.
    if (!m_positionsStale)
        m_position.insert(item, int(m_order.size()));
    m_order.push_back(item);
    if (!key.isEmpty())
        m_keys.insert(key, item);
    return TreeNode(this, item);
}

TreeNode CheckTree::node(int index) const
{
    // Indexes are 1-based: index 1 is m_order[0], the first node added, wherever it stands in the
    // display.
    if (index < 1 || index > count())
        throw PlatformError(IndexOutOfBounds, QStringLiteral("索引越界"));
    return TreeNode(const_cast<CheckTree *>(this), m_order[size_t(index - 1)]);
}

// An unknown key yields nullptr, which handle turns into a null handle.
TreeNode CheckTree::nodeByKey(const QString &key) const { return handle(m_keys.value(key)); }

void CheckTree::clear()
{
    // Emptying the widget resets the model, which reaches forgetAll through the connection made in
    // the constructor.
    Silent silent(this);
    QTreeWidget::clear();
}

void CheckTree::remove(const TreeNode &node)
{
    // item() is called first, so a null handle raises its own error before the tree comparison.
    QTreeWidgetItem *item = node.item();
    if (node.m_tree != this)
        throw PlatformError(err::ElementNotFound, QStringLiteral("找不到元素"));
    // The guard mutes the tree's own handlers while the item and its subtree go.
    Silent silent(this);
    delete item; // the model's removal signal updates the bookkeeping
}

void CheckTree::remove(const QString &key)
{
    QTreeWidgetItem *item = m_keys.value(key);
    if (!item)
        throw PlatformError(err::ElementNotFound, QStringLiteral("找不到元素"));
    remove(TreeNode(this, item));
}

void CheckTree::setCheckBoxes(bool on)
{
    if (m_checkBoxes == on)
        return;
    m_checkBoxes = on;
    Silent silent(this);
    // Turning boxes off drops only the shown check state; CheckedRole keeps each tick, so turning
    // boxes back on restores it.
    for (QTreeWidgetItem *item : m_order)
        applyCheckState(item);
}

void CheckTree::setImageList(const ImageList &images)
{
    m_images = images;
    // Every item gets its icon again, because image numbers index the new list; a number past its
    // end shows no icon.
    setIconSize(images.imageSize());
    Silent silent(this);
    for (QTreeWidgetItem *item : m_order)
        applyImage(item);
}

void CheckTree::forceExpandIndicator(const TreeNode &node, bool on)
{
    node.item()->setChildIndicatorPolicy(
        on ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

TreeNode CheckTree::selectedNode() const
{
    // Single selection holds at most one item; the first is taken when there is one.
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? TreeNode() : handle(items.first());
}

CheckTree::Step CheckTree::step(QEvent::Type as, const QEvent &event, const QModelIndex &at) const
{
    using Command = QItemSelectionModel;
    switch (as) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Right and middle buttons are not seen: userEvent accepts and drops them, so they neither
        // tick, expand nor choose.
        if (static_cast<const QMouseEvent &>(event).button() != Qt::LeftButton)
            return { false };
        // A press on a node chooses it; Qt's view takes no command where the node's check box or expand
        // button takes the press, which ticks or expands it only.
        const Command::SelectionFlags command = at.isValid() ? Command::ClearAndSelect : Command::NoUpdate;
        // dblClick is told only on a node; a double click on an expand button arrives here with an
        // invalid index.
        if (as == QEvent::MouseButtonDblClick)
            return { true, command, at.isValid() ? Tell::DoubleClick : Tell::Nothing };
        return { true, command };
    }
    case QEvent::MouseMove:
        // Qt's choice follows the pointer while the button is held; it stays on the node pressed.
        return { !(static_cast<const QMouseEvent &>(event).buttons() & Qt::LeftButton) };
    // The release takes no selection command; whether it tells nodeSelect is settled in userEvent
    // from the press's record.
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent &>(event).button() != Qt::LeftButton)
            return { false };
        return { true, Command::NoUpdate, Tell::Release };
    case QEvent::KeyPress:
    case QEvent::InputMethod: {
        // Qt's own command for the key lets arrows, page keys and the typed search move the
        // choice.
        const Command::SelectionFlags command = QTreeWidget::selectionCommand(at, &event);
        // Ctrl+Space on the chosen node would leave the tree with none chosen.
        return { true, command.testFlag(Command::Deselect) ? Command::NoUpdate : command, Tell::Moved };
    }
    default:
        // Any other event keeps Qt's command unchanged.
        return { true, QTreeWidget::selectionCommand(at, &event) };
    }
}

template <class Handle> void CheckTree::userEvent(QEvent *event, QEvent::Type as, const QModelIndex &at, Handle handle)
{
    // An unseen event is accepted so it goes no further, and Qt's view never handles it.
    const Step s = step(as, *event, at);
    if (!s.seen) {
        event->accept();
        return;
    }
    // A persistent index, so the choice before can still be compared after Qt's handling has
    // changed the model's state.
    const QPersistentModelIndex before = selectedIndex();
    const bool press = as == QEvent::MouseButtonPress || as == QEvent::MouseButtonDblClick;
    // Each left press starts a fresh record: clicked and ticked fall back to false, to be set by
    // onItemClicked and onItemChanged during this press or its release.
    if (press)
        m_press = { true, before };
    handle();
    // An event handled during a silent change tells nothing.
    if (m_silent > 0)
        return;
    QPersistentModelIndex from = before;
    switch (s.tell) {
    case Tell::Nothing:
        return;
    case Tell::DoubleClick:
        emit dblClick();
        return;
    case Tell::Release:
        if (!m_press.on)
            return;
        m_press.on = false;
        if (m_press.clicked)
            return;
        // Example: with A chosen, a press on B chooses B; released on B, itemClicked has already
        // told nodeClick and nothing follows; released off B, no click was told, so B is compared
        // against A and nodeSelect(B) is raised now.
        from = m_press.chosenBefore;
        break;
    case Tell::Moved:
        break;
    }
    const QPersistentModelIndex after = selectedIndex();
    // No move, or no choice left, tells nothing; isNode then skips items this tree did not add.
    if (after == from || !after.isValid())
        return;
    if (QTreeWidgetItem *item = itemFromIndex(after); isNode(item))
        emit nodeSelect(TreeNode(this, item));
}

// Qt calls a handler with an event of another type at times (a double click's second press handed on as a
// press): each handler says what its event acts as.
void CheckTree::mousePressEvent(QMouseEvent *event)
{
    userEvent(event, QEvent::MouseButtonPress, indexAt(event->position().toPoint()),
        [&] { pressKeepingView(*this, [&] { QTreeWidget::mousePressEvent(event); }); });
}

void CheckTree::mouseMoveEvent(QMouseEvent *event)
{
    userEvent(event, QEvent::MouseMove, indexAt(event->position().toPoint()),
        [&] { QTreeWidget::mouseMoveEvent(event); });
}

void CheckTree::mouseReleaseEvent(QMouseEvent *event)
{
    userEvent(event, QEvent::MouseButtonRelease, indexAt(event->position().toPoint()),
        [&] { QTreeWidget::mouseReleaseEvent(event); });
}

void CheckTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second click on a node's expand button is no double click on the node.
    const QPoint at = event->position().toPoint();
    // An invalid index makes step take no selection command and tell nothing, while Qt's view
    // still gets the event.
    userEvent(event, QEvent::MouseButtonDblClick, onExpandButton(at) ? QModelIndex() : indexAt(at),
        [&] { QTreeWidget::mouseDoubleClickEvent(event); });
}

void CheckTree::keyPressEvent(QKeyEvent *event)
{
    // Keys act at the current index, not at a pointer position.
    userEvent(event, QEvent::KeyPress, currentIndex(), [&] { QTreeWidget::keyPressEvent(event); });
}

void CheckTree::inputMethodEvent(QInputMethodEvent *event)
{
    // A letter that comes through an input method searches the tree as a typed one does.
    userEvent(event, QEvent::InputMethod, currentIndex(), [&] { QTreeWidget::inputMethodEvent(event); });
}

QItemSelectionModel::SelectionFlags CheckTree::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // With an event, Qt's view gets the same command that step() gives userEvent; without one (for
    // example setCurrentItem from code), QTreeWidget's own command applies.
    return event ? step(event->type(), *event, index).command : QTreeWidget::selectionCommand(index, event);
}

bool CheckTree::onExpandButton(const QPoint &at) const
{
    const QModelIndex index = indexAt(at);
    // Childless nodes, and top-level nodes when the root is not decorated, have no button to hit.
    if (!index.isValid() || !model()->hasChildren(index) || (!rootIsDecorated() && !index.parent().isValid()))
        return false;
    // The button stands in the step of indentation just before the node's own place in its row.
    const QRect node = visualRect(index);
    QStyleOption option;
    option.initFrom(this);
    // Example: a node whose rect starts at x 60, with indentation 20, gets the strip 40..59; in
    // right-to-left layout the strip starts just past the rect's right edge.
    option.rect = QRect(isRightToLeft() ? node.right() + 1 : node.left() - indentation(), node.top(), indentation(),
        node.height());
    return style()->subElementRect(QStyle::SE_TreeViewDisclosureItem, &option, this).contains(at);
}

QPersistentModelIndex CheckTree::selectedIndex() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(indexFromItem(items.first()));
}

bool CheckTree::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // A tip handled here ends the event; other tips and events go to Qt.
        if (showCutItemTip(*this, option, *static_cast<QHelpEvent *>(event)))
            return true;
    }
    return QTreeWidget::viewportEvent(event);
}

TreeNode CheckTree::handle(QTreeWidgetItem *item) const
{
    if (!isNode(item))
        return TreeNode();
    return TreeNode(const_cast<CheckTree *>(this), item);
}

bool CheckTree::isNode(const QTreeWidgetItem *item) const
{
    // The item must belong to this tree and carry NodeRole; a null item fails the first test.
    return item && item->treeWidget() == this && item->data(0, NodeRole).toBool();
}

int CheckTree::indexOf(const QTreeWidgetItem *item) const
{
    // Removals only mark the cache stale; the first index query after them rebuilds it from
    // m_order in one pass.
    if (m_positionsStale) {
        m_position.clear();
        m_position.reserve(qsizetype(m_order.size()));
        for (size_t i = 0; i < m_order.size(); ++i)
            m_position.insert(m_order[i], int(i));
        m_positionsStale = false;
    }
    // An unknown item gives -1 + 1 = 0; the third node added has position 2 and index 3.
    return m_position.value(item, -1) + 1;
}

void CheckTree::applyCheckState(QTreeWidgetItem *item) const
{
    // Setting CheckStateRole to an invalid value is what hides the box; the stored tick in
    // CheckedRole is left alone.
    if (m_checkBoxes)
        item->setCheckState(0, item->data(0, CheckedRole).toBool() ? Qt::Checked : Qt::Unchecked);
    else
        item->setData(0, Qt::CheckStateRole, QVariant());
}

void CheckTree::applyImage(QTreeWidgetItem *item) const
{
    // ImageList gives an empty icon for 0 or any number outside its range.
    item->setIcon(0, m_images.icon(item->data(0, ImageRole).toInt()));
}

void CheckTree::onItemChanged(QTreeWidgetItem *item, int column)
{
    // itemChanged also fires for text and data changes, for other columns and during silent
    // changes; only a user's tick on a node, with boxes on, goes past this test.
    if (m_silent > 0 || column != 0 || !m_checkBoxes || !isNode(item))
        return;
    const bool now = item->checkState(0) == Qt::Checked;
    // An unchanged stored tick means the change was something else, such as the text.
    if (now == item->data(0, CheckedRole).toBool())
        return;
    {
        // The guard stops this setData's own itemChanged from re-entering here.
        Silent silent(this);
        item->setData(0, CheckedRole, now);
    }
    // Marks the press so that the itemClicked following the same click tells no nodeClick.
    m_press.ticked = true;
    emit nodeCheck(TreeNode(this, item));
}

void CheckTree::onItemClicked(QTreeWidgetItem *item)
{
    // A click that ticked the node's box is told as the tick.
    if (m_press.ticked || !isNode(item))
        return;
    // Marks the press so that its release tells no nodeSelect.
    m_press.clicked = true;
    emit nodeClick(TreeNode(this, item));
}

void CheckTree::onItemExpanded(QTreeWidgetItem *item)
{
    if (m_silent > 0 || !isNode(item))
        return;
    emit nodeExpand(TreeNode(this, item));
}

void CheckTree::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    QSet<const QTreeWidgetItem *> leaving;
    // Each row first..last under parent brings its subtree; the set gathers them all before any
    // book changes.
    for (int row = first; row <= last; ++row) {
        if (QTreeWidgetItem *item = itemFromIndex(model()->index(row, 0, parent)))
            collectSubtree(item, leaving);
    }
    for (const QTreeWidgetItem *item : std::as_const(leaving)) {
        const QString key = item->data(0, KeyRole).toString();
        // A key is dropped only while it still maps to the leaving item.
        if (!key.isEmpty() && m_keys.value(key) == item)
            m_keys.remove(key);
    }
    // The remaining nodes keep their add order, e.g. A,B,C,D with C under B loses B and C, and D
    // moves from index 4 to 2 once the cache is rebuilt.
    std::erase_if(m_order, [&leaving](const QTreeWidgetItem *item) { return leaving.contains(item); });
    m_positionsStale = true;
}

void CheckTree::forgetAll()
{
    // With nothing left to index, the cache is not stale.
    m_order.clear();
    m_keys.clear();
    m_position.clear();
    m_positionsStale = false;
}

} // namespace plat
