/*
 * Writes the organisation's demo data from fixed tables in this file: department categories,
 * departments and their parent links, post categories, posts, employee records and post
 * assignments. fill writes these in the order tables() lists them. Employee categories come last,
 * through UPDATE statements run after all employees are inserted. Along the way it pushes every
 * department code and employee into the context, then sets namedEmployees once all of them are in.
 * Two random streams, one for the first people and one for the roster, supply birthdays, ID
 * numbers, addresses, phone numbers and salaries.
 */
#include "OrganisationArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

#include <utility>

namespace demodb {

namespace {

    // A department row. category is a code from 职能部门类别, and position is written to both 显示协调位置 and
    // 序号.
    struct Department
    {
        const char *code;
        const char *name;
        const char *category;
        int position; // 显示协调位置: differs from the code order among the children of 01
    };

    // The order matters: 职能部门ID follows it, from 1 for 01 up to 16 for 0501, and 040101, added
    // later, gets 17.
    const Department departments[] = {
        { "01", "公司总部", "01", 1 },
        { "0101", "总经理办公室", "01", 1 },
        { "0102", "人事部", "01", 4 },
        { "010201", "招聘组", "01", 1 },
        { "0103", "财务部", "01", 3 },
        { "0104", "合同管理部", "01", 5 },
        { "02", "住宅物业部", "02", 2 },
        { "0201", "住宅客服组", "02", 1 },
        { "03", "商业物业部", "02", 3 },
        { "0301", "商业中心管理部", "02", 1 },
        { "0302", "写字楼管理部", "02", 2 },
        { "04", "工程部", "01", 4 },
        { "0401", "维修班", "01", 1 },
        { "0402", "绿化班", "01", 2 },
        { "05", "物业服务部", "02", 5 },
        { "0501", "保洁组", "02", 1 },
    };

    // A post row. department is a department code, category a code from 岗位类别, and holder an
    // employee number written to 工号.
    struct Post
    {
        const char *code;
        const char *name;
        const char *department;
        const char *category;
        const char *holder; // current holder, nullptr = vacant
    };

    // A holder need not have this as a main post: G06 is held by 1009, whose main post is G04, and
    // G11 by 1002, whose main post is G09. G19 has no holder.
    const Post posts[] = {
        { "G01", "总经理", "0101", "01", "1008" },
        { "G02", "人事部经理", "0102", "01", "1003" },
        { "G03", "招聘专员", "010201", "02", "1014" },
        { "G04", "财务部经理", "0103", "01", "1009" },
        { "G05", "合同管理部经理", "0104", "01", "1004" },
        { "G06", "合同会计", "0104", "02", "1009" },
        { "G07", "住宅物业部经理", "02", "01", "1001" },
        { "G08", "客服主管", "0201", "04", "1010" },
        { "G09", "商业物业部经理", "03", "01", "1002" },
        { "G10", "商业中心主管", "0301", "01", "1011" },
        { "G11", "写字楼主管", "0302", "01", "1002" },
        { "G12", "写字楼客服", "0302", "04", "1012" },
        { "G13", "工程部经理", "04", "01", "1016" },
        { "G14", "维修班长", "0401", "03", "1005" },
        { "G15", "绿化工", "0402", "03", "1013" },
        { "G16", "客服专员", "0201", "04", "1006" },
        { "G17", "办公室文员", "0101", "04", "901" },
        { "G18", "人事专员", "0102", "02", "10017" },
        { "G19", "维修工", "0401", "03", nullptr },
    };

    // A person with a demo login. serviceYears sets the join date back from today.
    struct Person
    {
        const char *number;
        const char *name;
        const char *sex;
        int age;
        int serviceYears;
        const char *post; // main post in 员工档案.岗位编号, nullptr = none
        int departedDays; // days before today they left; 0 = employed
        const char *education;
        const char *trade;
    };

