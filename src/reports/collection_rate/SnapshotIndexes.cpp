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
    const auto mi = [](const char *column) { return BillSnapshot::monthIndexColumn(QLatin1String(column)); };
    if (use == SnapshotUse::PeriodCurrentYear) {
        return { index(QStringLiteral("_year"),
            QStringLiteral("%1,ZJ_JE,%2,%3,%4,%5,%6,%7,ZJ_skrq,ZJ_Tkrq,ZJ_BDRQ,ZJ_Jzrq,ZJ_Tzrq")
                .arg(d.left(QStringLiteral("ZJ_CNY"), 4), mi("ZJ_CNY"), mi("ZJ_SKRQ"), mi("ZJ_TKRQ"), mi("ZJ_BDRQ"),
                    mi("ZJ_JZRQ"), mi("ZJ_TZRQ"))) };
    }
    if (use == SnapshotUse::PeriodArrears) {
        return { index(QStringLiteral("_sk"),
                mi("ZJ_SKRQ") + QStringLiteral(",%1,ZJ_LX,ZJ_JE,ZJ_BDRQ").arg(d.left(QStringLiteral("ZJ_CNY"), 4)),
                QStringLiteral("ZJ_skrq IS NOT NULL")) };
    }
    if (use == SnapshotUse::CurrentCharges || use == SnapshotUse::PeriodCurrentMonth) {
        // Every column a sum reads, so a month range is read from the index alone.
        return { index(QStringLiteral("_cny"),
            QStringLiteral("ZJ_CNY,ZJ_JE,%1,%2,%3,%4,%5,%6,ZJ_skrq,ZJ_Tkrq,ZJ_BDRQ,ZJ_Jzrq,ZJ_Tzrq")
                .arg(mi("ZJ_CNY"), mi("ZJ_SKRQ"), mi("ZJ_TKRQ"), mi("ZJ_BDRQ"), mi("ZJ_JZRQ"), mi("ZJ_TZRQ"))) };
    }
    if (use == SnapshotUse::OfficeComparisonYear || use == SnapshotUse::OfficeComparisonMonth) {
        // One office's rows of a year (the bill month's first four characters, exactly as the heads
        // write them) or of a month, with every column a sum reads, so each sum reads its rows from
        // the index alone.
        const QString period = use == SnapshotUse::OfficeComparisonYear ? d.left(QStringLiteral("ZJ_CNY"), 4)
                                                                         : QStringLiteral("ZJ_CNY");
        return { index(QStringLiteral("_office"),
            QStringLiteral("管理处,%1,ZJ_LX,ZJ_JE,%2,%3,%4,%5,%6,%7,ZJ_skrq,ZJ_Tkrq,ZJ_BDRQ,ZJ_Jzrq,ZJ_Tzrq")
                .arg(period, mi("ZJ_CNY"), mi("ZJ_SKRQ"), mi("ZJ_TKRQ"), mi("ZJ_BDRQ"), mi("ZJ_JZRQ"),
                    mi("ZJ_TZRQ"))) };
    }
    // Collected (refunded) bills only: the spans test the date for NULL in these words, so the engine
    // takes the smaller index; the date itself is in it so the index covers the sum.
    return { index(QStringLiteral("_sk"), mi("ZJ_SKRQ") + QStringLiteral(",ZJ_CNY,ZJ_JE,ZJ_skrq"),
                 QStringLiteral("ZJ_skrq IS NOT NULL")),
        index(QStringLiteral("_tk"), mi("ZJ_TKRQ") + QStringLiteral(",ZJ_CNY,ZJ_JE,ZJ_Tkrq"),
            QStringLiteral("ZJ_Tkrq IS NOT NULL")) };
}

void IndexBillSnapshot(const BillSnapshot &snapshot, SnapshotUse use)
{
    for (const db::SqlText &statement : snapshotIndexStatements(snapshot, use))
        db::execute(statement, QStringLiteral("索引临时单据表"), snapshot.connection());
}

} // namespace collection_rate
