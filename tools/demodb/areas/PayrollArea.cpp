/*
 * Fills the five payroll tables: three pay classes, the fixed item list, then one sheet a month
 * from January two years before the demo year through context.month, skipping one month a year
 * back, with a second bonus sheet each December. Paid employees and their bases are collected
 * first. Each month then walks them in the same order and writes, through writeLine, one detail
 * line per employee and one amount row per item, keeping both ids running across all sheets. Every
 * random draw comes from one generator advanced in a fixed order, so adding or moving a draw
 * shifts every later value.
 */
#include "PayrollArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

#include <QHash>

namespace demodb {

namespace {

    struct Item
    {
        const char *code;
        const char *name;
        const char *payClass; // nullptr = classless
    };

    // By code length then code, class 01's items are not consecutive ("2" of class 03 between "1" and
    // "3"), and two items have no class.
    const Item items[] = {
        { "1", "基本工资", "01" },
        { "2", "交通补贴", "03" },
        { "3", "岗位工资", "01" },
        { "4", "餐费补贴", "03" },
        { "5", "加班费", "01" },
        { "6", "养老保险", "02" },
        { "7", "医疗保险", "02" },
        { "8", "住房公积金", "02" },
        { "9", "考勤扣款", "02" },
        { "10", "年终奖", "01" },
        { "11", "个人调节税", nullptr },
        { "12", "其他扣款", nullptr },
    };

    // Part-time posts held beside a main post: their holders get a second line there.
    struct PartTime
    {
        const char *employee;
        const char *department;
    };
    // Matched against DemoContext::Employee::number. Each match gets a second line, at a fixed
    // fee, in the listed department in every month he is paid.
    const PartTime partTime[] = { { "1002", "0302" }, { "1009", "0104" } };

    // The department whose lines of the current month carry no gross and net yet.
    const char unsettledDepartment[] = "0401";

