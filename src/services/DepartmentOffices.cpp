/*
 * Builds and runs the query for a department's management office list, and turns each row into
 * "code name" text. The widened form ignores the department and lists every office of the kind.
 * The normal form joins the department-to-office settings and keeps only the links whose end date
 * is null.
 */
#include "services/DepartmentOffices.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

db::SqlText departmentOfficeQuery(const db::SqlDialect &dialect, OfficeKind kind, const QString &departmentCode,
                                  bool widened)
{
    // The enum's number is spliced into the SQL as text, so Commercial gives "商用物业=1".
    const QString k = QString::number(int(kind));
    if (widened)
        return db::SqlText(QStringLiteral("Select  * From 设置管理处 Where   商用物业=%1  Order By GYD_dh").arg(k));
    // The login's code as it stands, as the permission queries take it.
    return db::SqlText(QStringLiteral("Select * From 设置管理处 Inner Join 职能部门对应管理项目设置"
                                      " On 设置管理处.GYD_DH=职能部门对应管理项目设置.管理处代号"
                                      " Where 职能部门对应管理项目设置.职能部门编号=?"
                                      " AND 职能部门对应管理项目设置.终止日期 is Null AND 设置管理处.商用物业=%1"
                                      " Order by %2,GYD_DH")
                           .arg(k, dialect.len(QStringLiteral("GYD_DH"))),
                       { departmentCode });
}

QStringList LoadDepartmentOffices(OfficeKind kind, const QString &departmentCode, bool widened)
{
    db::Query q(departmentOfficeQuery(db::DbConnection().dialect(), kind, departmentCode, widened),
                QStringLiteral("读取管理处"));
    QStringList items;
    while (q.next())
        items << q.text(QStringLiteral("GYD_DH")) + QLatin1Char(' ') + q.text(QStringLiteral("Gyd_name"));
    return items;
}
