#pragma once

#include "platform/db/SqlText.h"

#include <QString>

namespace shell {

// The employee whose number and password were typed.
db::SqlText employeeQuery(const QString &user, const QString &password);
// The current posts of an employee still with the company, with department and category.
db::SqlText postQuery(const QString &user);

} // namespace shell
