#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ComparisonFigures.h"

#include <QString>
#include <QStringList>

#include <array>

namespace collection_rate {

// The charge-item filter that follows the head of every sum: nothing for "全部", else
// " and zj_lx=" the chosen item's code.
db::SqlText SingleItemFilter(const QString &itemCode);

// The seven sums of one office for one period, as the comparison windows send them: the frame, the
// period head, the window's charge-item filter, the conditions and the office tail.
//   year mode (period "yyyy"):   Q1–Q4 and Q6–Q7 on the year, Q5 the arrears at January;
//   month mode (period "yyyymm"): Q1–Q4 on the month, Q5 the arrears at January of its year,
//                                 Q6–Q7 the arrears collected (refunded) in the month.
class OfficeComparisonStatements
{
public:
    OfficeComparisonStatements(const db::SqlDialect &dialect, QString table, db::SqlText itemFilter);

    std::array<db::SqlText, 7> statements(bool yearMode, const QString &period, const QString &office) const;

    // The same without the office tail: over every office in the snapshot. Statements 1–4 of the year
    // form without an item filter are also the period windows' year receivable, collected and prepaid.
    std::array<db::SqlText, 7> yearStatements(const QString &year) const;
    std::array<db::SqlText, 7> monthStatements(const QString &month) const;

private:
    db::SqlDialect m_dialect;
    QString m_table;
    db::SqlText m_itemFilter;
};

// R = Q1, K = Q2 − Q3, P = Q4, AR = Q5, AC = Q6 − Q7.
OfficeSums SumOffice(const std::array<db::SqlText, 7> &statements);

// The residential comparison's snapshot: every column of 单据视图 for the offices, property types and
// charge items.
BillSource ResidentialComparisonSource(
    const QStringList &offices, const QStringList &propertyTypes, const QStringList &chargeItems);

} // namespace collection_rate
