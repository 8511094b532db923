/*
 * Tests DepartmentTree in its two stages. The first is placement, which turns department rows
 * (code, name, parent code) into an ordered list of nodes keyed "$" plus code, each with its
 * parent's key. The second is BuildDepartmentTree, which adds those same nodes to a CheckTree,
 * either from given rows or from rows read by readRows. The row-driven cases cover orphans,
 * cycles, exact parent matching, duplicate links and empty codes. The database cases check which
 * parent link is read, sibling order by code or display position, a failing query and the demo
 * company.
 */
#include "DemoDatabase.h"
#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/basDBUtility.h"
#include "platform/tree/CheckTree.h"
#include "services/DepartmentTree.h"

#include <QTest>

namespace {

// "code:name:parent;…" — a parent written as "-" stands for none.
std::vector<DepartmentRow> rowsOf(const QString &text)
{
    // Missing fields come out empty through value(), so "02:b:" has an empty, non-null parent and
    // "02:b: " has a parent of one blank.
    std::vector<DepartmentRow> rows;
    if (text.isEmpty())
        return rows;
    for (const QString &item : text.split(QLatin1Char(';'))) {
        const QStringList f = item.split(QLatin1Char(':'));
        rows.push_back({ f.value(0), f.value(1), f.value(2) == QLatin1String("-") ? QString() : f.value(2) });
    }
    return rows;
}

// "key<parentKey" per node in the order of adding, blank-separated; a root has nothing after "<".
QString describe(const std::vector<PlacedDepartment> &nodes)
{
    // Gives "$0101<$01" for a child and "$01<" for a root.
    QStringList out;
    for (const PlacedDepartment &n : nodes)
        out << n.key + QLatin1Char('<') + n.parentKey;
    return out.join(QLatin1Char(' '));
}

QString describe(const plat::CheckTree &tree)
{
    QStringList out;
    // Gives the same notation as the overload above, read back from the control, so the two
    // results can be compared directly.
    for (int i = 1; i <= tree.count(); ++i) {
        const plat::TreeNode n = tree.node(i);
        out << n.key() + QLatin1Char('<') + (n.parent() ? n.parent().key() : QString());
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class DepartmentTreeTest : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void nodesTextsAndPictures();
    void fromTheDatabase();
    void sortColumnOrdersSiblings();
    void failedQueryLeavesTreeEmpty();
    void largeTreeHasNoLimit();
    void demoCompany();
};

void DepartmentTreeTest::placement_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("nodes");

    QTest::newRow("no departments") << ""
                                    << "";
    // Roots keep row order, and each root is followed by its whole subtree before the next root.
    QTest::newRow("roots, then each subtree depth first") << "01:a:-;0101:b:01;010101:c:0101;0102:d:01;02:e:-;0201:f:02"
                                                          << "$01< $0101<$01 $010101<$0101 $0102<$01 $02< $0201<$02";
    // Parent 05 has no row, so 0501 is dropped and its child 050101 goes with it.
    QTest::newRow("orphan under a dissolved parent, with its subtree") << "01:a:-;0501:b:05;050101:c:0501"
                                                                       << "$01<";
    // 03 and 04 name each other and 05 names itself; none of them is placed, nor is 0501 under 05.
    QTest::newRow("cycle pair and self-parent are never placed") << "01:a:-;03:b:04;04:c:03;05:d:05;0501:e:05"
                                                                 << "$01<";
    // Parent codes must match exactly: "0a" and "0A " do not find 0A, so only 0A03 is placed.
    QTest::newRow("parent differs by case or trailing blank") << "0A:a:-;0A01:b:0a;0A02:c:0A ;0A03:d:0A"
                                                              << "$0A< $0A03<$0A";
    // A parent of one blank is not taken as no parent, so 02 finds no parent and is dropped.
    QTest::newRow("parent of blanks only is no root") << "01:a:-;02:b: "
                                                      << "$01<";
    // 01 comes before its parent in row order, yet it is placed after 09, under it.
    QTest::newRow("child sorting before its parent") << "01:a:09;09:b:-"
                                                     << "$09< $01<$09";
    // 03 is placed once, under 01, the lower parent code, although its row naming 02 comes first.
    // 04 follows 03 inside 01's subtree, and 02 stays a childless root.
    QTest::newRow("equal latest links: placed once, first parent code") << "01:a:-;02:b:-;03:c:02;03:c:01;04:d:03"
                                                                        << "$01< $03<$01 $04<$03 $02<";
    QTest::newRow("equal latest links, root and parent: root wins") << "01:a:-;02:b:01;02:b:-"
                                                                    << "$01< $02<";
    // The row with an empty code is skipped, and the empty parent of 02 makes it a root.
    QTest::newRow("empty code skipped") << "01:a:-;:x:-;02:b:"
                                        << "$01< $02<";
    // 0103 precedes 0101 in the rows, so it comes first under 01 and carries 0102 beneath it.
    QTest::newRow("children in row order under each parent") << "01:a:-;0103:b:01;0101:c:01;0102:d:0103"
                                                             << "$01< $0103<$01 $0102<$0103 $0101<$01";
}

void DepartmentTreeTest::placement()
{
    QFETCH(QString, rows);
    QFETCH(QString, nodes);
    const std::vector<DepartmentRow> input = rowsOf(rows);
    QCOMPARE(describe(DepartmentTree::placement(input)), nodes);

    // The tree control receives the same nodes in the same order.
    plat::CheckTree tree;
    DepartmentTree builder;
    builder.BuildDepartmentTree(tree, input);
    QCOMPARE(describe(tree), nodes);
}

void DepartmentTreeTest::nodesTextsAndPictures()
{
    plat::CheckTree tree;
    DepartmentTree builder;
    // Blanks are kept, so "01 " is the code both of the root and in the child's parent field, and
    // they match.
    builder.BuildDepartmentTree(tree, rowsOf("01 :总经办 :-;0101:财务部:01 ;02::-"));
    QCOMPARE(tree.count(), 3);
    const plat::TreeNode root = tree.node(1);
    QCOMPARE(root.key(), QStringLiteral("$01 "));
    // The text is code, one blank, then name, so "01 " and "总经办 " give two blanks between them.
    QCOMPARE(root.text(), QStringLiteral("01  总经办 "));
    QCOMPARE(root.image(), 1);
    QVERIFY(!root.expanded());
    QVERIFY(!root.selected());
    QCOMPARE(tree.node(2).text(), QStringLiteral("0101 财务部"));
    QCOMPARE(tree.node(3).text(), QStringLiteral("02 "));
    QVERIFY(tree.selectedNode().isNull());
}

void DepartmentTreeTest::fromTheDatabase()
{
    TestDatabase db;
    QVERIFY2(db.exec(QStringLiteral(
                 "INSERT INTO 职能部门类别 VALUES ('1', '职能部门');"
                 "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 终止日期) VALUES"
                 " ('01', '总经办', '1', NULL), ('02', '物业部', '1', NULL), ('0201', '客服中心', '1', NULL),"
                 " ('0202', '工程部', '1', NULL), ('03', '旧部门', '1', '2020-01-01'), ('0301', '旧科室', '1', NULL),"
                 " ('04', NULL, '1', NULL), ('0401', '双链科', '1', NULL), ('05', '无链部', '1', NULL)")),
        qPrintable(db.lastError()));
    // With the key dropped, 0401 can hold two links of one start date.
    QVERIFY2(db.exec(QStringLiteral(
                 // The company's server does not forbid two links of one date, as the schema here does.
                 "DROP TABLE 上级部门new;"
                 "CREATE TABLE 上级部门new (职能部门编号 TEXT NOT NULL, 上级部门编号 TEXT, 起始日期 TEXT NOT NULL, "
                 "终止日期 TEXT);"
                 // 0201 moved from 01 to 02; 0202 moves to 01 on a day still to come; 0301 sits under the
                 // dissolved 03; 0401 has two links of the same latest date; 02's link names no parent.
                 "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES"
                 " ('0201', '01', '2010-01-01'), ('0201', '02', '2015-01-01'),"
                 " ('0202', '02', '2010-01-01'), ('0202', '01', '2999-01-01'),"
                 " ('0301', '03', '2010-01-01'), ('02', NULL, '2010-01-01'), ('01', '', '2010-01-01'),"
                 " ('0401', '04', '2012-01-01'), ('0401', '02', '2012-01-01')")),
        qPrintable(db.lastError()));
    QVERIFY(db.openAsDbConnection());

    const std::vector<DepartmentRow> rows = DepartmentTree::readRows(DepartmentTree::ByCode);
    // 03 has an end date and is not read, while 0401 comes twice, once per link, so nine rows
    // cover eight departments.
    QCOMPARE(rows.size(), size_t(9));
    QCOMPARE(rows[5].ParentCode, QString()); // 04 has no link at all
    QCOMPARE(rows[4].ParentCode, QStringLiteral("03")); // 0301

    plat::CheckTree tree;
    DepartmentTree builder;
    builder.BuildDepartmentTree(tree);
    // 0202 sits under 01 through its latest link, dated ahead. 0301 is gone with 03. 0401 goes
    // under 02, the lower parent code. 02's NULL link and 01's empty link both give roots.
    QCOMPARE(describe(tree), QStringLiteral("$01< $0202<$01 $02< $0201<$02 $0401<$02 $04< $05<"));
    QCOMPARE(tree.nodeByKey(QStringLiteral("$04")).text(), QStringLiteral("04 "));
}

void DepartmentTreeTest::sortColumnOrdersSiblings()
{
    TestDatabase db;
    QVERIFY2(db.exec(QStringLiteral(
                 "INSERT INTO 职能部门类别 VALUES ('1', '职能部门');"
                 "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置) VALUES"
                 " ('01', 'a', '1', 2), ('02', 'b', '1', 1), ('0101', 'c', '1', 4), ('0102', 'd', '1', 3);"
                 "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES"
                 " ('0101', '01', '2010-01-01'), ('0102', '01', '2010-01-01')")),
        qPrintable(db.lastError()));
    QVERIFY(db.openAsDbConnection());
    QVERIFY(
        DepartmentTree::query(DepartmentTree::ByDisplayPosition).sql.endsWith(" order by 职能部门new.显示协调位置"));

    plat::CheckTree byCode;
    DepartmentTree(DepartmentTree::ByCode).BuildDepartmentTree(byCode);
    // By code, siblings follow code order.
    QCOMPARE(describe(byCode), QStringLiteral("$01< $0101<$01 $0102<$01 $02<"));
    plat::CheckTree byPosition;
    DepartmentTree(DepartmentTree::ByDisplayPosition).BuildDepartmentTree(byPosition);
    // By display position, 02 (position 1) comes before 01 (position 2), and 0102 (position 3)
    // comes before 0101 (position 4).
    QCOMPARE(describe(byPosition), QStringLiteral("$02< $01< $0102<$01 $0101<$01"));
}

void DepartmentTreeTest::failedQueryLeavesTreeEmpty()
{
    TestDatabase db;
    QVERIFY(db.exec(QStringLiteral("DROP TABLE 上级部门new")));
    QVERIFY(db.openAsDbConnection());
    plat::CheckTree tree;
    DepartmentTree builder;
    // Without the link table the read throws DbError, and the tree receives no node.
    QVERIFY_THROWS_EXCEPTION(db::DbError, builder.BuildDepartmentTree(tree));
    QCOMPARE(tree.count(), 0);
}

void DepartmentTreeTest::largeTreeHasNoLimit()
{
    // A chain 40 000 deep would overflow a 16-bit position; a wide tree of 40 000 is placed whole.
    std::vector<DepartmentRow> rows;
    rows.push_back({ QStringLiteral("R"), QStringLiteral("root"), QString() });
    // R has 200 children, D00000 to D00199. Each later Di hangs under D(i mod 200), so the tree is
    // only three levels deep.
    for (int i = 0; i < 40000; ++i)
        rows.push_back({ QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("n"),
            i < 200 ? QStringLiteral("R") : QStringLiteral("D%1").arg(i % 200, 5, 10, QLatin1Char('0')) });
    const std::vector<PlacedDepartment> placed = DepartmentTree::placement(rows);
    // Every row is placed, none is cut off by size.
    QCOMPARE(placed.size(), rows.size());
    QCOMPARE(placed[1].key, QStringLiteral("$D00000"));
    // D00200 follows D00000 directly, because D00000's own children come before its sibling
    // D00001.
    QCOMPARE(placed[2].key, QStringLiteral("$D00200"));
}

void DepartmentTreeTest::demoCompany()
{
    DemoDatabase demo;
    // The demo company is opened with options for a fixed day.
    QVERIFY(demo.open(demo.optionsFor(QDate(2024, 5, 15))));

    plat::CheckTree tree;
    DepartmentTree builder;
    builder.BuildDepartmentTree(tree);
    // 05 is dissolved and takes 0501 with it; 0201 moved from 03 to 02; 0402's link is dated ahead.
    QCOMPARE(describe(tree),
        QStringLiteral("$01< $0101<$01 $0102<$01 $010201<$0102 $0103<$01 $0104<$01 $02< $0201<$02 $0202<$02 $03< "
                       "$0301<$03 $0302<$03 $0303<$03 $04< $0401<$04 $040101<$0401 $0402<$04 $0403<$04"));
    // Node text again joins code and name with one blank.
    QCOMPARE(tree.nodeByKey(QStringLiteral("$0104")).text(), QStringLiteral("0104 合同管理部"));
}

QTEST_MAIN(DepartmentTreeTest)
#include "tst_department_tree.moc"
