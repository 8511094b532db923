/*
 * Turns the ticked departments, ticked pay items and month range into a finished grid for one of
 * three views. readConditions reads the two check trees, and refusal decides whether a run may
 * start. runPayroll then runs the statements of its view and collects every row as text, adding a
 * total row at the end, and showPayrollResult writes that result into a grid in one batch. All
 * data is read before the grid is touched, so a failing statement leaves the grid as it was. Sum
 * columns are matched by position: items[i] becomes column s(i+1), and runPayroll reads it back at
 * a field offset fixed by the view.
 */
#include "reports/payroll/PayrollRun.h"

#include "platform/core/Money.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlDialect.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "services/GridServices.h"

#include <QHash>

namespace payroll {

namespace {

    // Both the cells and the total row use this format, so the totals parse back texts written the
    // same way.
    const QString MoneyFormat = QStringLiteral("#0.00");
    const QString GrossNetHeader = QStringLiteral("应发金额  |>实发金额  ");

    // This text is the bound bound of each Between on 工资单.年月. The month view also uses it as the
    // hash key when it looks up the rows that query returns.
    QString monthText(const QDate &date) { return plat::vb::formatDate(date, QStringLiteral("YYYYMM")); }

    // " SUM(CASE 工资单项目明细.工资项目编号 WHEN ? THEN 工资单项目明细.金额 ELSE 0 END) AS s1,…": the item codes
    // bound, the columns named by position.
    db::SqlText itemSumList(const std::vector<PayItem> &items)
    {
        // For two items this gives " SUM(…WHEN ? …) AS s1, SUM(…WHEN ? …) AS s2", with the codes
        // bound in the same order. Each sum adds only the detail lines of its own item code and
        // adds 0 for the rest.
        db::SqlText list;
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                list += QStringLiteral(",");
            list += db::SqlText(
                QStringLiteral(
                    " SUM(CASE 工资单项目明细.工资项目编号 WHEN ? THEN 工资单项目明细.金额 ELSE 0 END) AS s%1")
                    .arg(i + 1),
                { items[i].code });
        }
        return list;
    }

    // A money field as the grid shows it: NULL stays empty.
    QString moneyCell(const db::Query &q, int field)
    {
        // A NULL comes from a sum with no lines behind it. It is kept as an empty cell rather than
        // "0.00".
        const QVariant v = q.value(field);
        if (v.isNull())
            return QString();
        return plat::vb::format(plat::Money::fromVariant(v), MoneyFormat);
    }

    // The "合计" row under the data rows: each column from firstSum on adds the texts above it (an empty
    // cell adds 0); the columns between 1 and firstSum stay empty.
    QStringList totalRow(const std::vector<QStringList> &rows, int firstSum)
    {
        // The caller calls this only when rows is not empty, because the column count comes from
        // the first row.
        const int cols = int(rows.front().size());
        QStringList total(cols);
        // The number goes on from the data rows: after three rows the total row is numbered "4".
        total[0] = QString::number(rows.size() + 1);
        total[1] = QStringLiteral("合计");
        for (int c = firstSum; c < cols; ++c) {
            plat::Money sum;
            for (const QStringList &row : rows)
                sum += plat::Money::parse(row[c]).value_or(plat::Money());
            total[c] = plat::vb::format(sum, MoneyFormat);
        }
        return total;
    }

} // namespace

PayrollConditions readConditions(
    const plat::CheckTree &departments, const plat::CheckTree &payItems, const QDate &from, const QDate &to)
{
    PayrollConditions c;
    // Tree nodes are indexed from 1 to count. The codes feed the summary and employee statements,
    // and the keys feed the month statements.
    for (int i = 1; i <= departments.count(); ++i) {
        const plat::TreeNode node = departments.node(i);
        if (!node.checked())
            continue;
        c.departmentCodes.append(plat::vb::codeOf(node.text()));
        // Dropping the first character removes the "$" that loadOwnDepartment puts before a code.
        c.departmentKeys.append(node.key().mid(1));
    }
    for (int i = 1; i <= payItems.count(); ++i) {
        const plat::TreeNode node = payItems.node(i);
        // Only item nodes count. A ticked class node adds nothing by itself.
        if (!node.checked() || !node.key().startsWith(QLatin1Char('X')))
            continue;
        const QString text = node.text();
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        // For "001 基本工资" the code is "001" and the name is "基本工资". A text with no blank gets an
        // empty name.
        c.items.push_back({ plat::vb::codeOf(text), blank < 0 ? QString() : text.mid(blank + 1), text });
    }
    c.from = from;
    c.to = to;
    return c;
}

int monthCount(const QDate &from, const QDate &to)
{
    // For 2023-11-30 to 2024-02-01: 1*12 + (2-11) + 1 = 4, which is November through February. If
    // the second month is earlier than the first, the result is 0 or less.
    return (to.year() - from.year()) * 12 + (to.month() - from.month()) + 1;
}

