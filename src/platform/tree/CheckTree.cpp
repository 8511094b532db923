#include "platform/tree/CheckTree.h"

#include "platform/core/PlatformError.h"
#include "platform/ui/CutItemTip.h"

#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>

namespace plat {

namespace {
    constexpr int IndexOutOfBounds = 35600;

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
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    connect(this, &QTreeWidget::itemChanged, this, &CheckTree::onItemChanged);
    connect(this, &QTreeWidget::itemClicked, this, &CheckTree::onItemClicked);
    connect(this, &QTreeWidget::itemExpanded, this, &CheckTree::onItemExpanded);
    // Items can also leave through QTreeWidget's own calls; the bookkeeping follows the model.
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, &CheckTree::forgetAll);
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &CheckTree::onRowsAboutToBeRemoved);
}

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
    QTreeWidgetItem *relative = m_keys.value(relativeKey);
    if (!relative)
        throw PlatformError(err::ElementNotFound, QStringLiteral("找不到元素"));
    return addNode(relative, key, text, image);
}

TreeNode CheckTree::addChild(const TreeNode &relative, const QString &key, const QString &text, int image)
{
    if (relative.m_tree != this)
        throw PlatformError(err::ElementNotFound, QStringLiteral("找不到元素"));
    return addNode(relative.item(), key, text, image);
}

TreeNode CheckTree::addNode(QTreeWidgetItem *parentItem, const QString &key, const QString &text, int image)
{
    if (!key.isEmpty() && m_keys.contains(key))
        throw PlatformError(err::DuplicateKey, QStringLiteral("关键字在集合中不唯一"));

    Silent silent(this);
    auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    item->setData(0, CheckedRole, false);
    item->setData(0, ImageRole, image);
    item->setData(0, NodeRole, true);
    applyCheckState(item);
    applyImage(item);

    if (!m_positionsStale)
        m_position.insert(item, int(m_order.size()));
    m_order.push_back(item);
    if (!key.isEmpty())
        m_keys.insert(key, item);
    return TreeNode(this, item);
}

TreeNode CheckTree::node(int index) const
{
    if (index < 1 || index > count())
        throw PlatformError(IndexOutOfBounds, QStringLiteral("索引越界"));
    return TreeNode(const_cast<CheckTree *>(this), m_order[size_t(index - 1)]);
}

TreeNode CheckTree::nodeByKey(const QString &key) const { return handle(m_keys.value(key)); }

void CheckTree::clear()
{
    Silent silent(this);
    QTreeWidget::clear();
}

void CheckTree::remove(const TreeNode &node)
{
    QTreeWidgetItem *item = node.item();
    if (node.m_tree != this)
        throw PlatformError(err::ElementNotFound, QStringLiteral("找不到元素"));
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
    for (QTreeWidgetItem *item : m_order)
        applyCheckState(item);
}

void CheckTree::setImageList(const ImageList &images)
{
    m_images = images;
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
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? TreeNode() : handle(items.first());
}

void CheckTree::mousePressEvent(QMouseEvent *event)
{
    m_tickedByPress = nullptr;
    m_pressedIndex = indexAt(event->position().toPoint());
    pressBegan();
    QTreeWidget::mousePressEvent(event);
}

void CheckTree::pressBegan()
{
    m_pressing = true;
    m_selectedBeforePress = selectedIndex();
    m_pressToldClick = false;
}

void CheckTree::mouseMoveEvent(QMouseEvent *event)
{
    // Qt's single choice follows the pointer while the button is held; the choice stays on the node pressed.
    if (selectionMode() == SingleSelection && (event->buttons() & Qt::LeftButton))
        return;
    QTreeWidget::mouseMoveEvent(event);
}

void CheckTree::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (!m_pressing)
        return;
    m_pressing = false;
    // A press that chose a node and ended in no click on it still tells the window, once.
    if (!m_pressToldClick)
        reportSelection(m_selectedBeforePress);
}

void CheckTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click, for the release that follows.
    pressBegan();
    QTreeWidget::mouseDoubleClickEvent(event);
    emit dblClick();
}

