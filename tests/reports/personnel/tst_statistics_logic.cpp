/*
 * Tests the personnel statistics report: turning the user's condition switches into SQL predicates
 * or a refusal message, reading the employees of a scope from a fixture database, and rendering
 * the result into a roster grid and a summary grid. The builder cases need no database; the other
 * slots rely on initTestCase loading the fixture and opening it as the default connection first,
 * and emptyScope swaps in an empty database for itself before reopening the fixture. Rendering
 * goes through a fixed-width measurer, so widths and wrapped row heights come out as exact twip
 * counts. The last slot checks which ticked department-tree nodes a user may count.
 */
#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlDialect.h"
#include "platform/grid/GridStore.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/VbColor.h"
#include "reports/personnel/PersonnelCells.h"
#include "reports/personnel/StatisticsConditions.h"
#include "reports/personnel/StatisticsRuns.h"
#include "services/DepartmentTree.h"

#include <QTest>

#include <functional>

using personnel::StatisticsConditions;
using personnel::StatisticsScope;

namespace {

// Every relative date in the builder and boundary cases is counted back from this day, so 20 years
// gives 2004-03-01.
const QDate Today(2024, 3, 1);

// Fixed-width measurer: 100 twips a character.
class FixedMeasurer final : public plat::TextMeasurer
{
public:
    // Fixed widths turn each expected width into a character count: "长宁路1号" is 500 twips, to which
    // the grid adds 90.
    double textWidth(const QString &text) const override { return 100.0 * text.size(); }
    double textHeight(const QString &) const override { return 240; }
};

// One builder row; when the conditions are refused, sql and params are empty and refusal holds the
// exact message, otherwise refusal is empty.
struct BuilderCase
{
    const char *name;
    // Mutates default-built conditions; switches and values are set separately, so a case can set
    // a value without its switch or the reverse.
    std::function<void(StatisticsConditions &)> set;
    StatisticsScope scope;
    QString sql;
    // Compared as strings, dates in yyyy-MM-dd form.
    QStringList params;
    QString refusal;
};

StatisticsConditions none() { return StatisticsConditions {}; }

std::vector<BuilderCase> builderCases()
{
    using S = StatisticsScope;
    // Turns on the switch at index s; the age and seniority setters capture it so every case sets
    // switches the same way.
    auto on = [](StatisticsConditions &c, int s) { c.on[size_t(s)] = true; };
    // Builds a setter for the age condition: position picks a preset band, 6 means custom with
    // from and to as typed text, and -1 means nothing chosen.
    auto age = [on](int p, QString from = {}, QString to = {}) {
        return [=](StatisticsConditions &c) {
            on(c, personnel::AgeSwitch);
            c.agePosition = p;
            c.ageFrom = from;
            c.ageTo = to;
        };
    };
    // Same shape as age, with 7 as the custom position.
    auto seniority = [on](int p, QString from = {}, QString to = {}) {
        return [=](StatisticsConditions &c) {
            on(c, personnel::SenioritySwitch);
            c.seniorityPosition = p;
            c.seniorityFrom = from;
            c.seniorityTo = to;
        };
    };
    // Preset and custom age bands include both ends. Custom text is trimmed, so " 50" reads 50,
    // and age 0 maps to today itself; reversed, non-numeric, empty or out-of-calendar numbers
    // refuse.
    const QString born = QStringLiteral(" AND 出生日期>=? AND 出生日期<=?");
    // Preset seniority bands leave their upper day out: 1-2 years is on or after 2022-03-01 and
    // before 2023-03-01, while the custom band includes both days.
    const QString started = QStringLiteral(" AND 参加工作日期>=? AND 参加工作日期<?");
    // Post category adds a predicate only in the InPost scope; the other scopes ignore it even
    // with no value chosen. Gender switched on with neither option refuses.
    return {
        { "nothing switched on", [](StatisticsConditions &) {}, S::InPost, "", {}, "" },
        { "values without their switch",
            [](StatisticsConditions &c) {
                // Values set while their switches are off add nothing and refuse nothing.
                c.education = QStringList { "本科" };
                c.agePosition = 2;
                c.male = true;
            },
            S::InPost, "", {}, "" },
        { "men", [on](StatisticsConditions &c) { on(c, 0), c.male = true; }, S::InPost, " AND 性别='男'", {}, "" },
        { "women", [on](StatisticsConditions &c) { on(c, 0), c.female = true; }, S::Departed, " AND 性别='女'", {},
            "" },
        { "gender without an option", [on](StatisticsConditions &c) { on(c, 0); }, S::InPost, "", {}, "请选择性别" },
        { "education in list order, untrimmed, apostrophe bound",
            [on](StatisticsConditions &c) {
                // Values are bound in list order and untouched, the leading space and the
                // apostrophe kept.
                on(c, 1), c.education = QStringList { "硕士'研", " 本科" };
            },
            S::InPost, " AND 学历 In(?,?)", { "硕士'研", " 本科" }, "" },
        { "title", [on](StatisticsConditions &c) { on(c, 2), c.title = QStringList { "工程师" }; }, S::InPost,
            " AND 职称 In(?)", { "工程师" }, "" },
        { "skill grade", [on](StatisticsConditions &c) { on(c, 3), c.skillGrade = QStringList { "高级" }; }, S::InPost,
            " AND 技能等级 In(?)", { "高级" }, "" },
        { "trade", [on](StatisticsConditions &c) { on(c, 4), c.trade = QStringList { "电工" }; }, S::WithoutPost,
            " AND 工种 In(?)", { "电工" }, "" },
        { "political status", [on](StatisticsConditions &c) { on(c, 5), c.political = QStringList { "党员" }; },
            S::InPost, " AND 政治面貌 In(?)", { "党员" }, "" },
        { "staff category", [on](StatisticsConditions &c) { on(c, 7), c.staffCategory = QStringList { "临时工" }; },
            S::InPost, " AND 员工类别 In(?)", { "临时工" }, "" },
        { "post category in post",
            [on](StatisticsConditions &c) { on(c, 9), c.postCategory = QStringList { "管理岗" }; }, S::InPost,
            " AND 岗位类别名称 In(?)", { "管理岗" }, "" },
        { "post category ignored without a post", [on](StatisticsConditions &c) { on(c, 9); }, S::WithoutPost, "", {},
            "" },
        { "post category ignored for the departed", [on](StatisticsConditions &c) { on(c, 9); }, S::Departed, "", {},
            "" },
        { "age under 20", age(0), S::InPost, " AND 出生日期>=?", { "2004-03-01" }, "" },
        { "age 20-30", age(1), S::InPost, born, { "1994-03-01", "2004-03-01" }, "" },
        { "age 30-40", age(2), S::InPost, born, { "1984-03-01", "1994-03-01" }, "" },
        { "age 40-50", age(3), S::InPost, born, { "1974-03-01", "1984-03-01" }, "" },
        { "age 50-60", age(4), S::InPost, born, { "1964-03-01", "1974-03-01" }, "" },
        { "age over 60", age(5), S::InPost, " AND 出生日期<?", { "1964-03-01" }, "" },
        { "age custom", age(6, "20", " 50"), S::InPost, born, { "1974-03-01", "2004-03-01" }, "" },
        { "age custom 0 is today", age(6, "0", "16"), S::InPost, born, { "2008-03-01", "2024-03-01" }, "" },
        { "age custom reversed", age(6, "50", "20"), S::InPost, "", {}, "请输入正确的年龄范围" },
        { "age custom not a number", age(6, "2O", "50"), S::InPost, "", {}, "请输入正确的年龄范围" },
        { "age custom empty", age(6, "", "50"), S::InPost, "", {}, "请输入正确的年龄范围" },
        { "age custom beyond the calendar", age(6, "20", "99999"), S::InPost, "", {}, "请输入正确的年龄范围" },
        { "age nothing chosen", age(-1), S::InPost, "", {}, "年龄条件未确定" },
        { "seniority within a year", seniority(0), S::InPost, " AND 参加工作日期>=?", { "2023-03-01" }, "" },
        { "seniority 1-2", seniority(1), S::InPost, started, { "2022-03-01", "2023-03-01" }, "" },
        { "seniority 2-5", seniority(2), S::InPost, started, { "2019-03-01", "2022-03-01" }, "" },
        { "seniority 5-10", seniority(3), S::InPost, started, { "2014-03-01", "2019-03-01" }, "" },
        { "seniority 10-20", seniority(4), S::InPost, started, { "2004-03-01", "2014-03-01" }, "" },
        { "seniority 20-30", seniority(5), S::InPost, started, { "1994-03-01", "2004-03-01" }, "" },
        { "seniority over 30", seniority(6), S::InPost, " AND 参加工作日期<?", { "1994-03-01" }, "" },
        { "seniority custom", seniority(7, "2", "5"), S::InPost, " AND 参加工作日期>=? AND 参加工作日期<=?",
            { "2019-03-01", "2022-03-01" }, "" },
        { "seniority custom reversed", seniority(7, "5", "2"), S::InPost, "", {}, "请输入正确的工龄范围" },
        { "seniority custom not a number", seniority(7, "2", "5年"), S::InPost, "", {}, "请输入正确的工龄范围" },
        { "seniority nothing chosen", seniority(-1), S::Departed, "", {}, "工龄条件没有确定" },
        { "date range",
            [on](StatisticsConditions &c) {
                // The range filters 入职日期 from the first day inclusive to the second exclusive.
                on(c, 10);
                c.rangeFrom = QDate(2009, 5, 27);
                c.rangeTo = QDate(2010, 1, 1);
            },
            S::WithoutPost, " AND 入职日期>=? AND 入职日期<?", { "2009-05-27", "2010-01-01" }, "" },
        { "date range reversed",
            [on](StatisticsConditions &c) {
                // Reversed days are swapped rather than refused, so the parameters still run
                // 2009-05-27 then 2010-01-01.
                on(c, 10);
                c.rangeFrom = QDate(2010, 1, 1);
                c.rangeTo = QDate(2009, 5, 27);
            },
            S::InPost, " AND 入职日期>=? AND 入职日期<?", { "2009-05-27", "2010-01-01" }, "" },
        { "date range of the departed",
            [on](StatisticsConditions &c) {
                // For the departed the range applies to 离职日期; equal days are kept as given, and
                // the boundary test shows such a range matches nobody.
                on(c, 10);
                c.rangeFrom = QDate(2023, 1, 1);
                c.rangeTo = QDate(2023, 1, 1);
            },
            S::Departed, " AND 离职日期>=? AND 离职日期<?", { "2023-01-01", "2023-01-01" }, "" },
        { "first missing value: education before title", [on](StatisticsConditions &c) { on(c, 1), on(c, 2); },
            S::InPost, "", {}, "请在学历列表中选择学历" },
        { "first missing value: trade before age", [on](StatisticsConditions &c) { on(c, 4), on(c, 6); }, S::InPost, "",
            {}, "请在工种列表中选择操作证" },
        { "first missing value: political status", [on](StatisticsConditions &c) { on(c, 5), on(c, 8); }, S::InPost, "",
            {}, "请在政治面貌列表中选择政治面貌" },
        { "first missing value: staff category before post category",
            [on](StatisticsConditions &c) { on(c, 7), on(c, 9); }, S::InPost, "", {},
            "请在员工类别列表中选择员工类别" },
        { "first missing value: post category before seniority", [on](StatisticsConditions &c) { on(c, 8), on(c, 9); },
            S::InPost, "", {}, "请在岗位类别列表中选择岗位类别别" },
        { "first missing value: seniority when post category is not read",
            [on](StatisticsConditions &c) { on(c, 8), on(c, 9); }, S::WithoutPost, "", {}, "工龄条件没有确定" },
        { "a later missing value refuses the whole run",
            [on](StatisticsConditions &c) {
                // Missing values are checked in a fixed order and only the first is reported;
                // gender and education are valid here, yet the unchosen skill grade still refuses
                // and no partial SQL is returned.
                on(c, 0), c.male = true;
                on(c, 1), c.education = QStringList { "本科" };
                on(c, 3);
            },
            S::InPost, "", {}, "请在技能等级列表中选择技能等级" },
        { "all in their order",
            [on](StatisticsConditions &c) {
                // With every switch on, the fragments show their fixed order, which puts post
                // category before seniority and the date range last; parameters follow that same
                // order.
                for (int s = 0; s < personnel::SwitchCount; ++s)
                    on(c, s);
                c.female = true;
                c.education = { "本科" };
                c.title = { "工程师" };
                c.skillGrade = { "高级" };
                c.trade = { "电工" };
                c.political = { "党员", "群众" };
                // Age position 0 gives born on or after 2004-03-01; seniority position 6 gives
                // started before 1994-03-01.
                c.agePosition = 0;
                c.staffCategory = { "正式员工" };
                c.postCategory = { "技术岗" };
                c.seniorityPosition = 6;
                c.rangeFrom = QDate(2000, 1, 1);
                c.rangeTo = QDate(2024, 1, 1);
            },
            S::InPost,
            " AND 性别='女' AND 学历 In(?) AND 职称 In(?) AND 技能等级 In(?) AND 工种 In(?) AND 政治面貌 In(?,?)"
            " AND 出生日期>=? AND 员工类别 In(?) AND 岗位类别名称 In(?) AND 参加工作日期<? AND 入职日期>=? AND "
            "入职日期<?",
            { "本科", "工程师", "高级", "电工", "党员", "群众", "2004-03-01", "正式员工", "技术岗", "1994-03-01",
                "2000-01-01", "2024-01-01" },
            "" },
    };
}

// The in-post run of the fixture's departments, read and rendered.
struct Rendered
{
    // Roster grid, set up with the fixed measurer.
    plat::GridStore roster;
    // Summary grid, whose header is written for a total width of 5565 twips.
    plat::GridStore summary;
    // Sets up both grids and writes the summary header once, before any run is shown.
    Rendered()
    {
        FixedMeasurer m;
        personnel::setUpStatisticsRoster(roster, m);
        personnel::setUpStatisticsSummary(summary, m);
        personnel::writeSummaryHeader(summary, m, 5565);
    }
    void show(const personnel::StatisticsResult &result)
    {
        // Shows into the same grids each call, so widths left by an earlier show or set by the
        // test are the starting point.
        personnel::showStatistics(roster, summary, result, FixedMeasurer());
    }
};

// Reads rows from firstRow to the end, joining the chosen columns with '|', so a row reads like
// "1|办公室|000123|张一".
QStringList rows(const plat::GridStore &g, int firstRow, const QList<int> &cols)
{
    QStringList out;
    for (int r = firstRow; r < g.rows(); ++r) {
        QStringList cells;
        for (int c : cols)
            cells << g.textMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Every department code in the fixture, each parent before its children.
const QStringList AllDepartments = { "01", "0101", "0102", "0103", "0104", "02", "0201", "0202" };

// Column 3 of a result row holds the employee's name; an employee with two posts appears twice.
QStringList names(const personnel::StatisticsResult &r)
{
    QStringList out;
    for (const personnel::StatisticsRow &row : r.rows)
        out << row.cells[3];
    return out;
}

} // namespace

class StatisticsLogicTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void builder_data();
    void builder();
    void boundaries_data();
    void boundaries();
    void inPostRoster_data();
    void inPostRoster();
    void summaryHeaderAndMerges();
    void stripesWidthsAndWraps();
    void wrappedLines_data();
    void wrappedLines();
    void otherScopes_data();
    void otherScopes();
    void emptyScope();
    void countedDepartments_data();
    void countedDepartments();

private:
    // Opened in initTestCase and reopened as the default connection at the end of emptyScope.
    TestDatabase m_db;
};

void StatisticsLogicTest::initTestCase()
{
    // qPrintable puts the database's own error into the failure message.
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/personnel/fixtures/statistics.sql")),
        qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
}

void StatisticsLogicTest::builder_data()
{
    QTest::addColumn<int>("index");
    // Rows carry only an index into builderCases(); builder() rebuilds the list and takes its case
    // from it.
    const std::vector<BuilderCase> cases = builderCases();
    for (int i = 0; i < int(cases.size()); ++i)
        QTest::newRow(cases[size_t(i)].name) << i;
}

void StatisticsLogicTest::builder()
{
    QFETCH(int, index);
    const BuilderCase c = builderCases()[size_t(index)];
    // Starts from default conditions so only the case's setter decides what is on.
    StatisticsConditions conditions = none();
    c.set(conditions);
    const personnel::ConditionPredicates p
        = personnel::buildConditionPredicates(conditions, c.scope, Today, db::SqlDialect(db::SqlDialect::Kind::SQLite));
    QCOMPARE(p.refusal, c.refusal);
    QCOMPARE(p.sql.sql, c.sql);
    QStringList params;
    for (const QVariant &v : p.sql.params)
        params << v.toString();
    QCOMPARE(params, c.params);
    // SQL Server gets its unambiguous day text.
    if (!c.params.isEmpty() && c.params.first().startsWith(QLatin1String("20")) && c.params.first().size() == 10
        && c.params.first()[4] == QLatin1Char('-')) {
        const personnel::ConditionPredicates server = personnel::buildConditionPredicates(
            conditions, c.scope, Today, db::SqlDialect(db::SqlDialect::Kind::SqlServer2005));
        QCOMPARE(server.sql.params.first().toString(), QString(c.params.first()).remove(QLatin1Char('-')));
    }
}

void StatisticsLogicTest::boundaries_data()
{
    QTest::addColumn<int>("switchIndex");
    QTest::addColumn<int>("position");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("listed");
    // 张一 was born on D(60) and started work on D(1); 李二 a day earlier each.
    const QDate none;
    QTest::newRow("50-60岁 takes D(60)") << int(personnel::AgeSwitch) << 4 << none << none
                                         << QStringList { "张一", "张一" };
    QTest::newRow("60岁以上 takes the day before")
        << int(personnel::AgeSwitch) << 5 << none << none << QStringList { "李二" };
    QTest::newRow("1年以内 takes D(1)") << int(personnel::SenioritySwitch) << 0 << none << none
                                        << QStringList { "张一", "张一" };
    QTest::newRow("1-2年 leaves D(1) out")
        << int(personnel::SenioritySwitch) << 1 << none << none << QStringList { "李二" };
    QTest::newRow("the range's upper day is left out") << int(personnel::DateRangeSwitch) << 0 << QDate(2009, 5, 26)
                                                       << QDate(2009, 5, 27) << QStringList { "张一", "张一" };
    QTest::newRow("one day lists nobody")
        << int(personnel::DateRangeSwitch) << 0 << QDate(2009, 5, 27) << QDate(2009, 5, 27) << QStringList {};
}

void StatisticsLogicTest::boundaries()
{
    QFETCH(int, switchIndex);
    QFETCH(int, position);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, listed);
    // Both positions take the row's value and only the switch turned on decides which is read; the
    // range days stay null except in the date-range rows.
    StatisticsConditions c;
    c.on[size_t(switchIndex)] = true;
    c.agePosition = position;
    c.seniorityPosition = position;
    c.rangeFrom = from;
    c.rangeTo = to;
    // Takes the dialect of the open fixture so the predicates match the database that runs them.
    const db::SqlDialect dialect = db::DbConnection().dialect();
    const auto p = personnel::buildConditionPredicates(c, StatisticsScope::InPost, Today, dialect);
    QVERIFY(!p.refused());
    // Only 0101 and 0102 are read, over every post, so 张一 with two posts there is listed twice.
    QCOMPARE(names(personnel::readInPost({ "0101", "0102" }, false, p.sql, dialect)), listed);
}