std::optional<Refusal> refusal(PayrollView view, const PayrollConditions &conditions)
{
    // Departments and the date order are checked only for the month view. The other views run with
    // no departments and return no rows.
    if (view == PayrollView::Month && conditions.departmentKeys.isEmpty())
        return Refusal { QStringLiteral("请选择部门！"), plat::mb::Information, QStringLiteral("提示！") };
    if (conditions.items.empty())
        return Refusal { QStringLiteral("请选择工资项目！"), plat::mb::Information, QStringLiteral("提醒") };
    if (view == PayrollView::Month && monthCount(conditions.from, conditions.to) < 1)
        return Refusal { QStringLiteral("选择日期有误，请重新选择！"), plat::mb::OkOnly, QString() };
    return std::nullopt;
}

QString initialFormatString(PayrollView view)
{
    switch (view) {
    case PayrollView::Summary:
        // One "|" ends each column. These headers hold only the fixed columns until the first run
        // adds the item columns.
        return QStringLiteral("<序|<部门名称      |<人数|");
    case PayrollView::Employee:
        return QStringLiteral("^序  |<部门名称      |<员工编号  |");
    case PayrollView::Month:
        return QStringLiteral("^序  |<年月     |");
    }
    return QString();
}

QString runFormatString(PayrollView view, const std::vector<PayItem> &items)
{
    // The summary puts a bare "|" after each item; the others "|>", so every later column is right-aligned.
    const QString after = view == PayrollView::Summary ? QStringLiteral("|") : QStringLiteral("|>");
    QString headers;
    for (const PayItem &item : items)
        headers += item.text + after;
    switch (view) {
    case PayrollView::Summary:
        return QStringLiteral("<序|<部门名称         |<人数|") + headers + GrossNetHeader;
    case PayrollView::Employee:
        return QStringLiteral("^序  |<部门名称         |<员工编号  |<员工姓名|") + headers + GrossNetHeader;
    case PayrollView::Month:
        return QStringLiteral("^序  |<年月       |") + headers + GrossNetHeader;
    }
    return QString();
}

db::SqlText departmentSummaryQuery(const db::SqlDialect &dialect, const std::vector<PayItem> &items,
    const QString &department, const QString &fromMonth, const QString &toMonth)
{
    Q_UNUSED(dialect);
    // B: the department's gross and net over all its detail lines of the range, ticked items or not.
    const db::SqlText totals
        = db::SqlText(QStringLiteral(" Select 工资单明细.部门编号,Sum(工资单明细.应发金额) as 应发金额,"
                                     "Sum(工资单明细.实发金额) as 实发金额 ")
              + QStringLiteral(" From  工资单明细 Inner Join  工资单 ON  工资单明细.工资单编号=工资单.工资单编号 "))
        + db::SqlText(QStringLiteral(" Where 工资单.年月 Between ? AND ? AND 工资单明细.部门编号=?"),
            { fromMonth, toMonth, department })
        + QStringLiteral(" Group by 工资单明细.部门编号");
    // Each detail row joined here carries the same B totals for its department. max returns that
    // single value, where Sum would multiply it by the number of rows. The bound values follow the
    // order of the "?" marks: item codes, then from, to and department inside B, then department,
    // from and to. The fields are 0 for the name, 1..k for the sums, and k+1 and k+2 for gross and
    // net.
    return db::SqlText(QStringLiteral("Select 职能部门new.职能部门名称,")) + itemSumList(items)
        + QStringLiteral(",max(B.应发金额) as 应发金额,max(B.实发金额) as 实发金额 ")
        + QStringLiteral(
            " From 职能部门new Inner Join 工资单项目明细 ON 职能部门new.职能部门编号=工资单项目明细.部门编号")
        + QStringLiteral(" Inner Join 工资单明细 ON 工资单项目明细.明细ID=工资单明细.明细ID")
        + QStringLiteral(" Inner Join (") + totals + QStringLiteral(") B ON 工资单明细.部门编号=B.部门编号")
        + QStringLiteral(" Inner Join  工资单 ON 工资单明细.工资单编号=工资单.工资单编号")
        + db::SqlText(QStringLiteral(" Where 职能部门new.职能部门编号=? AND 工资单.年月 Between ? AND ?"),
            { department, fromMonth, toMonth })
        + QStringLiteral(" Group by 职能部门new.职能部门编号,职能部门new.职能部门名称");
}

