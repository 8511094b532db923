/*
 * Fills the condition lists of the collection-rate windows. Each loader runs one query and turns
 * every row into a code-and-name item. codeList turns the chosen items back into their codes for a
 * run's filters.
 */
#include "reports/collection_rate/ConditionLists.h"

#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/basDBUtility.h"

namespace collection_rate {

QString listItem(const QString &code, const QString &name)
{
    return code + QLatin1Char(' ') + name;
}

QStringList LoadPropertyTypes()
{
    QStringList out;
    // Ordered by FWXZ_Dh, so the property types list by code.
    db::Query q(db::SqlText("SELECT * FROM FWXZK ORDER BY FWXZ_Dh"), QStringLiteral("读取房屋性质"));
    while (q.next())
        out << listItem(q.text(QStringLiteral("FWXZ_dh")), q.text(QStringLiteral("fwxz_xz")));
    return out;
}

QStringList LoadChargeItems()
{
    QStringList out;
    db::Query q(db::SqlText("SELECT * FROM SetupSFXM"), QStringLiteral("读取收费项目"));
    while (q.next())
        out << listItem(q.text(QStringLiteral("DH")), q.text(QStringLiteral("XM")));
    return out;
}

// Property types are loaded before charge items. If the second query throws, nothing is returned,
// so the first list is lost as well.
PropertyTypesAndItems LoadPropertyTypesAndItems()
{
    PropertyTypesAndItems out;
    out.propertyTypes = LoadPropertyTypes();
    out.chargeItems = LoadChargeItems();
    return out;
}

// Example: the items "01 水费" and "02 电费" give "01" and "02", in the order they were chosen.
QStringList codeList(const QStringList &chosenItems)
{
    QStringList codes;
    for (const QString &item : chosenItems)
        codes << plat::vb::codeOf(item);
    return codes;
}

} // namespace collection_rate
