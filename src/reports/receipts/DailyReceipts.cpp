/*
 * Builds the SQL for the daily receipts report, reads its rows into ReceiptRow values and writes
 * them into a grid with subtotals and a balance. The receipts query is a Union All of the office's
 * form lines and of contract and parking bills collected without a form. The refunds query joins
 * the refunded contract and parking bills the same way. runDailyReceipts fixes the order: read the
 * receipts, write them, then read and write the refunds. writeReceiptRows returns the row index
 * the first refund will get, and writeRefundRows relies on the receipt subtotal sitting just above
 * that row when it sums the receipts again for the balance.
 */
#include "reports/receipts/DailyReceipts.h"

#include "platform/core/Money.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "services/GridServices.h"

namespace receipts {

// Eleven columns. Receipt cells fill 0–8, and the refund amount and day fill 9 and 10, matching
// ReceiptAmountCol, RefundAmountCol and the literal 10 in writeRefundRows.
const char *const DailyReceiptsFormat
    = "^序 |<票据簿编号|<票据号码  |<付款人                    |<收费项目          |<摘    要                    "
      "|>收款金额       |<收款日期  |<收款人|>退款金额    |>退款日期     ";

namespace {

    // The eight address parts of a building joined, a NULL part counting as empty.
    QString buildingAddress(const db::SqlDialect &dialect)
    {
        QStringList parts;
        // The parts are joined in the order 地址1, 字1, 地址2, 字2 … 地址4, 字4.
        for (int i = 1; i <= 4; ++i) {
            for (const QString &col : { QStringLiteral("[地址%1]").arg(i), QStringLiteral("[字%1]").arg(i) })
                parts << QStringLiteral("(Case When %1 Is Not Null Then %1 Else '' End)").arg(col);
        }
        return dialect.concat(parts);
    }

    QString contractPayer(const db::SqlDialect &dialect)
    {
        // The payer is the building address, the room, '室', a space and the counterparty. For
        // example, address parts making 'A座', room '301' and counterparty 'X' give 'A座301室 X'.
        return dialect.concat({ buildingAddress(dialect), QStringLiteral("室表.室"), QStringLiteral("'室'"),
            QStringLiteral("' '"), QStringLiteral("合同信息.对方单位") });
    }

    QString monthSpan(const db::SqlDialect &dialect)
    {
        // The summary of a grouped set of bills is its first and last billing month joined by '-'.
        // For example, months 202301 to 202303 give '202301-202303'.
        return dialect.concat(
            { QStringLiteral("min(wyzj.zj_cny)"), QStringLiteral("'-'"), QStringLiteral("max(wyzj.zj_cny)") });
    }

    // Each contract is tied to a single room, the one with its lowest unit ID. A contract over
    // several units therefore yields one payer rather than one per unit.
    const QString ContractJoins = QStringLiteral(
        " From 楼表 Inner Join 室表 On 楼表.L_id=室表.L_id Inner Join (Select 合同ID,min(单元ID) as 单元ID From "
        "合同单元信息 Group by 合同ID) as HD on 室表.S_ID=HD.单元ID "
        " Inner Join 合同信息 On HD.合同ID=合同信息.ID "
        " Inner Join WYZJ On 合同信息.合同编号=WYZJ.合同编号 Inner Join SETUPSFXM On WYZJ.ZJ_LX=SETUPSFXM.DH ");
    const QString ParkingJoins
        = QStringLiteral(" From WYZJ Inner Join 车位申请登记表 On WYZJ.DJ_ID=车位申请登记表.登记ID"
                         " Inner Join SETUPSFXM On WYZJ.ZJ_LX=SETUPSFXM.DH ");
    // Keeps only bills with neither a form book number nor an invoice number, treating NULL and ''
    // alike.
    const QString NoForm
        = QStringLiteral(" And (WYZJ.票据入库单编号 is null or WYZJ.票据入库单编号='') and (发票号码 is null "
                         "or 发票号码='') ");

    // "<day column> Between ? and ?" on the day as "YYYYMMDD" text, the whole end day included.
    db::SqlText dayRange(const db::SqlDialect &dialect, const QString &col, const DailyReceiptsConditions &c)
    {
        return db::SqlText(QStringLiteral(" and %1 Between ? and ?").arg(dialect.yyyymmdd(col)),
            { c.start.toString(QStringLiteral("yyyyMMdd")), c.end.toString(QStringLiteral("yyyyMMdd")) });
    }

