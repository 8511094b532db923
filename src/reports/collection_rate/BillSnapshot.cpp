#include "reports/collection_rate/BillSnapshot.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/basDBUtility.h"

#include <array>

namespace collection_rate {

namespace {
int nextWindowNumber()
{
    static int counter = 0;
    return ++counter;
}

struct MonthIndexed
{
    const char *billColumn;
    const char *indexColumn;
    bool monthText; // a "YYYYMM" text rather than a date
};

// The bill month, collected, refunded, change date, early end, early end entered.
constexpr std::array<MonthIndexed, 6> MonthIndexes = { {
    { "ZJ_CNY", "MI_CNY", true },
    { "ZJ_SKRQ", "MI_SKRQ", false },
    { "ZJ_TKRQ", "MI_TKRQ", false },
    { "ZJ_BDRQ", "MI_BDRQ", false },
    { "ZJ_JZRQ", "MI_JZRQ", false },
    { "ZJ_TZRQ", "MI_TZRQ", false },
} };
} // namespace

QString BillSnapshot::monthIndexColumn(const QString &billColumn)
{
    for (const auto &m : MonthIndexes) {
        if (billColumn.compare(QLatin1String(m.billColumn), Qt::CaseInsensitive) == 0)
            return QLatin1String(m.indexColumn);
    }
    // A statement the program writes names a column with no stored index: a fault of the program.
    throw db::DbError(plat::err::Database, QStringLiteral("月份序号"), QStringLiteral("没有月份序号的字段 ") + billColumn);
}

QString BillSnapshot::monthIndexSelect(const db::SqlDialect &dialect)
{
    QString select;
    for (const auto &m : MonthIndexes) {
        const QString column = QLatin1String(m.billColumn);
        select += QLatin1Char(',') + (m.monthText ? dialect.billMonthIndex(column) : dialect.monthIndex(column))
            + QStringLiteral(" AS ") + QLatin1String(m.indexColumn);
    }
    return select;
}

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
    const QString columns = source.columns + monthIndexSelect(m_connection.dialect());
    t.create(columns, source.view);
    t.fill(columns, source.view, source.where);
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
