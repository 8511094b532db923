/*
 * Fills the payment view's plan and history grids from a contract's payment plan and payment
 * records, and computes the totals shown under the history. Each loader resets its grid to the
 * header row, appends one numbered row per record through addRow and widens columns as it goes.
 * The plan rows take their paid sums from a grouped join that skips voided payments. The history
 * lists every record, greys the voided ones and leaves them out of both totals.
 */
#include "reports/contracts/PaymentView.h"

#include "platform/core/VbFormat.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/VbColor.h"
#include "reports/contracts/DefaultText.h"

#include <cmath>

namespace contracts {

const QString PaymentPlanFormat
    = QStringLiteral("序|选择|计划付款日期|计划付款金额|已付金额     |余额        |本次付款金额|科目代号|");
const QString PaymentHistoryFormat = QStringLiteral("序 |付款日期   |付款金额|报销单编号         |支付确认单编号    ");

namespace {

    // Two-decimal format used for every amount text in both grids.
    const QString Fixed2 = QStringLiteral("0.00");
    // Voided payments stay listed, in grey.
    constexpr plat::VbColor VoidColor = plat::vbcolor::rgb(128, 128, 128);

    // Widens col to fit its text plus the grid's format padding; a column is never narrowed.
    void growColumn(plat::GridStore &grid, const plat::TextMeasurer &measurer, int row, int col)
    {
        const double wanted = measurer.textWidth(grid.textMatrix(row, col)) + plat::GridStore::FormatPadding;
        if (wanted > grid.colWidth(col))
            grid.setColWidth(col, int(std::lround(wanted)));
    }

    // Appends a row and makes it current, so per-cell settings such as the foreground colour apply
    // to it.
    int addRow(plat::GridStore &grid)
    {
        const int row = grid.rows();
        grid.setRows(row + 1);
        grid.setRow(row);
        return row;
    }

} // namespace

db::SqlText paymentPlanStatement(const QString &contractNumber)
{
    // The left join keeps plan rows with no valid payment, whose 已付金额 is then NULL. Records with
    // 作废 other than 0 are dropped before grouping.
    return db::SqlText(QStringLiteral("Select ID, 合同编号,付款日期, 付款金额, 余额,已付金额")
            + QStringLiteral(" From 合同付款计划表 Left Join (")
            + QStringLiteral("SELECT 合同付款计划ID, SUM(付款金额) AS 已付金额") + QStringLiteral(" From 合同付款记录")
            + QStringLiteral(" Where (作废 = 0)") + QStringLiteral(" GROUP BY 合同付款计划ID")
            + QStringLiteral(") AS 合同付款记录 On 合同付款计划表.ID=合同付款记录.合同付款计划ID")
            + QStringLiteral(" Where     (合同编号 = ?)") + QStringLiteral(" ORDER BY 付款日期, ID"),
        { contractNumber });
}

db::SqlText paymentHistoryStatement(const QString &contractNumber)
{
    return db::SqlText(QStringLiteral("Select  合同付款记录.*")
            + QStringLiteral(" From 合同付款记录 InNER JOIn  合同付款计划表 ON 合同付款记录.合同付款计划ID = "
                             "合同付款计划表.ID")
            + QStringLiteral(" Where     (合同付款计划表.合同编号 = ?)")
            + QStringLiteral(" ORDER BY 合同付款记录.付款日期, 合同付款记录.ID"),
        { contractNumber });
}

plat::Money LoadPaymentPlan(plat::GridStore &grid, const plat::TextMeasurer &measurer, const QString &contractNumber)
{
    db::Query q(paymentPlanStatement(contractNumber), QStringLiteral("读取付款计划"));
    grid.setRows(1);
    plat::Money paid;
    int number = 0;
    while (q.next()) {
        const int row = addRow(grid);
        // Each row's paid amount fills column 4 and is also added to the returned total.
        const plat::Money rowPaid = q.money(QStringLiteral("已付金额"));
        grid.setTextMatrix(row, 0, QString::number(++number));
        grid.setTextMatrix(row, 2, defaultText(q.value(QStringLiteral("付款日期"))));
        grid.setTextMatrix(row, 3, plat::vb::format(q.money(QStringLiteral("付款金额")), Fixed2));
        grid.setTextMatrix(row, 4, plat::vb::format(rowPaid, Fixed2));
        grid.setTextMatrix(row, 5, plat::vb::format(q.money(QStringLiteral("余额")), Fixed2));
        // The plan ID goes to the last column; columns 1, 6 and 7 are not written here.
        grid.setTextMatrix(row, grid.cols() - 1, q.text(QStringLiteral("ID")));
        paid += rowPaid;
        // Column 0, column 1 and the ID column are not measured.
        for (int col = 2; col <= grid.cols() - 2; ++col)
            growColumn(grid, measurer, row, col);
    }
    return paid;
}

QString payableBalanceText(const QString &amountText, const QString &paidText)
{
    // val reads the leading number of each text, so "1000.5元" less "200" gives "800.50".
    return plat::vb::format(plat::vb::val(amountText) - plat::vb::val(paidText), Fixed2);
}

PaymentTotals LoadPaymentHistory(
    plat::GridStore &grid, const plat::TextMeasurer &measurer, const QString &contractNumber)
{
    db::Query q(paymentHistoryStatement(contractNumber), QStringLiteral("读取付款记录"));
    grid.setRows(1);
    PaymentTotals totals;
    int number = 0;
    while (q.next()) {
        const int row = addRow(grid);
        const plat::Money amount = q.money(QStringLiteral("付款金额"));
        // The confirmation number fills column 4 and also decides whether the payment counts as
        // confirmed.
        const QString confirmation = q.text(QStringLiteral("支付确认单编号"));
        grid.setTextMatrix(row, 0, QString::number(++number));
        grid.setTextMatrix(row, 1, defaultText(q.value(QStringLiteral("付款日期"))));
        grid.setTextMatrix(row, 2, plat::vb::format(amount, Fixed2));
        grid.setTextMatrix(row, 3, q.text(QStringLiteral("凭证编号")));
        grid.setTextMatrix(row, 4, confirmation);
        // Only records with 作废 = 0 count. A voided record is greyed in columns 1 onward, with each
        // column made current in turn because the colour applies to the current cell.
        if (q.integer(QStringLiteral("作废")) == 0) {
            totals.paid += amount;
            if (!confirmation.isEmpty())
                totals.confirmed += amount;
        } else {
            for (int col = 1; col < grid.cols(); ++col) {
                grid.setCol(col);
                grid.setCellForeColor(VoidColor);
            }
        }
        for (int col = 0; col < grid.cols(); ++col)
            growColumn(grid, measurer, row, col);
    }
    // Applied once after all rows are written, to the date, voucher and confirmation columns.
    for (int col : { 1, 3, 4 })
        grid.setColAlignment(col, 2);
    return totals;
}

QString paymentTotalsText(const PaymentTotals &totals)
{
    return QStringLiteral("合计支付： ") + plat::vb::format(totals.paid, Fixed2) + QStringLiteral("  确认支付： ")
        + plat::vb::format(totals.confirmed, Fixed2);
}

} // namespace contracts
