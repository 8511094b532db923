/*
 * Reads a department's personnel rights from the special audit table and ranks them against the
 * login's post.
 */
#include "reports/personnel/PersonnelPermission.h"

#include "platform/db/Query.h"

namespace personnel {

db::SqlText personnelPermissionQuery(const QString &departmentCode)
{
    return db::SqlText(
        QStringLiteral("Select * From 专项审核权限表 Where 类型 = '人事' AND 部门代号 =?"), { departmentCode });
}

QString readPersonnelPermissionLevel(const QString &departmentCode, const QString &postCode)
{
    db::Query q(personnelPermissionQuery(departmentCode), QStringLiteral("读取人事权限"));
    QString level = QStringLiteral("0");
    while (q.next()) {
        // Only rows whose department code is present and equal to the one asked for count.
        if (q.isNull(QStringLiteral("部门代号")) || q.text(QStringLiteral("部门代号")) != departmentCode)
            continue;
        level = QStringLiteral("1");
        // The first row that matches the post ends the read with "2"; if none matches the post,
        // any matching row leaves "1".
        if (!q.isNull(QStringLiteral("岗位代号")) && q.text(QStringLiteral("岗位代号")) == postCode)
            return QStringLiteral("2");
    }
    return level;
}

} // namespace personnel