    // Each person's position here is the ordinal behind the generated numbers: 1001 is first and
    // gets 正式工号 200001, and 901 is sixteenth and gets 临时工号 900016.
    const Person people[] = {
        { "1001", "张伟", "男", 40, 12, "G07", 0, "本科", "无" },
        { "1002", "李娜", "女", 38, 10, "G09", 0, "硕士", "无" },
        { "1003", "王芳", "女", 45, 15, "G02", 0, "本科", "无" },
        { "1004", "刘洋", "男", 36, 8, "G05", 0, "本科", "无" },
        { "1005", "陈静", "女", 33, 6, "G14", 0, "中专", "电工" },
        { "1006", "赵磊", "男", 29, 4, "G16", 120, "大专", "无" }, // left, yet still holds his post
        { "1007", "孙丽", "女", 27, 3, nullptr, 0, "大专", "保洁员" },
        { "1008", "周强", "男", 52, 20, "G01", 0, "硕士", "无" },
        { "1009", "吴敏", "女", 41, 14, "G04", 0, "本科", "无" },
        { "1010", "郑浩", "男", 31, 5, "G08", 0, "大专", "无" },
        { "1011", "冯雪", "女", 35, 7, "G10", 0, "本科", "无" },
        { "1012", "何军", "男", 28, 3, "G12", 0, "大专", "无" },
        { "1013", "马丽", "女", 46, 11, "G15", 0, "无", "绿化工" },
        { "1014", "高峰", "男", 26, 2, "G03", 0, "本科", "无" },
        { "1016", "林涛", "男", 49, 18, "G13", 0, "本科", "水暖工" },
        { "901", "黄磊", "男", 24, 1, "G17", 0, "大专", "无" },
        { "10017", "杨洁", "女", 30, 4, "G18", 0, "本科", "无" },
        { "1018", "罗斌", "男", 55, 16, nullptr, 1100, "中专", "保安员" },
    };

    // The roster's staff: enough people for every current department to list two to five, a
    // grandchild department under 0401, people without a post and leavers without one. They are
    // not logins (no password).
    struct RosterPerson
    {
        const char *number;
        const char *name;
        const char *sex;
        int age;
        const char *post; // main post, nullptr = none
        const char *secondPost; // another current post in the same department, nullptr = none
        int departedDays; // 0 = employed
        int numbers; // 0 正式工号, 1 临时工号, 2 neither
        const char *education;
        const char *trade;
    };

    // The roster's posts, written after the first ones. G21 and G22 share holder 1021, whose
    // second post is G22.
    const Post rosterPosts[] = {
        { "G20", "总部秘书", "01", "04", "1020" },
        { "G21", "总部顾问", "01", "02", "1021" },
        { "G22", "总部档案管理", "01", "02", "1021" },
        { "G23", "招聘助理", "010201", "02", "1022" },
        { "G24", "出纳", "0103", "02", "1023" },
        { "G25", "住宅物业部助理", "02", "04", "1024" },
        { "G26", "商业物业部助理", "03", "04", "1025" },
        { "G27", "商业中心客服", "0301", "04", "1026" },
        { "G28", "工程部助理", "04", "04", "1027" },
        { "G29", "维修工", "0401", "03", "1028" },
        { "G30", "电工组长", "040101", "03", "1029" },
        { "G31", "电工", "040101", "03", "1030" },
        { "G32", "绿化工", "0402", "03", "1031" },
    };

