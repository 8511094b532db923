/*
 * Table-driven test of LoadDepartmentOffices over the offices.sql fixture. For an office kind and
 * a department code, it compares the returned "code name" items. It also checks that
 * departmentOfficeQuery binds the department code as its only parameter, or binds none when
 * widened.
 */
#include "TestDatabase.h"
#include "services/DepartmentOffices.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QTest>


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
    QVERIFY2(m_db.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/fixtures/offices.sql")), qPrintable(m_db.lastError()));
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
    // Such a code matches no department, and the parameter check below shows that it travels as a
    // bound value.
    QTest::addRow("quote in the department code is data") << 0 << "D1' or '1'='1" << false << QStringList {};
}

void DepartmentOfficesTest::departmentOffices()
{
    QFETCH(int, kind);
    QFETCH(QString, department);
    QFETCH(bool, widened);
    QFETCH(QStringList, items);
    QCOMPARE(LoadDepartmentOffices(OfficeKind(kind), department, widened), items);
    // The query is built with the dialect of the open connection, the same one the loader used.
    const db::SqlText query = departmentOfficeQuery(db::DbConnection().dialect(), OfficeKind(kind), department, widened);
    QCOMPARE(query.params, widened ? QVariantList() : QVariantList { department });
}

QTEST_GUILESS_MAIN(DepartmentOfficesTest)
#include "tst_department_offices.moc"
