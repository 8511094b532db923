#pragma once

#include <QString>
#include <QStringList>

namespace collection_rate {

// A list item: the code, one blank and the name (an empty name leaves the blank).
QString listItem(const QString &code, const QString &name);

// The property types (FWXZK by code) and the charge items (SetupSFXM in the database's order), each
// from its own query, so that a window can fill one box before the other's query runs.
QStringList LoadPropertyTypes();
QStringList LoadChargeItems();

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