    // numbers picks which of 正式工号 and 临时工号 gets a value, if either. departedDays dates the leaving
    // day back from today.
    const RosterPerson rosterPeople[] = {
        { "1020", "徐静", "女", 32, "G20", nullptr, 0, 0, "大专", "无" },
        { "1021", "孔伟", "男", 58, "G21", "G22", 0, 0, "硕士", "无" },
        { "1022", "曹敏", "女", 25, "G23", nullptr, 0, 1, "本科", "无" },
        { "1023", "严丽", "女", 34, "G24", nullptr, 0, 0, "本科", "无" },
        { "1024", "华军", "男", 29, "G25", nullptr, 0, 2, "大专", "无" },
        { "1025", "金梅", "女", 37, "G26", nullptr, 0, 0, "本科", "无" },
        { "1026", "魏刚", "男", 27, "G27", nullptr, 0, 1, "中专", "无" },
        { "1027", "陶红", "女", 31, "G28", nullptr, 0, 0, "大专", "无" },
        { "1028", "张明", "男", 42, "G29", nullptr, 0, 0, "中专", "水暖工" },
        { "1029", "张强", "男", 39, "G30", nullptr, 0, 0, "中专", "电工" },
        { "1030", "姜涛", "男", 23, "G31", nullptr, 0, 1, "中专", "电工" },
        { "1031", "张红", "女", 44, "G32", nullptr, 0, 2, "无", "绿化工" },
        { "1032", "戚玲", "女", 22, nullptr, nullptr, 0, 1, "大专", "无" },
        { "1033", "谢勇", "男", 35, nullptr, nullptr, 0, 2, "本科", "保安员" },
        { "1034", "邹燕", "女", 28, nullptr, nullptr, 0, 0, "本科", "无" },
        { "1035", "喻斌", "男", 50, nullptr, nullptr, 45, 0, "中专", "保洁员" },
        { "1036", "柏洁", "女", 33, nullptr, nullptr, 400, 1, "大专", "无" },
        { "1037", "水亮", "男", 61, nullptr, nullptr, 1200, 0, "无", "保安员" },
        { "1038", "窦芳", "女", 41, nullptr, nullptr, 2300, 2, "本科", "无" },
    };