db::SqlText employeeQuery(const db::SqlDialect &dialect, const std::vector<PayItem> &items, const QString &department,
    const QString &fromMonth, const QString &toMonth)
{
    // A: the employee's item sums per detail line; each line then adds its gross and net once, so over
    // several months they are the months' sums.
    QString outerSums;
    // For two items this gives ",Sum(A.s1) AS s1,Sum(A.s2) AS s2".
    for (size_t i = 1; i <= items.size(); ++i)
        outerSums += QStringLiteral(",Sum(A.s%1) AS s%1").arg(i);
    // The item codes are bound first, then department, from and to, and last the department of the
    // join below.
    const db::SqlText perLine
        = db::SqlText(QStringLiteral(" From (Select 工资单项目明细.员工编号,工资单项目明细.明细ID,"))
        + itemSumList(items)
        + QStringLiteral(" From 工资单项目明细 Inner Join 工资单明细 ON 工资单项目明细.明细ID=工资单明细.明细ID")
        + QStringLiteral(" Inner Join  工资单 ON 工资单明细.工资单编号=工资单.工资单编号")
        + db::SqlText(QStringLiteral(" Where 工资单项目明细.部门编号=? AND 工资单.年月 Between ? AND ?"),
            { department, fromMonth, toMonth })
        + QStringLiteral(" Group by 工资单项目明细.员工编号,工资单项目明细.明细ID) A");
    const QString numberLength = dialect.len(QStringLiteral("A.员工编号"));
    // The department join has no condition on A except the bound code, so it only adds the name to
    // each row. The fields are 0 for the department, 1 for the code, 2 for the name, 3..k+2 for
    // the sums, and k+3 and k+4 for gross and net. Ordering by length first puts "E9" before
    // "E10".
    return db::SqlText(QStringLiteral("Select 职能部门new.职能部门名称,A.员工编号,员工档案.姓名") + outerSums
               + QStringLiteral(",Sum(L.应发金额) as 应发金额,Sum(L.实发金额) as 实发金额"))
        + perLine + QStringLiteral(" Inner Join 工资单明细 L ON L.明细ID=A.明细ID")
        + QStringLiteral(" Inner Join 员工档案 ON A.员工编号=员工档案.工号")
        + db::SqlText(QStringLiteral(" Inner Join 职能部门new ON 职能部门new.职能部门编号=?"), { department })
        + QStringLiteral(" Group by ") + numberLength
        + QStringLiteral(",职能部门new.职能部门编号,职能部门new.职能部门名称,A.员工编号,员工档案.姓名")
        + QStringLiteral(" Order by ") + numberLength + QStringLiteral(",A.员工编号");
}

db::SqlText monthItemQuery(
    const std::vector<PayItem> &items, const QStringList &departments, const QString &fromMonth, const QString &toMonth)
{
    // The fields are 0 for the month and 1..k for the item sums. The join with 员工档案 keeps only the
    // lines of employees that have a record there.
    return db::SqlText(QStringLiteral("Select 工资单.年月,")) + itemSumList(items)
        + QStringLiteral(
            " From 职能部门new Inner Join 工资单项目明细 ON 职能部门new.职能部门编号=工资单项目明细.部门编号")
        + QStringLiteral(" Inner Join 工资单明细 ON 工资单项目明细.明细ID=工资单明细.明细ID")
        + QStringLiteral(" Inner Join  工资单 ON 工资单明细.工资单编号=工资单.工资单编号")
        + QStringLiteral(" Inner Join  员工档案 ON 工资单项目明细.员工编号=员工档案.工号")
        + QStringLiteral(" Where 职能部门new.职能部门编号 in ") + db::inList(departments)
        + db::SqlText(QStringLiteral(" AND 工资单.年月 Between ? AND ?"), { fromMonth, toMonth })
        + QStringLiteral(" Group by  工资单.年月");
}

db::SqlText monthTotalQuery(const QStringList &departments, const QString &fromMonth, const QString &toMonth)
{
    // Gross and net per month come straight from 工资单明细 for the listed departments, in fields 1 and
    // 2.
    return db::SqlText(QStringLiteral("Select 工资单.年月,Sum(工资单明细.应发金额) as 应发金额,"
                                      "Sum(工资单明细.实发金额) as 实发金额 ")
               + QStringLiteral("  From 工资单明细 Inner Join  工资单 ON  工资单明细.工资单编号=工资单.工资单编号 "))
        + db::SqlText(QStringLiteral(" Where 工资单.年月 Between ? AND ?"), { fromMonth, toMonth })
        + QStringLiteral(" and 工资单明细.部门编号 in ") + db::inList(departments)
        + QStringLiteral(" Group by 工资单.年月");
}

