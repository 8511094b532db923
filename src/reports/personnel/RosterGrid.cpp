/*
 * Builds and fills the employee roster grid. setUpRosterGrid must run first: it applies the
 * header, freezes four columns and hides columns 16 to 19. writeRosterRows then appends one row
 * per query record, and markRosterRow and headCountText work on the filled grid. The cells array,
 * the hidden columns and the stripe range all index by the header's constants, so they must stay
 * in step with RosterGridFormat.
 */
#include "reports/personnel/RosterGrid.h"

#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "reports/personnel/ContractStatus.h"
#include "reports/personnel/PersonnelCells.h"
#include "services/GridServices.h"

#include <QScopeGuard>

#include <array>

namespace personnel {

// Twenty pipe-separated titles, the last four empty; '<' left-aligns a column, and spaces inside a
// title widen its column.
const QString RosterGridFormat
    = QStringLiteral("<序号|<部门名称|<员工编号|<员工姓名|<员工类别|<合同信息|<身份证号   |<性别|<出生日期  "
                     "|<家庭地址|<联系电话(手机)|<紧急联系人|<紧急联系人电话|<入司日期|<工种|<合同类型||||");

namespace {

    struct Fields
    {
        // Positions of the fields in the query, found once by name so that each row reads by
        // index.
        int postCode, leftDate, departmentName, number, name, category, contractNumber, contractEnd, submitted,
            approved, flowEnded, identity, sex, born, address, mobile, contact, contactPhone, joined, trade,
            contractKind, id;
    };

    Fields locate(const db::Query &q)
    {
        auto f = [&q](const char *name) { return q.indexOf(QString::fromUtf8(name)); };
        return Fields { f("岗位编号"), f("离职日期"), f("职能部门名称"), f("工号"), f("姓名"), f("员工类别"),
            f("合同编号"), f("合同终止日期"), f("提交日期"), f("通过"), f("流转结束日期"), f("身份证号码"), f("性别"),
            f("出生日期"), f("家庭地址"), f("手机号码"), f("紧急联系人"), f("紧急联系电话"), f("入职日期"), f("工种"),
            f("合同类型"), f("id") };
    }

} // namespace

void setUpRosterGrid(plat::GridStore &grid, const plat::TextMeasurer &measurer)
{
    grid.setFormatString(RosterGridFormat, measurer);
    grid.setFixedRows(1);
    grid.setFixedCols(RosterFixedCols);
    grid.setMergeCells(plat::merge::Free);
    // Width 0 hides columns 16 to 19, yet writeRosterRows still writes their text.
    for (int c = LeftDateCol; c <= IdCol; ++c)
        grid.setColWidth(c, 0);
    // Only the header row is left, so the first data row written is row 1.
    grid.setRows(1);
}

void writeRosterRows(plat::GridStore &grid, db::Query &records, const plat::TextMeasurer &measurer, const QDate &today,
    const std::optional<QString> &departmentName)
{
    // An empty result adds no rows and also skips widening the frozen columns.
    if (!records.next())
        return;
    const Fields f = locate(records);
    // The frozen columns are widened over the new rows at once, also when a read fails: where their
    // names would fill the grid they give way, so that the scrolling columns keep room.
    const int firstRow = grid.rows();
    // The guard runs however the function leaves, also when next() or value() throws. It covers
    // firstRow to the last row written.
    const auto widenFrozen
        = qScopeGuard([&] { WidenColumnsToTexts(grid, measurer, firstRow, 0, RosterFixedCols - 1); });
    do {
        // The new row's index is the old row count. With the one header row, the first data row is
        // 1 and its number cell reads "1".
        const int row = grid.rows();
        grid.setRows(row + 1);
        auto text = [&records](int field) { return plainCellText(records.value(field)); };
        auto date = [&records](int field) { return dateCellText(records.value(field)); };

        // A row without a post shows 离职 when it has a leaving date and 未入岗 otherwise. Only rows
        // with a post show a department name.
        const bool noPost = records.value(f.postCode).isNull();
        const bool left = !records.value(f.leftDate).isNull();
        std::array<QString, RosterCols> cells;
        cells[0] = QString::number(row);
        cells[1] = noPost ? (left ? QStringLiteral("离职") : QStringLiteral("未入岗"))
                          : (departmentName ? *departmentName : text(f.departmentName));
        cells[2] = text(f.number);
        cells[3] = text(f.name);
        cells[4] = text(f.category);
        cells[5] = contractStatusText(
            { records.value(f.contractNumber), records.value(f.contractEnd), records.value(f.submitted),
                records.value(f.approved), records.value(f.flowEnded) },
            today);
        cells[6] = text(f.identity);
        cells[7] = text(f.sex);
        cells[8] = date(f.born);
        cells[9] = text(f.address);
        cells[10] = text(f.mobile);
        cells[11] = text(f.contact);
        cells[12] = text(f.contactPhone);
        cells[13] = date(f.joined);
        cells[14] = text(f.trade);
        cells[15] = text(f.contractKind);
        cells[16] = date(f.leftDate);
        cells[17] = text(f.postCode);
        // Column 18 holds 工号 again, hidden, beside the shown copy in column 2.
        cells[18] = text(f.number);
        cells[19] = text(f.id);
        for (int c = 0; c < RosterCols; ++c)
            grid.setTextMatrix(row, c, cells[c]);
        // Even rows 2, 4, … get the stripe in columns 4 to 15; odd rows keep the grid's back
        // colour.
        if (row % 2 == 0)
            stripeRow(grid, row, FirstStripedCol, LastStripedCol);
        // Only the shown scrolling columns 4 to 15 are widened here, so the hidden columns stay at
        // width 0.
        for (int c = RosterFixedCols; c <= LastMeasuredCol; ++c)
            widenColumnToText(grid, c, cells[c], measurer);
        // Free merging with column 1 merged joins neighbouring cells that hold the same department
        // name.
        grid.setMergeCol(1, true);
    } while (records.next());
}

void markRosterRow(plat::GridStore &grid, int previousRow, int clickedRow)
{
    const int fillStyle = grid.fillStyle();
    grid.setFillStyle(plat::fillstyle::Repeat);
    auto paint = [&grid](int row, plat::VbColor back, plat::VbColor fore) {
        grid.setRow(row);
        grid.setCol(FirstStripedCol);
        grid.setColSel(grid.cols() - 1);
        grid.setCellBackColor(back);
        grid.setCellForeColor(fore);
    };
    // A previousRow of 0, or one beyond the current rows, is skipped, so only the clicked row is
    // painted.
    if (previousRow > 0 && previousRow < grid.rows())
        paint(previousRow, previousRow % 2 == 0 ? StripeColour : grid.backColor(), grid.foreColor());
    paint(clickedRow, grid.backColorSel(), grid.foreColorSel());
    // Only the fill style is restored; the current cell and the selection stay on the clicked row,
    // unlike stripeRow.
    grid.setFillStyle(fillStyle);
}

QString headCountText(const plat::GridStore &grid)
{
    // Rows minus the header row; a grid holding only the header shows 0.
    return QStringLiteral("总人数：") + QString::number(grid.rows() - 1);
}

} // namespace personnel
