#pragma once

#include "Wait.h"
#include "WindowClick.h"

#include <QString>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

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

// Where a hand clicks to tick an item of a tree: the centre of its check box, in the tree's viewport.
inline QPoint checkBoxCentre(const QTreeWidget &tree, QTreeWidgetItem *item)
{
    QStyleOptionViewItem opt;
    opt.initFrom(tree.viewport());
    opt.rect = tree.visualItemRect(item);
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = item->text(0);
    return tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &tree).center();
}

// A click on the check box of the node with the key, through the window, the node scrolled into view
// first. Whether the node was there to click.
template <class Tree> [[nodiscard]] bool tickNode(Tree *tree, const QString &key)
{
    const auto node = tree->nodeByKey(key);
    if (!node)
        return false;
    QTreeWidgetItem *item = tree->findItems(node.text(), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    if (!item)
        return false;
    tree->scrollToItem(item);
    if (!waitfor::idle())
        return false;
    const QPoint at = checkBoxCentre(*tree, item);
    if (!tree->viewport()->rect().contains(at))
        return false;
    Click(tree->viewport(), at).click();
    return true;
}

} // namespace hand
