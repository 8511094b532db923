#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QString>
#include <QStringList>

// Kinds of management office: 商用物业 = 0 residential, 1 commercial.
enum class OfficeKind { Residential = 0, Commercial = 1 };

// The department's current offices of a kind, ordered by code length and code; with the
// special right every office of the kind, ordered by code.
db::SqlText departmentOfficeQuery(const db::SqlDialect &dialect, OfficeKind kind, const QString &departmentCode,
                                  bool widened);

// The items of the department office list ("code name"), in query order (a query error reaches
// the caller).
QStringList LoadDepartmentOffices(OfficeKind kind, const QString &departmentCode, bool widened);
