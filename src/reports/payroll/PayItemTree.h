#pragma once

#include "platform/db/SqlText.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace db {
class SqlDialect;
} // namespace db

namespace plat {
class CheckTree;
} // namespace plat

namespace payroll {

// One pay item as the query returns it: its class (NULL when 工资分类 has no row for it) and itself,
// untrimmed.
struct PayItemRow
{
    QVariant classCode;
    QString className;
    QString itemCode;
    QString itemName;
};

// One node of the pay-item tree in the order of adding.
struct PayItemNode
{
    QString key;
    QString parentKey; // "" for a root
    QString text;
    int image = 0;
    bool operator==(const PayItemNode &) const = default;
};

// The pay items with their classes, by code length and then code.
db::SqlText payItemQuery(const db::SqlDialect &dialect);
std::vector<PayItemRow> readPayItems();

// One department by its code, whether current or not.
db::SqlText ownDepartmentQuery(const QString &departmentCode);

// The nodes the rows make: a class node ("F" + trimmed code) before its first item, the classless root
// "FGDS" before the first item without a class, each item ("X" + trimmed code) as the last child of its
// class node, even when the class came earlier with other classes between. An item code that comes
// twice is placed once.
std::vector<PayItemNode> payItemNodes(const std::vector<PayItemRow> &rows);

// Fills the tree from the database. A failure shows "错误：" + its description with the exclamation
// icon; the nodes placed so far stay.
void LoadPayItemTree(plat::CheckTree &tree);

} // namespace payroll
