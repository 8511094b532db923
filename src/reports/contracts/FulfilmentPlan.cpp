/*
 * Reads a contract's fulfilment-plan nodes into the node grid, one numbered row per node after the
 * header row. Columns 1 to 6 take the six named fields and the last column takes the row id.
 * Column widths and row heights only ever grow to fit the texts written.
 */
#include "reports/contracts/FulfilmentPlan.h"

#include "platform/core/PlatformError.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "reports/contracts/DefaultText.h"

#include <cmath>

namespace contracts {

const QString FulfilmentPlanFormat = QStringLiteral(
    "<序|<阶段      |<要求                     |<时间节点   |完成情况             |检查人     |检查日期|");

namespace {
    // Error code thrown when a node's id is NULL, together with the message text for that case.
    constexpr int InvalidUseOfNull = 94;
    constexpr int RowPadding = 40;
} // namespace

db::SqlText fulfilmentPlanStatement(const QString &contractNumber)
{
    return db::SqlText(QStringLiteral("Select * From 合同履行计划表") + QStringLiteral(" Where 合同编号 = ?")
            + QStringLiteral(" Order By id"),
        { contractNumber });
}

void LoadFulfilmentPlan(plat::GridStore &grid, const plat::TextMeasurer &measurer, const QString &contractNumber)
{
    db::Query q(fulfilmentPlanStatement(contractNumber), QStringLiteral("读取合同履行计划"));
    static const char *const fields[] = { "阶段", "要求", "时间节点", "完成情况", "检查人", "检查日期" };
    // Only the header row is kept; earlier rows are dropped before reading.
    grid.setRows(1);
    const int last = grid.cols() - 1;
    // Width 0 hides the id column; the sizing below touches only columns 0 to 6, so it stays
    // hidden.
    grid.setColWidth(last, 0);
    int number = 0;
    while (q.next()) {
        const int row = grid.rows();
        grid.setRows(row + 1);
        grid.setRow(row);
        grid.setTextMatrix(row, 0, QString::number(++number));
        // Column col takes fields[col - 1], so the order of fields must follow grid columns 1 to
        // 6.
        for (int col = 1; col <= 6; ++col)
            grid.setTextMatrix(row, col, defaultText(q.value(QString::fromUtf8(fields[col - 1]))));
        // The check runs after the texts are written, so a throw leaves this row filled except for
        // its id.
        if (q.isNull(QStringLiteral("id")))
            throw plat::PlatformError(InvalidUseOfNull, QStringLiteral("无效使用 Null"));
        grid.setTextMatrix(row, last, q.text(QStringLiteral("id")));
        for (int col = 0; col <= 6; ++col) {
            const QString text = grid.textMatrix(row, col);
            // For a 500-wide text the wanted width is 590; a column at 400 is set to 590, while a
            // column at 700 is left as it is.
            const double width = measurer.textWidth(text) + 90;
            if (width > grid.colWidth(col))
                grid.setColWidth(col, int(std::lround(width)));
            const double height = measurer.textHeight(text) + RowPadding;
            if (height > grid.rowHeight(row))
                grid.setRowHeight(row, int(std::lround(height)));
        }
    }
    for (int col = 1; col <= 6; ++col)
        grid.setColAlignment(col, 1);
}

} // namespace contracts
