#include "reports/collection_rate/BillSnapshot.h"

#include "platform/db/basDBUtility.h"

namespace collection_rate {

namespace {
int nextWindowNumber()
{
    static int counter = 0;
    return ++counter;
}
} // namespace

BillSnapshot::BillSnapshot()
    : BillSnapshot(db::DbConnection())
{
}

BillSnapshot::BillSnapshot(db::Connection &connection)
    : m_connection(connection)
    , m_window(nextWindowNumber())
{
}

QString BillSnapshot::name() const
{
    return QStringLiteral("DanJu") + db::RunToken() + QLatin1Char('_') + QString::number(m_window);
}

QString BillSnapshot::ref() const
{
    return table().ref();
}

db::ScratchTable BillSnapshot::table() const
{
    return db::ScratchTable(m_connection, name());
}

BillSource BillSnapshot::residentialSource(
    const QStringList &offices, const QStringList &propertyTypes, const QStringList &chargeItems)
{
    db::SqlText where(QStringLiteral(" Where 管理处 in "));
    where += db::inList(offices);
    where += QStringLiteral(" and fwxz_dh in ");
    where += db::inList(propertyTypes);
    where += QStringLiteral("  and zj_lx in ");
    where += db::inList(chargeItems);
    return { QStringLiteral("ZJ_JE,ZJ_CNY,ZJ_BDRQ,ZJ_Jzrq,ZJ_Tzrq,ZJ_skrq,ZJ_Tkrq"), QStringLiteral("单据视图"), where };
}

void BillSnapshot::drop() const
{
    table().drop();
}

void BillSnapshot::fill(const BillSource &source) const
{
    // Created by a statement without values, sent directly, then filled with the bound conditions:
    // a table created by a prepared statement does not outlive that statement on SQL Server.
    const db::ScratchTable t = table();
    t.create(source.columns, source.view);
    t.fill(source.columns, source.view, source.where);
}

void BillSnapshot::CreateBillSnapshot(const QStringList &offices, const QStringList &propertyTypes,
                                      const QStringList &chargeItems) const
{
    drop();
    fill(residentialSource(offices, propertyTypes, chargeItems));
}

void BillSnapshot::DropBillSnapshot() const
{
    table().dropOnClose();
}

} // namespace collection_rate
