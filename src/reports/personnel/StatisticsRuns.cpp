/*
 * Runs the personnel statistics and shows them in two grids: a roster of the matching employees
 * and a summary of matching counts against totals. For the in-post scope, readInPost first counts
 * the open-post holders of each checked department. It then reads the roster filtered by the
 * condition predicates and ordered by department. readScope does the same for employees without a
 * post, either still employed or departed, measured against one scope-wide total. showStatistics
 * fills the roster from the collected rows, then writes one summary row per run of equal
 * department codes, or a single row outside the in-post scope; the setUp functions and
 * writeSummaryHeader shape the grids beforehand.
 */
#include "reports/personnel/StatisticsRuns.h"

#include "platform/core/VbFormat.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/VbColor.h"
#include "reports/personnel/PersonnelCells.h"
#include "services/GridServices.h"

#include <algorithm>
#include <cmath>

namespace personnel {

// Column 0 numbers the rows. readRow fills columns 1 to 20 and 22, and showStatistics leaves
// column 21 unwritten.
const QString StatisticsRosterFormat
    = QStringLiteral("<序  |<部门名称       |<员工编号|<员工姓名|<身份证号   |<性别|<出生日期  |<民族 |<籍贯       "
                     "|<家庭地址|<联系电话(手机)|"
                     "<婚姻状况|<政治面貌|<文化程度|<技能等级|<职称  "
                     "|<参加工作日期|<入司日期|<员工类别|工作种类|<合同类型|<审核通过日期|>基本工资|");
// Columns 3 and 4 repeat one caption so that, with row 0 merged, it shows once over 人数 and 比例.
const QString StatisticsSummaryFormat = QStringLiteral("序 |部门|总人数|符合条件人员数量及比例|符合条件人员数量及比例");

namespace {

    constexpr int RowHeightMin = 270;
    // Striping starts at column 4, after the four frozen columns set in setUpStatisticsRoster.
    constexpr int FirstStripedStatCol = 4;
    constexpr plat::VbColor SummaryFixedBack = plat::vbcolor::rgb(206, 225, 247);
    constexpr plat::VbColor SummaryText = plat::vbcolor::rgb(0, 0, 255);

    const QString NoPostLabel = QStringLiteral("未入岗");
    const QString DepartedLabel = QStringLiteral("离职");

    // LEFT JOIN keeps employees whose 员工类别 has no row in 员工类别.
    const QString ScopeFrom = QStringLiteral(" From 员工档案 ")
        + QStringLiteral(" LEFT JOIn 员工类别 ON 员工档案.员工类别 = 员工类别.类别名称");

    db::SqlText departmentsIn(const QStringList &departments)
    {
        db::SqlText t = db::inList(departments);
        t.sql = t.sql.mid(1, t.sql.size() - 2); // the placeholders alone, inside the query's own brackets
        return t;
    }

    // The employee's own columns, by the grid's columns 2 to 22.
    struct Fields
    {
        int formal, temporary, number, name, identity, sex, born, nation, origin, address, mobile, marriage, political,
            education, skill, title, started, joined, category, trade, contractKind, salary, postCode, left,
            departmentName, departmentCode;
    };

    // Positions are looked up by column name once per query. 统计部门编号 exists only in the in-post
    // roster query, so other scopes get -1 and never read it.
    Fields locate(const db::Query &q, bool withDepartmentCode)
    {
        auto f = [&q](const char *name) { return q.indexOf(QString::fromUtf8(name)); };
        return Fields { f("正式工号"), f("临时工号"), f("工号"), f("姓名"), f("身份证号码"), f("性别"), f("出生日期"),
            f("民族"), f("籍贯"), f("家庭地址"), f("手机号码"), f("婚姻状况"), f("政治面貌"), f("学历"), f("技能等级"),
            f("职称"), f("参加工作日期"), f("入职日期"), f("员工类别"), f("工种"), f("合同类型"), f("岗位薪金"),
            f("岗位编号"), f("离职日期"), f("职能部门名称"), withDepartmentCode ? f("统计部门编号") : -1 };
    }

