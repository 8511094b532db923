/*
 * Checks LoadOfficeBuildingTree and officeBuildingQuery against a test database seeded with
 * TreeFixture. The fill test points the current login at a department and hands over a check tree
 * that already holds a ticked root. It then compares the flattened tree, which also shows that
 * earlier nodes are dropped. Offices whose link has an end date, or whose 商用物业 flag is 0, are left
 * out; each remaining office gets picture 2 and each building picture 1. Slots run in declaration
 * order, so the test that renames 楼表 must stay last.
 */
#include "TestDatabase.h"
#include "services/OfficeBuildingTree.h"

#include "platform/core/PlatformError.h"
#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/tree/CheckTree.h"

#include <QTest>

namespace {
// D1 looks after two commercial offices ("10" listed after "9" by code length), a residential one and
// one whose link has ended.
const char *const TreeFixture = R"(
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理部门');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D1', '商业部', '01');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D2', '二部', '01');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D3', '三部', '01');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('10', '十号商场', 1);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('9', '九号商场', 1);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('8', '八号商场', 1);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('R', '小区', 0);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', '10', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', '9', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', '8', '2023-01-31');
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', 'R', NULL);
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 地址2, 字2, 路) VALUES (1, '9', '10', '长江路', '10号', NULL, NULL, '长江路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 地址2, 字2, 路) VALUES (2, '9', '2', '长江路', '2号', 'A', '座', '长江路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 地址2, 字2, 路) VALUES (3, '9', '1A', NULL, NULL, NULL, NULL, '长江路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 路) VALUES (4, '8', '1', '旧楼', NULL, '黄河路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 路) VALUES (5, 'R', '1', '住宅楼', NULL, '黄河路')
)";

// "key=text(picture)" per node in index order, children indented.
QStringList nodes(const plat::CheckTree &tree)
{
    QStringList out;
    // Node indices run from 1 to count() inclusive, in the order the tree holds them.
    for (int i = 1; i <= tree.count(); ++i) {
        const plat::TreeNode n = tree.node(i);
        // A node with a parent gets two leading spaces; a ticked node gets " ticked", which no
        // expected row has.
        out << QStringLiteral("%1%2=%3(%4)%5")
                   .arg(n.parent() ? QStringLiteral("  ") : QString(), n.key(), n.text())
                   .arg(n.image())
                   .arg(n.checked() ? QStringLiteral(" ticked") : QString());
    }
    return out;
}
} // namespace

class OfficeBuildingTreeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillsTheDepartmentsOffices_data();
    void fillsTheDepartmentsOffices();
    void buildingQueryOnSqlServer();
    void failingBuildingQueryStopsWithTheNodesSoFar();

private:
    // Holds the test database; initTestCase fills it from TreeFixture and opens it as the shared
    // db connection.
    TestDatabase m_db;
};

void OfficeBuildingTreeTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.exec(QString::fromUtf8(TreeFixture)), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
    db::CommercialSpecialRight() = true; // never widens this tree
}

void OfficeBuildingTreeTest::fillsTheDepartmentsOffices_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QStringList>("expected");
    // Buildings sort by 楼编号 length, then value: '2' (one character) comes before '10', and '10'
    // before '1A'. L3 has only null address parts, so its text is empty.
    QTest::addRow("offices by code length, buildings by number length then number")
        << "D1"
        << QStringList { "Q9=9 九号商场(2)", "  L2=长江路2号A座(1)", "  L1=长江路10号(1)", "  L3=(1)",
               "Q10=10 十号商场(2)" };
    QTest::addRow("a department without offices") << "D3" << QStringList {};
    // A code with quotes in it matches no department, so nothing is listed.
    QTest::addRow("the code is data, not SQL") << "D1' or '1'='1" << QStringList {};
}

void OfficeBuildingTreeTest::fillsTheDepartmentsOffices()
{
    QFETCH(QString, department);
    QFETCH(QStringList, expected);
    // LoadOfficeBuildingTree reads the department from the current login, so each data row sets it
    // first.
    db::CurrentLogin().DepartmentCode = department;
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    // This ticked root must not survive the fill: none of the expected lists contain it.
    tree.addRoot(QStringLiteral("old"), QStringLiteral("from an earlier fill")).setChecked(true);
    LoadOfficeBuildingTree(tree);
    QCOMPARE(nodes(tree), expected);
}

// Runs last: it takes the buildings table away.
void OfficeBuildingTreeTest::failingBuildingQueryStopsWithTheNodesSoFar()
{
    db::CurrentLogin().DepartmentCode = QStringLiteral("D1");
    // Without 楼表 the building query for the first office, 9, fails after that office's node is
    // added, so the load throws and leaves just that node.
    QVERIFY2(m_db.exec(QStringLiteral("ALTER TABLE 楼表 RENAME TO 楼表旧")), qPrintable(m_db.lastError()));
    plat::CheckTree tree;
    QVERIFY_THROWS_EXCEPTION(plat::PlatformError, LoadOfficeBuildingTree(tree));
    QCOMPARE(nodes(tree), QStringList({ "Q9=9 九号商场(2)" }));
}

void OfficeBuildingTreeTest::buildingQueryOnSqlServer()
{
    // The office code travels as the one bound parameter rather than in the text. Each null
    // address part becomes '' so that the + concatenation never turns null.
    const db::SqlText q = officeBuildingQuery(db::SqlDialect(db::SqlDialect::Kind::SqlServer2005), QStringLiteral("9"));
    QCOMPARE(q.sql,
        QStringLiteral(" Select  (Case When [地址1] Is Not Null Then [地址1] Else '' End) + (Case When [字1] Is Not "
                       "Null Then [字1] Else '' End) + (Case When [地址2] Is Not Null Then [地址2] Else '' End) + "
                       "(Case When [字2] Is Not Null Then [字2] Else '' End) + (Case When [地址3] Is Not Null Then "
                       "[地址3] Else '' End) + (Case When [字3] Is Not Null Then [字3] Else '' End) + (Case When "
                       "[地址4] Is Not Null Then [地址4] Else '' End) + (Case When [字4] Is Not Null Then [字4] Else "
                       "'' End)  as 地址,L_ID,楼编号 From 楼表 Where 管理处=?  Order by "
                       "LEN(楼编号),楼编号,LEN(地址1),地址1,LEN(地址2),地址2,LEN(地址3),地址3,LEN(地址4),地址4"));
    QCOMPARE(q.params, QVariantList { QStringLiteral("9") });
}

QTEST_MAIN(OfficeBuildingTreeTest)
#include "tst_office_building_tree.moc"