PayrollResult runPayroll(PayrollView view, const PayrollConditions &conditions, db::Connection &connection)
{
    const db::SqlDialect &dialect = connection.dialect();
    const int k = int(conditions.items.size());
    const QString from = monthText(conditions.from);
    const QString to = monthText(conditions.to);
    PayrollResult result;
    result.formatString = runFormatString(view, conditions.items);
    // Numbering runs on across departments because it counts the rows already collected.
    auto number = [&result] { return QString::number(result.rows.size() + 1); };
    // firstSum is the first column the total row adds up.
    int firstSum = 0;

    switch (view) {
    case PayrollView::Summary:
        result.fixedCols = 3;
        firstSum = 3;
        for (const QString &department : conditions.departmentCodes) {
            db::Query q(departmentSummaryQuery(dialect, conditions.items, department, from, to),
                QStringLiteral("统计部门工资"), db::Query::Mode::ForwardOnly, connection);
            // A department with no lines in the range gets no row and uses up no number.
            if (!q.next())
                continue;
            // The third column, under the 人数 header, stays empty. Fields 1..k+2 then fill columns
            // 3..k+4.
            QStringList row { number(), q.text(0), QString() };
            for (int f = 1; f <= k + 2; ++f)
                row.append(moneyCell(q, f));
            result.rows.push_back(row);
        }
        break;
    case PayrollView::Employee:
        result.fixedCols = 3;
        firstSum = 4;
        result.mergeDepartments = true;
        for (const QString &department : conditions.departmentCodes) {
            db::Query q(employeeQuery(dialect, conditions.items, department, from, to), QStringLiteral("统计员工工资"),
                db::Query::Mode::ForwardOnly, connection);
            while (q.next()) {
                QStringList row { number(), q.text(0), q.text(1), q.text(2) };
                // Fields 3..k+4 go to columns 4..k+5, after number, department, employee code and
                // name.
                for (int f = 3; f <= k + 4; ++f)
                    row.append(moneyCell(q, f));
                result.rows.push_back(row);
            }
        }
        break;
    case PayrollView::Month: {
        result.fixedCols = 2;
        firstSum = 2;
        result.mergeDepartments = true;
        // Two statements over the whole range, grouped by month; the months come in order from the
        // first box's month, a month without amounts gets no row.
        const QDate first(conditions.from.year(), conditions.from.month(), 1);
        const int months = monthCount(conditions.from, conditions.to);
        const QString last = monthText(first.addMonths(months - 1));
        QHash<QString, QStringList> items;
        {
            db::Query q(monthItemQuery(conditions.items, conditions.departmentKeys, from, last),
                QStringLiteral("统计月份工资项目"), db::Query::Mode::ForwardOnly, connection);
            while (q.next()) {
                QStringList sums;
                for (int f = 1; f <= k; ++f)
                    sums.append(moneyCell(q, f));
                items.insert(q.text(0), sums);
            }
        }
        QHash<QString, std::pair<QString, QString>> grossNet;
        {
            db::Query q(monthTotalQuery(conditions.departmentKeys, from, last), QStringLiteral("统计月份工资总额"),
                db::Query::Mode::ForwardOnly, connection);
            while (q.next())
                grossNet.insert(q.text(0), { moneyCell(q, 1), moneyCell(q, 2) });
        }
        for (int m = 0; m < months; ++m) {
            const QString month = monthText(first.addMonths(m));
            const auto found = items.constFind(month);
            // A month needs item sums to get a row. Gross and net alone do not add one.
            if (found == items.constEnd())
                continue;
            QStringList row { number(), month };
            row += *found;
            // A month with no totals gets an empty pair, so its cells stay empty and add 0 to the
            // total.
            const auto totals = grossNet.value(month);
            row << totals.first << totals.second;
            result.rows.push_back(row);
        }
        break;
    }
    }
    // totalRow reads the first row, so it is added only when there is data.
    if (!result.rows.empty())
        result.rows.push_back(totalRow(result.rows, firstSum));
    return result;
}

void showPayrollResult(plat::GridStore &grid, const PayrollResult &result, const plat::TextMeasurer &measurer)
{
    grid.beginBatch();
    // Shrinking to one row and one column first drops the old cells before the new header sets the
    // columns.
    grid.setRows(1);
    grid.setCols(1);
    grid.setFormatString(result.formatString, measurer);
    grid.setFixedCols(result.fixedCols);
    grid.setRows(1 + int(result.rows.size()));
    for (size_t r = 0; r < result.rows.size(); ++r) {
        const QStringList &row = result.rows[r];
        // Cells past the grid's column count are not written.
        for (int c = 0; c < row.size() && c < grid.cols(); ++c)
            grid.setTextMatrix(int(r) + 1, c, row[c]);
    }
    // A header narrower than its figures would cut off their leading digits: such columns widen.
    WidenColumnsToTexts(grid, measurer, 1, 0, grid.cols() - 1);
    if (result.mergeDepartments) {
        grid.setMergeCells(plat::merge::RestrictColumns);
        // Equal texts in column 1 of neighbouring rows show as one cell, such as the department
        // repeated on each employee row.
        grid.setMergeCol(1, true);
    }
    grid.endBatch();
}

} // namespace payroll
