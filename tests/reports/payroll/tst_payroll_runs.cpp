/*
 * Tests the payroll report against a test database that is loaded once from a SQL fixture. It
 * covers building the pay-item tree, reading pay items, running each view, refusing bad
 * conditions, binding quoted values, failing on a broken statement, and the SQL Server text of the
 * employee statement. Each test reopens the connection in init, then passes db::DbConnection() to
 * the payroll calls. Run results are drawn into a GridStore, flattened to text by dump, and
 * compared with expected lists. Tests that change the schema or add rows undo those changes
 * themselves.
 */
#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlDialect.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "reports/payroll/PayItemTree.h"
#include "reports/payroll/PayrollRun.h"

#include <QFile>
#include <QFont>
#include <QSqlQuery>
#include <QTest>

using payroll::PayItem;
using payroll::PayrollConditions;
using payroll::PayrollView;

// Lets PayrollView serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(PayrollView)

namespace {

// Maps an item code to the PayItem that conditions() puts into a request. The third field joins
// code and name with a space, and that text becomes the column header, as in "9:1 基本工资".
const std::map<QString, PayItem> knownItems {
    { "1", { "1", "基本工资", "1 基本工资" } },
    { "2", { "2", "奖金", "2 奖金" } },
    { "10", { "10", "个人所得税", "10 个人所得税" } },
};

// Builds a request from plain strings. Department codes double as keys. Item codes must be keys of
// knownItems, because at() throws std::out_of_range for any other code. Dates use the yyyy-MM-dd
// format, and text that does not match yields a null QDate.
PayrollConditions conditions(
    const QStringList &departments, const QStringList &items, const QString &from, const QString &to)
{
    PayrollConditions c;
    c.departmentCodes = departments;
    c.departmentKeys = departments;
    for (const QString &code : items)
        c.items.push_back(knownItems.at(code));
    c.from = QDate::fromString(from, "yyyy-MM-dd");
    c.to = QDate::fromString(to, "yyyy-MM-dd");
    return c;
}

// The grid as the user reads it: fixed columns and merging, the header texts with their alignment
// codes, then each row's cells.
QStringList dump(const plat::GridStore &g)
{
    QStringList out;
    // The first line records layout flags. Summary, for example, gives "fixed 3 merge 0 col1
    // false".
    out << QStringLiteral("fixed %1 merge %2 col1 %3")
               .arg(g.fixedCols())
               .arg(g.mergeCells())
               .arg(g.mergeCol(1) ? "true" : "false");
    QStringList header;
    // Row 0 is the header; each cell becomes "alignment:text", with the text trimmed.
    for (int c = 0; c < g.cols(); ++c)
        header << QStringLiteral("%1:%2").arg(g.colAlignment(c)).arg(g.textMatrix(0, c).trimmed());
    out << header.join(QLatin1Char('|'));
    // Data rows start at 1 and are left untrimmed, so an empty cell shows as nothing between two
    // bars, as in "200.00||".
    for (int r = 1; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Writes each node as key<parent=text/image. For example, "X01<FA=01 一/2" is item 01 under class
// node FA with image 2, while class nodes have an empty parent and image 1.
QStringList nodeList(const std::vector<payroll::PayItemNode> &nodes)
{
    QStringList out;
    for (const auto &n : nodes)
        out << QStringLiteral("%1<%2=%3/%4").arg(n.key, n.parentKey, n.text).arg(n.image);
    return out;
}

} // namespace

class PayrollRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void payItemNodes_data();
    void payItemNodes();
    void payItemQueryOrdersByCodeLength();
    void runs_data();
    void runs();
    void refusalsInOrder_data();
    void refusalsInOrder();
    void apostrophesAreBound();
    void failingStatementThrowsBeforeAnyResult();
    void sqlServerTextOfTheEmployeeStatement();

private:
    // One database serves every test; the fixture is loaded only once, in initTestCase.
    TestDatabase m_db;
};

// The fixture path comes from the ORV_SOURCE_DIR definition. The whole file is read as UTF-8 and
// run in a single exec call, and nothing loads if the database is invalid.
void PayrollRunsTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/payroll/fixtures/payroll.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY2(m_db.exec(QString::fromUtf8(fixture.readAll())), qPrintable(m_db.lastError()));
}

void PayrollRunsTest::init() { QVERIFY(m_db.openAsDbConnection()); }