void StatisticsLogicTest::inPostRoster_data()
{
    // mainOnly keeps only main posts, so 张一's second post row drops out and the numbering closes
    // up.
    QTest::addColumn<bool>("mainOnly");
    QTest::addColumn<QStringList>("roster");
    QTest::addColumn<QStringList>("summary");
    // Two posts, two rows, counted twice; an employee in post without 岗位编号 shows 未入岗 and counts
    // for the department; departments of one name keep their own rows and totals.
    QTest::newRow("every post") << false
                                << QStringList { "1|办公室|000123|张一", "2|办公室|000045|李二", "3|综合组|000123|张一",
                                       "4|未入岗|000042|王三", "5|财务部|000007|周七", "6|综合组|A7|赵四",
                                       "7|综合组|000005|钱五", "8|综合组|000006|孙六" }
                                << QStringList { "1|办公室|2|2|100.00%", "2|综合组|2|2|100.00%", "3|财务部|1|1|100.00%",
                                       "4|综合组|1|1|100.00%", "5|综合组|1|1|100.00%", "6|综合组|1|1|100.00%" };
    QTest::newRow("main posts only") << true
                                     << QStringList { "1|办公室|000123|张一", "2|办公室|000045|李二",
                                            "3|未入岗|000042|王三", "4|财务部|000007|周七", "5|综合组|A7|赵四",
                                            "6|综合组|000005|钱五", "7|综合组|000006|孙六" }
                                     << QStringList { "1|办公室|2|2|100.00%", "2|未入岗|1|1|100.00%",
                                            "3|财务部|1|1|100.00%", "4|综合组|1|1|100.00%", "5|综合组|1|1|100.00%",
                                            "6|综合组|1|1|100.00%" };
}

