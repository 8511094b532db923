#pragma once

#include <QString>
#include <QStringList>

namespace collection_rate {

// A list item: the code, one blank and the name (an empty name leaves the blank).
QString listItem(const QString &code, const QString &name);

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
