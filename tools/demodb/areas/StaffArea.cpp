/*
 * Adds context.options().staff generated employees. Each gets a post of his own in a randomly
 * drawn department, an employee row and an open main assignment, and is appended to
 * context.employees. When the option is zero or negative, nothing is written and no draw is taken.
 */
#include "StaffArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {

    // Current departments the extra staff work in (05 and its 0501 are dissolved).
    const char *const staffDepartments[]
        = { "0101", "0102", "010201", "0103", "0104", "0201", "0301", "0302", "0401", "0402" };
    const char *const surnames[] = { "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙" };
    const char *const givenNames[]
        = { "伟", "芳", "娜", "敏", "静", "强", "磊", "军", "洋", "勇", "艳", "杰", "涛", "明" };

} // namespace

QStringList StaffArea::tables() const
{
    // Empty unless asked for: the demo itself has no extra staff.
    return {};
}

void StaffArea::fill(DemoContext &context, DemoWriter &writer) const
{
    const int staff = context.options().staff;
    if (staff <= 0)
        return;
    SplitMix64 random = context.random(name());
    DemoInsert &posts = writer.into(
        QStringLiteral("岗位信息new"), { "岗位代号", "岗位名称", "职能部门代号", "岗位类别代号", "工号" });
    DemoInsert &employees = writer.into(QStringLiteral("员工档案"),
        { "工号", "帐号密码", "姓名", "岗位编号", "性别", "出生日期", "员工类别", "类型", "入职日期" });
    DemoInsert &assignments
        = writer.into(QStringLiteral("岗位员工new"), { "ID", "员工代号", "岗位代号", "主要岗位", "离岗日期" });
    for (int i = 1; i <= staff; ++i) {
        // Employee 1 gets number 200001 and post S00001, so numbers and posts never repeat within
        // a run.
        const QString number = QString::number(200000 + i);
        const QString post = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString department = QString::fromUtf8(staffDepartments[random.below(std::size(staffDepartments))]);
        const QString name = QString::fromUtf8(surnames[random.below(std::size(surnames))])
            + QString::fromUtf8(givenNames[random.below(std::size(givenNames))])
            + (random.chance(500) ? QString::fromUtf8(givenNames[random.below(std::size(givenNames))]) : QString());
        posts.row({ post, "职员", department, "04", number });
        // The category stays null here and is filled by the personnel area's UPDATE. Birth lies 22
        // to 58 years plus under a year back; joining lies 3 to 15 years back.
        employees.row({ number, QVariant(), name, post, random.chance(500) ? "男" : "女",
            isoDate(context.today.addYears(-random.between(22, 58)).addDays(-random.below(365))), QVariant(), "正式",
            isoDate(context.today.addYears(-random.between(3, 15))) });
        // Far above the demo's own assignment numbers.
        assignments.row({ 1000000 + i, number, post, 1, QVariant() });
        // This append is what lets the payroll and personnel loops over context.employees reach
        // the extra staff.
        context.employees.push_back({ number, name, department, post, false, QDate() });
    }
}

} // namespace demodb
