// Times the three payroll runs on a large company, every department and pay item ticked, the last
// 24 months, against a hand-written floor per run: one aggregate statement over the same rows that
// gives the same figures in one pass. Exits non-zero when a run's figures differ from its floor's.
//
//   bench_payroll [--db FILE] [--staff N] [--today YYYY-MM-DD] [--repeat N]
//
// Without --db it writes the demo database with N extra employees (default 3000, about one million
// pay-item amounts) into a temporary folder first.

#include "BenchSupport.h"
#include "DemoGenerator.h"
#include "DemoOptions.h"
#include "platform/core/Clock.h"
#include "platform/core/Money.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/basDBUtility.h"
#include "reports/payroll/PayItemTree.h"
#include "reports/payroll/PayrollRun.h"
#include "services/DepartmentTree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

using payroll::PayrollView;

namespace {

QTextStream out(stdout);

using bench::seconds;

QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }

// A NULL value becomes empty text, and any other value is formatted as money with "#0.00", so
// floor cells compare as text with the run's cells.
QString cell(const db::Query &q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? QString() : plat::vb::format(plat::Money::fromVariant(v), QStringLiteral("#0.00"));
}

// "Sum(CASE P.工资项目编号 WHEN '1' THEN P.金额 ELSE 0 END) AS s1,…" over the ticked items: the floor is
// the bench's own text over its own codes.
QString conditionalSums(const std::vector<payroll::PayItem> &items, const QString &prefix)
{
    QString sums;
    // Builds one column per ticked item, in item order, named prefix plus s1, s2 and so on, with
    // quotes in codes doubled. Item code "1" at index 0 gives ",Sum(CASE P.工资项目编号 WHEN '1' THEN
    // P.金额 ELSE 0 END) AS s1". Each column starts with a comma because it follows the group
    // columns.
    for (size_t i = 0; i < items.size(); ++i)
        sums += QStringLiteral(",Sum(CASE P.工资项目编号 WHEN '%1' THEN P.金额 ELSE 0 END) AS %2s%3")
                    .arg(QString(items[i].code).replace(QLatin1Char('\''), QStringLiteral("''")), prefix)
                    .arg(i + 1);
    return sums;
}