    // 员工类别 of the employees above; 1014 alone has none.
    const std::pair<const char *, const char *> employeeCategories[] = {
        { "1001", "正式员工" }, { "1002", "正式员工" }, { "1003", "正式员工" }, { "1004", "正式员工" },
        { "1005", "合同制员工" }, { "1006", "合同制员工" }, { "1007", "临时工" }, { "1008", "正式员工" },
        { "1009", "正式员工" }, { "1010", "合同制员工" }, { "1011", "正式员工" }, { "1012", "合同制员工" },
        { "1013", "临时工" }, { "1016", "正式员工" }, { "901", "临时工" }, { "10017", "合同制员工" },
        { "1018", "返聘人员" }, { "1020", "合同制员工" }, { "1021", "返聘人员" }, { "1022", "临时工" },
        { "1023", "正式员工" }, { "1024", "合同制员工" }, { "1025", "正式员工" }, { "1026", "临时工" },
        { "1027", "合同制员工" }, { "1028", "正式员工" }, { "1029", "正式员工" }, { "1030", "临时工" },
        { "1031", "合同制员工" }, { "1032", "临时工" }, { "1033", "合同制员工" }, { "1034", "正式员工" },
        { "1035", "临时工" }, { "1036", "合同制员工" }, { "1037", "返聘人员" }, { "1038", "正式员工" },
    };

} // namespace

QStringList OrganisationArea::tables() const
{
    return { QStringLiteral("职能部门类别"), QStringLiteral("职能部门new"), QStringLiteral("上级部门new"),
        QStringLiteral("岗位类别"), QStringLiteral("岗位信息new"), QStringLiteral("员工档案"),
        QStringLiteral("岗位员工new") };
}

void OrganisationArea::fill(DemoContext &context, DemoWriter &writer) const
{
    const QDate &today = context.today;
    const QString founded = QStringLiteral("2005-01-01");

    DemoInsert &categories = writer.into(QStringLiteral("职能部门类别"), { "部门类别代号", "部门类别名称" });
    categories.row({ "01", "管理部门" });
    categories.row({ "02", "物业管理部门" });

    DemoInsert &departmentRows = writer.into(QStringLiteral("职能部门new"),
        { "职能部门编号", "职能部门名称", "职能部门类别代号", "终止日期", "显示协调位置", "职能部门ID", "起始日期",
            "序号" });
    int departmentId = 1;
    for (const Department &department : departments) {
        // 05 is dissolved a year ago; its child 0501 is left behind as a hidden orphan subtree.
        const bool dissolved = qstrcmp(department.code, "05") == 0;
        departmentRows.row({ department.code, department.name, department.category,
            dissolved ? QVariant(isoDate(today.addYears(-1))) : QVariant(), department.position, departmentId++,
            founded, department.position });
        // context.departments keeps the codes in the same order as the rows.
        context.departments.push_back(QString::fromUtf8(department.code));
    }

    // One link per department; roots have '' and one root NULL. 0201 moved from 03 to 02 a year
    // ago (the newer row is current); 0402's only link is dated in the future and already counts.
    const QString moved = isoDate(QDate(context.year - 1, 1, 1));
    DemoInsert &links
        = writer.into(QStringLiteral("上级部门new"), { "职能部门编号", "上级部门编号", "起始日期", "终止日期" });
    links.row({ "01", "", founded, QVariant() });
    links.row({ "0101", "01", founded, QVariant() });
    links.row({ "0102", "01", founded, QVariant() });
    links.row({ "010201", "0102", founded, QVariant() });
    links.row({ "0103", "01", founded, QVariant() });
    links.row({ "0104", "01", founded, QVariant() });
    links.row({ "02", "", founded, QVariant() });
    links.row({ "0201", "03", founded, isoDate(QDate(context.year - 2, 12, 31)) });
    links.row({ "0201", "02", moved, QVariant() });
    links.row({ "03", "", founded, QVariant() });
    links.row({ "0301", "03", founded, QVariant() });
    links.row({ "0302", "03", founded, QVariant() });
    // 04 is the one root whose parent is NULL rather than ''.
    links.row({ "04", QVariant(), founded, QVariant() });
    links.row({ "0401", "04", founded, QVariant() });
    // This link starts 30 days from today.
    links.row({ "0402", "04", isoDate(today.addDays(30)), QVariant() });
    links.row({ "05", "", founded, QVariant() });
    links.row({ "0501", "05", founded, QVariant() });

    DemoInsert &postCategories = writer.into(QStringLiteral("岗位类别"), { "岗位类别编号", "岗位类别名称" });
    postCategories.row({ "01", "管理岗" });
    postCategories.row({ "02", "专业技术岗" });
    postCategories.row({ "03", "操作岗" });
    postCategories.row({ "04", "服务岗" });

    DemoInsert &postRows = writer.into(
        QStringLiteral("岗位信息new"), { "岗位代号", "岗位名称", "职能部门代号", "岗位类别代号", "工号" });
    for (const Post &post : posts)
        postRows.row({ post.code, post.name, post.department, post.category,
            post.holder ? QVariant(QString::fromUtf8(post.holder)) : QVariant() });

    // Searches only posts, not rosterPosts, and returns an empty string for an unknown code. The
    // first people's loop calls it only with codes from posts.
    auto departmentOf = [](const char *postCode) {
        for (const Post &post : posts) {
            if (qstrcmp(post.code, postCode) == 0)
                return QString::fromUtf8(post.department);
        }
        return QString();
    };

    DemoInsert &employees = writer.into(QStringLiteral("员工档案"),
        { "工号", "帐号密码", "姓名", "离职日期", "岗位编号", "正式工号", "临时工号", "身份证号码", "性别", "出生日期",
            "民族", "籍贯", "婚姻状况", "家庭地址", "手机号码", "紧急联系人", "紧急联系电话", "学历", "职称",
            "技能等级", "政治面貌", "工种", "合同类型", "类型", "职务职位", "参加工作日期", "入职日期", "岗位薪金" });
    // Draws come in a fixed order per person. Adding, removing or reordering people, or the random
    // columns of a row, shifts every later value from this stream.
    SplitMix64 random = context.random(name());
    int ordinal = 0;
    for (const Person &person : people) {
        ++ordinal;
        const QString number = QString::fromUtf8(person.number);
        // Subtracting 20 to 330 days more than the age means the person has already had that
        // birthday this year.
        const QDate born = today.addYears(-person.age).addDays(-random.between(20, 330));
        const QDate joined = today.addYears(-person.serviceYears).addDays(-random.between(1, 300));
        const QString post = person.post ? QString::fromUtf8(person.post) : QString();
        // Only 901 is temporary, so it gets a 临时工号 and no 正式工号. 10017 gets neither.
        const bool temporary = number == QLatin1String("901");
        const bool noFormalNumber = temporary || number == QLatin1String("10017");
        // An 18-character ID number: the six-digit prefix, the birth date as yyyyMMdd, three
        // random digits and one more digit.
        const QString identity = QStringLiteral("310105") + born.toString(QStringLiteral("yyyyMMdd"))
            + QStringLiteral("%1").arg(random.between(100, 999)) + QString::number(random.below(10));
        QString postName;
        // Scans every post without stopping; the codes are distinct, so at most one matches, and a
        // person without a post keeps an empty name.
        for (const Post &candidate : posts) {
            if (person.post && qstrcmp(candidate.code, person.post) == 0)
                postName = QString::fromUtf8(candidate.name);
        }
        // Elements of a braced initialiser are evaluated left to right, so the address, phone and
        // salary draws follow column order. The password is demo followed by the number, e.g.
        // demo1001. The derived columns follow age: married over 28, engineer over 40, party
        // member over 35. 参加工作日期 is the birth date plus 22 years.
        employees.row({ number, QStringLiteral("demo") + number, person.name,
            person.departedDays ? QVariant(isoDate(today.addDays(-person.departedDays))) : QVariant(), text(post),
            noFormalNumber ? QVariant() : QVariant(QStringLiteral("%1").arg(200000 + ordinal)),
            temporary ? QVariant(QStringLiteral("%1").arg(900000 + ordinal)) : QVariant(), identity, person.sex,
            isoDate(born), "汉族", "上海", person.age > 28 ? "已婚" : "未婚",
            QStringLiteral("上海市长宁区仙霞路%1号").arg(random.between(10, 999)),
            QStringLiteral("139%1").arg(random.between(10000000, 99999999)),
            QStringLiteral("%1家属").arg(QString::fromUtf8(person.name)),
            QStringLiteral("138%1").arg(random.between(10000000, 99999999)), person.education,
            person.age > 40 ? "工程师" : "无", qstrcmp(person.trade, "无") == 0 ? "无" : "中级工",
            person.age > 35 ? "中共党员" : "群众", person.trade, "固定期限", "正式", text(postName),
            isoDate(born.addYears(22)), isoDate(joined), money(random.between(40, 150) * 10000) });
        // The context entry keeps the main post's department, the post code, and whether and when
        // the person left. 1006 is marked as leaving 120 days ago, yet still holds G16.
        context.employees.push_back({ number, QString::fromUtf8(person.name),
            person.post ? departmentOf(person.post) : QString(), post, person.departedDays != 0,
            person.departedDays ? today.addDays(-person.departedDays) : QDate() });
    }

    // Current assignments match the posts' holders; 1002 and 1009 hold a part-time post in another
    // department; 1007 only has an ended assignment, so the login offers no post.
    DemoInsert &assignments
        = writer.into(QStringLiteral("岗位员工new"), { "ID", "员工代号", "岗位代号", "主要岗位", "离岗日期" });
    int assignment = 1;
    // main is 1 for a main post and 0 for a part-time one. An invalid left date writes NULL, which
    // marks the assignment as current.
    auto assign = [&](const char *employee, const char *post, int main, const QDate &left) {
        assignments.row({ assignment++, employee, post, main, left.isValid() ? QVariant(isoDate(left)) : QVariant() });
    };
    // One current main assignment for each person with a post, matching that post's holder.
    for (const Person &person : people) {
        if (person.post)
            assign(person.number, person.post, 1, QDate());
    }
    assign("1002", "G11", 0, QDate());
    assign("1009", "G06", 0, QDate());
    // Ended assignments: 1001 left G08 on 31 March two years back, and 1018's ended 1100 days ago,
    // the same day he left.
    assign("1001", "G08", 1, QDate(context.year - 2, 3, 31));
    assign("1007", "G19", 1, today.addDays(-60));
    assign("1018", "G12", 1, today.addDays(-1100));

    // The roster's staff, on a stream of their own so the people above keep their data.
    departmentRows.row({ "040101", "电工组", "01", QVariant(), 1, departmentId++, founded, 1 });
    context.departments.push_back(QStringLiteral("040101"));
    links.row({ "040101", "0401", founded, QVariant() });
    for (const Post &post : rosterPosts)
        postRows.row({ post.code, post.name, post.department, post.category, post.holder });
    SplitMix64 rosterRandom = context.random(name() + QStringLiteral(".roster"));
    // Starting at 100 makes the first roster person 101. Their numbers therefore start at 200101
    // or 900101 and never meet the first people's 200001–200018 or 900016.
    int rosterOrdinal = 100;
    for (const RosterPerson &person : rosterPeople) {
        ++rosterOrdinal;
        const QString number = QString::fromUtf8(person.number);
        const QDate born = today.addYears(-person.age).addDays(-rosterRandom.between(20, 330));
        // The unary minus applies before the division, and the division truncates toward zero. Age
        // 32 gives -(10)/2 = -5 years. Age 22 or 23 gives -1/2 = 0, so the join date falls within
        // the last 300 days.
        const QDate joined = today.addYears(-qMax(1, person.age - 22) / 2).addDays(-rosterRandom.between(1, 300));
        QString department;
        QString postName;
        // The same lookup as above, but against rosterPosts, and it yields both the department and
        // the post name. A person without a post keeps both empty.
        for (const Post &candidate : rosterPosts) {
            if (person.post && qstrcmp(candidate.code, person.post) == 0) {
                department = QString::fromUtf8(candidate.department);
                postName = QString::fromUtf8(candidate.name);
            }
        }
        const QDate born22 = born.addYears(22);
        // 帐号密码 is NULL, so these records have no login, and 岗位编号 is NULL when there is no post.
        employees.row({ number, QVariant(), person.name,
            person.departedDays ? QVariant(isoDate(today.addDays(-person.departedDays))) : QVariant(),
            person.post ? QVariant(QString::fromUtf8(person.post)) : QVariant(),
            person.numbers == 0 ? QVariant(QStringLiteral("%1").arg(200000 + rosterOrdinal)) : QVariant(),
            person.numbers == 1 ? QVariant(QStringLiteral("%1").arg(900000 + rosterOrdinal)) : QVariant(),
            QStringLiteral("310105") + born.toString(QStringLiteral("yyyyMMdd"))
                + QStringLiteral("%1").arg(rosterRandom.between(100, 999)) + QString::number(rosterRandom.below(10)),
            person.sex, isoDate(born), "汉族", "上海", person.age > 28 ? "已婚" : "未婚",
            QStringLiteral("上海市闵行区莲花路%1号").arg(rosterRandom.between(10, 999)),
            QStringLiteral("137%1").arg(rosterRandom.between(10000000, 99999999)),
            QStringLiteral("%1家属").arg(QString::fromUtf8(person.name)),
            QStringLiteral("136%1").arg(rosterRandom.between(10000000, 99999999)), person.education,
            person.age > 40 ? "工程师" : "无", qstrcmp(person.trade, "无") == 0 ? "无" : "中级工",
            person.age > 35 ? "中共党员" : "群众", person.trade, "固定期限", "正式", text(postName),
            isoDate(born22), isoDate(joined), money(rosterRandom.between(40, 150) * 10000) });
        // Here the department comes straight from the rosterPosts lookup rather than from
        // departmentOf.
        context.employees.push_back({ number, QString::fromUtf8(person.name), department,
            person.post ? QString::fromUtf8(person.post) : QString(), person.departedDays != 0,
            person.departedDays ? today.addDays(-person.departedDays) : QDate() });
        if (person.post)
            assign(person.number, person.post, 1, QDate());
        // Only 1021 has a second post, G22, recorded as a part-time assignment in the same
        // department as G21.
        if (person.secondPost)
            assign(person.number, person.secondPost, 0, QDate());
    }
    // Counts every employee pushed so far; this method adds 18 first people and 19 roster people.
    context.namedEmployees = context.employees.size();
    // 员工类别 is not among the inserted columns, so it is set afterwards with one UPDATE per pair.
    // Each UPDATE only reaches rows already written, and 1014, which has no pair, is left as
    // inserted.
    for (const auto &[number, category] : employeeCategories)
        writer.exec(QStringLiteral("UPDATE 员工档案 SET 员工类别 = '%1' WHERE 工号 = '%2'")
                .arg(QString::fromUtf8(category), QString::fromUtf8(number)));
}

} // namespace demodb