void StatisticsLogicTest::inPostRoster()
{
    QFETCH(bool, mainOnly);
    QFETCH(QStringList, roster);
    QFETCH(QStringList, summary);
    Rendered r;
    // Empty predicates read everyone in post in the listed departments.
    r.show(personnel::readInPost(AllDepartments, mainOnly, {}, db::DbConnection().dialect()));
    QCOMPARE(rows(r.roster, 1, { 0, 1, 2, 3 }), roster);
    // The summary names the department by its code's name, whatever its rows show.
    QStringList expected = summary;
    if (mainOnly)
        expected[1] = QStringLiteral("2|综合组|1|1|100.00%");
    // Summary data starts at row 2 below the two header rows; the ratio is matched over total with
    // two decimals.
    QCOMPARE(rows(r.summary, 2, { 0, 1, 2, 3, 4 }), expected);

    // The other columns of 张一's row, dates as dates, money as text; 21 and 23 never written.
    QCOMPARE(rows(r.roster, 1, { 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 }).first(),
        QStringLiteral(
            "310101196403010011|男|1964-03-01|汉|上海|长宁路1号|13900000001|已婚|党员|本科|高级|工程师|2023-03-01|"
            "2009-05-26|正式员工|电工|固定期限||5000.5|"));
    QCOMPARE(r.roster.textMatrix(2, 22), QString());
}

