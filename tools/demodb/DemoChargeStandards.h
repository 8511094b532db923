#pragma once

#include <QDate>
#include <QString>

namespace demodb {

class DemoInsert;
class DemoWriter;

// How a charge standard charges: the flag of 合同收费标准设置 that is set, or none (a fixed amount).
enum class Charging
{
    Fixed,
    ByDay,
    ByQuantity,
    ByArea,
    ByReading
};

// The rows of 合同收费标准设置, written alike by every area that gives a lease its standards.
DemoInsert &chargeStandardRows(DemoWriter &writer);
// The item's name as SetupSFXM has it, which the customer listing shows from the standard itself.
QString chargeItemName(const QString &code);
// Price and amount in cents; a negative amount writes NULL, as does an invalid end.
void addChargeStandard(DemoInsert &rows, const QString &contract, const QString &code, const QDate &from,
    const QDate &until, qint64 price, qint64 amount, Charging method = Charging::Fixed);

} // namespace demodb
