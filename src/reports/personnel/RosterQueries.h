#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace personnel {

// Keys (and texts) of the two roots the roster adds for users with the personnel right.
extern const QString WithoutPostKey; // 未入岗人员
extern const QString DepartedKey; // 离职人员

// The employees on the posts of one department (its own posts only), each with its current contracts.
// 职能部门名称 comes back empty: the caller writes the node's name.
db::SqlText departmentListing(const QString &departmentCode, const db::SqlDialect &dialect);
// The employees without a post who have not left (departed false) or have left (true).
db::SqlText withoutPostListing(bool departed, const db::SqlDialect &dialect);
// " ORDER BY …" of a sort option (0 工号 … 4 离职日期); "" for none.
QString rosterSortClause(int option, const db::SqlDialect &dialect);

// Search kinds in the order of the query-kind box.
enum class SearchKind
{
    Name = 0,
    IdentityCard = 1,
    Number = 2,
    FormalNumber = 3
};
// The search over the company (wholeCompany, with the employees without a post) or over the login's
// department and its direct children; the value, trimmed, is matched anywhere with LIKE, its own
// wildcards kept.
db::SqlText rosterSearch(bool wholeCompany, SearchKind kind, const QString &value, const QString &departmentCode);

// Posts held, by 性别 and by 岗位类别名称, of one department or (nullopt) the company; groups in
// text order.
db::SqlText genderCounts(const std::optional<QString> &departmentCode);
db::SqlText postCategoryCounts(const std::optional<QString> &departmentCode);

// The department of a post.
db::SqlText postDepartmentQuery(const QString &postCode);

// Departments and their parent links valid on a day, by 显示协调位置.
db::SqlText departmentsOnDay(const QDate &day, const db::SqlDialect &dialect);
// Top-level departments, or the children of one department, by 序号; with onlyCode the one
// department of that code instead of the children.
db::SqlText topDepartments();
db::SqlText childDepartments(const QString &parentCode, const std::optional<QString> &onlyCode);

} // namespace personnel
