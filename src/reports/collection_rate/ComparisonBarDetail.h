#pragma once

#include "reports/collection_rate/ComparisonFigures.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace collection_rate {

enum class ComparisonBar
{
    Current, // Shape1
    Arrears  // Shape2
};

// What a click on a comparison bar shows: the rate "0.00" written into the bar itself and the popup
// grid's rows (title | content, row 0 the headings).
struct ComparisonBarDetail
{
    QString barCaption;
    QList<QStringList> rows;
};

// The popup of bar `index` (office index + 1) as the mode options stand at the click. Amounts are the
// plain decimal text of the stored amounts; the current bar's amounts in year mode take
// `currentYearFormat` when it is not empty (the commercial window's "#0.00").
ComparisonBarDetail ComparisonBarRows(const ComparisonState &state, ComparisonBar bar, int index, bool yearMode,
    const QString &currentYearFormat = QString());

} // namespace collection_rate
