/*
 * Builds and fills the contract plan statistics grid for either receipt or payment plans. textsOf
 * supplies every table, column, header and title name that differs between the two kinds, so one
 * statement builder and one filler serve both. The grid is set up with twelve columns and headers.
 * Each run binds the department and date range into the statement, and FillPlanStatistics rewrites
 * rows 1 onward from it, matching query columns to grid columns by position.
 */
#include "reports/contracts/PlanStatistics.h"

#include "platform/core/VbFormat.h"
#include "platform/db/Query.h"
#include "platform/db/SqlDialect.h"
#include "platform/grid/GridStore.h"
#include "reports/contracts/DefaultText.h"
#include "services/GridServices.h"

namespace contracts {

namespace {

    // The number column plus eleven selected values, so the statement must select exactly Columns
    // - 1 values, in grid order.
    constexpr int Columns = 12;

    struct KindText
    {
        QString plan; // the plan table
        QString records; // the table of what was received or paid
        QString planId; // the records' plan reference
        QString date;
        QString amount;
        QString total; // the contract's total received or paid
        QString category;
        QString totalHeader;
        QString dateHeader;
        QString amountHeader;
        QString balanceHeader;
        QString title;
        // Text written in column 8 when the total is NULL: empty for receipts, "0" for payments.
        QString nullTotal;
        // Empty for receipts, so every receipt record counts; for payments, voided records are
        // dropped.
        QString validOnly; // condition on the records that count
    };

    KindText textsOf(PlanKind kind)
    {
        // Any kind other than Receipts gets the payment texts.
        if (kind == PlanKind::Receipts)
            return { QStringLiteral("合同收款计划表"), QStringLiteral("合同收款记录"), QStringLiteral("合同收款计划ID"),
                QStringLiteral("收款日期"), QStringLiteral("收款金额"), QStringLiteral("合同已收"),
                QStringLiteral("收款合同"), QStringLiteral("已收金额"), QStringLiteral("本次应收日期"),
                QStringLiteral("本次应收金额"), QStringLiteral("本次应收余额"), QStringLiteral("合同收款情况统计"),
                QString(), QString() };
        return { QStringLiteral("合同付款计划表"), QStringLiteral("合同付款记录"), QStringLiteral("合同付款计划ID"),
            QStringLiteral("付款日期"), QStringLiteral("付款金额"), QStringLiteral("合同已付"),
            QStringLiteral("付款合同"), QStringLiteral("已付金额"), QStringLiteral("本次应付日期"),
            QStringLiteral("本次应付金额"), QStringLiteral("本次应付余额"), QStringLiteral("合同付款情况统计"),
            QStringLiteral("0"), QStringLiteral(" AND 合同付款记录.作废 = 0") };
    }

