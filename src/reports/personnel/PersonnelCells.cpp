/*
 * Formats query fields as grid text and adjusts rows and columns for the personnel grids. Date
 * text gets a quick shape check before the general parser is tried. stripeRow paints through the
 * grid's selection and then puts the current cell and the selection back. widenColumnToText only
 * ever grows a column.
 */
#include "reports/personnel/PersonnelCells.h"

#include "platform/core/VbFormat.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"

#include <QDateTime>

namespace personnel {

namespace {

    // "YYYY-MM-DD", optionally with a midnight time: already the default date text, read without a
    // date parser so a long list stays fast.
    bool isPlainDate(const QString &text)
    {
        // Length 10 is a bare date. Length 19 passes only with exactly a midnight time, so any
        // other time of day goes to the parser and keeps its time.
        if (text.size() != 10 && !(text.size() == 19 && text.mid(10) == QLatin1String(" 00:00:00")))
            return false;
        for (int i = 0; i < 10; ++i) {
            const QChar c = text.at(i);
            if (i == 4 || i == 7) {
                if (c != QLatin1Char('-'))
                    return false;
            } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return false;
            }
        }
        // Digits in the right places can still name no day, such as month 13, so this last check
        // rejects those.
        return QDate::fromString(text.left(10), Qt::ISODate).isValid();
    }

} // namespace

QString dateCellText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (isPlainDate(text))
            return text.left(10);
    }
    // A bare date becomes midnight. A value the parser cannot read is shown as its own text.
    const QDateTime when = value.typeId() == QMetaType::QDateTime ? value.toDateTime()
        : value.typeId() == QMetaType::QDate                      ? QDateTime(value.toDate(), QTime(0, 0))
                                                                  : plat::vb::parseDateTime(value.toString());
    return when.isValid() ? plat::vb::dateText(when) : value.toString();
}

QString plainCellText(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }

void stripeRow(plat::GridStore &grid, int row, int firstCol, int lastCol)
{
    // The current cell and the selection go back to where they were, so no striped row is left
    // looking selected.
    const int fillStyle = grid.fillStyle();
    const int oldRow = grid.row(), oldCol = grid.col(), oldRowSel = grid.rowSel(), oldColSel = grid.colSel();
    grid.setRow(row);
    grid.setCol(firstCol);
    grid.setColSel(lastCol);
    // Repeat fill applies the back colour to the whole span from firstCol to lastCol, not only to
    // the current cell.
    grid.setFillStyle(plat::fillstyle::Repeat);
    grid.setCellBackColor(StripeColour);
    // The fill style is restored first so the grid's later painting is not left in Repeat.
    grid.setFillStyle(fillStyle);
    grid.setRow(oldRow);
    grid.setCol(oldCol);
    grid.setRowSel(oldRowSel);
    grid.setColSel(oldColSel);
}

void widenColumnToText(plat::GridStore &grid, int col, const QString &text, const plat::TextMeasurer &measurer)
{
    // Adds a 90-twip margin. Text of 1000.5 twips wants 1090.5, which rounds half-even to 1090 and
    // is set only when the column is narrower.
    const double wanted = measurer.textWidth(text) + 90;
    if (wanted > grid.colWidth(col))
        grid.setColWidth(col, int(plat::vb::roundHalfEven(wanted)));
}

} // namespace personnel