    StatisticsRow readRow(const db::Query &q, const Fields &f, StatisticsScope scope)
    {
        StatisticsRow row;
        auto text = [&q](int field) { return plainCellText(q.value(field)); };
        auto date = [&q](int field) { return dateCellText(q.value(field)); };
        auto &c = row.cells;
        if (scope == StatisticsScope::InPost) {
            row.departmentCode = text(f.departmentCode);
            // In post scope each row comes from a post join, yet the employee record's own 岗位编号
            // may still be null. Such rows show 未入岗, or 离职 when a 离职日期 is set, instead of the
            // department name.
            if (q.value(f.postCode).isNull())
                c[1] = q.value(f.left).isNull() ? NoPostLabel : DepartedLabel;
            else
                c[1] = text(f.departmentName).trimmed();
        } else {
            // Outside post scope the query's 职能部门名称 is blank, so the scope label is written
            // instead.
            c[1] = scope == StatisticsScope::Departed ? DepartedLabel : NoPostLabel;
        }
        c[2] = employeeNumberText(q.value(f.formal), q.value(f.temporary), q.value(f.number));
        c[3] = text(f.name);
        c[4] = text(f.identity);
        c[5] = text(f.sex);
        c[6] = date(f.born);
        c[7] = text(f.nation);
        c[8] = text(f.origin);
        c[9] = text(f.address);
        c[10] = text(f.mobile);
        c[11] = text(f.marriage);
        c[12] = text(f.political);
        c[13] = text(f.education);
        c[14] = text(f.skill);
        c[15] = text(f.title);
        c[16] = date(f.started);
        c[17] = date(f.joined);
        c[18] = text(f.category);
        c[19] = text(f.trade);
        c[20] = text(f.contractKind);
        c[22] = text(f.salary);
        return row;
    }

    void readRoster(StatisticsResult &result, const db::SqlText &sql)
    {
        db::Query q(sql, QStringLiteral("统计人事信息"));
        // An empty result leaves rows empty and skips the field lookup; otherwise the lookup runs
        // on the first row and serves every row of the do-while.
        if (!q.next())
            return;
        const Fields f = locate(q, result.scope == StatisticsScope::InPost);
        do
            result.rows.push_back(readRow(q, f, result.scope));
        while (q.next());
    }

    QString ratioText(const QString &count, const QString &total)
    {
        // Both values are read back from cell text, and a total reading as zero gives an empty
        // ratio rather than a division. For example, 3 of 12 divides to 0.25 before formatting.
        const double t = plat::vb::val(total);
        if (t == 0)
            return QString();
        return plat::vb::format(plat::vb::val(count) / t, QStringLiteral("0.00%"));
    }

    // A row whose text is too wide for column 1 grows to the lines the text takes.
    void raiseForWrap(plat::GridStore &grid, int row, const QString &text, const plat::TextMeasurer &measurer)
    {
        // The height is the number of lines times the header row's height, plus 90 of padding. A
        // text that fits on one line leaves the row as it is.
        const int lines = wrappedLines(measurer.textWidth(text), grid.colWidth(1));
        if (lines > 1)
            grid.setRowHeight(row, lines * grid.rowHeight(0) + 90);
    }

