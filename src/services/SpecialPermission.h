#pragma once

#include "platform/db/SqlText.h"

#include <QString>

// The special permission query for one kind of right of the login's department (and post).
db::SqlText specialPermissionQuery(const QString &type, const QString &departmentCode, const QString *postCode);
// True when 专项审核权限表 holds a row of that type for the login's department and, where the right
// compares posts, the login's post. Throws db::DbError when the query fails.
bool HasSpecialPermission(const QString &type, bool comparePost);
