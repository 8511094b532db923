/*
 * Adds three departments, each linked to its parent, and nine employees, each with a post of his
 * own and a main assignment. Birth and work-start days are placed relative to context.today
 * through back(), so ages and years of service keep their chosen values whatever the demo day. The
 * remaining personal fields come from the area's generator. Nothing is appended to
 * context.employees here.
 */
#include "StatisticsStaffArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {

    struct Department
    {
        const char *code;
        const char *name;
        const char *parent;
        int id;
    };

    // Each department gets an open-ended link to its parent from the shared founding date.
    const Department departments[] = {
        { "0202", "综合组", "02", 101 },
        { "0303", "综合组", "03", 102 },
        { "0403", "设备设施维护保养及应急抢修服务中心", "04", 103 },
    };

    // How a day is placed: n years back from today, then some days more.
    struct Back
    {
        int years;
        int days;
    };

    struct Person
    {
        const char *number;
        const char *name;
        const char *sex;
        const char *post;
        const char *postName;
        const char *department;
        const char *postCategory;
        Back born;
        Back started; // 参加工作日期
        const char *joined; // 入职日期, or nullptr for the days back in joinedDaysBack
        int joinedDaysBack;
        const char *education;
        const char *title;
        const char *skill;
        const char *trade;
        const char *political;
        const char *category;
    };

    // Bracket days: 1102 born on D(30) and started on D(1), 1103 born on D(60).
    const Person people[] = {
        { "1101", "方晓", "女", "G40", "综合组文员", "0202", "04", { 18, 40 }, { 0, 150 }, nullptr, 120, "中专", "无",
            "无", "保洁员", "群众", "临时工" },
        { "1102", "严宽", "男", "G41", "综合组组长", "0202", "01", { 30, 0 }, { 1, 0 }, nullptr, 200, "本科", "工程师",
            "中级工", "电工", "中共党员", "正式员工" },
        { "1107", "施展", "男", "G42", "综合组技工", "0202", "03", { 55, 90 }, { 7, 30 }, "2016-04-01", 0, "中专",
            "工程师", "中级工", "绿化工", "中共党员", "合同制员工" },
        { "1103", "钟毅", "男", "G43", "综合组顾问", "0303", "02", { 60, 0 }, { 35, 60 }, "2009-03-01", 0, "硕士",
            "工程师", "无", "无", "中共党员", "返聘人员" },
        { "1104", "龚秀", "女", "G44", "综合组档案员", "0303", "04", { 63, 10 }, { 40, 5 }, "2008-06-01", 0, "无", "无",
            "中级工", "保安员", "无", "返聘人员" },
        { "1108", "柳青", "女", "G45", "综合组专员", "0303", "02", { 26, 200 }, { 3, 45 }, "2021-09-01", 0, "大专",
            "无", "无", "无", "群众", "临时工" },
        { "1105", "卢刚", "男", "G46", "抢修主管", "0403", "01", { 66, 15 }, { 25, 100 }, "2009-07-01", 0, "大专",
            "工程师", "中级工", "水暖工", "中共党员", "合同制员工" },
        { "1106", "尤佳", "女", "G47", "设备管理员", "0403", "02", { 45, 75 }, { 15, 20 }, "2012-01-01", 0, "本科",
            "无", "无", "无", "群众", "正式员工" },
        { "1109", "乔木", "男", "G48", "抢修工", "0403", "03", { 24, 5 }, { 1, 100 }, nullptr, 300, "本科", "无",
            "中级工", "电工", "群众", "合同制员工" },
    };

    // Years are taken off first, then days: {30, 0} is exactly 30 years before today.
    QDate back(const QDate &today, const Back &b) { return today.addYears(-b.years).addDays(-b.days); }

} // namespace

QStringList StatisticsStaffArea::tables() const
{
    return { QStringLiteral("职能部门new"), QStringLiteral("岗位信息new"), QStringLiteral("员工档案") };
}