    void addSummaryRow(plat::GridStore &summary, const QString &name, const QString &total, qint64 count,
        const plat::TextMeasurer &measurer)
    {
        // Data rows start under the two fixed rows, so the first appended row has index 2 and is
        // numbered 1.
        const int row = summary.rows();
        summary.setRows(row + 1);
        summary.setTextMatrix(row, 0, QString::number(row - 1));
        summary.setTextMatrix(row, 1, name);
        if (!name.isEmpty())
            raiseForWrap(summary, row, name, measurer);
        summary.setTextMatrix(row, 2, total);
        summary.setTextMatrix(row, 3, QString::number(count));
        // The ratio is computed from the count and total cells just written.
        summary.setTextMatrix(row, 4, ratioText(summary.textMatrix(row, 3), summary.textMatrix(row, 2)));
    }

} // namespace

void setUpStatisticsRoster(plat::GridStore &roster, const plat::TextMeasurer &measurer)
{
    roster.setFormatString(StatisticsRosterFormat, measurer);
    roster.setFixedRows(1);
    // The four frozen columns are 序, 部门名称, 员工编号 and 员工姓名.
    roster.setFixedCols(4);
    roster.setRowHeightMin(RowHeightMin);
    roster.setMergeCells(plat::merge::Free);
    // Department names too wide for their column get taller rows to wrap into.
    roster.setWordWrap(true);
    roster.setColWidth(StatisticsRosterCols - 1, 0);
    // Only the header row remains; showStatistics adds the data rows.
    roster.setRows(1);
}

void setUpStatisticsSummary(plat::GridStore &summary, const plat::TextMeasurer &measurer)
{
    // showStatistics later trims these rows back to the two fixed rows before appending its own.
    summary.setRows(3);
    summary.setFixedRows(2);
    summary.setFormatString(StatisticsSummaryFormat, measurer);
    summary.setFixedCols(2);
    summary.setRowHeightMin(RowHeightMin);
    summary.setForeColor(SummaryText);
    summary.setBackColorFixed(SummaryFixedBack);
    summary.setBackColorBkg(plat::vbcolor::SysWindowBackground);
    summary.setMergeCells(plat::merge::Free);
    summary.setWordWrap(true);
}

void writeSummaryHeader(plat::GridStore &summary, const plat::TextMeasurer &measurer, double gridWidth)
{
    // Row 1 holds the second-level captions; the column merges below let columns 0 to 2 join with
    // row 0 where the texts match.
    const QStringList second = { QStringLiteral("序"), QStringLiteral("部门"), QStringLiteral("总人数"),
        QStringLiteral("人数"), QStringLiteral("比例") };
    for (int c = 0; c < second.size(); ++c)
        summary.setTextMatrix(1, c, second[c]);
    for (int c = 0; c <= 2; ++c)
        summary.setMergeCol(c, true);
    // Merging rows 0 and 1 lets the repeated caption over columns 3 and 4 show as one cell.
    summary.setMergeRow(0, true);
    summary.setMergeRow(1, true);
    // The two count columns share the group caption over them: together they hold it on its one line
    // (a pixel more than the padding, as the grid rounds its edges to whole pixels).
    const double caption = measurer.textWidth(summary.textMatrix(0, 3)) + 90 + 15;
    // Each count column takes the larger of two widths: 人数 with blanks and padding, or half the
    // padded caption rounded up. A padded caption of 1105 gives ceil(552.5) = 553.
    const int countWidth = int(plat::vb::roundHalfEven(
        std::max(measurer.textWidth(QStringLiteral("    人数    ")) + 90, std::ceil(caption / 2))));
    for (int c = 3; c < summary.cols(); ++c) {
        summary.setColWidth(c, countWidth);
        summary.setColAlignment(c, plat::align::CenterCenter);
    }
    // Column 1 takes what remains of gridWidth after columns 0, 2, 3 and 4 and a further 315. It
    // is set last because it depends on the count widths just set.
    summary.setColWidth(1,
        int(gridWidth - summary.colWidth(0) - summary.colWidth(2) - summary.colWidth(3) - summary.colWidth(4) - 315));
    summary.setColAlignment(1, plat::align::LeftCenter);
}

QStringList countedDepartments(const plat::CheckTree &tree, bool permission, const QString &loginDepartment)
{
    // The login's own department node carries the key "$" followed by its code.
    const QString ownKey = QLatin1Char('$') + loginDepartment;
    QStringList codes;
    // Tree nodes are numbered from 1 to count.
    for (int i = 1; i <= tree.count(); ++i) {
        const plat::TreeNode node = tree.node(i);
        if (!node.checked())
            continue;
        bool counts = permission;
        // Without the permission, a checked node counts only if it or an ancestor is the login's
        // department node, which limits counting to that subtree.
        for (plat::TreeNode n = node; !counts && n; n = n.parent())
            counts = n.key() == ownKey;
        if (!counts)
            continue;
        const QString text = node.text();
        // The code is the node text up to its first blank, so "0102 Sales" gives "0102"; a text
        // without a blank is taken whole.
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        codes << (blank < 0 ? text : text.left(blank));
    }
    return codes;
}

db::SqlText inPostTotalsQuery(const QStringList &departments, bool mainOnly)
{
    // Counts joined rows, one per open post (离岗日期 null) whose holder matches both post and
    // employee. Without mainOnly, an employee holding two posts in one department counts twice.
    db::SqlText sql(
        QStringLiteral("Select Count(员工档案.ID) AS 总人数, 职能部门new.职能部门编号, 职能部门new.职能部门名称")
        + QStringLiteral(" From 员工档案 Inner Join 岗位信息new ON 员工档案.工号 = 岗位信息new.工号")
        + QStringLiteral(" Inner Join 岗位员工new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号")
        + QStringLiteral(" AND 岗位员工new.员工代号 = 岗位信息new.工号")
        + QStringLiteral(" Inner Join 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号")
        + QStringLiteral(" Where 职能部门new.职能部门编号 In ("));
    // Only the placeholders are added, since the brackets sit in the surrounding text; the
    // department codes are bound in list order.
    sql += departmentsIn(departments);
    sql += QStringLiteral(")") + QStringLiteral(" AND 岗位员工new.离岗日期 IS NULL");
    if (mainOnly)
        sql += QStringLiteral(" AND 岗位员工new.主要岗位 = 1");
    sql += QStringLiteral(" Group By 职能部门new.职能部门编号, 职能部门new.职能部门名称");
    return sql;
}

db::SqlText inPostRosterQuery(
    const QStringList &departments, bool mainOnly, const db::SqlText &predicates, const db::SqlDialect &dialect)
{
    // The inner select keeps open postings only and is aliased 岗位信息新 … namely 岗位信息new, so the
    // outer joins and filters, including 主要岗位, refer to it.
    const QString posts
        = QStringLiteral("Select  岗位信息new.工号, 岗位员工new.主要岗位, 岗位信息new.岗位名称, 岗位信息new.岗位代号, ")
        + QStringLiteral("岗位信息new.岗位类别代号 , 岗位信息new.职能部门代号")
        + QStringLiteral(" From 岗位信息new Inner Join 岗位员工new ON 岗位信息new.工号 = 岗位员工new.员工代号")
        + QStringLiteral(" AND 岗位信息new.岗位代号 =岗位员工new.岗位代号")
        + QStringLiteral(" Where 岗位员工new.离岗日期 IS NULL");
    // 统计部门编号 is the posting's department, which readRow stores as the row's department code.
    // 员工档案.* also brings the record's own 岗位编号 and 离职日期.
    db::SqlText sql(QStringLiteral("Select 员工档案.*, 职能部门new.职能部门编号 AS 统计部门编号, "
                                   "职能部门new.职能部门名称,岗位信息new.主要岗位")
        + QStringLiteral(" From 员工档案 Inner Join (") + posts
        + QStringLiteral(") AS 岗位信息new ON 员工档案.工号 = 岗位信息new.工号")
        + QStringLiteral(" Inner Join 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号")
        + QStringLiteral("  Inner Join 岗位类别 ON 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号")
        + QStringLiteral(" Where (职能部门new.职能部门编号 In ("));
    sql += departmentsIn(departments);
    sql += QStringLiteral("))");
    if (mainOnly)
        sql += QStringLiteral(" AND 岗位信息new.主要岗位 = 1");
    // Predicates follow the department and main-post filters; each begins with " AND ", so they
    // extend the Where clause directly.
    sql += predicates;
    // Department code comes first because showStatistics groups consecutive rows by it. The length
    // of 工号 precedes 工号 itself, so "9" sorts before "10".
    sql += QStringLiteral(" ORDER BY 职能部门new.职能部门编号, ") + dialect.len(QStringLiteral("员工档案.工号"))
        + QStringLiteral(", 员工档案.工号");
    return sql;
}

db::SqlText scopeTotalQuery(bool departed)
{
    // The scope total ignores the conditions, so the summary ratio is matching employees over the
    // whole scope.
    return db::SqlText(QStringLiteral("Select COUNT(员工档案.ID) AS 总人数") + ScopeFrom
        + (departed ? QStringLiteral(" Where (岗位编号 Is Null) AND 离职日期 IS Not Null")
                    : QStringLiteral(" Where (岗位编号 Is Null) AND 离职日期 Is Null")));
}

db::SqlText scopeRosterQuery(bool departed, const db::SqlText &predicates)
{
    // 职能部门名称 is selected blank so that both roster queries expose the same name column to locate.
    db::SqlText sql(QStringLiteral("Select 员工档案.*,'' AS 职能部门名称,员工类别.人事部门修改") + ScopeFrom
        + (departed ? QStringLiteral(" Where 岗位编号 Is Null AND  离职日期 Is Not Null")
                    : QStringLiteral(" Where (岗位编号 Is Null) AND 离职日期 Is Null")));
    sql += predicates;
    sql += QStringLiteral(" ORDER BY 员工档案.工号");
    return sql;
}

StatisticsResult readInPost(
    const QStringList &departments, bool mainOnly, const db::SqlText &predicates, const db::SqlDialect &dialect)
{
    StatisticsResult result;
    result.scope = StatisticsScope::InPost;
    {
        // The block closes the totals query before the roster query opens.
        db::Query q(inPostTotalsQuery(departments, mainOnly), QStringLiteral("统计部门总人数"));
        while (q.next()) {
            result.totals.push_back({ q.text(QStringLiteral("职能部门编号")), q.text(QStringLiteral("职能部门名称")),
                q.integer(QStringLiteral("总人数")) });
        }
    }
    readRoster(result, inPostRosterQuery(departments, mainOnly, predicates, dialect));
    return result;
}

StatisticsResult readScope(StatisticsScope scope, const db::SqlText &predicates)
{
    StatisticsResult result;
    result.scope = scope;
    const bool departed = scope == StatisticsScope::Departed;
    {
        db::Query q(scopeTotalQuery(departed), QStringLiteral("统计总人数"));
        // No row leaves scopeTotal at its default.
        if (q.next())
            result.scopeTotal = q.integer(QStringLiteral("总人数"));
    }
    readRoster(result, scopeRosterQuery(departed, predicates));
    return result;
}

QString employeeNumberText(const QVariant &formal, const QVariant &temporary, const QVariant &number)
{
    // The first non-null of the formal number, the temporary number and the plain number is shown.
    const QVariant &chosen = !formal.isNull() ? formal : !temporary.isNull() ? temporary : number;
    if (chosen.isNull())
        return QString();
    const QString text = chosen.toString();
    // An empty or non-digit value is returned as it is.
    bool digits = !text.isEmpty();
    for (const QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        return text;
    // Leading zeros go first, as a number formatted "000000" drops them.
    QString n = text;
    // Leading zeros are stripped, keeping at least one digit, then the text is padded to six.
    // "0042" gives "000042", "000" gives "000000", and "1234567" stays seven digits.
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n.rightJustified(6, QLatin1Char('0'));
}

int wrappedLines(double textWidth, double columnWidth)
{
    // 90 is the same padding that raiseForWrap and writeSummaryHeader add.
    const double w = textWidth + 90;
    if (columnWidth <= 0 || w <= columnWidth)
        return 1;
    // For a column of 100: padded width 250 gives 2 + 1.5, rounded half-even to 4; 350 gives 3 +
    // 1.5, also 4; 300 gives 3 + 1, so 4.
    const double quotient = std::floor(w / columnWidth);
    const bool remainder = std::fmod(w, columnWidth) != 0;
    return int(plat::vb::roundHalfEven(quotient + (remainder ? 1.5 : 1.0)));
}

void showStatistics(plat::GridStore &roster, plat::GridStore &summary, const StatisticsResult &result,
    const plat::TextMeasurer &measurer)
{
    // Both grids are cut back to their header rows, clearing earlier results before the new rows
    // go in.
    roster.setRows(1);
    summary.setRows(2);
    const bool inPost = result.scope == StatisticsScope::InPost;
    const int firstMeasured = inPost ? 2 : 0;
    roster.setRows(1 + int(result.rows.size()));
    for (int i = 0; i < int(result.rows.size()); ++i) {
        const int row = i + 1;
        const StatisticsRow &r = result.rows[size_t(i)];
        roster.setTextMatrix(row, 0, QString::number(row));
        for (int c = 1; c <= LastWrittenCol; ++c) {
            if (c != 21)
                roster.setTextMatrix(row, c, r.cells[size_t(c)]);
        }
        if (row % 2 == 0)
            stripeRow(roster, row, FirstStripedStatCol, LastWrittenCol);
        // Per row, only the scrolling columns are widened; the frozen columns are measured after
        // the loop.
        for (int c = std::max(firstMeasured, roster.fixedCols()); c <= LastWrittenCol; ++c)
            widenColumnToText(roster, c, roster.textMatrix(row, c), measurer);
    }
    // The frozen columns over all rows at once: where their names would fill the grid they give way, so
    // that the scrolling columns keep room. The rows leave the row numbers unmeasured in post scope: a
    // thousand employees need four digits.
    WidenColumnsToTexts(roster, measurer, roster.fixedRows(), 0, 0);
    // In post scope, column 1 holds department names and is left to wrap rather than widen.
    // Elsewhere it holds only the short scope label and is widened along with columns 2 and 3.
    WidenColumnsToTexts(roster, measurer, roster.fixedRows(), std::max(firstMeasured, 1), roster.fixedCols() - 1);

    if (inPost) {
        // A summary row each time the department code changes.
        size_t i = 0;
        // Groups are runs of equal department code, made contiguous by inPostRosterQuery's
        // ordering. A department with no matching row gets no summary row.
        while (i < result.rows.size()) {
            const QString &code = result.rows[i].departmentCode;
            size_t end = i;
            while (end < result.rows.size() && result.rows[end].departmentCode == code)
                ++end;
            QString name, total;
            // A code missing from the totals leaves both name and total empty.
            for (const DepartmentTotal &t : result.totals) {
                if (t.code == code) {
                    name = t.name.trimmed();
                    total = QString::number(t.total);
                    break;
                }
            }
            addSummaryRow(summary, name, total, qint64(end - i), measurer);
            i = end;
        }
        const int last = roster.rows() - 1;
        // Runs of equal department text merge in column 1 and share their height. So only a
        // wrapping text on a row of its own, or on the last row, raises its row; testing row ==
        // last first also avoids reading past the end.
        for (int row = 1; row <= last; ++row) {
            const QString text = roster.textMatrix(row, 1);
            if (wrappedLines(measurer.textWidth(text), roster.colWidth(1)) <= 1)
                continue;
            if (row == last || (text != roster.textMatrix(row - 1, 1) && text != roster.textMatrix(row + 1, 1)))
                raiseForWrap(roster, row, text, measurer);
        }
    } else {
        // Outside post scope, one row with no department name compares all matching rows to the
        // scope total.
        addSummaryRow(summary, QString(), QString::number(result.scopeTotal), qint64(result.rows.size()), measurer);
    }
    // Merging column 1 joins adjacent rows of the same department into one cell.
    roster.setMergeCol(1, true);
}

} // namespace personnel