void StatisticsLogicTest::summaryHeaderAndMerges()
{
    Rendered r;
    const plat::GridStore &s = r.summary;
    // Before any show the summary holds its two header rows and one empty row.
    QCOMPARE(rows(s, 0, { 0, 1, 2, 3, 4 }),
        QStringList(
            { "序 |部门|总人数|符合条件人员数量及比例|符合条件人员数量及比例", "序|部门|总人数|人数|比例", "||||" }));
    QCOMPARE(s.fixedRows(), 2);
    QCOMPARE(s.fixedCols(), 2);
    QCOMPARE(s.backColorFixed(), plat::vbcolor::rgb(206, 225, 247));
    QCOMPARE(s.foreColor(), plat::vbcolor::rgb(0, 0, 255));
    // 部门 and 总人数 span both header rows, one heading over 人数 and 比例, "序 " and "序" apart.
    QCOMPARE(s.mergedArea(0, 1), (plat::GridArea { 0, 1, 1, 1 }));
    QCOMPARE(s.mergedArea(1, 2), (plat::GridArea { 0, 2, 1, 2 }));
    QCOMPARE(s.mergedArea(0, 4), (plat::GridArea { 0, 3, 0, 4 }));
    QCOMPARE(s.mergedArea(1, 0), (plat::GridArea { 1, 0, 1, 0 }));
    QCOMPARE(s.colWidth(3), 1090); // "    人数    " + 90
    QCOMPARE(s.colWidth(4), 1090);
    QCOMPARE(s.colAlignment(3), plat::align::CenterCenter);
    // 部门 takes what is left of the 5565 twips after the other four columns and 315 twips more.
    QCOMPARE(s.colWidth(1), 5565 - s.colWidth(0) - s.colWidth(2) - 2 * 1090 - 315);

    // Adjacent departments of one name and total join in 部门 and 总人数.
    r.show(personnel::readInPost({ "0201", "0202", "0101" }, false, {}, db::DbConnection().dialect()));
    QCOMPARE(rows(s, 2, { 1, 2 }), QStringList({ "办公室|2", "综合组|1", "综合组|1" }));
    QCOMPARE(s.mergedArea(3, 1), (plat::GridArea { 3, 1, 4, 1 }));
    QCOMPARE(s.mergedArea(3, 2), (plat::GridArea { 3, 2, 4, 2 }));
    QCOMPARE(s.mergedArea(3, 0), (plat::GridArea { 3, 0, 3, 0 }));
}

