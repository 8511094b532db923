#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QString>

namespace plat {
class CheckTree;
}

// The buildings of one office, each with its address (地址1, 字1 … 地址4, 字4 joined, a NULL part
// counting as empty), its L_ID and 楼编号, ordered by number length, number and each address part
// length first, so building 9 comes before building 10.
db::SqlText officeBuildingQuery(const db::SqlDialect &dialect, const QString &officeCode);

// Fills a check-box tree with the login's department's current commercial offices (key "Q" + GYD_DH,
// text "GYD_DH Gyd_name", picture 2), each followed by its buildings (key "L" + L_ID, text the
// address, picture 1). The tree is cleared first and nothing is ticked. An error (a failing query, a
// key already in the tree) stops the filling with the nodes added so far and reaches the caller.
void LoadOfficeBuildingTree(plat::CheckTree &tree);
