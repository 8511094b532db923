/*
 * Builds the two statements the login dialog runs; each typed value is bound to a "?" in order.
 */
#include "shell/LoginQueries.h"

namespace shell {

db::SqlText employeeQuery(const QString &user, const QString &password)
{
    // Only whether a row comes back is used; the caller trims spaces from the password but not
    // from the number.
    return db::SqlText(QStringLiteral("Select * From 员工档案 Where 工号 =? and 帐号密码=?"), { user, password });
}

db::SqlText postQuery(const QString &user)
{
    // Returns only employees without a 离职日期 and posts without a 离岗日期. frmLogin reads the selected
    // column names, so renaming one here breaks it there.
    return db::SqlText(
        QStringLiteral(
            "Select "
            "员工档案.姓名,职能部门类别.部门类别代号,职能部门类别.部门类别名称,岗位类别.岗位类别编号,岗位类别名称,"
            " 职能部门new.职能部门编号 , 职能部门new.职能部门名称, 岗位信息new.岗位代号, 岗位信息new.岗位名称,"
            " 岗位员工new.主要岗位 From 岗位员工new"
            " Inner joIn 岗位信息new on 岗位员工new.岗位代号 = 岗位信息new.岗位代号"
            " Inner joIn 职能部门new on 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
            " Inner joIn 岗位类别 on 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"
            " Inner joIn 职能部门类别 on 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
            " Inner joIn 员工档案 on 岗位员工new.员工代号 = 员工档案.工号"
            " Where 岗位员工new.员工代号=? and 员工档案.离职日期 is null AND (岗位员工new.离岗日期 IS NULL)"),
        { user });
}

} // namespace shell