void StatisticsLogicTest::stripesWidthsAndWraps()
{
    Rendered r;
    plat::GridStore &g = r.roster;
    // Column 23 is hidden at width 0 and is neither striped nor written.
    QCOMPARE(g.cols(), 24);
    QCOMPARE(g.fixedCols(), 4);
    QCOMPARE(g.colWidth(23), 0);
    QCOMPARE(g.rowHeightMin(), 270);
    // A narrow 部门名称 column makes the names wrap.
    g.setColWidth(1, 250);
    g.setColWidth(9, 50);
    r.summary.setColWidth(1, 250);
    r.show(personnel::readInPost(AllDepartments, false, {}, db::DbConnection().dialect()));

    // Striping starts with the second data row and covers the non-fixed columns 4 to 22; fixed
    // columns and the hidden column keep their colour.
    QCOMPARE(g.cellBackColorAt(2, 4), personnel::StripeColour);
    QCOMPARE(g.cellBackColorAt(2, 22), personnel::StripeColour);
    QVERIFY(g.cellBackColorAt(2, 3) != personnel::StripeColour);
    QVERIFY(g.cellBackColorAt(1, 10) != personnel::StripeColour);
    QVERIFY(g.cellBackColorAt(2, 23) != personnel::StripeColour);
    // Columns from 2 on grow to their widest text + 90; 部门名称 keeps its width.
    QCOMPARE(g.colWidth(9), 590); // 长宁路1号
    QCOMPARE(g.colWidth(4), 1890);
    QCOMPARE(g.colWidth(1), 250);
    // 部门名称 merges equal neighbouring cells, which is why only rows differing from both neighbours
    // grow.
    QVERIFY(g.mergeCol(1));

    // "办公室" (390 twips) needs 2 lines: raised where it differs from both neighbours, and the last row.
    const int twoLines = 2 * g.rowHeight(0) + 90;
    QList<int> raised;
    for (int row = 1; row < g.rows(); ++row) {
        if (g.rowHeight(row) == twoLines)
            raised << row;
    }
    QCOMPARE(raised, QList<int>({ 3, 4, 5, 8 }));
    // The summary's 部门 column shares the 250-twip width, so every data row there needs two lines.
    for (int row = 2; row < r.summary.rows(); ++row)
        QCOMPARE(r.summary.rowHeight(row), 2 * r.summary.rowHeight(0) + 90);

    // A second run with short texts narrows nothing.
    g.setColWidth(5, 3000);
    r.show(personnel::readInPost({ "0103" }, false, {}, db::DbConnection().dialect()));
    // One employee in 0103: the header plus one roster row, and one summary data row below its two
    // header rows.
    QCOMPARE(g.rows(), 2);
    QCOMPARE(g.colWidth(5), 3000);
    QCOMPARE(g.colWidth(9), 590);
    QCOMPARE(r.summary.rows(), 3);
}

