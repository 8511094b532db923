/*
 * Each accessor goes through item(), which raises ObjectNotSet on a null handle, then reads or
 * writes the column-0 roles that CheckTree defines. Setters run under CheckTree::Silent, so the
 * tree's itemChanged and itemExpanded handlers tell the window nothing. Where a stored role drives
 * the display (the tick, the image), the setter then calls the tree's matching apply method.
 * Navigation results pass through CheckTree::handle, which yields a null handle for a missing item
 * or for one the tree did not add.
 */
#include "platform/tree/TreeNode.h"

#include "platform/core/PlatformError.h"
#include "platform/tree/CheckTree.h"

namespace plat {

namespace {
    constexpr int ObjectNotSet = 91;
}

QTreeWidgetItem *TreeNode::item() const
{
    if (!m_item)
        throw PlatformError(ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
    return m_item;
}

QString TreeNode::key() const { return item()->data(0, CheckTree::KeyRole).toString(); }

QString TreeNode::text() const { return item()->text(0); }

void TreeNode::setText(const QString &text) const
{
    QTreeWidgetItem *it = item();
    CheckTree::Silent silent(m_tree);
    it->setText(0, text);
}

QString TreeNode::tag() const { return item()->data(0, CheckTree::TagRole).toString(); }

void TreeNode::setTag(const QString &tag) const
{
    QTreeWidgetItem *it = item();
    CheckTree::Silent silent(m_tree);
    it->setData(0, CheckTree::TagRole, tag);
}

bool TreeNode::checked() const { return item()->data(0, CheckTree::CheckedRole).toBool(); }

void TreeNode::setChecked(bool on) const
{
    QTreeWidgetItem *it = item();
    CheckTree::Silent silent(m_tree);
    it->setData(0, CheckTree::CheckedRole, on);
    m_tree->applyCheckState(it);
}

bool TreeNode::expanded() const { return item()->isExpanded(); }

void TreeNode::setExpanded(bool on) const
{
    QTreeWidgetItem *it = item();
    CheckTree::Silent silent(m_tree);
    it->setExpanded(on);
}

bool TreeNode::selected() const { return item()->isSelected(); }

void TreeNode::setSelected(bool on) const
{
    QTreeWidgetItem *it = item();
    CheckTree::Silent silent(m_tree);
    // setCurrentItem passes no event, so the tree's selectionCommand falls back to QTreeWidget's
    // command and the item also becomes current, which is where keys start from; false only clears
    // the item's selection.
    if (on)
        m_tree->setCurrentItem(it);
    else
        it->setSelected(false);
}

int TreeNode::image() const { return item()->data(0, CheckTree::ImageRole).toInt(); }

void TreeNode::setImage(int image) const
{
    QTreeWidgetItem *it = item();
    CheckTree::Silent silent(m_tree);
    it->setData(0, CheckTree::ImageRole, image);
    m_tree->applyImage(it);
}

VbColor TreeNode::backColor() const
{
    const QVariant v = item()->data(0, CheckTree::BackRole);
    // An unset role reads back as the system colour; a set one is stored as uint, so it reads back
    // as the same integer.
    return v.isValid() ? VbColor(v.toUInt()) : vbcolor::SysWindowBackground;
}

void TreeNode::setBackColor(VbColor color) const
{
    QTreeWidgetItem *it = item();
    CheckTree::Silent silent(m_tree);
    it->setData(0, CheckTree::BackRole, uint(color));
    // The stored integer and the shown brush are kept apart, so system colours resolve against the
    // tree's palette.
    it->setBackground(0, vbcolor::toQColor(color, m_tree->palette()));
}

VbColor TreeNode::foreColor() const
{
    const QVariant v = item()->data(0, CheckTree::ForeRole);
    return v.isValid() ? VbColor(v.toUInt()) : vbcolor::SysWindowText;
}

void TreeNode::setForeColor(VbColor color) const
{
    QTreeWidgetItem *it = item();
    CheckTree::Silent silent(m_tree);
    it->setData(0, CheckTree::ForeRole, uint(color));
    it->setForeground(0, vbcolor::toQColor(color, m_tree->palette()));
}

int TreeNode::index() const { return m_tree->indexOf(item()); }

int TreeNode::childCount() const { return item()->childCount(); }

TreeNode TreeNode::firstChild() const
{
    QTreeWidgetItem *it = item();
    return it->childCount() > 0 ? m_tree->handle(it->child(0)) : TreeNode();
}

TreeNode TreeNode::lastSibling() const
{
    QTreeWidgetItem *it = item();
    if (QTreeWidgetItem *p = it->parent())
        return m_tree->handle(p->child(p->childCount() - 1));
    return m_tree->handle(m_tree->topLevelItem(m_tree->topLevelItemCount() - 1));
}

TreeNode TreeNode::next() const
{
    QTreeWidgetItem *it = item();
    if (QTreeWidgetItem *p = it->parent())
        return m_tree->handle(p->child(p->indexOfChild(it) + 1));
    // For a top-level node the next root is taken; the last root gives a null handle.
    return m_tree->handle(m_tree->topLevelItem(m_tree->indexOfTopLevelItem(it) + 1));
}

TreeNode TreeNode::parent() const { return m_tree->handle(item()->parent()); }

void TreeNode::ensureVisible() const
{
    QTreeWidgetItem *it = item();
    CheckTree::Silent silent(m_tree);
    // Ancestors open first, since scrollToItem cannot reach a node hidden under a collapsed
    // parent; the guard keeps these expansions from raising nodeExpand.
    for (QTreeWidgetItem *p = it->parent(); p; p = p->parent())
        p->setExpanded(true);
    m_tree->scrollToItem(it);
}

} // namespace plat
