/*
 * Builds the SQL for the personnel roster, its search, its head counts and its department lists as
 * db::SqlText, with values bound as parameters and the length and date pieces taken from the
 * SqlDialect. Each listing and search selects the employee's archive row with its current
 * contract, joined by employee number. The contract fields come back under the names the roster
 * writer reads. The sort clause is returned on its own as text to append.
 */
#include "reports/personnel/RosterQueries.h"

namespace personnel {

const QString WithoutPostKey = QStringLiteral("未入岗人员");
const QString DepartedKey = QStringLiteral("离职人员");

namespace {

    // Only contracts with no 合同中止日期 join; an employee with two such contracts comes back once per
    // contract.
    const QString ContractJoin = QStringLiteral(
        " Left Join (Select 合同编号,员工编号,合同起始日期,合同终止日期,提交日期,通过,流转结束日期 From 员工合同信息 "
        "Where 合同中止日期 is Null) 员工合同信息 ON 员工档案.工号=员工合同信息.员工编号");
    // The left join keeps employees whose category has no row in 员工类别, with 人事部门修改 then NULL.
    const QString CategoryJoin = QStringLiteral(" LEFT JOIn 员工类别 ON 员工档案.员工类别 = 员工类别.类别名称");

    // The search's pieces.
    const QString SelectWithoutDepartment
        = QStringLiteral("Select A.*,'' AS "
                         "职能部门名称,员工合同信息.合同编号,员工合同信息.合同终止日期,员工合同信息.提交日期,"
                         "员工合同信息.通过,员工合同信息.流转结束日期 From 员工档案 A");
    // The same columns as the select without a department, but the name comes from D, so PostJoins
    // must follow it.
    const QString SelectWithDepartment
        = QStringLiteral("Select "
                         "A.*,D.职能部门名称,员工合同信息.合同编号,员工合同信息.合同终止日期,员工合同信息.提交日期,"
                         "员工合同信息.通过,员工合同信息.流转结束日期 From 员工档案 A");
    // Joins on alias A rather than 员工档案. Its columns match in each search branch, so the UNION ALL
    // branches line up.
    const QString SearchContractJoin = QStringLiteral(
        " Left Join (Select 合同编号,员工编号,合同起始日期,合同终止日期,提交日期,通过,员工合同信息.流转结束日期 From "
        "员工合同信息 Where 合同中止日期 is Null) 员工合同信息 ON A.工号=员工合同信息.员工编号 ");
    // These are inner joins, so an employee without a post link, a post or a department drops out.
    const QString PostJoins = QStringLiteral(" Inner Join 岗位员工new B ON A.工号 = B.员工代号")
        + QStringLiteral(" Inner Join 岗位信息new C ON B.岗位代号 = C.岗位代号")
        + QStringLiteral(" Inner Join 职能部门new D ON C.职能部门代号 = D.职能部门编号");
    // Keeps only posts not yet left. It starts with AND, so a Where must come before it.
    const QString CurrentPost = QStringLiteral(" AND B.离岗日期 IS NULL");

    // Name, and any value outside the listed kinds, fall through to 姓名.
    QString searchColumn(SearchKind kind)
    {
        switch (kind) {
        case SearchKind::IdentityCard:
            return QStringLiteral("身份证号码");
        case SearchKind::Number:
            return QStringLiteral("工号");
        case SearchKind::FormalNumber:
            return QStringLiteral("正式工号");
        case SearchKind::Name:
            break;
        }
        return QStringLiteral("姓名");
    }

    // Counts are taken over post rows joined to the archive, so an employee holding two posts
    // counts twice.
    const QString CountsFrom
        = QStringLiteral(" From 岗位信息new Inner Join 员工档案 ON 岗位信息new.工号 = 员工档案.工号");