void StatisticsLogicTest::wrappedLines_data()
{
    QTest::addColumn<double>("text");
    QTest::addColumn<double>("column");
    QTest::addColumn<int>("lines");
    // The column is 300 twips throughout; the rows pin the counts, with 610, 810 and 910 all
    // giving 4.
    QTest::newRow("fits exactly") << 210.0 << 300.0 << 1;
    QTest::newRow("one with a remainder") << 310.0 << 300.0 << 2;
    QTest::newRow("two without") << 510.0 << 300.0 << 3;
    QTest::newRow("two with a remainder") << 610.0 << 300.0 << 4;
    QTest::newRow("three without") << 810.0 << 300.0 << 4;
    QTest::newRow("three with a remainder") << 910.0 << 300.0 << 4;
}

void StatisticsLogicTest::wrappedLines()
{
    QFETCH(double, text);
    QFETCH(double, column);
    QFETCH(int, lines);
    QCOMPARE(personnel::wrappedLines(text, column), lines);
}

void StatisticsLogicTest::otherScopes_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("women");
    QTest::addColumn<QStringList>("roster");
    QTest::addColumn<QString>("summary");
    QTest::newRow("without a post") << int(StatisticsScope::WithoutPost) << false
                                    << QStringList { "1|未入岗|000011|未一", "2|未入岗|000012|未二",
                                           "3|未入岗|000013|未三", "4|未入岗|000014|未四", "5|未入岗|000015|未五",
                                           "6|未入岗|000016|未六", "7|未入岗|000017|未七", "8|未入岗|000042|王三" }
                                    << "1||8|8|100.00%";
    QTest::newRow("without a post, one of eight")
        << int(StatisticsScope::WithoutPost) << true << QStringList { "1|未入岗|000011|未一" } << "1||8|1|12.50%";
    QTest::newRow("departed") << int(StatisticsScope::Departed) << false
                              << QStringList { "1|离职|000021|离一", "2|离职|000022|离二" } << "1||2|2|100.00%";
    QTest::newRow("departed women") << int(StatisticsScope::Departed) << true << QStringList { "1|离职|000022|离二" }
                                    << "1||2|1|50.00%";
}