void CheckTree::keyPressEvent(QKeyEvent *event)
{
    const QPersistentModelIndex before = selectedIndex();
    QTreeWidget::keyPressEvent(event);
    reportSelection(before);
}

void CheckTree::inputMethodEvent(QInputMethodEvent *event)
{
    // A letter that comes through an input method searches the tree as a typed one does.
    const QPersistentModelIndex before = selectedIndex();
    QTreeWidget::inputMethodEvent(event);
    reportSelection(before);
}

QItemSelectionModel::SelectionFlags CheckTree::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QTreeWidget::selectionCommand(index, event);
    if (selectionMode() != SingleSelection || !event)
        return command;
    // Ctrl on the selected node would leave the tree with none chosen.
    if (command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    // Qt chooses at the release where the press chose nothing (a press on the selected node or on no node);
    // only a release on the node pressed chooses, as a click.
    if (event->type() == QEvent::MouseButtonRelease && index != QModelIndex(m_pressedIndex))
        return QItemSelectionModel::NoUpdate;
    return command;
}

QPersistentModelIndex CheckTree::selectedIndex() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(indexFromItem(items.first()));
}

void CheckTree::reportSelection(const QPersistentModelIndex &before)
{
    const QPersistentModelIndex after = selectedIndex();
    if (m_silent > 0 || after == before || !after.isValid())
        return;
    QTreeWidgetItem *item = itemFromIndex(after);
    if (isNode(item))
        emit nodeSelect(TreeNode(this, item));
}

bool CheckTree::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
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
    return item && item->treeWidget() == this && item->data(0, NodeRole).toBool();
}

int CheckTree::indexOf(const QTreeWidgetItem *item) const
{
    if (m_positionsStale) {
        m_position.clear();
        m_position.reserve(qsizetype(m_order.size()));
        for (size_t i = 0; i < m_order.size(); ++i)
            m_position.insert(m_order[i], int(i));
        m_positionsStale = false;
    }
    return m_position.value(item, -1) + 1;
}

void CheckTree::applyCheckState(QTreeWidgetItem *item) const
{
    if (m_checkBoxes)
        item->setCheckState(0, item->data(0, CheckedRole).toBool() ? Qt::Checked : Qt::Unchecked);
    else
        item->setData(0, Qt::CheckStateRole, QVariant());
}

void CheckTree::applyImage(QTreeWidgetItem *item) const
{
    item->setIcon(0, m_images.icon(item->data(0, ImageRole).toInt()));
}

void CheckTree::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_silent > 0 || column != 0 || !m_checkBoxes || !isNode(item))
        return;
    const bool now = item->checkState(0) == Qt::Checked;
    if (now == item->data(0, CheckedRole).toBool())
        return;
    {
        Silent silent(this);
        item->setData(0, CheckedRole, now);
    }
    m_tickedByPress = item;
    emit nodeCheck(TreeNode(this, item));
}

void CheckTree::onItemClicked(QTreeWidgetItem *item)
{
    if (item == m_tickedByPress) {
        m_tickedByPress = nullptr;
        return;
    }
    if (isNode(item)) {
        m_pressToldClick = true;
        emit nodeClick(TreeNode(this, item));
    }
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
    for (int row = first; row <= last; ++row) {
        if (QTreeWidgetItem *item = itemFromIndex(model()->index(row, 0, parent)))
            collectSubtree(item, leaving);
    }
    if (leaving.contains(m_tickedByPress))
        m_tickedByPress = nullptr;
    for (const QTreeWidgetItem *item : std::as_const(leaving)) {
        const QString key = item->data(0, KeyRole).toString();
        if (!key.isEmpty() && m_keys.value(key) == item)
            m_keys.remove(key);
    }
    std::erase_if(m_order, [&leaving](const QTreeWidgetItem *item) { return leaving.contains(item); });
    m_positionsStale = true;
}

void CheckTree::forgetAll()
{
    m_order.clear();
    m_keys.clear();
    m_position.clear();
    m_positionsStale = false;
    m_tickedByPress = nullptr;
}

} // namespace plat