    struct Amount
    {
        const char *item;
        qint64 cents;
    };

} // namespace

QStringList PayrollArea::tables() const
{
    return { QStringLiteral("工资分类"), QStringLiteral("工资项目"), QStringLiteral("工资单"),
        QStringLiteral("工资单明细"), QStringLiteral("工资单项目明细") };
}

void PayrollArea::fill(DemoContext &context, DemoWriter &writer) const
{
    SplitMix64 random = context.random(name());

    DemoInsert &classes = writer.into(QStringLiteral("工资分类"), { "分类编号", "分类名称" });
    classes.row({ "01", "应发项目" });
    classes.row({ "02", "扣款项目" });
    classes.row({ "03", "补贴项目" });
    DemoInsert &itemRows = writer.into(QStringLiteral("工资项目"), { "项目编号", "项目名称", "分类编号" });
    for (const Item &item : items)
        itemRows.row({ item.code, item.name, item.payClass ? QVariant(item.payClass) : QVariant() });

    DemoInsert &sheets = writer.into(QStringLiteral("工资单"), { "工资单编号", "年月" });
    DemoInsert &lines
        = writer.into(QStringLiteral("工资单明细"), { "明细ID", "工资单编号", "部门编号", "应发金额", "实发金额" });
    DemoInsert &amounts = writer.into(
        QStringLiteral("工资单项目明细"), { "ID", "明细ID", "部门编号", "员工编号", "工资项目编号", "金额" });

    // Each paid employee's monthly base in cents, drawn once in the order of the employees.
    struct Paid
    {
        const DemoContext::Employee *employee;
        qint64 base;
        QString partTimeDepartment;
    };
    std::vector<Paid> paid;
    for (const DemoContext::Employee &employee : context.employees) {
        // Employees without a post or a department are never paid and take no draw, so they don't
        // shift the bases of the others.
        if (employee.post.isEmpty() || employee.department.isEmpty())
            continue;
        // The base is 30 to 120 units of 10000 cents, drawn once before any month so the monthly
        // draws below can't change it.
        Paid p { &employee, qint64(random.between(30, 120)) * 10000, QString() };
        for (const PartTime &pt : partTime) {
            if (employee.number == QLatin1String(pt.employee))
                p.partTimeDepartment = QString::fromUtf8(pt.department);
        }
        paid.push_back(p);
    }

    // Months are running indices, so the loop steps across year ends with ++month and compares
    // against context.month on the same scale.
    const int firstMonth = monthIndex(context.year - 2, 1);
    const int lastMonth = context.month;
    // A month a year ago without a sheet; never a December, which carries the year-end bonus.
    const int missingMonth = monthOf(lastMonth - 12) == 12 ? lastMonth - 13 : lastMonth - 12;
    qint64 lineId = 0;
    qint64 amountId = 0;

    auto writeLine = [&](const QString &sheet, const QString &department, const QString &employee,
                         const std::vector<Amount> &parts, qint64 gross, qint64 net, bool unsettled) {
        ++lineId;
        lines.row(
            { lineId, sheet, department, unsettled ? QVariant() : money(gross), unsettled ? QVariant() : money(net) });
        for (const Amount &a : parts)
            amounts.row({ ++amountId, lineId, department, employee, a.item, money(a.cents) });
    };

    for (int month = firstMonth; month <= lastMonth; ++month) {
        if (month == missingMonth)
            continue;
        const QString sheet = QStringLiteral("GZ") + monthText(month);
        sheets.row({ sheet, monthText(month) });
        const bool december = monthOf(month) == 12;
        const QString bonusSheet = sheet + QStringLiteral("B");
        if (december)
            sheets.row({ bonusSheet, monthText(month) });
        // A raise of 5 % every January.
        const int raises = yearOf(month) - yearOf(firstMonth);
        const QDate monthStart = firstDay(month);

        for (const Paid &p : paid) {
            const DemoContext::Employee &e = *p.employee;
            // An employee is still paid in the month he leaves; only months starting after the
            // leaving date are skipped.
            if (e.left.isValid() && e.left < monthStart)
                continue; // nothing after he left
            // raises counts years since the first: 0, 1, then 2 in the demo year, applied linearly
            // and not compounded. Example: base 500000 with raises 2 gives 500000 * 110 / 100 =
            // 550000 cents.
            const qint64 base = p.base * (100 + 5 * raises) / 100;
            std::vector<Amount> parts { { "1", base }, { "2", 30000 }, { "3", base / 4 } };
            if (random.chance(700))
                parts.push_back({ "4", 44000 });
            if (random.chance(300))
                parts.push_back({ "5", qint64(random.between(10, 80)) * 1000 });
            qint64 gross = 0;
            for (const Amount &a : parts)
                gross += a.cents;
            std::vector<Amount> deductions { { "6", base * 8 / 100 }, { "7", base * 2 / 100 },
                { "8", base * 7 / 100 } };
            if (random.chance(150))
                deductions.push_back({ "9", qint64(random.between(5, 20)) * 1000 });
            if (random.chance(50))
                deductions.push_back({ "12", qint64(random.between(1, 10)) * 1000 });
            qint64 deducted = 0;
            for (const Amount &a : deductions)
                deducted += a.cents;
            // Tax is a tenth of what exceeds 500000 cents after deductions. Example: base 600000
            // and no optional items gives gross 780000, deductions 102000, taxable 178000, tax
            // 17800 and net 660200.
            const qint64 taxable = gross - deducted - 500000;
            const qint64 tax = taxable > 0 ? taxable / 10 : 0;
            // Item 11 is pushed only after deducted was summed, so net subtracts tax once, on its
            // own.
            if (tax > 0)
                deductions.push_back({ "11", tax });
            // Amount rows list earnings, then deductions, all positive; only the item code tells
            // them apart.
            parts.insert(parts.end(), deductions.begin(), deductions.end());
            // Only department 0401's lines in the last month are unsettled: the main line and, in
            // a December, the bonus line. Their item amounts are still written; only gross and net
            // are null.
            const bool unsettled = month == lastMonth && e.department == QLatin1String(unsettledDepartment);
            writeLine(sheet, e.department, e.number, parts, gross, gross - deducted - tax, unsettled);

            if (!p.partTimeDepartment.isEmpty()) {
                // A fixed fee with a flat tenth as tax: gross 150000, net 135000, no draw, always
                // settled.
                const qint64 fee = 150000;
                writeLine(sheet, p.partTimeDepartment, e.number, { { "1", fee }, { "11", fee / 10 } }, fee,
                    fee - fee / 10, false);
            }
            // Example: a raised base of 550000 gives a bonus line of 550000 gross and 495000 net
            // on the B sheet.
            if (december) {
                // The year-end bonus: one item, paid net of tax.
                writeLine(bonusSheet, e.department, e.number, { { "10", base } }, base, base - base / 10, unsettled);
            }
        }
    }
}

} // namespace demodb
