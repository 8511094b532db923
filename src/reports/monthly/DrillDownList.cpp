/*
 * Fills a drill-down's detail grid in three steps the caller takes in order. reset puts the
 * eleven-column header in place and cuts the grid back to it. appendBill adds one row per bill and
 * adds its amount into the caller's Sums. appendTotal closes the list with the 合计 row and widens
 * every column to its texts.
 */
#include "reports/monthly/DrillDownList.h"

#include "platform/core/VbFormat.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/VbColor.h"
#include "services/GridServices.h"

#include <cmath>

namespace monthly {

namespace {

    // Eleven captions between '|' marks. reset checks the corner cell against the first caption,
    // "序 " with its trailing space, to tell whether this header is already in place.
    const QString Format
        = QStringLiteral("序 |地址/车位               |建筑面积|年月   |项目              |金额     |收款日期    "
                         "|结账日期    |调整日期    |补打日期    |退款日期    ");

    // Background of columns 2 to 10 on bill rows with an even index.
    constexpr plat::VbColor Shade = plat::vbcolor::rgb(208, 218, 250);

    // A Null gives an empty cell. A date-time value, or a string that parses as one, is shown
    // through dateText; any other string stays as it is. An empty result keeps the bill out of
    // that date's sum in appendBill.
    QString dateCell(const QVariant &v)
    {
        if (v.isNull())
            return QString();
        if (v.typeId() == QMetaType::QDateTime)
            return plat::vb::dateText(v.toDateTime());
        const QDateTime d = plat::vb::parseDateTime(v.toString());
        return d.isValid() ? plat::vb::dateText(d) : v.toString();
    }

} // namespace

void DrillDownList::reset(plat::GridStore &detail, const plat::TextMeasurer &measurer)
{
    // The header is rebuilt only when the grid does not already show it. Fixed rows and columns
    // are set to zero while the format string is applied, then back to one header row and one
    // number column.
    if (detail.cols() != 11 || detail.textMatrix(0, 0) != QStringLiteral("序 ")) {
        detail.setRows(1);
        detail.setCols(2);
        detail.setFixedRows(0);
        detail.setFixedCols(0);
        detail.setFormatString(Format, measurer);
        detail.setFixedRows(1);
        detail.setFixedCols(1);
    }
    // Drops every bill row of the previous list, keeping only the header row.
    detail.setRows(1);
    // A new list starts at its first column, whatever way the last one was scrolled.
    detail.setLeftCol(detail.fixedCols());
    // Merging is on for the grid but off for columns 1 and 2 while bills are listed; appendTotal
    // turns it on for them once the list is complete.
    detail.setMergeCells(plat::merge::Free);
    detail.setMergeCol(1, false);
    detail.setMergeCol(2, false);
}

void DrillDownList::appendBill(
    plat::GridStore &detail, const db::Query &bill, bool daily, Sums &sums, const plat::TextMeasurer &measurer)
{
    // The new row's index is the row count before it grows, and with one header row it is also the
    // bill's number: the first bill goes to row 1 and shows "1".
    const int r = detail.rows();
    detail.setRows(r + 1);
    detail.setRow(r);
    const plat::Money amount = bill.money(QStringLiteral("ZJ_JE"));
    QString cells[11];
    cells[0] = QString::number(r);
    // Daily bills show place and counterpart joined by a space, plus the area when it is not Null.
    // Parking bills bring a ready-made DZ caption and leave the area empty.
    if (daily) {
        cells[1] = bill.text(QStringLiteral("座落")) + QLatin1Char(' ') + bill.text(QStringLiteral("对方单位"));
        if (!bill.isNull(QStringLiteral("建筑面积")))
            cells[2] = plat::vb::format(bill.number(QStringLiteral("建筑面积")), QStringLiteral("#0.00"));
    } else {
        cells[1] = bill.text(QStringLiteral("DZ"));
    }
    cells[3] = bill.text(QStringLiteral("ZJ_CNY"));
    cells[4] = bill.text(QStringLiteral("XM"));
    cells[5] = plat::vb::format(amount, QStringLiteral("0.00"));
    const char *const dates[] = { "ZJ_SKRQ", "ZJ_JZRQ", "ZJ_TZRQ", "ZJ_BDRQ", "ZJ_TKRQ" };
    // Sums[0] takes every amount. Sums[1] to Sums[5] take it only when the matching date field, in
    // the order of dates, is filled. For example, a bill with only ZJ_SKRQ adds to Sums[0] and
    // Sums[1].
    sums[0] += amount;
    for (int i = 0; i < 5; ++i) {
        cells[6 + i] = dateCell(bill.value(QString::fromLatin1(dates[i])));
        if (!cells[6 + i].isEmpty())
            sums[size_t(1 + i)] += amount;
    }
    for (int c = 0; c < 11; ++c) {
        detail.setTextMatrix(r, c, cells[c]);
        // A column only ever widens, and only when its text width plus 150 is more than its
        // present width.
        const int width = int(std::lround(measurer.textWidth(cells[c]))) + 150;
        if (width > detail.colWidth(c))
            detail.setColWidth(c, width);
    }
    // Rows 2, 4, … are shaded from column 2 to 10, and the current column goes back to 0
    // afterwards.
    if (r % 2 == 0) {
        for (int c = 2; c <= 10; ++c) {
            detail.setCol(c);
            detail.setCellBackColor(Shade);
        }
        detail.setCol(0);
    }
}

void DrillDownList::appendTotal(plat::GridStore &detail, const Sums &sums, const plat::TextMeasurer &measurer)
{
    // The total row's number continues the count, so it reads one more than the last bill's.
    const int r = detail.rows();
    detail.setRows(r + 1);
    detail.setTextMatrix(r, 0, QString::number(r));
    // Columns 1 to 4 all read 合计 so the row merge can join them. Columns 5 to 10 take the six sums
    // in order.
    for (int c = 1; c <= 4; ++c)
        detail.setTextMatrix(r, c, QStringLiteral("合计"));
    for (int i = 0; i < 6; ++i)
        detail.setTextMatrix(r, 5 + i, plat::vb::format(sums[size_t(i)], QStringLiteral("0.00")));
    detail.setMergeCol(1, true);
    detail.setMergeCol(2, true);
    detail.setMergeRow(r, true);
    // The sums and the opening balance rows widened nothing yet: as a bill row widens, text + 150.
    WidenColumnsToTexts(detail, measurer, detail.fixedRows(), 0, detail.cols() - 1, 60);
}

} // namespace monthly
