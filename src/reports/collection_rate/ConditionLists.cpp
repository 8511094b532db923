#include "reports/collection_rate/ConditionLists.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/basDBUtility.h"
#include "platform/ui/VbFormat.h"

namespace collection_rate {

db::SqlText departmentOfficeQuery(const db::SqlDialect &dialect, OfficeKind kind, const QString &departmentCode,
                                  bool widened)
{
    const QString k = QString::number(int(kind));
    if (widened)
        return db::SqlText(QStringLiteral("Select  * From 设置管理处 Where   商用物业=%1  Order By GYD_dh").arg(k));
    // The login's code as it stands, as the permission queries take it.
    return db::SqlText(QStringLiteral("Select * From 设置管理处 Inner Join 职能部门对应管理项目设置"
                                      " On 设置管理处.GYD_DH=职能部门对应管理项目设置.管理处代号"
                                      " Where 职能部门对应管理项目设置.职能部门编号=?"
                                      " AND 职能部门对应管理项目设置.终止日期 is Null AND 设置管理处.商用物业=%1"
                                      " Order by %2,GYD_DH")
                           .arg(k, dialect.len(QStringLiteral("GYD_DH"))),
                       { departmentCode });
}

QString listItem(const QString &code, const QString &name)
{
    return code + QLatin1Char(' ') + name;
}

QStringList LoadDepartmentOffices(OfficeKind kind, const QString &departmentCode, bool widened)
{
    db::Query q(departmentOfficeQuery(db::DbConnection().dialect(), kind, departmentCode, widened),
                QStringLiteral("读取管理处"));
    QStringList items;
    while (q.next())
        items << listItem(q.text(QStringLiteral("GYD_DH")), q.text(QStringLiteral("Gyd_name")));
    return items;
}

PropertyTypesAndItems LoadPropertyTypesAndItems()
{
    PropertyTypesAndItems out;
    {
        db::Query q(db::SqlText("SELECT * FROM FWXZK ORDER BY FWXZ_Dh"), QStringLiteral("读取房屋性质"));
        while (q.next())
            out.propertyTypes << listItem(q.text(QStringLiteral("FWXZ_dh")), q.text(QStringLiteral("fwxz_xz")));
    }
    db::Query q(db::SqlText("SELECT * FROM SetupSFXM"), QStringLiteral("读取收费项目"));
    while (q.next())
        out.chargeItems << listItem(q.text(QStringLiteral("DH")), q.text(QStringLiteral("XM")));
    return out;
}

QStringList codeList(const QStringList &chosenItems)
{
    QStringList codes;
    for (const QString &item : chosenItems)
        codes << plat::vb::codeOf(item);
    return codes;
}

} // namespace collection_rate
