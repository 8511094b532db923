#include "reports/collection_rate/SnapshotIndexes.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "reports/collection_rate/BillSnapshot.h"

namespace collection_rate {

QList<db::SqlText> snapshotIndexStatements(const BillSnapshot &snapshot, SnapshotUse use)
{
    const db::SqlDialect &d = snapshot.connection().dialect();
    if (d.isSqlServer())
        return {};
    const QString table = d.quoteIdent(snapshot.name());
    auto index = [&](const QString &suffix, const QString &columns, const QString &where = QString()) {
        return db::SqlText(QStringLiteral("CREATE INDEX temp.%1 ON %2 (%3)%4")
                               .arg(d.quoteIdent(QStringLiteral("ix") + snapshot.name() + suffix), table, columns,
                                   where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    };
    if (use == SnapshotUse::CurrentCharges) {
        // Every column, so a month range is read from the index alone.
        return { index(
            QStringLiteral("_cny"), QStringLiteral("ZJ_CNY,ZJ_JE,ZJ_skrq,ZJ_Tkrq,ZJ_BDRQ,ZJ_Jzrq,ZJ_Tzrq")) };
    }
    // The month indexes exactly as the sums write them, so the engine matches them.
    return { index(QStringLiteral("_sk"), d.monthIndex(QStringLiteral("ZJ_SKRQ")) + QStringLiteral(",ZJ_CNY,ZJ_JE")),
        index(QStringLiteral("_tk"), d.monthIndex(QStringLiteral("ZJ_TKRQ")) + QStringLiteral(",ZJ_CNY,ZJ_JE"),
            QStringLiteral("ZJ_Tkrq IS NOT NULL")) };
}

void IndexBillSnapshot(const BillSnapshot &snapshot, SnapshotUse use)
{
    for (const db::SqlText &statement : snapshotIndexStatements(snapshot, use))
        db::execute(statement, QStringLiteral("索引临时单据表"), snapshot.connection());
}

} // namespace collection_rate
