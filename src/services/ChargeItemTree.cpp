/*
 * Fills a check-box tree with the charge categories from the SETUPSFXM table and their items, and
 * reads back the codes of ticked nodes. All categories are read first, inside their own block, so
 * that query is finished before any item query runs. Keys carry a one-letter prefix ("S" for a
 * category, "X" for an item), which tickedNodeCodes strips off again.
 */
#include "services/ChargeItemTree.h"

#include "platform/db/Query.h"
#include "platform/tree/CheckTree.h"

#include <QList>

db::SqlText chargeItemQuery(const QVariant &category)
{
    // In SQL a NULL never matches "=?", so a NULL category needs its own IS NULL text to find its
    // items.
    if (category.isNull())
        return db::SqlText(QStringLiteral("Select DH,XM From SETUPSFXM Where 收费类别 Is Null  order by DH"));
    return db::SqlText(QStringLiteral("Select DH,XM From SETUPSFXM Where 收费类别=?  order by DH"), { category });
}

db::SqlText chargeCategoryQuery()
{
    return db::SqlText(QStringLiteral("Select 收费类别 From SetupSFXM Group By 收费类别 Order By 收费类别"));
}

void LoadChargeItemTree(plat::CheckTree &tree)
{
    QList<QVariant> categories;
    {
        db::Query q(chargeCategoryQuery(), QStringLiteral("读取收费类别"));
        while (q.next())
            categories.append(q.value(0));
    }
    tree.clear();
    for (const QVariant &category : categories) {
        const QString text = category.isNull() ? QString() : category.toString();
        const QString key = QStringLiteral("S") + text;
        // A NULL category and an empty one share the empty-text node.
        const plat::TreeNode parent = tree.containsKey(key) ? tree.nodeByKey(key) : tree.addRoot(key, text, 2);
        db::Query items(chargeItemQuery(category), QStringLiteral("读取收费项目"));
        while (items.next()) {
            const QString code = items.text(QStringLiteral("DH"));
            const QString itemKey = QStringLiteral("X") + code;
            // The first node made for a code wins. A code listed under two categories stays only
            // under the one read first.
            if (tree.containsKey(itemKey))
                continue;
            const QString name = items.isNull(QStringLiteral("XM")) ? code : items.text(QStringLiteral("XM"));
            tree.addChild(parent, itemKey, name, 1);
        }
    }
}

QStringList tickedNodeCodes(const plat::CheckTree &tree, QChar prefix)
{
    QStringList codes;
    const int count = tree.count();
    // Node indexes run from 1 to count inclusive.
    for (int i = 1; i <= count; ++i) {
        const plat::TreeNode node = tree.node(i);
        // mid(1) drops the one-character prefix, so "X012" gives "012".
        if (node.checked() && node.key().startsWith(prefix))
            codes << node.key().mid(1);
    }
    return codes;
}

QStringList tickedChargeItems(const plat::CheckTree &tree) { return tickedNodeCodes(tree, QLatin1Char('X')); }