    db::SqlText departmentClause(const std::optional<QString> &departmentCode)
    {
        // Without a code the clause is empty and the counts cover every post.
        if (!departmentCode)
            return {};
        return db::SqlText(QStringLiteral(" Where (岗位信息new.职能部门代号 = ?)"), { *departmentCode });
    }

} // namespace

// Distinct drops the repeated rows the joins can give. The department name is left '' and the post
// code comes back as 岗位编号.
db::SqlText departmentListing(const QString &departmentCode, const db::SqlDialect &dialect)
{
    return db::SqlText(QStringLiteral("Select Distinct 员工档案.ID,") + dialect.len(QStringLiteral("员工档案.工号"))
            + QStringLiteral(" AS L工号, 员工档案.工号, "
                             "姓名,员工类别,合同编号,合同起始日期,合同终止日期,员工合同信息.提交日期,员工合同信息."
                             "流转结束日期,员工合同信息.通过,身份证号码,性别, 出生日期, 家庭地址, "
                             "手机号码,紧急联系人,紧急联系电话,入职日期, 离职日期, 合同类型, 工种, ")
            + QStringLiteral(" 类型, 职务职位,'' AS 职能部门名称,岗位信息new.岗位代号 AS 岗位编号,")
            + QStringLiteral(" 员工类别.人事部门修改 ")
            + QStringLiteral(" From 岗位信息new Inner Join 员工档案 ON 岗位信息new.工号 = 员工档案.工号") + ContractJoin
            + CategoryJoin + QStringLiteral(" Where (岗位信息new.职能部门代号 = ?) "),
        { departmentCode });
}

// departed picks unposted employees with a leaving date; otherwise it picks unposted employees
// without one. 岗位编号 comes back as ''.
db::SqlText withoutPostListing(bool departed, const db::SqlDialect &dialect)
{
    return db::SqlText(QStringLiteral("Select 员工档案.ID,") + dialect.len(QStringLiteral("员工档案.工号"))
        + QStringLiteral(" AS L工号, 员工档案.工号, 姓名, "
                         "员工类别,合同编号,合同起始日期,合同终止日期,员工合同信息.提交日期,员工合同信息.流转结束日期,"
                         "员工合同信息.通过,身份证号码,性别, 出生日期, 家庭地址, 手机号码,紧急联系人,紧急联系电话, "
                         "入职日期, 离职日期, 合同类型, 工种, ")
        + QStringLiteral(" 类型, 职务职位,'' AS 职能部门名称,员工类别.人事部门修改,'' as 岗位编号")
        + QStringLiteral(" From 员工档案 ") + ContractJoin + CategoryJoin
        + (departed ? QStringLiteral(" Where (员工档案.岗位编号 Is Null) AND  Not 员工档案.离职日期 Is Null")
                    : QStringLiteral(" Where (员工档案.岗位编号 Is Null) AND 员工档案.离职日期 Is Null")));
}

// Option 0 sorts by length, then by text, so 9 comes before 10 (lengths 1 and 2) where plain text
// order puts 10 first. Any option outside 0 to 4 gives no ORDER BY.
QString rosterSortClause(int option, const db::SqlDialect &dialect)
{
    switch (option) {
    case 0:
        return QStringLiteral(" ORDER BY ") + dialect.len(QStringLiteral("员工档案.工号"))
            + QStringLiteral(",员工档案.工号");
    case 1:
        return QStringLiteral(" ORDER BY 姓名");
    case 2:
        return QStringLiteral(" ORDER BY 身份证号码");
    case 3:
        return QStringLiteral(" ORDER BY 出生日期");
    case 4:
        return QStringLiteral(" ORDER BY 离职日期");
    default:
        return QString();
    }
}

db::SqlText rosterSearch(bool wholeCompany, SearchKind kind, const QString &value, const QString &departmentCode)
{
    // The value is trimmed and wrapped in %, so " 12 " becomes %12% and matches any value
    // containing 12; % or _ typed in the value act as wildcards.
    const QString pattern = QLatin1Char('%') + value.trimmed() + QLatin1Char('%');
    const QString column = QStringLiteral("A.") + searchColumn(kind);
    // Two forms of one match, so that it can either follow a Where already written or open the
    // clause itself.
    const db::SqlText andMatch(QStringLiteral(" AND ") + column + QStringLiteral(" LIKE ?"), { pattern });
    const db::SqlText whereMatch(QStringLiteral(" Where ") + column + QStringLiteral(" LIKE ?"), { pattern });
    db::SqlText sql;
    // For the whole company there are three branches: unposted staff still employed, unposted
    // staff who left, and every employee with a current post, each filtered by the match.
    if (wholeCompany) {
        sql += SelectWithoutDepartment + SearchContractJoin
            + QStringLiteral(" Where 岗位编号 Is Null AND 离职日期 Is Null");
        sql += andMatch;
        sql += QStringLiteral(" UNION ALL ") + SelectWithoutDepartment + SearchContractJoin
            + QStringLiteral(" Where 岗位编号 Is Null AND 离职日期 Is Not Null");
        sql += andMatch;
        sql += QStringLiteral(" UNION ALL ")
            + QString(SelectWithDepartment).replace(QStringLiteral("A.*,D."), QStringLiteral("A.*, D."))
            + SearchContractJoin + PostJoins;
        // This branch has no Where yet, so the match opens it and CurrentPost follows with AND.
        sql += whereMatch;
        sql += CurrentPost;
        return sql;
    }
    // For one department there are two branches: employees posted in it directly, and those posted
    // in departments whose parent is it, one level down only. Both the code and the pattern are
    // bound twice, in text order.
    sql += SelectWithDepartment + SearchContractJoin + PostJoins;
    sql += db::SqlText(QStringLiteral(" Where C.职能部门代号 = ?"), { departmentCode });
    sql += CurrentPost;
    sql += andMatch;
    sql += QStringLiteral(" UNION ALL ") + SelectWithDepartment + SearchContractJoin + PostJoins;
    sql += db::SqlText(
        QStringLiteral(" Where C.职能部门代号 In (Select 职能部门编号 From 上级部门new Where 上级部门编号 = ?)"),
        { departmentCode });
    sql += CurrentPost;
    sql += andMatch;
    return sql;
}

// Groups and orders by 性别; NULL values form one group of their own.
db::SqlText genderCounts(const std::optional<QString> &departmentCode)
{
    return db::SqlText(QStringLiteral("Select 性别,COUNT(员工档案.工号) AS 数量") + CountsFrom)
        + departmentClause(departmentCode) + QStringLiteral(" GROUP BY 性别 ORDER BY 性别");
}

db::SqlText postCategoryCounts(const std::optional<QString> &departmentCode)
{
    // The inner join to 岗位类别 drops posts whose category code has no row there.
    return db::SqlText(QStringLiteral("Select 岗位类别.岗位类别名称,COUNT(员工档案.工号) AS 数量") + CountsFrom
               + QStringLiteral(" Inner Join 岗位类别 ON 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"))
        + departmentClause(departmentCode)
        + QStringLiteral(" GROUP BY 岗位类别.岗位类别名称 ORDER BY 岗位类别.岗位类别名称");
}

db::SqlText postDepartmentQuery(const QString &postCode)
{
    return db::SqlText(QStringLiteral("Select 职能部门代号 From 岗位信息new Where 岗位代号 = ?"), { postCode });
}

// The same date is bound four times. A department and its parent link count only when both started
// on or before the day and have not ended by it, so an end on the day itself already excludes
// them. The conditions on 上级部门new's dates also keep only departments that have a parent row.
db::SqlText departmentsOnDay(const QDate &day, const db::SqlDialect &dialect)
{
    const QVariant d = dialect.dateParam(day);
    return db::SqlText(QStringLiteral("Select 职能部门new.职能部门名称, 职能部门new.职能部门编号, ")
            + QStringLiteral("   上级部门new.上级部门编号") + QStringLiteral(" From 职能部门new LEFT OUTER JOIn")
            + QStringLiteral("   上级部门new ON 职能部门new.职能部门编号 = 上级部门new.职能部门编号")
            + QStringLiteral(" Where (职能部门new.起始日期 <= ?) AND")
            + QStringLiteral("   (职能部门new.终止日期 IS NULL OR") + QStringLiteral("   职能部门new.终止日期 > ?) AND")
            + QStringLiteral("   (上级部门new.起始日期 <= ?) AND")
            + QStringLiteral("   (上级部门new.终止日期 IS NULL OR") + QStringLiteral("   上级部门new.终止日期 > ?)")
            + QStringLiteral(" order by 显示协调位置"),
        { d, d, d, d });
}

// The same select as childDepartments, but with the parent code written into the text and no bound
// value.
db::SqlText topDepartments()
{
    return db::SqlText(QStringLiteral("Select A.职能部门ID,A.职能部门编号,A.职能部门名称 From 职能部门new A")
        + QStringLiteral(" Inner Join 上级部门new B ON A.职能部门编号 = B.职能部门编号")
        + QStringLiteral(" Where B.上级部门编号 = '' AND A.终止日期 IS NULL") + QStringLiteral(" ORDER BY A.序号"));
}

// With onlyCode the parent is ignored and that one department comes back, if it has a parent link
// and has not ended. Otherwise the running children of parentCode come back, in 序号 order.
db::SqlText childDepartments(const QString &parentCode, const std::optional<QString> &onlyCode)
{
    db::SqlText sql(QStringLiteral("Select A.职能部门ID,A.职能部门编号,A.职能部门名称 From 职能部门new A")
        + QStringLiteral(" Inner Join 上级部门new B ON A.职能部门编号 = B.职能部门编号"));
    if (onlyCode)
        sql += db::SqlText(QStringLiteral(" Where A.职能部门编号 = ? AND A.终止日期 IS NULL"), { *onlyCode });
    else
        sql += db::SqlText(QStringLiteral(" Where B.上级部门编号 = ? AND A.终止日期 IS NULL"), { parentCode });
    sql += QStringLiteral(" ORDER BY A.序号");
    return sql;
}

} // namespace personnel