    // Columns holding dates and amounts, written in their default text form.
    bool isDateCol(int col) { return col == 5 || col == 6 || col == 9; }
    // Columns 7, 8, 10 and 11 are the contract amount, the total, the instalment amount and its
    // balance.
    bool isAmountCol(int col) { return col == 7 || col == 8 || col == 10 || col == 11; }

} // namespace

QStringList planStatisticsHeaders(PlanKind kind)
{
    const KindText t = textsOf(kind);
    return { QStringLiteral("序"), QStringLiteral("合同编号"), QStringLiteral("合同名称"), QStringLiteral("合同类型"),
        QStringLiteral("合同状态"), QStringLiteral("合同生效日期"), QStringLiteral("合同终止日期"),
        QStringLiteral("合同金额"), t.totalHeader, t.dateHeader, t.amountHeader, t.balanceHeader };
}

void setUpPlanStatisticsGrid(plat::GridStore &grid, PlanKind kind, const plat::TextMeasurer &measurer)
{
    grid.setCols(Columns);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    const QStringList headers = planStatisticsHeaders(kind);
    for (int col = 0; col < Columns; ++col)
        grid.setTextMatrix(0, col, headers[col]);
    for (int col : { 1, 2, 3, 4, 5, 6, 9 })
        grid.setColAlignment(col, 1);
    for (int col : { 7, 8, 10, 11 })
        grid.setColAlignment(col, 7);
    // Until the first run fits the columns, the headers read whole.
    WidenColumnsToTexts(grid, measurer, 0, 0, Columns - 1);
}

db::SqlText planStatisticsStatement(
    PlanKind kind, const QString &department, const QDate &from, const QDate &to, const db::SqlDialect &dialect)
{
    // t.validOnly is added to the ON condition rather than a WHERE, which is why a plan row whose
    // records are all dropped still survives the join.
    const KindText t = textsOf(kind);
    // The plan is the preserved side, so a contract whose payments are all void still counts with 0;
    // only valid payments are summed.
    const QString sums = QStringLiteral(" Inner Join (SELECT ") + t.plan + QStringLiteral(".合同编号, SUM(") + t.records
        + QLatin1Char('.') + t.amount + QStringLiteral(") AS ") + t.total + QStringLiteral(" FROM ") + t.plan
        + QStringLiteral(" LEFT OUTER JOIN ") + t.records + QStringLiteral(" ON ") + t.records + QLatin1Char('.')
        + t.planId + QStringLiteral(" = ") + t.plan + QStringLiteral(".ID") + t.validOnly + QStringLiteral(" GROUP BY ")
        + t.plan + QStringLiteral(".合同编号) B on 合同信息.合同编号=B.合同编号");
    // The selected values follow grid columns 1 to 11 in order. The plan table appears both inside
    // B, for the total over all instalments, and here, once per instalment, so every row repeats
    // its contract's total.
    db::SqlText sql(QStringLiteral(" SELECT 合同信息.合同编号, 合同信息.合同名称, 合同类型.合同类型,合同信息.合同状态, "
                                   "合同信息.合同生效日期, 合同信息.合同终止日期,")
        + QStringLiteral(" 合同信息.合同金额 ,B.") + t.total + QLatin1Char(',') + t.plan + QLatin1Char('.') + t.date
        + QStringLiteral(", ") + t.plan + QLatin1Char('.') + t.amount + QStringLiteral(", ") + t.plan
        + QStringLiteral(".余额 ")
        + QStringLiteral(" FROM 合同信息 INNER JOIN 合同类型 ON 合同信息.合同类型 = 合同类型.合同类型编号 ") + sums
        + QStringLiteral(" Inner Join ") + t.plan + QStringLiteral(" on 合同信息.合同编号=") + t.plan
        + QStringLiteral(".合同编号 "));
    // Bound in placeholder order: the kind's category, the department, then the two dates in the
    // dialect's form. between includes both ends.
    sql += db::SqlText(QStringLiteral(" WHERE (合同类型.合同类别 = ?) AND (合同信息.对应部门 = ?) and ") + t.plan
            + QLatin1Char('.') + t.date + QStringLiteral(" between ? and ?"),
        { t.category, department, dialect.dateParam(from), dialect.dateParam(to) });
    // Keeps each contract's instalments next to each other, by date and then by ID.
    sql += QStringLiteral(" ORDER BY 合同信息.合同编号, ") + t.plan + QLatin1Char('.') + t.date + QStringLiteral(", ")
        + t.plan + QStringLiteral(".ID");
    return sql;
}

void FillPlanStatistics(plat::GridStore &grid, PlanKind kind, const db::SqlText &statement)
{
    const KindText t = textsOf(kind);
    db::Query q(statement, QStringLiteral("统计合同收付款计划"));
    grid.setRows(1);
    int number = 0;
    while (q.next()) {
        const int row = grid.rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, 0, QString::number(++number));
        for (int col = 1; col < Columns; ++col) {
            // Query column col - 1 feeds grid column col, because column 0 holds the running
            // number.
            const QVariant value = q.value(col - 1);
            QString text = isAmountCol(col) ? amountText(value) : isDateCol(col) ? defaultText(value) : q.text(col - 1);
            // B's sum is NULL when a contract has no counted records, so the total reads "0" for
            // payments and empty for receipts.
            if (col == 8 && value.isNull())
                text = t.nullTotal;
            grid.setTextMatrix(row, col, text);
        }
    }
}

QString planStatisticsTitle(PlanKind kind) { return textsOf(kind).title; }

QString planStatisticsSubtitle(const QDate &from, const QDate &to)
{
    return QStringLiteral("统计日期范围：") + plat::vb::formatDate(from, QStringLiteral("YYYY-MM-DD"))
        + QStringLiteral("至") + plat::vb::formatDate(to, QStringLiteral("YYYY-MM-DD"));
}

} // namespace contracts