    db::SqlText formLines(const db::SqlDialect &dialect, const DailyReceiptsConditions &c)
    {
        // The office is bound once here and again in each exchange subquery below.
        db::SqlText sql(QStringLiteral(" SELECT 票据.入库单编号, 票据.票据编号, 票据.付款人, 票据开票数据.项目, "
                                       "票据开票数据.摘要, 票据开票数据.金额, "
                                       "票据.收款日期, 票据.收款人"
                                       " FROM  票据 INNER JOIN 票据开票数据 ON 票据.ID = 票据开票数据.票据id "
                                       " Inner Join SetupSFXM On 票据开票数据.收费项目代号=SetupSFXM.DH"
                                       " Inner Join 设置管理处 On 票据.开票部门编号=设置管理处.对应部门代号"
                                       " WHERE 设置管理处.GYD_DH=?"),
            { c.office });
        // A form taken at any time of the end day counts.
        sql += db::SqlText(QStringLiteral(" And 票据.收款日期 >= ? And 票据.收款日期 < ? "),
            { dialect.dateParam(c.start), dialect.dateParam(c.end.addDays(1)) });
        // Exchanged forms are left out by number, across the office's books; an empty exchange list
        // excludes nothing and neither list holds NULL.
        sql += db::SqlText(
            QStringLiteral(" And 票据.票据编号 Not In (Select X.内换票据编号 From 票据 X Inner Join 设置管理处 XG On "
                           "X.开票部门编号=XG.对应部门代号 Where XG.GYD_DH=? And X.内换日期 Is Not Null And "
                           "X.内换票据编号 Is Not Null)"),
            { c.office });
        // This list drops every form of the office's books that names a 被换票票据编号. The list above
        // dropped the numbers other forms give as 内换票据编号 with a 内换日期.
        sql += db::SqlText(
            QStringLiteral(" And 票据.票据编号 Not In (Select Y.票据编号 From 票据 Y Inner Join 设置管理处 YG On "
                           "Y.开票部门编号=YG.对应部门代号 Where YG.GYD_DH=? And Y.被换票票据编号 Is Not Null)"),
            { c.office });
        // Refunded and voided forms are left out whatever their day.
        sql += QStringLiteral(" AND 票据.退票日期 IS NULL  AND 票据.作废日期 IS NULL  and 票据.收款方式 in ");
        sql += db::inList(c.methods);
        sql += QStringLiteral(" and SetupSFXM.DH in ");
        sql += db::inList(c.items);
        return sql;
    }

    db::SqlText contractReceipts(const db::SqlDialect &dialect, const DailyReceiptsConditions &c)
    {
        // Empty book and form texts keep the eight columns in line with formLines for the Union
        // All. Each row is one payer, item, receipt day and collector, with the bills' amounts
        // summed.
        db::SqlText sql(
            QStringLiteral(" Select '' as 入库单编号,'' as 票据编号, %1 as 付款人, SetupSFXM.XM as 项目,%2 as 摘要,"
                           "sum(wyzj.zj_je) as 金额, wyzj.zj_skrq as 收款日期,wyzj.收款人 as 收款人")
                .arg(contractPayer(dialect), monthSpan(dialect)));
        sql += ContractJoins;
        sql += db::SqlText(QStringLiteral(" Where 楼表.管理处=?"), { c.office });
        sql += dayRange(dialect, QStringLiteral("WYZJ.ZJ_SKRQ"), c);
        sql += QStringLiteral(" and SETUPSFXM.DH in ");
        sql += db::inList(c.items);
        sql += QStringLiteral(" And WYZJ.收款方式 In ");
        sql += db::inList(c.methods);
        sql += NoForm;
        // The whole address expression is repeated here because the group must cover every column
        // the payer is built from.
        sql += QStringLiteral(" Group By %1,室表.室 ,合同信息.对方单位,SetupSFXM.XM,wyzj.zj_skrq,wyzj.收款人")
                   .arg(buildingAddress(dialect));
        return sql;
    }

