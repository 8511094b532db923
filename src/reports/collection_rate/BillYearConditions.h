#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QString>

namespace collection_rate {

// The year forms of the bill period conditions: in which year a bill of the snapshot counts as
// receivable, collected, refunded or prepaid. Y is a year index (year × 12); a date lies in that year
// when its month index lies within Y + 1 … Y + 12, so every test compares a month index with bound
// whole numbers. The year texts of the heads are bound and compared as texts with the bill month's
// first four characters.
class BillYearConditions
{
public:
    explicit BillYearConditions(const db::SqlDialect &dialect);

    // A head comparing the bill month's first four characters with the year text: `op` is the
    // statement's own wording of the comparison ("=", " =", " <"), `tail` what follows the value.
    db::SqlText yearHead(const QString &op, const QString &yearText, const QString &tail = QString(),
        const QString &where = QStringLiteral(" Where ")) const;

    // Receivable in the year: no change date or one within the year; early end in the year form.
    db::SqlText changeInYear(int Y) const;
    db::SqlText earlyEndForYear(int Y) const;
    // Collected (refunded) in the year.
    db::SqlText collectedInYear(int Y, const QString &wording) const;
    db::SqlText refundedInYear(int Y, const QString &wording) const;
    // Prepaid into the year: collected before it, not refunded before it, early end in the second form.
    db::SqlText collectedBeforeYear(int Y) const;
    db::SqlText notRefundedBeforeYear(int Y) const;
    db::SqlText earlyEndBeforeYear(int Y) const;

    // The month-index tests of a date column against a year index, the one place that writes them.
    db::SqlText inYear(const QString &column, int Y) const;      // the date's year = Y
    db::SqlText beforeYear(const QString &column, int Y) const;  // < Y
    db::SqlText fromYear(const QString &column, int Y) const;    // >= Y
    db::SqlText afterYear(const QString &column, int Y) const;   // > Y
    db::SqlText upToYear(const QString &column, int Y) const;    // <= Y
    // The date's year against the bill month's year: later (>) or the bill's year before it (<).
    QString yearAfterBillYear(const QString &column) const;
    QString billYearBefore(const QString &column) const;

    // The snapshot's month-index column of a bill column.
    QString monthIndexOf(const QString &column) const;

private:
    QString yearOf(const QString &column) const;

    db::SqlDialect m_dialect;
};

} // namespace collection_rate