void PayrollRunsTest::payItemNodes_data()
{
    QTest::addColumn<QStringList>("rows"); // "class,className,item,itemName"; class "-" for NULL
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("consecutive classes") << QStringList { "A,甲,01,一", "A,甲,02,二", "B,乙,03,三" }
                                         << QStringList { "FA<=A 甲/1", "X01<FA=01 一/2", "X02<FA=02 二/2",
                                                "FB<=B 乙/1", "X03<FB=03 三/2" };
    // When class A returns after B, item 03 is attached to the existing FA node instead of a new
    // one, so each class node appears once.
    QTest::addRow("a class coming back") << QStringList { "A,甲,01,一", "B,乙,02,二", "A,甲,03,三" }
                                         << QStringList { "FA<=A 甲/1", "X01<FA=01 一/2", "FB<=B 乙/1",
                                                "X02<FB=02 二/2", "X03<FA=03 三/2" };
    // Rows with a NULL class go under the node FGDS, whose text is "GDS 个人调节税". Here that node
    // comes first because the first row has no class, and later classless rows join it.
    QTest::addRow("two classless items") << QStringList { "-,,1,个税", "A,甲,2,二", "-,,3,调节" }
                                         << QStringList { "FGDS<=GDS 个人调节税/1", "X1<FGDS=1 个税/2", "FA<=A 甲/1",
                                                "X2<FA=2 二/2", "X3<FGDS=3 调节/2" };
    // Rows come in the query's order: "2" before "10", "9" before "01".
    QTest::addRow("code length order kept")
        << QStringList { "A,甲,2,二", "A,甲,9,九", "A,甲,01,零一", "A,甲,10,十" }
        << QStringList { "FA<=A 甲/1", "X2<FA=2 二/2", "X9<FA=9 九/2", "X01<FA=01 零一/2", "X10<FA=10 十/2" };
    // Spaces around the class, code and names are trimmed, so "A  " and "A" share the node FA.
    QTest::addRow("padded codes and names") << QStringList { "A  ,甲 , 7 , 七 ", "A,甲,8,八" }
                                            << QStringList { "FA<=A 甲/1", "X7<FA=7 七/2", "X8<FA=8 八/2" };
    // Empty input gives no nodes at all.
    QTest::addRow("no items") << QStringList {} << QStringList {};
}

void PayrollRunsTest::payItemNodes()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    std::vector<payroll::PayItemRow> input;
    // Each row must have four comma-separated fields, because f[3] is indexed directly. A class of
    // "-" becomes a null QVariant.
    for (const QString &row : rows) {
        const QStringList f = row.split(QLatin1Char(','));
        input.push_back({ f[0] == "-" ? QVariant() : QVariant(f[0]), f[1], f[2], f[3] });
    }
    QCOMPARE(nodeList(payroll::payItemNodes(input)), expected);
}

// Reads the fixture's items in query order, which is by code length and then by code, giving 1, 2,
// 10. The item with a NULL class prints as "10/" because a null QVariant converts to an empty
// string.
void PayrollRunsTest::payItemQueryOrdersByCodeLength()
{
    QStringList codes;
    for (const auto &row : payroll::readPayItems())
        codes << row.itemCode + "/" + row.classCode.toString();
    QCOMPARE(codes, (QStringList { "1/01", "2/02", "10/" }));
}