    db::SqlText parkingReceipts(const db::SqlDialect &dialect, const DailyReceiptsConditions &c)
    {
        // Same eight columns as the contract branch, with the car owner's name as payer and the
        // parking registration's office in place of the building's.
        db::SqlText sql(QStringLiteral(
            " Select '' as 入库单编号,'' as 票据编号,  车位申请登记表.车主姓名 as 付款人, SetupSFXM.XM as "
            "项目,%1 as 摘要,sum(wyzj.zj_je) as 金额, wyzj.zj_skrq as 收款日期,wyzj.收款人 as 收款人")
                            .arg(monthSpan(dialect)));
        sql += ParkingJoins;
        sql += db::SqlText(QStringLiteral(" Where 车位申请登记表.管理处=?"), { c.office });
        sql += dayRange(dialect, QStringLiteral("WYZJ.ZJ_SKRQ"), c);
        sql += QStringLiteral(" and SETUPSFXM.DH in ");
        sql += db::inList(c.items);
        sql += QStringLiteral(" And WYZJ.收款方式 In ");
        sql += db::inList(c.methods);
        sql += NoForm;
        // NoForm ends with a space, which keeps this clause apart from the condition before it.
        sql += QStringLiteral("Group By 车位申请登记表.车主姓名,SetupSFXM.XM,wyzj.zj_skrq,wyzj.收款人");
        return sql;
    }

    db::SqlText contractRefunds(const db::SqlDialect &dialect, const DailyReceiptsConditions &c)
    {
        // The receipt amount, day and collector are empty text. rowOf reads fields by name, so the
        // refund day standing before the refund amount does not matter.
        db::SqlText sql(
            QStringLiteral(" Select wyzj.票据入库单编号 as 入库单编号,wyzj.发票号码 as 票据编号, %1 as 付款人, "
                           "SetupSFXM.XM as 项目,%2 as 摘要,'' as 金额, '' as 收款日期,'' as 收款人,wyzj.zj_tkrq as "
                           "退款日期,sum(wyzj.zj_je) as 退款金额")
                .arg(contractPayer(dialect), monthSpan(dialect)));
        sql += ContractJoins;
        sql += db::SqlText(QStringLiteral(" Where 楼表.管理处=?"), { c.office });
        sql += dayRange(dialect, QStringLiteral("WYZJ.ZJ_TKRQ"), c);
        sql += QStringLiteral(" and SETUPSFXM.DH in ");
        sql += db::inList(c.items);
        // Receipt day and collector are grouped on although not selected. Bills refunded together
        // but collected on different days or by different people therefore stay separate rows.
        sql += QStringLiteral(" Group By wyzj.票据入库单编号,wyzj.发票号码,%1,室表.室 ,合同信息.对方单位,SetupSFXM.XM,"
                              "wyzj.zj_skrq,wyzj.收款人,wyzj.zj_tkrq")
                   .arg(buildingAddress(dialect));
        return sql;
    }

    db::SqlText parkingRefunds(const db::SqlDialect &dialect, const DailyReceiptsConditions &c)
    {
        // Parking counterpart of contractRefunds with the same ten columns, so the two can be
        // combined by Union All.
        db::SqlText sql(QStringLiteral(
            " Select wyzj.票据入库单编号 as 入库单编号,wyzj.发票号码 as 票据编号,  车位申请登记表.车主姓名 "
            "as 付款人, SetupSFXM.XM as 项目,%1 as 摘要,'' as 金额, '' as 收款日期,'' as "
            "收款人,wyzj.zj_tkrq as 退款日期,sum(wyzj.zj_je) as 退款金额 ")
                            .arg(monthSpan(dialect)));
        sql += ParkingJoins;
        sql += db::SqlText(QStringLiteral(" Where 车位申请登记表.管理处=?"), { c.office });
        sql += dayRange(dialect, QStringLiteral("WYZJ.ZJ_TKRQ"), c);
        sql += QStringLiteral(" and SETUPSFXM.DH in ");
        sql += db::inList(c.items);
        sql += QStringLiteral("Group By "
                              "wyzj.票据入库单编号,wyzj.发票号码,车位申请登记表.车主姓名,SetupSFXM.XM,wyzj.zj_skrq,"
                              "wyzj.收款人,wyzj.zj_tkrq");
        return sql;
    }

    // NULL is tested before text() is read, giving an empty text.
    QString textOf(const db::Query &q, const QString &field) { return q.isNull(field) ? QString() : q.text(field); }

    QString amountOf(const db::Query &q, const QString &field)
    {
        // NULL and an empty text both give an empty cell. Anything else is read as Money and shown
        // with two decimals; for example, 1234.5 gives '1234.50'.
        const QVariant v = q.value(field);
        if (v.isNull() || v.toString().isEmpty())
            return QString();
        return plat::vb::format(plat::Money::fromVariant(v), QStringLiteral("#0.00"));
    }

