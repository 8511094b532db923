#include "services/ExcelSheetWriter.h"

#include "platform/core/PlatformError.h"
#include "platform/excel/CellRange.h"
#include "platform/excel/RangeNom.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/grid/GridStore.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Columns right-aligned or of general alignment hold amounts and get the number format.
constexpr int NumericAlignmentAbove = 5;
const QString NumberFormat = QStringLiteral("0.00_ ");
const QString TextFormat = QStringLiteral("@");
// The widest column a sheet takes, in characters.
constexpr double MaxColumnWidth = 255.0;

xlsx::CellRef cellNamed(int k, int row)
{
    const QString name = xlsx::RangeNom(k, row);
    const auto ref = xlsx::CellRef::fromA1(name);
    if (!ref) {
        throw plat::PlatformError(
            plat::err::Spreadsheet, QStringLiteral("输出的列太多：最多可输出156列（第%1列无法命名）").arg(k + 1));
    }
    return *ref;
}

// Group headers repeated over neighbouring columns become one cell over their sub-headers, and a
// column whose two header rows hold the same text becomes one cell two rows high.
void mergeTwoHeaderRows(xlsx::Worksheet &ws, int k)
{
    auto value = [&ws](int row, int col) { return ws.text({ row, col }); };
    for (int i = 1; i <= k; ++i) {
        int last = i;
        while (last + 1 <= k && value(4, last + 1) == value(4, i))
            ++last;
        if (last > i) {
            for (int m = last; m > i; --m)
                ws.setText({ 4, m }, QString());
            ws.merge(xlsx::CellRange(4, i, 4, last));
            i = last;
        }
        if (value(4, i) == value(5, i)) {
            ws.setText({ 5, i }, QString());
            ws.merge(xlsx::CellRange(4, i, 5, i));
        }
    }
}

} // namespace

std::optional<double> ExcelSheetWriter::numberOf(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:(\\d+)(?:\\.(\\d*))?|\\.(\\d+))(?:[eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m = number.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(1) + m.captured(2) + m.captured(3);
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    if (digits.size() > 15)
        return std::nullopt;
    bool ok = false;
    const double v = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void ExcelSheetWriter::write(const plat::GridStore &grid, const ExcelSheetRequest &request)
{
    xlsx::Workbook book = xlsx::Workbook::openOrCreate(request.path);
    int index = book.findSheetExact(request.sheetName);
    if (index < 0) {
        index = book.addSheetLast(request.sheetName);
        // An added sheet is the one the workbook opens on, as the spreadsheet makes it.
        book.setActiveSheet(index);
    }
    book.showFirstWindow();
    book.showSheet(index);
    xlsx::Worksheet &ws = book.sheet(index);

    // The former export is cleared through the last used row and column.
    if (const auto used = ws.usedRange())
        ws.clear(xlsx::CellRange(1, 1, used->lastRow(), used->lastCol()));

    ws.setText({ 1, 1 }, request.title);
    ws.setText({ 2, 1 }, request.subtitle);
    ws.setText({ 3, 1 }, QStringLiteral("打印日期：") + request.today.toString(QStringLiteral("yyyy年MM月dd日")));

    int k = 0;
    for (int c : request.columns) {
        ++k;
        // A grid column grown to a long text may be wider than a sheet column can be.
        ws.setColumnWidth(k, std::min(grid.colWidth(c) / 100.0, MaxColumnWidth));
    }

    const int n = grid.rows();
    for (int r = 0; r < n; ++r) {
        k = 0;
        for (int c : request.columns) {
            const xlsx::CellRef ref = cellNamed(k, r + 4);
            const bool numeric = grid.colAlignment(c) > NumericAlignmentAbove;
            ws.setNumberFormat(xlsx::CellRange::cell(ref.row, ref.col), numeric ? NumberFormat : TextFormat);
            ++k;
            const QString text = grid.textMatrix(r, c);
            // Amounts go in as numbers so the spreadsheet can add them up; headers stay texts.
            const auto value = numeric && r >= grid.fixedRows() ? numberOf(text) : std::nullopt;
            if (value)
                ws.setNumber(ref, *value);
            else
                ws.setText(ref, text);
        }
    }

    if (k == 0)
        throw plat::PlatformError(plat::err::Spreadsheet, QStringLiteral("没有选择要输出的列"));
    for (int row = 1; row <= 3; ++row)
        ws.merge(xlsx::CellRange(row, 1, row, k));

    const int hAlign[] = { 3, 3, 4, 3 };
    for (int row = 1; row <= 4; ++row)
        ws.setHAlign(xlsx::CellRange::rows(row, row), hAlign[row - 1]);
    ws.setVAlign(xlsx::CellRange::rows(1, 4), 5);

    const xlsx::CellRange block(4, 1, n + 3, k);
    ws.setBorders(block);
    ws.setFontSize(xlsx::CellRange::rows(1, 1), 18);
    ws.setFontSize(xlsx::CellRange::rows(2, 2), 12);
    ws.setFontSize(xlsx::CellRange::rows(3, 3), 10);
    ws.setFontSize(block, 10.5);

    if (grid.fixedRows() == 2)
        mergeTwoHeaderRows(ws, k);

    // The grid's width is what the screen needed; a figure in its number format ("202406.00 ") may need
    // more, and would show as "###".
    for (int col = 1; col <= k; ++col)
        ws.widenToShownValues(col, 4, n + 3);

    book.save();
}
