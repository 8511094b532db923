/*
 * Writes the fixed lookup rows for charge items, property natures and payment methods. It also
 * leaves the method and collector lists in the context. The bills area draws a collector and a
 * method from those lists for each collected lease and parking bill, so they must be filled before
 * it runs.
 */
#include "ChargeItemsArea.h"

#include "DemoContext.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

QStringList ChargeItemsArea::tables() const
{
    return { QStringLiteral("SetupSFXM"), QStringLiteral("FWXZK"), QStringLiteral("收款方式列表") };
}

void ChargeItemsArea::fill(DemoContext &context, DemoWriter &writer) const
{
    // Two-character codes: the comparison windows take the first two characters of an item.
    DemoInsert &items = writer.into(QStringLiteral("SetupSFXM"), { "DH", "XM", "收费类别" });
    items.row({ "01", "物业管理费", "物业服务" });
    items.row({ "02", "公共能耗费", "物业服务" });
    items.row({ "03", "水费", "公用事业" });
    items.row({ "04", "电费", "公用事业" });
    // The bills area writes lease bills under 11 and 01 and parking bills under 21.
    items.row({ "11", "房屋租金", "租赁" });
    items.row({ "12", "场地租金", "租赁" });
    items.row({ "21", "停车费", "停车" });

    DemoInsert &natures = writer.into(QStringLiteral("FWXZK"), { "FWXZ_DH", "FWXZ_XZ" });
    natures.row({ "01", "住宅" });
    natures.row({ "02", "商铺" });
    natures.row({ "03", "办公" });
    // Parking bills are written with nature 04.
    natures.row({ "04", "车位" });
    natures.row({ "05", "仓库" }); // no bills: the nature grouping still lists it

    DemoInsert &methods = writer.into(QStringLiteral("收款方式列表"), { "id", "收款方式" });
    // Each method's place in this list becomes its id below, from 1 to 4.
    context.paymentMethods
        = { QStringLiteral("现金"), QStringLiteral("支票"), QStringLiteral("转账"), QStringLiteral("银行-网上银行") };
    int id = 1;
    for (const QString &method : context.paymentMethods)
        methods.row({ id++, method });
    // Collectors go only into the context; no table is written for them.
    context.collectors = { QStringLiteral("张会计"), QStringLiteral("李出纳"), QStringLiteral("王收银") };
}

} // namespace demodb
