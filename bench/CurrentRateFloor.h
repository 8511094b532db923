#pragma once

#include "reports/collection_rate/PeriodRates.h"

#include <QHash>
#include <QString>

namespace bench {

// "SUM(CASE WHEN condition THEN je END)" over the rows of billRows.
QString sumWhen(const QString &condition);
// The snapshot rows of `where` with their month indexes worked out on the spot: je, cny, cy (the
// bill's year), bm, sk, tk, bd, jz, tz (month indexes) and bdate (the change date).
QString billRows(const QString &table, const QString &where);

// The floor of a current collection rate run: one hand-written pass over the snapshot rows whose bill
// month lies in firstMonth..lastMonth ("yyyymm"), with conditional sums grouped by the bill's year
// (key "yyyy") or month (key "yyyymm"), each row measured against its own period. Says how long the
// pass took.
QHash<QString, collection_rate::PeriodSums> currentRateFloor(
    const QString &table, bool yearMode, const QString &firstMonth, const QString &lastMonth, double *elapsed);

// "receivable collected prepaid", for a line that shows where a run and its floor differ.
QString figuresText(const collection_rate::PeriodSums &sums);

} // namespace bench
