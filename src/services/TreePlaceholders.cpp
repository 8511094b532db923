/*
 * Manages the "loading" child that gives an unread tree node its expand button.
 * FindLoadingPlaceholder locates that child by its tag and removes it or scrolls it into view.
 */
#include "services/TreePlaceholders.h"

#include "platform/tree/CheckTree.h"

QString AddLoadingPlaceholder(plat::CheckTree &tree, const plat::TreeNode &parent)
{
    // Example: a parent with key "Q01" at index 3 gives the key "null Q013".
    const QString key = QStringLiteral("null ") + parent.key() + QString::number(parent.index());
    // Removing an existing placeholder first keeps only one and avoids adding a key that is
    // already in the tree.
    if (tree.containsKey(key))
        tree.remove(key);
    plat::TreeNode placeholder = tree.addChild(parent, key, QStringLiteral("正在读入..."));
    placeholder.setTag(QStringLiteral("null"));
    parent.setExpanded(false);
    return QString();
}

bool FindLoadingPlaceholder(plat::CheckTree &tree, const plat::TreeNode &parent, int mode)
{
    const int children = parent.childCount();
    plat::TreeNode child = parent.firstChild();
    // The loop is bounded by the child count and by a null sibling, and it stops at the first
    // placeholder.
    for (int i = 0; i < children && child; ++i, child = child.next()) {
        if (child.tag() != QLatin1String("null"))
            continue;
        if (mode == 1)
            tree.remove(child);
        else if (mode == 2)
            child.ensureVisible();
        return true;
    }
    return false;
}
