/*
 * Builds and runs the room-board query and feeds its rows, one by one, into a BoardWalk. Each row
 * is one current unit of a current building of an office, with that day's let status, owner and
 * tenant. boardQuery nests four subqueries (status, owner holdings, rooms, tenancies) as
 * left-joined derived tables. Each piece carries the values for its own ? marks, so the pieces are
 * appended in the order their text appears. legendQuery gives the attribute colour tables the
 * painter matches codes against.
 */
#include "reports/units/BoardQuery.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "reports/units/BoardWalk.h"

namespace units {

namespace {

    // "Case When 楼表.地址1 Is Not Null Then 楼表.地址1 Else '' End" and so on, joined.
    QString addressExpression(const db::SqlDialect &d)
    {
        // Eight parts, each 地址n followed by its 字n for n = 1 to 4; a null becomes an empty string
        // before the dialect joins them.
        QStringList parts;
        for (int i = 1; i <= 4; ++i) {
            for (const QString &col : { QStringLiteral("楼表.地址%1").arg(i), QStringLiteral("楼表.字%1").arg(i) })
                parts << QStringLiteral(" Case When %1 Is Not Null Then %1 Else '' End ").arg(col);
        }
        return d.concat(parts);
    }

} // namespace

db::SqlText boardQuery(const db::SqlDialect &d, const QString &officeCode, const QDateTime &now)
{
    // Dates are compared as yyyyMMdd text through the dialect's yyyymmdd. A row is current when it
    // starts on or before today and ends after today, so one ending today is already out.
    const QVariant t = now.date().toString(QStringLiteral("yyyyMMdd"));
    const QVariant n = d.dateTimeParam(now);
    auto day = [&](const QString &col) { return d.yyyymmdd(col); };

    const db::SqlText q1(QStringLiteral("SELECT 单元ID, 状态  From 单元出租状态 Where %1<=? AND (终止日期 Is Null Or %2>?)")
                             .arg(day(QStringLiteral("设置日期")), day(QStringLiteral("终止日期"))),
                         { t, t });
    // The holding counts until its end, to the minute: one that ends later today still counts.
    const db::SqlText q2(QStringLiteral("SELECT  业主产业.S_ID, 业主信息.业主编号, 业主信息.业主姓名, 业主属性"
                                        " FROM 业主产业 INNER JOIN 业主信息 ON 业主产业.业主编号 = 业主信息.业主编号"
                                        " WHERE (业主产业.中止日期 IS NULL OR 业主产业.中止日期 > ?)"),
                         { n });
    // Rooms current today, left-joined to their current status and current owner, so a room with
    // neither still appears with nulls there.
    db::SqlText q3(QStringLiteral("SELECT 室表.S_ID,L_ID, 室,层次, 建筑面积, 状态 ,装修日期, 业主信息.业主编号, "
                                  "业主信息.业主姓名, 业主属性 From 室表 Left Join ("));
    q3 += q1;
    q3 += QStringLiteral(") AS ZT ON 室表.S_ID=ZT.单元ID Left Join (");
    q3 += q2;
    q3 += db::SqlText(QStringLiteral(") AS 业主信息 ON 室表.S_ID=业主信息.S_ID"
                                     " Where (室表.开始日期 IS NULL Or %1<=?) AND (结束日期 Is Null Or %2>?)")
                          .arg(day(QStringLiteral("室表.开始日期")), day(QStringLiteral("结束日期"))),
                      { t, t });
    const db::SqlText q4(
        QStringLiteral("SELECT 合同单元信息.单元ID, 合同信息.客户编号,客户信息.客户名称,客户信息.客户属性,"
                       "合同单元信息.起始日期, 合同单元信息.终止日期"
                       " FROM 合同单元信息 INNER JOIN 合同信息 ON 合同单元信息.合同ID = 合同信息.ID"
                       " INNER JOIN 客户信息 ON 合同信息.客户编号 = 客户信息.客户编号"
                       " Where %1<=? AND (合同单元信息.终止日期 Is Null Or %2>?)")
            .arg(day(QStringLiteral("合同单元信息.起始日期")), day(QStringLiteral("合同单元信息.终止日期"))),
        { t, t });

    // Buildings are left-joined to rooms, and rooms to tenancies. A building with no current rooms
    // therefore still gives one row with null unit columns, which the walk turns into a header and
    // an empty unit row.
    db::SqlText sql(QStringLiteral("Select ") + addressExpression(d)
                    + QStringLiteral(" AS DZ,楼表.L_ID, 单元信息.室, 单元信息.建筑面积, 单元信息.层次, 单元信息.状态,"
                                     "单元信息.装修日期,客户表.客户名称, 客户表.客户编号,单元信息.S_ID As 单元ID, "
                                     "客户属性, 业主姓名, 业主属性, 业主编号 From 楼表  LEFT JOIN ("));
    sql += q3;
    sql += QStringLiteral(") AS 单元信息 ON 楼表.L_ID = 单元信息.L_ID Left JOIN (");
    sql += q4;
    // Each key sorts by length first, then by text, so numbers of unequal width come out in
    // numeric order: room 9 before 10, 101 before 1001.
    QStringList order;
    for (const QString &col : { QStringLiteral("楼编号"), QStringLiteral("地址1"), QStringLiteral("地址2"),
                                QStringLiteral("地址3"), QStringLiteral("地址4"), QStringLiteral("层次"),
                                QStringLiteral("室") })
        order << d.len(col) << col;
    sql += db::SqlText(QStringLiteral(") AS 客户表 ON 单元信息.S_ID = 客户表.单元ID Where 楼表.管理处=?"
                                      " AND (楼表.开始日期 Is null Or %1<=?) AND (楼表.终止日期 Is Null Or %2>?)"
                                      " Order By %3")
                           .arg(day(QStringLiteral("楼表.开始日期")), day(QStringLiteral("楼表.终止日期")),
                                order.join(QLatin1Char(','))),
                       { officeCode, t, t });
    return sql;
}

db::SqlText legendQuery(const QString &table)
{
    return db::SqlText(QStringLiteral("SELECT ID, 编号, 性质, 颜色, LSH From %1 Order By 编号").arg(table));
}

void runBoardQuery(const QString &officeCode, const QDateTime &now, BoardWalk &walk)
{
    db::Query q(boardQuery(db::DbConnection().dialect(), officeCode, now), QStringLiteral("读取房源"));
    // Column positions are looked up once by name, so the reads below do not depend on the select
    // list's order.
    const int dz = q.indexOf(QStringLiteral("DZ"));
    const int lid = q.indexOf(QStringLiteral("L_ID"));
    const int unit = q.indexOf(QStringLiteral("单元ID"));
    const int room = q.indexOf(QStringLiteral("室"));
    const int floor = q.indexOf(QStringLiteral("层次"));
    const int area = q.indexOf(QStringLiteral("建筑面积"));
    const int state = q.indexOf(QStringLiteral("状态"));
    const int decorating = q.indexOf(QStringLiteral("装修日期"));
    const int customer = q.indexOf(QStringLiteral("客户编号"));
    const int customerName = q.indexOf(QStringLiteral("客户名称"));
    const int customerAttr = q.indexOf(QStringLiteral("客户属性"));
    const int owner = q.indexOf(QStringLiteral("业主编号"));
    const int ownerName = q.indexOf(QStringLiteral("业主姓名"));
    const int ownerAttr = q.indexOf(QStringLiteral("业主属性"));
    // Keeps a null apart from an empty string; the walk tests these fields for presence, such as a
    // unit without a room, tenant or owner.
    auto optText = [&](int i) -> std::optional<QString> {
        const QVariant v = q.value(i);
        if (v.isNull())
            return std::nullopt;
        return v.toString();
    };
    while (q.next()) {
        BoardRow r;
        r.DZ = q.text(dz);
        r.L_ID = q.value(lid).toLongLong();
        if (!q.value(unit).isNull())
            r.单元ID = q.value(unit).toLongLong();
        r.室 = optText(room);
        r.层次 = optText(floor);
        if (!q.value(area).isNull())
            r.建筑面积 = q.value(area).toDouble();
        r.状态 = optText(state);
        // Only whether a decorating date is present matters to the board, not its value.
        r.装修日期 = !q.value(decorating).isNull();
        r.客户编号 = optText(customer);
        r.客户名称 = q.text(customerName);
        r.客户属性 = q.text(customerAttr);
        r.业主编号 = optText(owner);
        r.业主姓名 = q.text(ownerName);
        r.业主属性 = q.text(ownerAttr);
        walk.add(r);
    }
    // Reached only after the last row; an exception from the query skips it, leaving the building
    // under way unclosed in its summary.
    walk.finish();
}

} // namespace units