void PayrollRunsTest::runs_data()
{
    QTest::addColumn<PayrollView>("view");
    QTest::addColumn<QStringList>("departments");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");

    // Each ticked department with its own code only; 30 has no amounts and gets no row; 20's gross and
    // net cover its lines without an employee record and skip the NULL month.
    QTest::addRow("summary, three months")
        << PayrollView::Summary << QStringList { "10", "1001", "30", "20" } << QStringList { "1", "2", "10" }
        << "2024-01-20"
        << "2024-03-05"
        << QStringList { "fixed 3 merge 0 col1 false",
               "1:序|1:部门名称|1:人数|9:1 基本工资|9:2 奖金|9:10 个人所得税|9:应发金额|7:实发金额",
               "1|财务部||3700.00|300.00|310.00|4000.00|3690.00", "2|会计组||2400.00|0.00|300.00|2400.00|2100.00",
               "3|工程部||4500.00|600.00|750.00|3400.00|2900.00", "4|合计||10600.00|900.00|1360.00|9800.00|8690.00" };
    // From-date after to-date is not refused in Summary, but it yields only the header: no data
    // rows and not even a total row.
    QTest::addRow("summary, reversed range")
        << PayrollView::Summary << QStringList { "10" } << QStringList { "1" } << "2024-03-01"
        << "2024-01-31"
        << QStringList { "fixed 3 merge 0 col1 false", "1:序|1:部门名称|1:人数|9:1 基本工资|9:应发金额|7:实发金额" };
    // With no department ticked, Summary produces just the header row.
    QTest::addRow("summary, no department")
        << PayrollView::Summary << QStringList {} << QStringList { "2" } << "2024-01-01"
        << "2024-03-01"
        << QStringList { "fixed 3 merge 0 col1 false", "1:序|1:部门名称|1:人数|9:2 奖金|9:应发金额|7:实发金额" };
    // Gross and net add up the distinct lines over the months; E9 has no employee record; E3 comes
    // under both of his departments.
    QTest::addRow("employees, three months")
        << PayrollView::Employee << QStringList { "10", "20" } << QStringList { "1", "10" } << "2024-01-01"
        << "2024-03-31"
        << QStringList { "fixed 3 merge 3 col1 true",
               "4:序|1:部门名称|1:员工编号|1:员工姓名|9:1 基本工资|7:10 个人所得税|7:应发金额|7:实发金额",
               "1|财务部|E1|张三|2800.00|310.00|3100.00|2790.00", "2|财务部|E3|王五|900.00|0.00|900.00|900.00",
               "3|工程部|E3|王五|3000.00|600.00|2400.00|2000.00", "4|合计|||6700.00|910.00|6400.00|5690.00" };
    // Both dates fall in March, in reverse order, and only March's amounts come back. E1's base
    // pay is 1000.00 here against 2800.00 over three months.
    QTest::addRow("employees, one month")
        << PayrollView::Employee << QStringList { "10" } << QStringList { "1" } << "2024-03-31"
        << "2024-03-01"
        << QStringList { "fixed 3 merge 3 col1 true",
               "4:序|1:部门名称|1:员工编号|1:员工姓名|9:1 基本工资|7:应发金额|7:实发金额",
               "1|财务部|E1|张三|1000.00|1100.00|990.00", "2|财务部|E3|王五|300.00|300.00|300.00",
               "3|合计|||1300.00|1400.00|1290.00" };
    // Department 30 has no amounts, so neither an employee row nor a total row appears.
    QTest::addRow("employees, none") << PayrollView::Employee << QStringList { "30" } << QStringList { "1" }
                                     << "2024-01-01"
                                     << "2024-03-01"
                                     << QStringList {
                                            "fixed 3 merge 3 col1 true",
                                            "4:序|1:部门名称|1:员工编号|1:员工姓名|9:1 基本工资|7:应发金额|7:实发金额"
                                        };
    // Months without sheets get no row; gross and net count lines without an employee record.
    QTest::addRow("months") << PayrollView::Month << QStringList { "10", "20" } << QStringList { "1", "2" }
                            << "2023-12-31"
                            << "2024-04-01"
                            << QStringList { "fixed 2 merge 3 col1 true",
                                   "4:序|1:年月|9:1 基本工资|7:2 奖金|7:应发金额|7:实发金额",
                                   "1|202401|2200.00|300.00|3000.00|2650.00", "2|202402|2200.00|300.00|3000.00|2650.00",
                                   "3|202403|2300.00|300.00|1400.00|1290.00", "4|合计|6700.00|900.00|7400.00|6590.00" };
    // A NULL gross and net show as empty cells in the month row, while the total row shows 0.00
    // for them.
    QTest::addRow("month with NULL gross and net")
        << PayrollView::Month << QStringList { "20" } << QStringList { "2" } << "2024-03-31"
        << "2024-03-01"
        << QStringList { "fixed 2 merge 3 col1 true", "4:序|1:年月|9:2 奖金|7:应发金额|7:实发金额", "1|202403|200.00||",
               "2|合计|200.00|0.00|0.00" };
}

