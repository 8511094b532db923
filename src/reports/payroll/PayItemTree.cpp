/*
 * Fills the pay-item check tree in three steps: readPayItems runs the statement from payItemQuery
 * and keeps each row untrimmed, payItemNodes turns the rows into class and item nodes, and
 * LoadPayItemTree clears the tree and adds those nodes in order. The key set in payItemNodes
 * ensures each parent node comes before any child that names it. ownDepartmentQuery is a separate
 * lookup of one department row by its bound code.
 */
#include "reports/payroll/PayItemTree.h"

#include "platform/core/PlatformError.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlDialect.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/MsgBox.h"

#include <QSet>

namespace payroll {

namespace {
    const QString ClasslessKey = QStringLiteral("FGDS");
    const QString ClasslessText = QStringLiteral("GDS 个人调节税");
    // These image indexes go with every node: class and classless nodes get 1, items get 2.
    constexpr int ClassImage = 1;
    constexpr int ItemImage = 2;
} // namespace

// Code length sorts first, so shorter codes come ahead: "9" before "10", where plain text order
// would put "10" first.
db::SqlText payItemQuery(const db::SqlDialect &dialect)
{
    // Every item, with its class where 工资分类 has one.
    return db::SqlText(
        QStringLiteral("SELECT 工资分类.分类编号, 工资分类.分类名称, 工资项目.项目编号,工资项目.项目名称")
        + QStringLiteral(" FROM 工资项目 LEFT OUTER JOIN 工资分类 ON 工资分类.分类编号 = 工资项目.分类编号 ")
        + QStringLiteral(" Order by ") + dialect.len(QStringLiteral("工资项目.项目编号"))
        + QStringLiteral(",工资项目.项目编号"));
}

std::vector<PayItemRow> readPayItems()
{
    std::vector<PayItemRow> rows;
    db::Query q(payItemQuery(db::DbConnection().dialect()), QStringLiteral("读取工资项目"));
    // Column 0 stays a QVariant so a class that the outer join left NULL can be told apart from an
    // empty code.
    while (q.next())
        rows.push_back({ q.value(0), q.text(1), q.text(2), q.text(3) });
    return rows;
}

std::vector<PayItemNode> payItemNodes(const std::vector<PayItemRow> &rows)
{
    std::vector<PayItemNode> nodes;
    QSet<QString> keys;
    for (const PayItemRow &row : rows) {
        // Keys are compared after trimming, so "01 " and "01" are the same item. The second row is
        // skipped whole and adds no class of its own.
        const QString itemKey = QLatin1Char('X') + row.itemCode.trimmed();
        if (keys.contains(itemKey))
            continue;
        // A class that comes back after another, or a second classless item, goes under the node
        // already placed.
        QString parentKey = ClasslessKey;
        QString parentText = ClasslessText;
        // Only a NULL class code sends the item to the classless root. An empty but non-NULL code
        // still gets its own "F" node.
        if (!row.classCode.isNull()) {
            const QString code = row.classCode.toString().trimmed();
            parentKey = QLatin1Char('F') + code;
            parentText = code + QLatin1Char(' ') + row.className.trimmed();
        }
        if (!keys.contains(parentKey)) {
            nodes.push_back({ parentKey, QString(), parentText, ClassImage });
            keys.insert(parentKey);
        }
        nodes.push_back(
            { itemKey, parentKey, row.itemCode.trimmed() + QLatin1Char(' ') + row.itemName.trimmed(), ItemImage });
        keys.insert(itemKey);
    }
    return nodes;
}

void LoadPayItemTree(plat::CheckTree &tree)
{
    try {
        const std::vector<PayItemNode> nodes = payItemNodes(readPayItems());
        // Reading and building finish before the clear, so a failed read throws here and leaves
        // the old nodes in the tree.
        tree.clear();
        for (const PayItemNode &node : nodes) {
            if (node.parentKey.isEmpty())
                tree.addRoot(node.key, node.text, node.image);
            else
                tree.addChild(node.parentKey, node.key, node.text, node.image);
        }
    } catch (const plat::PlatformError &e) {
        // The error is shown but not rethrown, so a caller goes on after this call.
        plat::MsgBox::show(QStringLiteral("错误：") + e.description(), plat::mb::Exclamation);
    }
}

db::SqlText ownDepartmentQuery(const QString &departmentCode)
{
    // The code is bound as a parameter and is never pasted into the SQL text.
    return db::SqlText(QStringLiteral("Select * From 职能部门new Where 职能部门编号=?"), { departmentCode });
}

} // namespace payroll
