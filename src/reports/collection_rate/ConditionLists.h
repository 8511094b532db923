#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QString>
#include <QStringList>

namespace collection_rate {

// Kinds of management office: 商用物业 = 0 residential, 1 commercial.
enum class OfficeKind { Residential = 0, Commercial = 1 };

// The department's current offices of a kind, ordered by code length and code; with the
// special right every office of the kind, ordered by code.
db::SqlText departmentOfficeQuery(const db::SqlDialect &dialect, OfficeKind kind, const QString &departmentCode,
                                  bool widened);

// A list item: the code, one blank and the name (an empty name leaves the blank).
QString listItem(const QString &code, const QString &name);

// The items of the department office list, in query order (a query error reaches the caller).
QStringList LoadDepartmentOffices(OfficeKind kind, const QString &departmentCode, bool widened);

struct PropertyTypesAndItems
{
    QStringList propertyTypes; // FWXZK by code
    QStringList chargeItems;   // SetupSFXM in the database's order
};
PropertyTypesAndItems LoadPropertyTypesAndItems();

// The codes of the chosen items in list order (each the text before its first blank); empty
// when nothing is chosen.
QStringList codeList(const QStringList &chosenItems);

} // namespace collection_rate
