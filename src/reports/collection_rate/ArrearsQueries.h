#pragma once

#include "platform/db/SqlText.h"
#include "reports/collection_rate/BillPeriodConditions.h"
#include "reports/collection_rate/MonthPeriod.h"

#include <QStringList>

namespace collection_rate {

// The nine sums of an arrears month step: last year's bills, older bills, and the opening balances
// carried in before the bill records with their receipts. Codes, month texts and month indexes are
// bound values.
class ArrearsQueries
{
public:
    enum class Sum
    {
        LastYearOutstanding, // A
        LastYearCollected, // B +
        LastYearRefunded, // B −
        OlderOutstanding, // C
        OpeningBalances, // C +
        OpeningReceiptsBefore, // C −
        OlderCollected, // D
        OlderRefunded, // D −
        OpeningReceiptsInSpan, // D +
    };

    ArrearsQueries(
        const BillPeriodConditions &bills, QStringList offices, QStringList chargeItems, QStringList propertyTypes);

    // Bills of the twelve months of the year before the report year.
    db::SqlText lastYearHead(const MonthPeriod &p) const;
    // Bills of months before the year before the report year.
    db::SqlText olderHead(const MonthPeriod &p) const;
    db::SqlText openingBalances() const;
    // Receipts of the chosen opening balances; a tail below narrows them by date.
    db::SqlText receiptsHead() const;
    db::SqlText receiptsBefore(const MonthPeriod &p) const;
    db::SqlText receiptsSpan(int S, int R) const;

    db::SqlText query(Sum sum, const MonthPeriod &p) const;

private:
    QString openingJoin() const;
    db::SqlText openingConditions() const;

    BillPeriodConditions m_bills;
    QStringList m_offices;
    QStringList m_chargeItems;
    QStringList m_propertyTypes;
};

} // namespace collection_rate