void StatisticsStaffArea::fill(DemoContext &context, DemoWriter &writer) const
{
    const QDate &today = context.today;
    const QString founded = QStringLiteral("2005-01-01");
    DemoInsert &departmentRows = writer.into(QStringLiteral("职能部门new"),
        { "职能部门编号", "职能部门名称", "职能部门类别代号", "终止日期", "显示协调位置", "职能部门ID", "起始日期",
            "序号" });
    DemoInsert &links
        = writer.into(QStringLiteral("上级部门new"), { "职能部门编号", "上级部门编号", "起始日期", "终止日期" });
    for (const Department &d : departments) {
        // All three share category 02, display position and ordinal 3, with no end date.
        departmentRows.row({ d.code, d.name, "02", QVariant(), 3, d.id, founded, 3 });
        links.row({ d.code, d.parent, founded, QVariant() });
    }

    DemoInsert &posts = writer.into(
        QStringLiteral("岗位信息new"), { "岗位代号", "岗位名称", "职能部门代号", "岗位类别代号", "工号" });
    DemoInsert &employees = writer.into(QStringLiteral("员工档案"),
        { "工号", "帐号密码", "姓名", "离职日期", "岗位编号", "正式工号", "临时工号", "身份证号码", "性别", "出生日期",
            "民族", "籍贯", "婚姻状况", "家庭地址", "手机号码", "紧急联系人", "紧急联系电话", "学历", "职称",
            "技能等级", "政治面貌", "工种", "合同类型", "类型", "职务职位", "参加工作日期", "入职日期", "岗位薪金",
            "员工类别" });
    DemoInsert &assignments
        = writer.into(QStringLiteral("岗位员工new"), { "ID", "员工代号", "岗位代号", "主要岗位", "离岗日期" });
    SplitMix64 random = context.random(name());
    // ordinal runs 201 to 209 in table order, not by employee number.
    int ordinal = 200;
    for (const Person &p : people) {
        ++ordinal;
        const QString number = QString::fromUtf8(p.number);
        const QDate born = back(today, p.born);
        // A temporary worker gets a 900000-based temporary number and no formal one; everyone else
        // the reverse. Example: the first person, a 临时工, gets 900201.
        const bool temporary = qstrcmp(p.category, "临时工") == 0;
        posts.row({ p.post, p.postName, p.department, p.postCategory, p.number });
        // A braced list is evaluated left to right, so the draws follow column order: identity
        // digits, address, mobile, emergency phone, salary. The identity number is 6 + 8 + 3 + 1 =
        // 18 characters. Anyone whose birth offset exceeds 28 years is married: 1102 at 30 is,
        // 1108 at 26 isn't. Joining is a fixed date or joinedDaysBack days before today.
        employees.row({ number, QVariant(), p.name, QVariant(), p.post,
            temporary ? QVariant() : QVariant(QStringLiteral("%1").arg(200000 + ordinal)),
            temporary ? QVariant(QStringLiteral("%1").arg(900000 + ordinal)) : QVariant(),
            QStringLiteral("310106") + born.toString(QStringLiteral("yyyyMMdd"))
                + QStringLiteral("%1").arg(random.between(100, 999)) + QString::number(random.below(10)),
            p.sex, isoDate(born), "汉族", "上海", p.born.years > 28 ? "已婚" : "未婚",
            QStringLiteral("上海市徐汇区漕溪路%1号").arg(random.between(10, 999)),
            QStringLiteral("135%1").arg(random.between(10000000, 99999999)),
            QStringLiteral("%1家属").arg(QString::fromUtf8(p.name)),
            QStringLiteral("133%1").arg(random.between(10000000, 99999999)), p.education, p.title, p.skill, p.political,
            p.trade, "固定期限", "正式", p.postName, isoDate(back(today, p.started)),
            p.joined ? QString::fromUtf8(p.joined) : isoDate(today.addDays(-p.joinedDaysBack)),
            money(random.between(40, 150) * 10000), p.category });
        // Assignment ids run 2201 to 2209.
        assignments.row({ 2000 + ordinal, p.number, p.post, 1, QVariant() });
    }
}

} // namespace demodb