    QString dayOf(const db::Query &q, const QString &field)
    {
        const QVariant v = q.value(field);
        if (v.isNull() || v.toString().isEmpty())
            return QString();
        // A date-time value is used as it is, and text is parsed. Text that does not parse is
        // shown unchanged rather than dropped.
        const QDateTime d = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : plat::vb::parseDateTime(v.toString());
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : v.toString();
    }

    ReceiptRow rowOf(const db::Query &q, const QString &amountField, const QString &dayField)
    {
        // The caller names the amount and day fields, so one struct carries either a receipt or a
        // refund.
        ReceiptRow r;
        r.book = textOf(q, QStringLiteral("入库单编号"));
        r.form = textOf(q, QStringLiteral("票据编号"));
        r.payer = textOf(q, QStringLiteral("付款人"));
        r.item = textOf(q, QStringLiteral("项目"));
        // A summary that is empty but not NULL still shows as '[]'.
        if (!q.isNull(QStringLiteral("摘要")))
            r.summary = QStringLiteral("[") + q.text(QStringLiteral("摘要")) + QStringLiteral("]");
        r.amount = amountOf(q, amountField);
        r.day = dayOf(q, dayField);
        r.collector = textOf(q, QStringLiteral("收款人"));
        return r;
    }

    // Grey and bold from column 1 to the last; the current cell stays on the last painted.
    void paintSummaryRow(plat::GridStore &grid, int row)
    {
        grid.setRow(row);
        for (int c = 1; c < grid.cols(); ++c) {
            grid.setCol(c);
            grid.setCellBackColor(SummaryBackColor);
            grid.setCellFontBold(true);
        }
    }

    // Once a part is written, every column grows to its texts + 95 and never shrinks: row numbers, names,
    // sums and the balance read whole. Each distinct text is measured once, however long the part.
    void widenEveryColumn(plat::GridStore &grid, const plat::TextMeasurer &measurer)
    {
        WidenColumnsToTexts(grid, measurer, grid.fixedRows(), 0, grid.cols() - 1, 5);
    }

    int appendRow(plat::GridStore &grid)
    {
        // Grows the grid by one row and returns the new row's index. For example, 5 rows become 6
        // and 5 is returned.
        grid.setRows(grid.rows() + 1);
        return grid.rows() - 1;
    }

