/*
 * Writes rows of 合同收费标准设置. chargeStandardRows opens the insert, and addChargeStandard writes one
 * row per standard, taking the item name from the code and turning Charging into four 0/1 flags of
 * which at most one is set.
 */
#include "DemoChargeStandards.h"

#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

DemoInsert &chargeStandardRows(DemoWriter &writer)
{
    return writer.into(QStringLiteral("合同收费标准设置"),
        { "合同编号", "收费项目代号", "收费项目名称", "起始日期", "终止日期", "单价", "固定金额", "按天计费", "按数量",
            "按面积", "按抄见数" });
}

// Any code not listed here, including an empty one, gets 场地租金.
QString chargeItemName(const QString &code)
{
    if (code == QLatin1String("01"))
        return QStringLiteral("物业管理费");
    if (code == QLatin1String("02"))
        return QStringLiteral("公共能耗费");
    if (code == QLatin1String("03"))
        return QStringLiteral("水费");
    if (code == QLatin1String("04"))
        return QStringLiteral("电费");
    if (code == QLatin1String("11"))
        return QStringLiteral("房屋租金");
    return QStringLiteral("场地租金");
}

void addChargeStandard(DemoInsert &rows, const QString &contract, const QString &code, const QDate &from,
    const QDate &until, qint64 price, qint64 amount, Charging method)
{
    // A negative amount binds a default QVariant, which the insert writes as NULL. Charging::Fixed
    // sets none of the four flags, so all of them are 0.
    rows.row({ contract, code, chargeItemName(code), isoDate(from), text(isoDate(until)), money(price),
        amount < 0 ? QVariant() : money(amount), method == Charging::ByDay ? 1 : 0,
        method == Charging::ByQuantity ? 1 : 0, method == Charging::ByArea ? 1 : 0,
        method == Charging::ByReading ? 1 : 0 });
}

} // namespace demodb
