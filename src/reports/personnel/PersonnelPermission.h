#pragma once

#include "platform/db/SqlText.h"

#include <QString>

namespace personnel {

// The personnel rights (类型 '人事') of one department: "Select * … 类型 = '人事' AND 部门代号 = ?".
db::SqlText personnelPermissionQuery(const QString &departmentCode);
// "0" without a personnel row for the department, "1" with one, "2" with one for the login's post too.
// The personnel windows that ignore the post read "1" and "2" alike. A failing query throws db::DbError.
QString readPersonnelPermissionLevel(const QString &departmentCode, const QString &postCode);

} // namespace personnel