void StatisticsLogicTest::otherScopes()
{
    QFETCH(int, scope);
    QFETCH(bool, women);
    QFETCH(QStringList, roster);
    QFETCH(QString, summary);
    // female is always set but only read when the gender switch is on, so the rows without women
    // list the whole scope.
    StatisticsConditions c;
    c.on[personnel::GenderSwitch] = women;
    c.female = true;
    const auto p = personnel::buildConditionPredicates(c, StatisticsScope(scope), Today, db::DbConnection().dialect());
    Rendered r;
    // Narrowed first so the check below sees it refitted: one character, 100 twips, plus 90.
    r.roster.setColWidth(0, 10);
    r.show(personnel::readScope(StatisticsScope(scope), p.sql));
    QCOMPARE(rows(r.roster, 1, { 0, 1, 2, 3 }), roster);
    // These scopes give one summary line with no department name: the total in scope, those
    // matched and the ratio, 1 of 8 being 12.50%.
    QCOMPARE(rows(r.summary, 2, { 0, 1, 2, 3, 4 }), QStringList { summary });
    // Widths fit from column 0 on in these scopes.
    QCOMPARE(r.roster.colWidth(0), 190);
}

void StatisticsLogicTest::emptyScope()
{
    // An empty database as the default connection: the departed scope then gives only the roster
    // header and a summary row of zeros with the ratio left blank.
    TestDatabase empty;
    QVERIFY(empty.openAsDbConnection());
    Rendered r;
    r.show(personnel::readScope(StatisticsScope::Departed, {}));
    QCOMPARE(r.roster.rows(), 1);
    QCOMPARE(rows(r.summary, 2, { 0, 1, 2, 3, 4 }), QStringList { "1||0|0|" });
    // Puts the fixture back as the default connection for the slots that run after this one.
    QVERIFY(m_db.openAsDbConnection());
}

