/*
 * Loads the commercial offices of the logged-in user's department into a two-level check tree,
 * with each office's buildings beneath it. The office query is read to its end before any building
 * query runs. Each office then gets its own parameterised building query. The tree is cleared
 * after the offices are read and before the first node is added.
 */
#include "services/OfficeBuildingTree.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/tree/CheckTree.h"
#include "services/DepartmentOffices.h"

#include <QList>
#include <QStringList>

#include <utility>

// The address joins 地址1 to 地址4 and 字1 to 字4, with nulls made empty. Each order column sorts by
// length first, so "9" comes before "10".
db::SqlText officeBuildingQuery(const db::SqlDialect &dialect, const QString &officeCode)
{
    QStringList parts;
    for (int i = 1; i <= 4; ++i) {
        for (const QString &col : { QStringLiteral("[地址%1]").arg(i), QStringLiteral("[字%1]").arg(i) })
            parts << QStringLiteral(" (Case When %1 Is Not Null Then %1 Else '' End) ").arg(col);
    }
    QStringList order;
    for (const QString &col : { QStringLiteral("楼编号"), QStringLiteral("地址1"), QStringLiteral("地址2"),
             QStringLiteral("地址3"), QStringLiteral("地址4") })
        order << dialect.len(col) << col;
    return db::SqlText(QStringLiteral(" Select %1 as 地址,L_ID,楼编号 From 楼表 Where 管理处=?  Order by %2")
                           .arg(dialect.concat(parts), order.join(QLatin1Char(','))),
        { officeCode });
}

void LoadOfficeBuildingTree(plat::CheckTree &tree)
{
    const db::SqlDialect &dialect = db::DbConnection().dialect();
    // The department's own offices only: no special right widens this tree.
    db::Query offices(departmentOfficeQuery(dialect, OfficeKind::Commercial, db::CurrentLogin().DepartmentCode, false),
        QStringLiteral("读取管理处"));
    // Read to the end before the building queries: one connection keeps one result set open.
    QList<std::pair<QString, QString>> rows;
    while (offices.next())
        rows.append({ offices.text(QStringLiteral("GYD_DH")), offices.text(QStringLiteral("Gyd_name")) });
    tree.clear();
    for (const auto &[code, name] : rows) {
        // The prefixes Q and L keep office keys and building keys apart in one tree.
        const plat::TreeNode office = tree.addRoot(QStringLiteral("Q") + code, code + QLatin1Char(' ') + name, 2);
        db::Query buildings(officeBuildingQuery(dialect, code), QStringLiteral("读取楼宇"));
        while (buildings.next())
            tree.addChild(office, QStringLiteral("L") + buildings.text(QStringLiteral("L_ID")),
                buildings.text(QStringLiteral("地址")), 1);
    }
}