    double columnTotal(const plat::GridStore &grid, int col, int from, int to)
    {
        // Both ends are included. Cells are read back from the grid's text, so the total is of the
        // two-decimal amounts as shown.
        double total = 0;
        for (int r = from; r <= to; ++r)
            total += plat::vb::val(grid.textMatrix(r, col));
        return total;
    }

} // namespace

db::SqlText receiptsQuery(const db::SqlDialect &dialect, const DailyReceiptsConditions &c)
{
    // The three branches line up by position. The Order By names columns of the first branch and
    // sorts the whole union.
    db::SqlText sql = formLines(dialect, c);
    sql += QStringLiteral(" Union All ");
    sql += contractReceipts(dialect, c);
    sql += QStringLiteral(" Union All ");
    sql += parkingReceipts(dialect, c);
    sql += QStringLiteral(" Order By 入库单编号,票据编号,付款人");
    return sql;
}

db::SqlText refundsQuery(const db::SqlDialect &dialect, const DailyReceiptsConditions &c)
{
    db::SqlText sql(QStringLiteral(" "));
    sql += contractRefunds(dialect, c);
    sql += QStringLiteral(" Union All ");
    sql += parkingRefunds(dialect, c);
    return sql;
}

std::vector<ReceiptRow> readReceipts(const db::SqlText &query)
{
    db::Query q(query, QStringLiteral("收款日报表"));
    std::vector<ReceiptRow> rows;
    // Rows keep the query's order, and the grid shows them in that order.
    while (q.next())
        rows.push_back(rowOf(q, QStringLiteral("金额"), QStringLiteral("收款日期")));
    return rows;
}

std::vector<ReceiptRow> readRefunds(const db::SqlText &query)
{
    db::Query q(query, QStringLiteral("收款日报表退款"));
    std::vector<ReceiptRow> rows;
    while (q.next()) {
        ReceiptRow r = rowOf(q, QStringLiteral("退款金额"), QStringLiteral("退款日期"));
        // writeRefundRows does not write the collector either.
        r.collector.clear();
        rows.push_back(r);
    }
    return rows;
}

int writeReceiptRows(plat::GridStore &grid, const std::vector<ReceiptRow> &rows, const plat::TextMeasurer &measurer)
{
    // Cutting the grid to one row leaves only the heading and drops any earlier run's rows.
    grid.setRows(1);
    for (const ReceiptRow &r : rows) {
        const int row = appendRow(grid);
        const QString cells[]
            = { QString::number(row), r.book, r.form, r.payer, r.item, r.summary, r.amount, r.day, r.collector };
        for (int c = 0; c < 9; ++c)
            grid.setTextMatrix(row, c, cells[c]);
    }
    // With no data rows there is no subtotal and no widening, and 0 tells writeRefundRows there
    // were no receipts.
    if (grid.rows() <= 1)
        return 0;
    // For example, receipts of 10.00, 20.50 and 5.00 sit in rows 1–3. Their subtotal 35.50 goes
    // into row 4, and 5 is returned, the index the first refund row will get.
    const double total = columnTotal(grid, ReceiptAmountCol, 1, grid.rows() - 1);
    const int row = appendRow(grid);
    grid.setTextMatrix(row, 3, QStringLiteral("收款小计："));
    grid.setTextMatrix(row, ReceiptAmountCol, plat::vb::format(total, QStringLiteral("#0.00")));
    paintSummaryRow(grid, row);
    widenEveryColumn(grid, measurer);
    return grid.rows();
}

void writeRefundRows(
    plat::GridStore &grid, int firstRefundRow, const std::vector<ReceiptRow> &rows, const plat::TextMeasurer &measurer)
{
    // Rows 1 to firstRefundRow − 2 are the receipt lines, because firstRefundRow − 1 holds their
    // subtotal. In the example above, rows 1–3 are summed again to 35.50.
    const double receipts = firstRefundRow > 0 ? columnTotal(grid, ReceiptAmountCol, 1, firstRefundRow - 2) : 0;
    const int first = grid.rows();
    for (const ReceiptRow &r : rows) {
        const int row = appendRow(grid);
        // Numbering continues from the row index. After a subtotal at row 4, the first refund is
        // numbered 5.
        const QString cells[] = { QString::number(row), r.book, r.form, r.payer, r.item, r.summary };
        for (int c = 0; c < 6; ++c)
            grid.setTextMatrix(row, c, cells[c]);
        // Only the refund columns take the amount and day; the receipt amount, day and collector
        // cells stay empty.
        grid.setTextMatrix(row, RefundAmountCol, r.amount);
        grid.setTextMatrix(row, 10, r.day);
    }
    double refunds = 0;
    // Without refund rows there is no refund subtotal, and refunds stays 0 for the balance.
    if (!rows.empty()) {
        refunds = columnTotal(grid, RefundAmountCol, first, grid.rows() - 1);
        const int row = appendRow(grid);
        grid.setTextMatrix(row, 3, QStringLiteral("退款小计："));
        grid.setTextMatrix(row, RefundAmountCol, plat::vb::format(refunds, QStringLiteral("#0.00")));
        paintSummaryRow(grid, row);
    }
    // The balance appears when there are receipts or refunds. For example, 35.50 received and
    // 12.00 refunded give 23.50 in the receipt amount column.
    if (firstRefundRow > 0 || !rows.empty()) {
        const int row = appendRow(grid);
        grid.setTextMatrix(row, 3, QStringLiteral("余额："));
        grid.setTextMatrix(row, ReceiptAmountCol, plat::vb::format(receipts - refunds, QStringLiteral("#0.00")));
        paintSummaryRow(grid, row);
    }
    grid.setMergeCells(3);
    for (int c = 0; c <= 2; ++c)
        grid.setMergeCol(c, true);
    // Widened again so the refund texts and the balance fit as well.
    widenEveryColumn(grid, measurer);
}

void runDailyReceipts(plat::GridStore &grid, const DailyReceiptsConditions &c, const plat::TextMeasurer &measurer,
    const std::function<void()> &filling)
{
    // One dialect serves both queries.
    const db::SqlDialect &dialect = db::DbConnection().dialect();
    const std::vector<ReceiptRow> receiptRows = readReceipts(receiptsQuery(dialect, c));
    if (filling)
        filling();
    // The returned index must reach writeRefundRows unchanged, because it marks where the receipt
    // lines end.
    const int firstRefund = writeReceiptRows(grid, receiptRows, measurer);
    const std::vector<ReceiptRow> refundRows = readRefunds(refundsQuery(dialect, c));
    writeRefundRows(grid, firstRefund, refundRows, measurer);
}

// Every column of every row of 收款方式列表, with no order and no bound values.
db::SqlText paymentMethodsQuery() { return db::SqlText(QStringLiteral("select * from 收款方式列表")); }

} // namespace receipts
