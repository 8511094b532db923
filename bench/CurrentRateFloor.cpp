/*
 * Builds and times one SQL pass that sums a current collection rate straight from the snapshot
 * table. billRows turns each row into month indexes through the connection's dialect.
 * currentRateFloor wraps those rows in a grouped query of four conditional SUMs per period. It
 * reads receivable, collected (receipts minus refunds) and prepaid into PeriodSums keyed by year
 * or month, and figuresText prints one such triple.
 */
#include "CurrentRateFloor.h"

#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QStringList>

namespace bench {

QString sumWhen(const QString &condition) { return QStringLiteral("SUM(CASE WHEN %1 THEN je END)").arg(condition); }

QString billRows(const QString &table, const QString &where)
{
    const db::SqlDialect &d = db::DbConnection().dialect();
    // cy is the first four characters of ZJ_CNY as an integer, the bill's year.
    return QStringLiteral(
        "SELECT ZJ_JE AS je, ZJ_CNY AS cny, CAST(substr(ZJ_CNY,1,4) AS INTEGER) AS cy, "
        "%1 AS bm, %2 AS sk, %3 AS tk, %4 AS bd, %5 AS jz, %6 AS tz, ZJ_BDRQ AS bdate FROM %7 WHERE %8")
        .arg(d.billMonthIndex(QStringLiteral("ZJ_CNY")), d.monthIndex(QStringLiteral("ZJ_SKRQ")),
            d.monthIndex(QStringLiteral("ZJ_TKRQ")), d.monthIndex(QStringLiteral("ZJ_BDRQ")),
            d.monthIndex(QStringLiteral("ZJ_JZRQ")), d.monthIndex(QStringLiteral("ZJ_TZRQ")), table, where);
}

QHash<QString, collection_rate::PeriodSums> currentRateFloor(
    const QString &table, bool yearMode, const QString &firstMonth, const QString &lastMonth, double *elapsed)
{
    QString group;
    QStringList columns;
    if (yearMode) {
        group = QStringLiteral("cy");
        const QString Y = QStringLiteral("cy * 12");
        // Y + 1 .. Y + 12 spans the twelve month indexes of year cy; for cy 2023 that is
        // 24277..24288.
        const QString inYear = QStringLiteral("BETWEEN %1 + 1 AND %1 + 12").arg(Y);
        // A row still counts in any of three cases. Either neither jz nor tz is set, or tz lies
        // after the year, or tz lies inside it but jz falls in a later year than the bill month.
        // Here (x - 1) / 12 is the year of month index x under integer division.
        const QString end
            = QStringLiteral("((jz IS NULL AND tz IS NULL) OR (jz IS NOT NULL AND tz IS NOT NULL AND tz > "
                             "%1 + 12) OR (jz IS NOT NULL AND tz IS NOT NULL AND tz <= %1 + 12 AND (jz - 1) "
                             "/ 12 > (bm - 1) / 12))")
                  .arg(Y);
        columns << sumWhen(QStringLiteral("(bd IS NULL OR bd %1) AND %2").arg(inYear, end))
                << sumWhen(QStringLiteral("sk ") + inYear) << sumWhen(QStringLiteral("tk ") + inYear)
                << sumWhen(QStringLiteral("sk < %1 + 1 AND (tk IS NULL OR tk >= %1 + 1) AND %2").arg(Y, end));
    } else {
        // Month mode measures each row against its own bill month bm rather than a year range.
        group = QStringLiteral("cny");
        const QString end
            = QStringLiteral("((jz IS NULL AND tz IS NULL) OR (jz IS NOT NULL AND tz IS NOT NULL AND tz > "
                             "bm) OR (jz IS NOT NULL AND tz IS NOT NULL AND tz <= bm AND jz > bm))");
        columns << sumWhen(QStringLiteral("(bd IS NULL OR bd <= bm) AND ") + end) << sumWhen(QStringLiteral("sk = bm"))
                << sumWhen(QStringLiteral("tk = bm"))
                << sumWhen(QStringLiteral("sk < bm AND (tk IS NULL OR tk >= bm) AND ") + end);
    }
    const QString sql
        = QStringLiteral("SELECT %1, %2 FROM (%3) GROUP BY %1")
              .arg(group, columns.join(QLatin1Char(',')),
                  billRows(table, QStringLiteral("ZJ_CNY BETWEEN '%1' AND '%2'").arg(firstMonth, lastMonth)));
    QHash<QString, collection_rate::PeriodSums> sums;
    *elapsed = seconds([&] {
        db::Query q(db::SqlText(sql), QStringLiteral("floor"));
        while (q.next()) {
            collection_rate::PeriodSums &s = sums[q.text(0)];
            s.receivable = q.money(1);
            // Collected is the sk sum minus the tk sum. The column order (receivable, receipts,
            // refunds, prepaid) is what indexes 1..4 read.
            s.collected = q.money(2) - q.money(3);
            s.prepaid = q.money(4);
        }
    });
    return sums;
}

QString figuresText(const collection_rate::PeriodSums &s)
{
    return QStringList { s.receivable.toString(), s.collected.toString(), s.prepaid.toString() }.join(' ');
}

} // namespace bench
