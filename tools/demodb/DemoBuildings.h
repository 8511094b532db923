#pragma once

#include <QDate>
#include <QString>

namespace demodb {

class DemoInsert;
class DemoWriter;

// A building's lane address: 路 [弄+"弄"] [支弄+"支弄"] [号+"号"].
struct LaneAddress
{
    QString road;
    QString lane;
    QString branch; // 支弄, null = absent
    QString number; // 号, null = absent
};

// The lane address as text; followed by a room and "室" it is the address of a unit.
QString addressText(const LaneAddress &address);

// The rows of 楼表, written alike for every office, so every building has the address the
// reports caption it with.
DemoInsert &buildingRows(DemoWriter &writer);
// The building address (地址n/字n) spells the same as the lane address (路 弄 支弄 号).
void addBuilding(DemoInsert &rows, int id, const QString &office, const QString &label, const LaneAddress &address,
    const QDate &from, const QDate &until);

} // namespace demodb
