#pragma once

#include "platform/db/SqlText.h"

#include <QString>

#include <vector>

namespace shell {

// One row of the menu permissions: the entry it names and whether the entry is allowed.
struct PermissionRow
{
    QString formName;
    bool allowed = false;
    bool operator==(const PermissionRow &) const = default;
};

// The granted permission rows of a post for one program, forbidding rows first (ORDER BY Popedom).
db::SqlText permissionQuery(const QString &postCode, const QString &memo);
// Reads every row before any is applied. A failing query, a null FormName or Popedom, or a Popedom
// that is no number or truth value throws plat::PlatformError.
std::vector<PermissionRow> readPermissionRows(const QString &postCode, const QString &memo);

// Works out CommercialSpecialRight for the login of the moment. A failing query is reported with
// ShowErrNoAndDescription and leaves the right off.
void LoadCommercialSpecialRight();

// "错误号：" number, a line break, "错误描述：" description; information icon, title "提示".
void ShowErrNoAndDescription(int number, const QString &description);

} // namespace shell
