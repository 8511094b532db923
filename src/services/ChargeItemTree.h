#pragma once

#include "platform/db/SqlText.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace plat {
class CheckTree;
}

// The charge items of one category, by code; a NULL category is asked with IS NULL.
db::SqlText chargeItemQuery(const QVariant &category);
// The charge categories, each once, in order.
db::SqlText chargeCategoryQuery();

// Fills a check-box tree with the charge categories (key "S" + category, text the category, picture 2),
// each followed by its items (key "X" + DH, text XM or the code when XM is NULL, picture 1). The tree is
// cleared first; nothing is ticked, selected or expanded. A NULL category goes under a node with empty
// text; a code listed twice gets one node. A failing query stops the filling and reaches the caller.
void LoadChargeItemTree(plat::CheckTree &tree);

// The codes of the ticked item nodes ("X" keys, case-sensitive), in index order; category ticks count
// for nothing.
QStringList tickedChargeItems(const plat::CheckTree &tree);

// The same for any key prefix (buildings: "L").
QStringList tickedNodeCodes(const plat::CheckTree &tree, QChar prefix);
