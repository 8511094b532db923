/*
 * Builds the special-permission query with bound values. HasSpecialPermission runs it for the
 * current login and reports whether any row came back.
 */
#include "services/SpecialPermission.h"

#include "platform/db/Query.h"
#include "platform/db/Session.h"

db::SqlText specialPermissionQuery(const QString &type, const QString &departmentCode, const QString *postCode)
{
    db::SqlText sql(
        QStringLiteral("SELECT     ID, 类型, 部门代号, 岗位代号 From 专项审核权限表 WHERE     (部门代号 = ?)"),
        { departmentCode });
    // With no post given, the post is not compared, so any post of the department matches.
    if (postCode)
        sql += db::SqlText(QStringLiteral(" AND (岗位代号 = ?)"), { *postCode });
    sql += db::SqlText(QStringLiteral(" AND (类型 = ?)"), { type });
    return sql;
}

bool HasSpecialPermission(const QString &type, bool comparePost)
{
    const db::LoginRecord &login = db::CurrentLogin();
    db::Query q(specialPermissionQuery(type, login.DepartmentCode, comparePost ? &login.PostCode : nullptr),
        QStringLiteral("读取专项权限"));
    // Only the first row is fetched; one match is enough.
    return q.next();
}