// Each case must pass refusal() first, since only accepted conditions reach runPayroll. The total
// row sums the rows above it; for example, Summary's base pay is 3700 + 2400 + 4500 = 10600.00.
void PayrollRunsTest::runs()
{
    QFETCH(PayrollView, view);
    QFETCH(QStringList, departments);
    QFETCH(QStringList, items);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);

    const PayrollConditions c = conditions(departments, items, from, to);
    QVERIFY(!payroll::refusal(view, c));
    const payroll::PayrollResult result = payroll::runPayroll(view, c, db::DbConnection());
    plat::GridStore grid;
    // The grid gets the view's starting format before showPayrollResult draws the result into it.
    grid.setFormatString(payroll::initialFormatString(view));
    const plat::FontMeasurer measurer { QFont() };
    payroll::showPayrollResult(grid, result, measurer);
    QCOMPARE(dump(grid), expected);
    // Every figure fits its column: no leading digit is cut off.
    for (int r = 1; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c)
            QVERIFY(grid.colWidth(c) >= measurer.textWidth(grid.textMatrix(r, c)));
    }
}

void PayrollRunsTest::refusalsInOrder_data()
{
    QTest::addColumn<PayrollView>("view");
    QTest::addColumn<QStringList>("departments");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("refusal"); // text/style/title, "" for none

    // The item refusal has the same text, style and title in every view.
    const QString noItem = QStringLiteral("请选择工资项目！/64/提醒");
    // With neither departments nor items, Month names the department first, so department is
    // checked before items.
    QTest::addRow("month: department first") << PayrollView::Month << QStringList {} << QStringList {} << "2023-01-01"
                                             << QStringLiteral("请选择部门！/64/提示！");
    QTest::addRow("month: then items") << PayrollView::Month << QStringList { "10" } << QStringList {} << "2023-01-01"
                                       << noItem;
    // To-date 2024-01-31 falls in a month before the fixed from-date 2024-02-29, so the range is
    // refused. This refusal carries style 0 and an empty title.
    QTest::addRow("month: then the range") << PayrollView::Month << QStringList { "10" } << QStringList { "1" }
                                           << "2024-01-31" << QStringLiteral("选择日期有误，请重新选择！/0/");
    // 2024-02-01 lies before 2024-02-29 but in the same month, and it is accepted.
    QTest::addRow("month: same month, days ignored")
        << PayrollView::Month << QStringList { "10" } << QStringList { "1" } << "2024-02-01" << QString();
    QTest::addRow("summary: no department is no refusal")
        << PayrollView::Summary << QStringList {} << QStringList { "1" } << "2023-01-01" << QString();
    // Summary needs no department, but still refuses an empty item list.
    QTest::addRow("summary: no item") << PayrollView::Summary << QStringList {} << QStringList {} << "2024-02-01"
                                      << noItem;
    QTest::addRow("employee: no item") << PayrollView::Employee << QStringList { "10" } << QStringList {}
                                       << "2024-02-01" << noItem;
}

void PayrollRunsTest::refusalsInOrder()
{
    QFETCH(PayrollView, view);
    QFETCH(QStringList, departments);
    QFETCH(QStringList, items);
    QFETCH(QString, to);
    QFETCH(QString, refusal);
    // Every case uses 2024-02-29 as the from-date, so only the to-date decides the range check.
    const auto r = payroll::refusal(view, conditions(departments, items, "2024-02-29", to));
    QCOMPARE(r ? QStringLiteral("%1/%2/%3").arg(r->text).arg(r->style).arg(r->title) : QString(), refusal);
}

