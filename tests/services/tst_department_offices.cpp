#include "TestDatabase.h"
#include "services/DepartmentOffices.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QTest>

namespace {
// Offices of both kinds, mapped to two departments, one link ended.
const char *const OfficeFixture = R"(
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理部门');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D1', '物业一部', '01');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D2', '物业二部', '01');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('10', '十号小区', 0);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('2', '二号小区', 0);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('1', NULL, 0);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('3', '三号小区', 0);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('C1', '商业广场', 1);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', '10', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', '2', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', '1', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', '3', '2023-06-30');
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', 'C1', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D2', '3', '2023-06-30')
)";
} // namespace

class DepartmentOfficesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void departmentOffices_data();
    void departmentOffices();

private:
    TestDatabase m_db;
};

void DepartmentOfficesTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.exec(QString::fromUtf8(OfficeFixture)), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
}

void DepartmentOfficesTest::departmentOffices_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("department");
    QTest::addColumn<bool>("widened");
    QTest::addColumn<QStringList>("items");
    QTest::addRow("department: by length then code, ended link left out")
        << 0 << "D1" << false << QStringList { "1 ", "2 二号小区", "10 十号小区" };
    // Bound as it stands, blanks included, as the permission queries take it.
    QTest::addRow("department code with blanks") << 0 << " D1 " << false << QStringList {};
    QTest::addRow("widened: every residential office by code text") << 0 << "D2" << true
                                                                    << QStringList { "1 ", "10 十号小区", "2 二号小区", "3 三号小区" };
    QTest::addRow("only ended links") << 0 << "D2" << false << QStringList {};
    QTest::addRow("commercial") << 1 << "D1" << false << QStringList { "C1 商业广场" };
    QTest::addRow("quote in the department code is data") << 0 << "D1' or '1'='1" << false << QStringList {};
}

void DepartmentOfficesTest::departmentOffices()
{
    QFETCH(int, kind);
    QFETCH(QString, department);
    QFETCH(bool, widened);
    QFETCH(QStringList, items);
    QCOMPARE(LoadDepartmentOffices(OfficeKind(kind), department, widened), items);
    const db::SqlText query = departmentOfficeQuery(db::DbConnection().dialect(), OfficeKind(kind), department, widened);
    QCOMPARE(query.params, widened ? QVariantList() : QVariantList { department });
}

QTEST_GUILESS_MAIN(DepartmentOfficesTest)
#include "tst_department_offices.moc"
