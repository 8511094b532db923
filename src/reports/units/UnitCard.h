#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"
#include "reports/units/UnitRecords.h"

#include <QDate>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace units {

// The letting state the card shows for a unit.
QString unitState(const UnitCell &u);

// Where the card goes beside the marker, in the window's twips: right of the marker, or left of it
// when it would pass the window's right edge; level with the marker, or with its bottom 800 twips
// below the marker's bottom when it would pass the window's lower edge. A place above the window's
// top or left of its left edge becomes that edge.
QPointF cardPosition(const QRectF &marker, const QSizeF &card, const QSizeF &window);
// Whether the card placed at `at` lies over part of the marker: only where the window's edge moved it.
bool cardCoversMarker(const QRectF &marker, const QPointF &at, const QSizeF &card);

// The contract covering the unit today or later, first by the cover's start.
struct CardContract
{
    bool found = false;
    QString number;
    QString name;
    QString dates; // "YYYY-MM-DD至YYYY-MM-DD", a null date adding nothing
    QString remark;
};

db::SqlText cardContractQuery(const db::SqlDialect &d, qint32 unitId, const QDate &today);
db::SqlText chargeStandardsQuery(const db::SqlDialect &d, const QString &contractNumber);

// Both read DbConnection and throw on a failure.
CardContract loadCardContract(qint32 unitId, const QDate &today);
// Rows of the charge grid: item, period, unit price, fixed amount, as the database gives them;
// standards without a fixed amount (null or 0) are left out.
std::vector<QStringList> loadChargeStandards(const QString &contractNumber);

// Sizes the charge grid's columns to the width it shows (twips) without a horizontal scroll bar: each
// column gets at least its widest text, header included; the room left is shared in proportion to
// what each column's padded header asked for beyond that. Only when the texts alone are wider than
// the grid does it keep them whole and let the grid scroll.
void fitChargeColumns(plat::GridStore &grid, const plat::TextMeasurer &measurer, double width);

} // namespace units