void StatisticsLogicTest::countedDepartments_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("permission");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("counted");
    // Ticked keys are "$" plus the department code; counted codes come back in tree order, not
    // tick order.
    QTest::newRow("with the permission every tick, in node order")
        << QStringList { "$0202", "$0101", "$02" } << true << "0101" << QStringList { "0101", "02", "0202" };
    // Without the permission only ticked nodes at or beneath the node whose code equals the login
    // count; a login like "020" that only prefixes 0201 matches nothing.
    QTest::newRow("without: a child of the own department counts, the own node unticked")
        << QStringList { "$0101", "$0201" } << false << "01" << QStringList { "0101" };
    QTest::newRow("without: the own node and beneath")
        << QStringList { "$02", "$0201", "$0101" } << false << "02" << QStringList { "02", "0201" };
    QTest::newRow("without: nothing of the own") << QStringList { "$0101" } << false << "02" << QStringList {};
    QTest::newRow("without: the exact code only") << QStringList { "$0201" } << false << "020" << QStringList {};
}

void StatisticsLogicTest::countedDepartments()
{
    QFETCH(QStringList, ticked);
    QFETCH(bool, permission);
    QFETCH(QString, login);
    QFETCH(QStringList, counted);
    // Check boxes are switched on before the tree is built, and nodes are ticked by key
    // afterwards.
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    DepartmentTree(DepartmentTree::ByCode).BuildDepartmentTree(tree);
    for (const QString &key : ticked)
        tree.nodeByKey(key).setChecked(true);
    QCOMPARE(personnel::countedDepartments(tree, permission, login), counted);
}

QTEST_MAIN(StatisticsLogicTest)
#include "tst_statistics_logic.moc"
