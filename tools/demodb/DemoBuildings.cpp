/*
 * Writes 楼表 rows and spells lane addresses. addressParts lays an address out as four value/word
 * pairs, and addressText joins those same parts into plain text. buildingRows opens the insert,
 * and addBuilding writes one row with the pairs beside the raw road, lane, 支弄 and 号.
 */
#include "DemoBuildings.h"

#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

#include <QStringList>

namespace demodb {

namespace {

    // 地址1, 字1, … 地址4, 字4: the lane address in pairs of a value and its word.
    QStringList addressParts(const LaneAddress &address)
    {
        // The road's word is empty, so the first pair holds the road alone; for example, road R
        // and lane 5 start the list as R, "", 5, 弄.
        QStringList parts { address.road, QString(), address.lane, QStringLiteral("弄") };
        // Only a null string counts as absent, so an empty but non-null branch still adds "支弄".
        if (!address.branch.isNull())
            parts << address.branch << QStringLiteral("支弄");
        if (!address.number.isNull())
            parts << address.number << QStringLiteral("号");
        // Pads to eight entries so addBuilding can always index parts[0] to parts[7]; with only
        // road and lane, four null strings are appended.
        while (parts.size() < 8)
            parts << QString();
        return parts;
    }

} // namespace

// The null padding adds nothing to the joined text, so the result is road, lane and 弄, then any
// branch with 支弄 and any number with 号.
QString addressText(const LaneAddress &address) { return addressParts(address).join(QString()); }

DemoInsert &buildingRows(DemoWriter &writer)
{
    return writer.into(QStringLiteral("楼表"),
        { "L_ID", "管理处", "楼编号", "地址1", "字1", "地址2", "字2", "地址3", "字3", "地址4", "字4", "路", "弄",
            "支弄", "号", "开始日期", "终止日期" });
}

void addBuilding(DemoInsert &rows, int id, const QString &office, const QString &label, const LaneAddress &address,
    const QDate &from, const QDate &until)
{
    const QStringList parts = addressParts(address);
    rows.row({ id, office, label, text(parts[0]), text(parts[1]), text(parts[2]), text(parts[3]), text(parts[4]),
        text(parts[5]), text(parts[6]), text(parts[7]), address.road, address.lane, text(address.branch),
        text(address.number), text(isoDate(from)), text(isoDate(until)) });
}

} // namespace demodb