QString quotedList(const QStringList &codes)
{
    QStringList quoted;
    for (QString c : codes)
        quoted << QLatin1Char('\'') + c.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    // Gives a parenthesised IN list: {"01", "0'2"} becomes ('01','0''2').
    return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The run's rows without their numbers and the total row, as sorted texts.
QStringList runFigures(const payroll::PayrollResult &result)
{
    QStringList rows;
    // r + 1 < size skips the last row, the total row, and cannot underflow on an empty result.
    // mid(1) drops each row's leading number cell.
    for (size_t r = 0; r + 1 < result.rows.size(); ++r)
        rows << result.rows[r].mid(1).join(QLatin1Char('|'));
    // Both sides are sorted, so the run's row order and the floor's order do not matter to the
    // comparison.
    rows.sort();
    return rows;
}

QStringList floorFigures(const QString &sql, int textFields, bool emptySecond)
{
    QStringList rows;
    db::Query q(db::SqlText(sql), QStringLiteral("floor"));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << (i < textFields ? q.text(i) : cell(q, i));
        if (emptySecond)
            cells.insert(1, QString());
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

QString floorSql(PayrollView view, const payroll::PayrollConditions &c, const QString &from, const QString &to)
{
    // 年月 is compared as YYYYMM text, so the bounds must have the same format.
    const QString range = QStringLiteral(" S.年月 Between '%1' AND '%2'").arg(from, to);
    const QString departments = quotedList(c.departmentCodes);
    QString outer;
    // Builds ",Sum(A.s1),…,Sum(A.sN)". Summary and Month rewrite each term to "(I.sN)" because
    // their inner query is already grouped down to one row per department or per month.
    for (size_t i = 1; i <= c.items.size(); ++i)
        outer += QStringLiteral(",Sum(A.s%1)").arg(i);
    switch (view) {
    case PayrollView::Summary:
        // Item sums per department are joined with that department's gross (g) and net (n) totals
        // over the same months. The inner joins drop departments that have no ticked item amounts
        // in the range.
        return QStringLiteral("Select N.职能部门名称")
            + QString(outer).replace(QStringLiteral("Sum(A."), QStringLiteral("(I."))
            + QStringLiteral(",T.g,T.n From (Select P.部门编号") + conditionalSums(c.items, QString())
            + QStringLiteral(" From 工资单项目明细 P Join 工资单明细 M ON M.明细ID=P.明细ID AND M.部门编号=P.部门编号"
                             " Join 工资单 S ON S.工资单编号=M.工资单编号 Where")
            + range + QStringLiteral(" AND P.部门编号 IN ") + departments
            + QStringLiteral(" Group by P.部门编号) I Join (Select M.部门编号,Sum(M.应发金额) AS g,Sum(M.实发金额) AS n"
                             " From 工资单明细 M Join 工资单 S ON S.工资单编号=M.工资单编号 Where")
            + range + QStringLiteral(" Group by M.部门编号) T ON T.部门编号=I.部门编号")
            + QStringLiteral(" Join 职能部门new N ON N.职能部门编号=I.部门编号");
    case PayrollView::Employee:
        // The inner query groups by 明细ID as well, so the outer join meets each pay-slip line L
        // once per 明细ID group rather than once per item. That way each 应发 and 实发 amount is added
        // only once to the employee's totals.
        return QStringLiteral("Select N.职能部门名称,A.员工编号,E.姓名") + outer
            + QStringLiteral(",Sum(L.应发金额),Sum(L.实发金额) From (Select P.部门编号,P.员工编号,P.明细ID")
            + conditionalSums(c.items, QString())
            + QStringLiteral(" From 工资单项目明细 P Join 工资单明细 M ON M.明细ID=P.明细ID"
                             " Join 工资单 S ON S.工资单编号=M.工资单编号 Where")
            + range + QStringLiteral(" AND P.部门编号 IN ") + departments
            + QStringLiteral(" Group by P.部门编号,P.员工编号,P.明细ID) A Join 工资单明细 L ON L.明细ID=A.明细ID"
                             " Join 员工档案 E ON E.工号=A.员工编号 Join 职能部门new N ON N.职能部门编号=A.部门编号"
                             " Group by A.部门编号,N.职能部门名称,A.员工编号,E.姓名");
    case PayrollView::Month:
        // The Left Join keeps a month even when it has no totals; its g and n are then NULL and
        // print as empty cells. The join to 员工档案 counts only amounts of employees who are on file.
        return QStringLiteral("Select I.年月") + QString(outer).replace(QStringLiteral("Sum(A."), QStringLiteral("(I."))
            + QStringLiteral(",T.g,T.n From (Select S.年月") + conditionalSums(c.items, QString())
            + QStringLiteral(" From 工资单项目明细 P Join 工资单明细 M ON M.明细ID=P.明细ID"
                             " Join 工资单 S ON S.工资单编号=M.工资单编号 Join 员工档案 E ON E.工号=P.员工编号 Where")
            + range + QStringLiteral(" AND P.部门编号 IN ") + departments
            + QStringLiteral(" Group by S.年月) I Left Join (Select S.年月,Sum(M.应发金额) AS g,Sum(M.实发金额) AS n"
                             " From 工资单明细 M Join 工资单 S ON S.工资单编号=M.工资单编号 Where")
            + range + QStringLiteral(" AND M.部门编号 IN ") + departments
            + QStringLiteral(" Group by S.年月) T ON T.年月=I.年月");
    }
    // Reached only for a view value that none of the cases handles; it yields empty SQL.
    return QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options opts(app.arguments());
    const QDate today = opts.today();
    const int staff = opts.number(QStringLiteral("--staff"), 3000);
    const int repeat = opts.repeat(3);

    QTemporaryDir dir;
    demodb::DemoOptions demo;
    demo.staff = staff;
    out << "demo database with " << staff << " extra employees\n";
    const QString file = bench::demoDatabase(opts, demo, dir, out);
    plat::Clock::setToday(today);
    if (!bench::openDatabase(file, out))
        return 1;

    // Every department of the whole tree and every pay item ticked, the last 24 months.
    payroll::PayrollConditions conditions;
    // Every placed department is ticked: codes come from the node text, and keys drop their first
    // character.
    for (const PlacedDepartment &d : DepartmentTree::placement(DepartmentTree::readRows(DepartmentTree::ByCode))) {
        conditions.departmentCodes << plat::vb::codeOf(d.text);
        conditions.departmentKeys << d.key.mid(1);
    }
    for (const payroll::PayItemNode &n : payroll::payItemNodes(payroll::readPayItems())) {
        // Only nodes whose key starts with 'X' become items. The name is the text after the first
        // space; with no space, indexOf returns -1 and mid(0) keeps the whole text.
        if (n.key.startsWith(QLatin1Char('X')))
            conditions.items.push_back(
                { plat::vb::codeOf(n.text), n.text.mid(n.text.indexOf(QLatin1Char(' ')) + 1), n.text });
    }
    // Today's month and the 23 before it make 24 months; both ends are formatted as YYYYMM for the
    // floor's range.
    conditions.from = today.addMonths(-23);
    conditions.to = today;
    const QString from = plat::vb::formatDate(conditions.from, QStringLiteral("YYYYMM"));
    const QString to = plat::vb::formatDate(conditions.to, QStringLiteral("YYYYMM"));
    const qint64 amounts = db::scalarInt(db::SqlText("SELECT count(*) FROM 工资单项目明细"), QStringLiteral("count"));
    out << file << ": " << amounts << " pay-item amounts, " << conditions.departmentCodes.size() << " departments, "
        << conditions.items.size() << " items, " << from << "-" << to << "\n";

    bool equal = true;
    const std::pair<PayrollView, const char *> views[] = { { PayrollView::Summary, "summary" },
        { PayrollView::Employee, "employee" }, { PayrollView::Month, "month" } };
    for (const auto &[view, label] : views) {
        // The leading text columns differ by view: the department name for Summary, the
        // department, employee number and name for Employee, and the month for Month.
        const int textFields = view == PayrollView::Summary ? 1 : view == PayrollView::Employee ? 3 : 1;
        for (int i = 0; i < repeat; ++i) {
            payroll::PayrollResult result;
            const double run = seconds([&] { result = payroll::runPayroll(view, conditions, db::DbConnection()); });
            QStringList floor;
            // The floor's time covers building its SQL, running it and formatting every cell, the
            // same work the run's figures need.
            const double least = seconds([&] {
                floor = floorFigures(floorSql(view, conditions, from, to), textFields, view == PayrollView::Summary);
            });
            const QStringList figures = runFigures(result);
            // An exact match of the sorted row texts.
            const bool same = figures == floor;
            equal = equal && same;
            out << label << ": " << figures.size() << " rows, run " << ms(run) << ", floor " << ms(least) << ", ratio "
                << QString::number(run / least, 'f', 2) << (same ? "" : "  FIGURES DIFFER") << "\n";
            if (!same) {
                // Shows at most the first five rows of each side, side by side, where the figures
                // differ.
                for (qsizetype r = 0; r < std::max(figures.size(), floor.size()) && r < 5; ++r)
                    out << "  run   " << figures.value(r) << "\n  floor " << floor.value(r) << "\n";
            }
        }
    }
    // Exits with 1 if any view in any repetition differed.
    return equal ? 0 : 1;
}
