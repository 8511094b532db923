#include "reports/collection_rate/BillSnapshot.h"

#include "platform/db/Query.h"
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
    return m_connection.dialect().scratchRef(name());
}

db::SqlText BillSnapshot::dropStatement() const
{
    return db::SqlText(m_connection.dialect().dropScratchIfExists(name()));
}

db::SqlText BillSnapshot::dropOnCloseStatement() const
{
    return db::SqlText(m_connection.dialect().dropScratchOnClose(name()));
}

db::SqlText BillSnapshot::fillStatement(const QString &columns, const QString &view, const db::SqlText &where) const
{
    db::SqlText t(m_connection.dialect().createScratchAs(name(), columns, QStringLiteral("from ") + view));
    t += where;
    return t;
}

db::SqlText BillSnapshot::residentialFillStatement(const QStringList &offices, const QStringList &propertyTypes,
                                                   const QStringList &chargeItems) const
{
    db::SqlText where(QStringLiteral(" Where 管理处 in "));
    where += db::inList(offices);
    where += QStringLiteral(" and fwxz_dh in ");
    where += db::inList(propertyTypes);
    where += QStringLiteral("  and zj_lx in ");
    where += db::inList(chargeItems);
    return fillStatement(QStringLiteral("ZJ_JE,ZJ_CNY,ZJ_BDRQ,ZJ_Jzrq,ZJ_Tzrq,ZJ_skrq,ZJ_Tkrq"), QStringLiteral("单据视图"),
                         where);
}

void BillSnapshot::drop() const
{
    db::execute(dropStatement(), QStringLiteral("删除临时单据表"), m_connection);
}

void BillSnapshot::fill(const db::SqlText &statement) const
{
    db::execute(statement, QStringLiteral("生成临时单据表"), m_connection);
}

void BillSnapshot::CreateBillSnapshot(const QStringList &offices, const QStringList &propertyTypes,
                                      const QStringList &chargeItems) const
{
    drop();
    fill(residentialFillStatement(offices, propertyTypes, chargeItems));
}

void BillSnapshot::DropBillSnapshot() const
{
    db::execute(dropOnCloseStatement(), QStringLiteral("删除临时单据表"), m_connection);
}

} // namespace collection_rate