void PayrollRunsTest::apostrophesAreBound()
{
    // Quotes are doubled inside these literals, so the stored codes are 5'0 and 7' and the names
    // contain O'.
    QVERIFY(m_db.exec(QStringList {
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('5''0', 'O''Neil部', '1')",
        "INSERT INTO 工资项目 VALUES ('7''', 'O''Brien补贴', '01')",
        "INSERT INTO 工资单明细 VALUES (901, 'S1', '5''0', 10, 9)",
        "INSERT INTO 工资单项目明细 (明细ID, 部门编号, 员工编号, 工资项目编号, 金额) VALUES (901, '5''0', 'E4', '7''', "
        "10)" }));
    PayrollConditions c = conditions({ "5'0" }, {}, "2024-01-01", "2024-01-31");
    // Item 7' is pushed directly because conditions() only accepts codes found in knownItems.
    c.items.push_back({ "7'", "O'Brien补贴", "7' O'Brien补贴" });
    for (PayrollView view : { PayrollView::Summary, PayrollView::Employee, PayrollView::Month }) {
        const payroll::PayrollResult result = payroll::runPayroll(view, c, db::DbConnection());
        // Two rows means one data row plus the total. The row carries the 10 inserted for 7' as
        // 10.00, and the header carries the quoted name.
        QCOMPARE(int(result.rows.size()), 2);
        QVERIFY(result.formatString.contains("7' O'Brien补贴"));
        QVERIFY(result.rows[0].contains("10.00"));
    }
    // Columns 1 to 3 of the employee row hold the department name, the employee code and the name
    // read for E4.
    QCOMPARE(payroll::runPayroll(PayrollView::Employee, c, db::DbConnection()).rows[0].mid(1, 3),
        (QStringList { "O'Neil部", "E4", "007" }));
    // Removes child rows before their parents, undoing the inserts above.
    QVERIFY(m_db.exec(
        QStringList { "DELETE FROM 工资单项目明细 WHERE 明细ID = 901", "DELETE FROM 工资单明细 WHERE 明细ID = 901",
            "DELETE FROM 工资项目 WHERE 项目编号 = '7'''", "DELETE FROM 职能部门new WHERE 职能部门编号 = '5''0'" }));
}

void PayrollRunsTest::failingStatementThrowsBeforeAnyResult()
{
    QSqlQuery q(db::DbConnection().database());
    // Renaming 工资单 makes every statement that reads it fail.
    QVERIFY(q.exec("ALTER TABLE 工资单 RENAME TO 工资单_x"));
    bool thrown = false;
    try {
        payroll::runPayroll(
            PayrollView::Month, conditions({ "10" }, { "1" }, "2024-01-01", "2024-03-01"), db::DbConnection());
    } catch (const db::DbError &) {
        thrown = true;
    }
    // The table is renamed back before thrown is checked, so a failed check cannot leave later
    // tests without 工资单.
    QVERIFY(q.exec("ALTER TABLE 工资单_x RENAME TO 工资单"));
    QVERIFY(thrown);
}

// Every value in the SQL Server text is a ? placeholder. The parameters follow placeholder order:
// the two item codes for the CASE columns s1 and s2, the department for WHERE, the from and to
// months as yyyyMM, and the department again for the join.
void PayrollRunsTest::sqlServerTextOfTheEmployeeStatement()
{
    const db::SqlDialect server(db::SqlDialect::Kind::SqlServer2005);
    const db::SqlText text
        = payroll::employeeQuery(server, { knownItems.at("1"), knownItems.at("10") }, "10", "202401", "202403");
    QCOMPARE(text.sql,
        QStringLiteral(
            "Select 职能部门new.职能部门名称,A.员工编号,员工档案.姓名,Sum(A.s1) AS s1,Sum(A.s2) AS s2,"
            "Sum(L.应发金额) as 应发金额,Sum(L.实发金额) as 实发金额"
            " From (Select 工资单项目明细.员工编号,工资单项目明细.明细ID,"
            " SUM(CASE 工资单项目明细.工资项目编号 WHEN ? THEN 工资单项目明细.金额 ELSE 0 END) AS s1,"
            " SUM(CASE 工资单项目明细.工资项目编号 WHEN ? THEN 工资单项目明细.金额 ELSE 0 END) AS s2"
            " From 工资单项目明细 Inner Join 工资单明细 ON 工资单项目明细.明细ID=工资单明细.明细ID"
            " Inner Join  工资单 ON 工资单明细.工资单编号=工资单.工资单编号"
            " Where 工资单项目明细.部门编号=? AND 工资单.年月 Between ? AND ?"
            " Group by 工资单项目明细.员工编号,工资单项目明细.明细ID) A"
            " Inner Join 工资单明细 L ON L.明细ID=A.明细ID"
            " Inner Join 员工档案 ON A.员工编号=员工档案.工号"
            " Inner Join 职能部门new ON 职能部门new.职能部门编号=?"
            " Group by LEN(A.员工编号),职能部门new.职能部门编号,职能部门new.职能部门名称,A.员工编号,员工档案.姓名"
            " Order by LEN(A.员工编号),A.员工编号"));
    QCOMPARE(text.params, (QVariantList { "1", "10", "10", "202401", "202403", "10" }));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PayrollRunsTest)
#include "tst_payroll_runs.moc"
