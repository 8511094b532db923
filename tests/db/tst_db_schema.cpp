// db/schema.sql: it loads, the views give every column the client reads, the joins the client
// sends resolve every name, and the constraints the client's SQL relies on hold.

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "SchemaScript.h"

namespace {

// Reads the schema script from the path compiled in as ORV_SCHEMA_SQL. An unreadable file gives an
// empty string, which init() treats as a failure rather than as a schema with nothing in it.
QString loadSchemaText()
{
    QFile file(QStringLiteral(ORV_SCHEMA_SQL));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Decoded as UTF-8 because the table and column names in the script are Chinese identifiers.
    return QString::fromUtf8(file.readAll());
}

// The building address as the statements write it, in the SQLite rendering (|| for +).
QString buildingAddress()
{
    // Builds the building-address expression the client's statements use: 地址1..4 interleaved with
    // 字1..4. Each NULL is turned into '' because || yields NULL as soon as one operand is NULL.
    QStringList parts;
    for (int i = 1; i <= 4; ++i) {
        // Both %1 markers take the same i, so i = 2 writes [地址2] twice; square brackets are an
        // identifier quoting that SQLite accepts.
        parts << QStringLiteral("(Case When [地址%1] Is Not Null Then [地址%1] Else '' End)").arg(i);
        parts << QStringLiteral("(Case When [字%1] Is Not Null Then [字%1] Else '' End)").arg(i);
    }
    // Four passes give eight parts, so the result is eight CASE expressions joined by seven ||
    // operators.
    return parts.join(QStringLiteral(" || "));
}

// Road-and-lane address: 路, then 弄, 支弄 and 号, each followed by its suffix character only when it
// is not NULL. With 路 '甲路', 弄 '3', 支弄 NULL and 号 '5' it yields '甲路3弄5号'.
QString laneAddress(bool withRoom)
{
    QString text = QStringLiteral("楼表.路 || CASE WHEN NOT 弄 IS NULL THEN 弄 || '弄' ELSE '' END "
                                  "|| CASE WHEN NOT 支弄 IS NULL THEN 支弄 || '支弄' ELSE '' END "
                                  "|| CASE WHEN NOT 号 IS NULL THEN 号 || '号' ELSE '' END");
    // withRoom appends 室 in the same way, so a NULL room adds nothing rather than blanking the
    // address.
    if (withRoom)
        text += QStringLiteral(" || CASE WHEN NOT 室 IS NULL THEN 室 || '室' ELSE '' END");
    return text;
}

// Turns a date column into a month count, the year times twelve plus the month, so months compare
// as plain integers across year ends. A date in 2024-05 gives 2024*12 + 5 = 24293, exactly one
// more than any date in 2024-04.
QString monthIndex(const QString &column)
{
    // QString::arg replaces only numbered markers such as %1, so strftime's %Y and %m pass through
    // untouched while both %1 markers receive the column.
    return QStringLiteral("(CAST(strftime('%Y',%1) AS INTEGER)*12 + CAST(strftime('%m',%1) AS INTEGER))").arg(column);
}

// Keeps just the smallest 单元ID for each contract, so a contract joined through this table reaches
// one unit instead of one row per unit. The client aliases it as 合同单元信息 or HD.
const char firstUnit[] = "(Select 合同ID,MIN(单元ID) as 单元ID From 合同单元信息 Group by 合同ID)";

// Pivots two pay items into columns. Each SUM adds 金额 only on rows whose 工资项目编号 is '1' (into c1)
// or '10' (into c2) and 0 otherwise, so one grouped row carries both totals.
QString payItemSums()
{
    return QStringLiteral("SUM(CASE 工资单项目明细.工资项目编号 WHEN '1' THEN 工资单项目明细.金额 ELSE 0 END) AS c1,"
                          "SUM(CASE 工资单项目明细.工资项目编号 WHEN '10' THEN 工资单项目明细.金额 ELSE 0 END) AS c2");
}

// Starts with a space so it can be appended directly after a table name. It left-joins only the
// employee contracts whose 合同中止日期 is NULL; an employee without one keeps the row, with NULL
// contract columns.
const char contractJoin[]
    = " Left Join (Select 合同编号,员工编号,合同起始日期,合同终止日期,提交日期,通过,流转结束日期 "
      "From 员工合同信息 Where 合同中止日期 is Null) 员工合同信息 ON 员工档案.工号=员工合同信息.员工编号";

} // namespace

// Each test works on a fresh in-memory SQLite database built from the schema script. It checks
// that the views expose the columns the client reads, that the client's joined statements prepare
// and run, that SELECT * keeps names unique, and which rows the constraints refuse or let through.
class DbSchemaTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before each of its data rows, so every row starts from a
    // freshly loaded schema with no rows left over from another row.
    void init();
    // Runs after each row and drops the connection init() opened, and the in-memory database goes
    // with it.
    void cleanup();

    void loadsEveryTableAndView();
    void viewAnswersColumn_data();
    void viewAnswersColumn();
    void snapshotCopiesView_data();
    void snapshotCopiesView();
    void viewsPlaceBills();
    void joinShapeResolves_data();
    void joinShapeResolves();
    void selectStarNamesAreUnique_data();
    void selectStarNamesAreUnique();
    void constraintRejects_data();
    void constraintRejects();
    void constraintAccepts_data();
    void constraintAccepts();

private:
    // Looks the connection up by name on each call, so it is only usable between init() and
    // cleanup().
    QSqlDatabase database() const { return QSqlDatabase::database(m_connection); }
    // Runs a statement that must succeed. On failure it ends the current row with the first 80
    // characters of the SQL and the driver's error.
    void exec(const QString &sql);
    // Returns the first column of every result row as text.
    QStringList column(const QString &sql);

    // Name of the current row's connection. init() sets it, and database() and cleanup() use it.
    QString m_connection;
    // Counter that gives each init() a name no earlier row used, e.g. schema_1, then schema_2.
    int m_round = 0;
};

// Opens a new connection, then runs the whole schema script on it statement by statement, stopping
// at the first statement the database refuses.
void DbSchemaTest::init()
{
    // A new name each round keeps addDatabase from replacing a connection of the same name.
    m_connection = QStringLiteral("schema_%1").arg(++m_round);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // ":memory:" gives each connection its own private database. That is why rows in different
    // tests can reuse keys such as 'HT1' or unit 1 without colliding.
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(db.open());
    const QString text = loadSchemaText();
    // A missing or empty script fails here, and a failing init() keeps the test function from
    // running for that row.
    QVERIFY2(!text.isEmpty(), ORV_SCHEMA_SQL);
    // demodb::SchemaScript yields the script as separate statements. Each one is run on its own
    // QSqlQuery, since one exec with the SQLite driver runs a single statement.
    for (const QString &statement : demodb::SchemaScript(text).all()) {
        QSqlQuery query(db);
        // The message gives the first 60 characters of the failing statement beside the driver
        // error, enough to find it in the script.
        QVERIFY2(
            query.exec(statement), qPrintable(statement.left(60) + QStringLiteral(": ") + query.lastError().text()));
    }
}

void DbSchemaTest::cleanup()
{
    // The handle returned by database() here is a temporary that is gone before removeDatabase, so
    // no copy of the connection is still alive when it is removed.
    QSqlDatabase::database(m_connection).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void DbSchemaTest::exec(const QString &sql)
{
    QSqlQuery query(database());
    QVERIFY2(query.exec(sql), qPrintable(sql.left(80) + QStringLiteral(": ") + query.lastError().text()));
}

// Reads single-column results for comparison with QCOMPARE; errors are folded into the returned
// list rather than failing on the spot.
QStringList DbSchemaTest::column(const QString &sql)
{
    QStringList values;
    QSqlQuery query(database());
    // A failing statement comes back as a single "error: ..." entry. A QCOMPARE against the
    // expected list then prints the driver's message instead of an empty list.
    if (!query.exec(sql))
        return { QStringLiteral("error: ") + query.lastError().text() };
    // No rows give an empty list, and NULL values come back as empty strings.
    while (query.next())
        values << query.value(0).toString();
    return values;
}

void DbSchemaTest::loadsEveryTableAndView()
{
    // Counts only user tables, leaving out SQLite's own sqlite_ tables; the script must create
    // exactly 60.
    QCOMPARE(
        column(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'")),
        QStringList { QStringLiteral("60") });
    // Exactly these two views and no others; ORDER BY name fixes the order the comparison expects.
    QCOMPARE(column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='view' ORDER BY name")),
        (QStringList { QStringLiteral("单据视图"), QStringLiteral("商用_单据视图") }));
    // Relations are documented, not enforced: fixtures need orphans.
    QCOMPARE(column(QStringLiteral("PRAGMA foreign_keys")), QStringList { QStringLiteral("0") });
}

// One row per view and column, named like 单据视图.ZJ_JE.
void DbSchemaTest::viewAnswersColumn_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("name");
    // The columns the collection-rate runs select, filter on and copy into the bill snapshot.
    const char *const residential[]
        = { "管理处", "fwxz_dh", "ZJ_LX", "ZJ_JE", "ZJ_CNY", "ZJ_SKRQ", "ZJ_TKRQ", "ZJ_BDRQ", "ZJ_JZRQ", "ZJ_TZRQ" };
    // Every listed column is expected in 单据视图.
    for (const char *name : residential)
        QTest::addRow("单据视图.%s", name) << QStringLiteral("单据视图") << QString::fromUtf8(name);
    // 商用_单据视图 is expected to have the same columns except fwxz_dh, which is checked only for the
    // residential view.
    for (const char *name : residential) {
        if (qstrcmp(name, "fwxz_dh") != 0)
            QTest::addRow("商用_单据视图.%s", name) << QStringLiteral("商用_单据视图") << QString::fromUtf8(name);
    }
}

// Two checks per column: the column can be selected by name alone, and SELECT * on the view lists
// it.
void DbSchemaTest::viewAnswersColumn()
{
    QFETCH(QString, view);
    QFETCH(QString, name);
    QSqlQuery query(database());
    // Selecting the column alone fails with "no such column" if the view lacks it.
    QVERIFY2(query.exec(QStringLiteral("SELECT %1 FROM %2").arg(name, view)), qPrintable(query.lastError().text()));
    QCOMPARE(query.record().count(), 1);
    // Compared without case, so the view may spell the name differently from the client.
    QCOMPARE(query.record().fieldName(0).toLower(), name.toLower());
    // SELECT * gives the column under its own name, so snapshot copies and reads by name work.
    QVERIFY(query.exec(QStringLiteral("SELECT * FROM %1").arg(view)));
    // QSqlRecord::indexOf ignores case, so the client's mixed spellings still find the column.
    QVERIFY(query.record().indexOf(name) >= 0);
}

// Each row is a statement the client runs to copy bills into a temporary snapshot table, together
// with the columns it later reads from that table.
void DbSchemaTest::snapshotCopiesView_data()
{
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QStringList>("columns");
    // Spelled with the mixed case the client uses; the lookups below ignore case.
    const QStringList seven { "ZJ_JE", "ZJ_CNY", "ZJ_BDRQ", "ZJ_Jzrq", "ZJ_Tzrq", "ZJ_skrq", "ZJ_Tkrq" };
    QTest::addRow("residential window, seven columns") << QStringLiteral(
        "CREATE TEMP TABLE \"DanJu_4711\" AS select ZJ_JE,ZJ_CNY,ZJ_BDRQ,ZJ_Jzrq,ZJ_Tzrq,ZJ_skrq,ZJ_Tkrq"
        " from 单据视图 Where 管理处 in ('01','02') and fwxz_dh in ('01')  and zj_lx in ('01','02')")
                                                       << seven;
    // Copying with view.* must bring the filter columns as well as the seven.
    QTest::addRow("office comparison, every column") << QStringLiteral(
        "CREATE TEMP TABLE \"DanJu_4711\" AS select 单据视图.* from 单据视图 Where 管理处 in ('01')"
        " and fwxz_dh in ('01') and ZJ_LX in ('01')") << (seven + QStringList { "管理处", "fwxz_dh", "ZJ_LX" });
    // The commercial view has no fwxz_dh column, so only 管理处 and ZJ_LX are added here.
    QTest::addRow("commercial comparison, every column") << QStringLiteral(
        "CREATE TEMP TABLE \"DanJu_4711\" AS select 商用_单据视图.* from 商用_单据视图"
        " Where 管理处 in ('21') and ZJ_LX in ('11')") << (seven + QStringList { "管理处", "ZJ_LX" });
}

// Creates the snapshot, runs the client's sum over it, checks the copied names, then drops it.
void DbSchemaTest::snapshotCopiesView()
{
    QFETCH(QString, fill);
    QFETCH(QStringList, columns);
    // Creates the TEMP table DanJu_4711 from the view. On the empty database it has no rows but
    // does have the view's columns.
    exec(fill);
    QSqlQuery query(database());
    // The sum the client runs over the snapshot must compile against the copied names. Its value
    // is not checked, and it is NULL on an empty table.
    QVERIFY(query.exec(QStringLiteral("SELECT Sum(ZJ_JE) AS JE FROM DanJu_4711 Where ZJ_CNY ='202401'")));
    QVERIFY(query.exec(QStringLiteral("SELECT * FROM \"DanJu_4711\"")));
    // Each expected column must appear in SELECT * of the snapshot; the failing name is printed.
    for (const QString &name : columns)
        QVERIFY2(query.record().indexOf(name) >= 0, qPrintable(name));
    // SQLite table names ignore case, so this spelling drops the DanJu_4711 created above. IF
    // EXISTS keeps the drop from failing if the table is already gone.
    exec(QStringLiteral("DROP TABLE IF EXISTS \"Danju_4711\""));
}

// Loads one bill per path into the views, then checks which view lists each bill and under which
// office.
void DbSchemaTest::viewsPlaceBills()
{
    // A residential bill, a contract bill that also carries a commercial owner account, a
    // renter's and an owner's parking bill.
    const char *const fixture[] = {
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('01', '住宅', 0), ('21', '商业', 1), ('22', "
        "'写字楼', 1)",
        "INSERT INTO 楼表 (L_ID, 管理处, 路) VALUES (1, '01', '甲路'), (2, '21', '乙路'), (3, '22', '丙路')",
        "INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (1, 1, '101'), (2, 2, '101'), (3, 3, '102')",
        "INSERT INTO 业主表 (ZH_ID, S_ID) VALUES (11, 1), (12, 2), (13, 3)",
        "INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 合同金额) VALUES (1, 'HT1', '租赁', '01', 0)",
        // the first unit is the smallest unit ID: 2, in office 21, whatever the insert order
        "INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (1, 3, '2024-01-01'), (1, 2, '2024-01-01')",
        "INSERT INTO 车库名 (ID, 管理处, 车库编号) VALUES (1, '22', 'A')",
        "INSERT INTO 车位申请登记表 (登记ID, 管理处, 车库编号) VALUES (5, '22', 'A')",
        "INSERT INTO 车位说明表 (ID, 管理处, 车库编号, 车位编号) VALUES (7, '22', 'A', 'A001')",
        "INSERT INTO 车位产权 (ID, 车位ID) VALUES (9, 7)",
        "INSERT INTO WYZJ (ZJ_ID, ZJ_CNY, ZJ_JE, ZJ_LX, FWXZ_DH, Zh_ID, 合同编号, DJ_ID, CW_ID) VALUES"
        " (1, '202401', 100, '01', '01', 11, NULL, NULL, NULL),"
        " (2, '202401', 200, '11', '02', 12, 'HT1', NULL, NULL),"
        " (3, '202401', 300, '21', '04', NULL, NULL, 5, NULL),"
        " (4, '202401', 400, '21', '04', NULL, NULL, NULL, 9)",
    };
    // Every insert must succeed, so a column missing from a fixture table fails the test here
    // rather than in the comparisons.
    for (const char *statement : fixture)
        exec(QString::fromUtf8(statement));

    // Only bill 1 is in the residential view, under office 01, whose 商用物业 is 0. Each row is built
    // with ||, so a NULL office, kind or amount would make the whole row NULL, which reads as an
    // empty string.
    QCOMPARE(column(QStringLiteral(
                 "SELECT ZJ_ID || ':' || 管理处 || ':' || fwxz_dh || ':' || ZJ_JE FROM 单据视图 ORDER BY ZJ_ID")),
        QStringList { QStringLiteral("1:01:01:100") });
    // Bill 2 reaches office 21 through its contract's first unit (unit 2, then building 2). Bill 3
    // reaches 22 through registration 5 and its garage, and bill 4 through ownership 9 and then
    // space 7. Bill 2 is listed once, although its Zh_ID 12 also leads to office 21.
    QCOMPARE(column(QStringLiteral("SELECT ZJ_ID || ':' || 管理处 || ':' || ZJ_JE FROM 商用_单据视图 ORDER BY ZJ_ID")),
        (QStringList { QStringLiteral("2:21:200"), QStringLiteral("3:22:300"), QStringLiteral("4:22:400") }));
}

// Each row is a statement the client sends. On the empty schema this checks only that names
// resolve and the statement is well formed, not what it returns.
void DbSchemaTest::joinShapeResolves_data()
{
    QTest::addColumn<QString>("sql");
    const QString address = buildingAddress();

    QTest::addRow("login posts") << QStringLiteral(
        "Select 员工档案.姓名,职能部门类别.部门类别代号,职能部门类别.部门类别名称,岗位类别.岗位类别编号,岗位类别名称,"
        " 职能部门new.职能部门编号 , 职能部门new.职能部门名称, 岗位信息new.岗位代号, 岗位信息new.岗位名称,"
        " 岗位员工new.主要岗位 From 岗位员工new"
        " Inner joIn 岗位信息new on 岗位员工new.岗位代号 = 岗位信息new.岗位代号"
        " Inner joIn 职能部门new on 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " Inner joIn 岗位类别 on 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"
        " Inner joIn 职能部门类别 on 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
        " Inner joIn 员工档案 on 岗位员工new.员工代号 = 员工档案.工号"
        " Where 岗位员工new.员工代号='1001' and 员工档案.离职日期 is null AND (岗位员工new.离岗日期 IS NULL)");
    QTest::addRow("menu permissions") << QStringLiteral(
        "SELECT DISTINCT 岗位权限设置.ID , 岗位权限设置.组代号, 岗位权限设置.岗位代号, 岗位权限设置.授权,"
        " GroupPrivilege.FormName, GroupPrivilege.Popedom FROM  岗位权限设置 INNER JOIN GroupPrivilege"
        " ON 岗位权限设置.组代号 = GroupPrivilege.GroupID Where 授权 = 1 AND 岗位代号='G09'"
        " AND Memo='Orvandel' ORDER BY GroupPrivilege.Popedom");
    QTest::addRow("special permission") << QStringLiteral(
        "SELECT     ID, 类型, 部门代号, 岗位代号 From 专项审核权限表 WHERE     (部门代号 = '03')"
        " AND (岗位代号 = 'G09') AND (类型 = '商用项目管理')");
    QTest::addRow("department office list") << QStringLiteral(
        "Select * From 设置管理处 Inner Join 职能部门对应管理项目设置"
        " On 设置管理处.GYD_DH=职能部门对应管理项目设置.管理处代号"
        " Where 职能部门对应管理项目设置.职能部门编号='02' AND 职能部门对应管理项目设置.终止日期 is Null"
        " AND 设置管理处.商用物业=0 Order by length(GYD_DH),GYD_DH");
    QTest::addRow("charge item tree") << QStringLiteral(
        "Select 收费类别 From SetupSFXM Group By 收费类别 Order By 收费类别");
    QTest::addRow("arrears opening balances")
        << QStringLiteral("SELECT Sum(QC_yszj) AS JE FROM  WYZQ INNER JOIN 业主表 ON WYZQ.ZH_ID = 业主表.ZH_ID"
                          " INNER JOIN 室表 ON 业主表.S_ID = 室表.S_ID INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
                          " where qc_lx in ('01') and 管理处 in ('01') and WYZQ.fwxz_dh in ('01')");
    QTest::addRow("arrears opening receipts")
        << QStringLiteral("SELECT Sum(WYSZ.SZ_je) AS JE FROM WYZQ INNER JOIN 业主表 ON WYZQ.ZH_ID = 业主表.ZH_ID"
                          " INNER JOIN 室表 ON 业主表.S_ID = 室表.S_ID INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
                          " INNER JOIN WYSZ ON wyzq.QC_ID = WYSZ.QC_ID WHERE qc_lx in ('01') and 管理处 in ('01')"
                          " and WYZQ.fwxz_dh in ('01') and %1<24289")
               .arg(monthIndex(QStringLiteral("SZ_SZRQ")));
    // Three receipt subqueries per QC_ID, aliased QC, SR and LJ to match the join conditions
    // below: receipts before, within and through the month range. strftime('%Y%m') gives six
    // fixed-width digits, so comparing them as text orders months correctly, e.g. '202312' <
    // '202401'.
    const QString receiptsBefore = QStringLiteral("(SELECT SUM(SZ_je) AS QCSrje, QC_ID From WYSZ WHERE "
                                                  "(strftime('%Y%m', SZ_szrq) < '202401') GROUP BY QC_ID) AS QC");
    const QString receiptsIn = QStringLiteral("(SELECT SUM(SZ_je) AS DYSrje, QC_ID From WYSZ WHERE (strftime('%Y%m', "
                                              "SZ_szrq) = '202405') GROUP BY QC_ID) AS SR");
    const QString receiptsTo = QStringLiteral("(SELECT SUM(SZ_je) AS LJSrje, QC_ID From WYSZ WHERE strftime('%Y%m', "
                                              "SZ_szrq) Between '202401' AND '202405' GROUP BY QC_ID) AS LJ");
    // The four-argument arg fills %1 to %4 in one pass, so the %Y and %m inside the inserted
    // subqueries are left alone.
    QTest::addRow("monthly opening balances by room")
        << QStringLiteral("SELECT 室表.S_ID AS BZ,%1 AS DZ,WYZQ.QC_yszj, WYZQ.QC_lx,SETUPSFXM.XM, WYZQ.FWXZ_dh"
                          ",QCSrje,DYSrje,LJSrje FROM WYZQ INNER JOIN 业主表 ON WYZQ.ZH_ID = 业主表.ZH_ID"
                          " INNER JOIN  室表 ON 业主表.S_ID = 室表.S_ID INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
                          " Left JOIN %2 On WYZQ.QC_ID=QC.QC_ID Left JOIN %3 On WYZQ.QC_ID=SR.QC_ID"
                          " Left JOIN %4 On WYZQ.QC_ID=LJ.QC_ID Inner Join SetupSFXM ON WYZQ.QC_LX=SetupSFXM.DH"
                          " Where 室表.S_ID In(1,2) AND SetupSFXM.DH IN('01')")
               .arg(laneAddress(true), receiptsBefore, receiptsIn, receiptsTo);
    // Order By length(x),x sorts numeric text codes by value when they have no leading zeros: '9'
    // (length 1) comes before '10' (length 2), where plain text order would put '10' first. The
    // CASE counts a room without earlier receipts as 0 instead of making Je NULL.
    QTest::addRow("opening-balance detail by street block") << QStringLiteral(
        "SELECT 室表.S_ID AS BZ, %1 AS DZ, WYZQ.QC_lx,SETUPSFXM.XM, WYZQ.FWXZ_dh,"
        " WYZQ.QC_yszj-Case When Not QCSrje Is Null Then QCSrje Else 0 End AS Je"
        " FROM WYZQ INNER JOIN 业主表 ON WYZQ.ZH_ID = 业主表.ZH_ID INNER JOIN  室表 ON 业主表.S_ID = 室表.S_ID"
        " INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID INNER JOIN YWH_FW ON YWH_FW.L_ID=楼表.L_ID"
        " INNER JOIN YWH ON YWH_FW.YWH_ID=YWH.YWH_ID Left JOIN %2 On WYZQ.QC_ID=QC.QC_ID"
        " Inner Join SetupSFXM ON WYZQ.QC_LX=SetupSFXM.DH Where 楼表.管理处 In('21') AND SetupSFXM.DH IN('01')"
        " AND YWH_FW.YWH_ID=1 AND WYZQ.QC_yszj-Case When Not QCSrje Is Null Then QCSrje Else 0 End<>0"
        " Order By "
        "楼表.管理处,楼表.路,length(弄),弄,length(支弄),支弄,length(号),号,length(室),室,室表.S_ID,WYZQ.QC_LX")
                                                                   .arg(laneAddress(true), receiptsBefore);
    QTest::addRow("monthly rows by street block") << QStringLiteral(
        "Select YWH.YWH_ID AS BZ,YWH.YWH_MC AS DZ,'' as 对方单位 FROM YWH  Where GYD_DH In('21') Order by YWH.YWH_MC");
    // The first-unit table is aliased as 合同单元信息 so the join conditions can use the real table's
    // name while reaching only one unit per contract.
    QTest::addRow("monthly rows by room")
        << QStringLiteral("SELECT 室表.S_ID AS BZ, %1 || (CASE WHEN NOT 室 IS NULL THEN 室 ELSE '' END) AS DZ,"
                          " 合同信息.对方单位 From 楼表 INNER JOIN 室表  ON 楼表.L_ID = 室表.L_ID"
                          " INNER JOIN %2 as 合同单元信息 ON 室表.S_ID=合同单元信息.单元ID"
                          " Inner Join 合同信息 ON 合同信息.ID = 合同单元信息.合同ID Where 室表.S_ID In(1,2)")
               .arg(address, firstUnit);
    // Shared FROM clause for contract bills: from the bill to its contract, to the contract's
    // first unit, then to room, building and office. Later rows put their select list before it
    // and their Where after it.
    const QString contractBills = QStringLiteral(
        " FROM WYZJ INNER JOIN 合同信息 ON WYZJ.合同编号 = 合同信息.合同编号 INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = "
        "SetupSFXM.DH"
        " INNER JOIN %1 as 合同单元信息 ON 合同信息.ID = 合同单元信息.合同ID INNER JOIN 室表 ON 室表.S_ID = "
        "合同单元信息.单元ID"
        " INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID INNER JOIN 设置管理处 ON 设置管理处.GYD_DH = 楼表.管理处")
                                      .arg(firstUnit);
    QTest::addRow("monthly bills by office") << QStringLiteral(
        "Select 楼表.管理处 AS BZ,'['||设置管理处.GYD_DH ||'] '||设置管理处.GYD_Name AS DZ,ZJ_Cny,ZJ_Skrq,"
        "ZJ_JZRQ,ZJ_TZRQ,ZJ_TKRQ,ZJ_BDRQ,ZJ_JE%1 Where 楼表.管理处 In('21') AND SetupSFXM.DH IN ('11')")
                                                    .arg(contractBills);
    // The FWXZK join is appended after the shared FROM and before the Where clause.
    QTest::addRow("monthly bills by property nature") << QStringLiteral(
        "Select WYZJ.FWXZ_DH AS BZ,'['||FWXZK.FWXZ_DH ||'] '||FWXZK.FWXZ_XZ AS DZ,ZJ_Cny,ZJ_Skrq,ZJ_JZRQ,"
        "ZJ_TZRQ,ZJ_TKRQ,ZJ_BDRQ,ZJ_JE%1 INNER JOIN FWXZK ON FWXZK.FWXZ_DH = WYZJ.FWXZ_DH"
        " Where 楼表.管理处 In('21') AND SetupSFXM.DH IN ('11')")
                                                             .arg(contractBills);
    QTest::addRow("monthly bills by room") << QStringLiteral(
        "SELECT 室表.S_ID AS BZ, %1 || (CASE WHEN NOT 室 IS NULL THEN 室 ELSE '' END) AS DZ,"
        "WYZJ.ZJ_Cny, WYZJ.ZJ_JE, WYZJ.ZJ_Skrq,WYZJ.ZJ_Jzrq , WYZJ.ZJ_TZRQ, WYZJ.ZJ_TKRQ, WYZJ.ZJ_Bdrq,"
        "合同信息.对方单位%2 Where 室表.S_ID In(1) AND SetupSFXM.DH IN ('11')")
                                                  .arg(address, contractBills);
    QTest::addRow("monthly bills by street block") << QStringLiteral(
        "Select YWH.YWH_ID AS BZ,YWH.YWH_MC AS DZ,ZJ_Cny,ZJ_Skrq,ZJ_JZRQ,ZJ_TZRQ,ZJ_TKRQ,ZJ_BDRQ,ZJ_JE"
        " FROM WYZJ INNER JOIN 业主表 ON WYZJ.Zh_ID = 业主表.Zh_ID INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SetupSFXM.DH"
        " INNER JOIN 室表 ON 室表.S_ID = 业主表.S_ID INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
        " INNER JOIN 设置管理处 ON 设置管理处.GYD_DH = 楼表.管理处 INNER JOIN YWH_FW ON YWH_FW.L_ID=楼表.L_ID"
        " INNER JOIN YWH ON YWH_FW.YWH_ID=YWH.YWH_ID Where YWH.GYD_DH In('21') AND SetupSFXM.DH IN ('11')");
    // Matches a garage by office and code together, taking both from the parking registration the
    // bill points to through DJ_ID.
    QTest::addRow("monthly bills by garage of renters") << QStringLiteral(
        "SELECT 车库名.ID as BZ,'['||车库名.管理处||'管理处] '||车库名.车库编号 ||' ' || 车库名.车库名 AS DZ,"
        " WYZJ.ZJ_CNY, WYZJ.ZJ_JE, WYZJ.ZJ_LX, WYZJ.ZJ_SKRQ, WYZJ.ZJ_Jzrq, WYZJ.ZJ_TZRQ , WYZJ.ZJ_TKRQ, WYZJ.ZJ_Bdrq"
        " FROM WYZJ INNER JOIN 车位申请登记表 ON 车位申请登记表.登记ID = WYZJ.DJ_ID"
        " INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SetupSFXM.DH INNER JOIN 车库名 ON 车库名.管理处 = 车位申请登记表.管理处"
        " AND 车库名.车库编号 = 车位申请登记表.车库编号 Where 车库名.管理处 In('21') AND SetupSFXM.DH IN ('21')");
    // Owned spaces go from garage to space to ownership, and then to the bill through CW_ID. The
    // description skips 产权人 and 车牌号 when they are NULL, so a missing one does not blank DZ.
    QTest::addRow("monthly bills by owned space") << QStringLiteral(
        "SELECT 车位产权.ID as BZ,'['||车位说明表.车库编号 ||'] ' || 车位说明表.车位编号|| Case When Not "
        "车位产权.产权人"
        " Is Null Then ' ' ||车位产权.产权人 Else '' End || Case When Not 车位产权.车牌号 Is Null then ' |'||"
        "车位产权.车牌号 Else '' End||' [产权人]'  AS DZ, WYZJ.ZJ_CNY, WYZJ.ZJ_JE, WYZJ.ZJ_LX, WYZJ.ZJ_SKRQ,"
        " WYZJ.ZJ_Jzrq, WYZJ.ZJ_TZRQ , WYZJ.ZJ_TKRQ, WYZJ.ZJ_Bdrq FROM 车库名 INNER JOIN 车位说明表"
        " ON 车库名.管理处 = 车位说明表.管理处 AND 车库名.车库编号 = 车位说明表.车库编号"
        " INNER JOIN 车位产权 ON 车位说明表.ID = 车位产权.车位ID INNER JOIN WYZJ ON 车位产权.ID = WYZJ.CW_ID"
        " INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SetupSFXM.DH Where 车位说明表.管理处 In('21')"
        " AND SetupSFXM.DH IN ('21') AND 车位说明表.车库编号 In('A')");
    // HTDY sums 建筑面积 over all units of a contract, while the first-unit join supplies one room for
    // the address. Each bill row therefore carries the full area once.
    QTest::addRow("drill-down of daily charges") << QStringLiteral(
        "SELECT 室表.S_ID AS BZ, %1 as DZ,WYZJ.ZJ_Cny,WYZJ.ZJ_JE,WYZJ.ZJ_Skrq,WYZJ.ZJ_Jzrq,WYZJ.ZJ_TZRQ,"
        "WYZJ.ZJ_TKRQ,WYZJ.ZJ_Bdrq,ZJ_LX,SETUPSFXM.XM,合同信息.座落,合同信息.对方单位,HTDY.建筑面积"
        " FROM WYZJ INNER JOIN  合同信息 ON WYZJ.合同编号 = 合同信息.合同编号"
        " INNER JOIN (Select 合同ID,sum(室表.建筑面积) as 建筑面积 From 合同单元信息 Inner Join 室表"
        " ON 合同单元信息.单元ID=室表.S_ID Group by 合同ID) as HTDY ON 合同信息.ID = HTDY.合同ID"
        " INNER JOIN %2 as 合同单元信息 ON 合同信息.ID = 合同单元信息.合同ID"
        " INNER JOIN 室表 ON 室表.S_ID = 合同单元信息.单元ID INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
        " INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SETUPSFXM.DH Where SetupSFXM.DH IN ('11')  AND 楼表.管理处='21'"
        " AND strftime('%Y%m',ZJ_Skrq)<='202405'"
        " Order By "
        "楼表.管理处,楼表.路,length(弄),弄,length(支弄),支弄,length(号),号,length(室),室,室表.S_ID,ZJ_Cny,ZJ_Lx")
                                                        .arg(address, firstUnit);
    QTest::addRow("daily receipts, exchanged forms") << QStringLiteral(
        "Select 内换票据编号 From 票据 Inner Join 设置管理处 On 票据.开票部门编号=设置管理处.对应部门代号"
        "  Where 设置管理处.GYD_DH='21' And 内换日期 Is Not Null And 内换票据编号 Is Not Null"
        " Union Select 票据编号 From 票据 Inner Join 设置管理处 On 票据.开票部门编号=设置管理处.对应部门代号"
        "  Where 设置管理处.GYD_DH='21' And 被换票票据编号 Is Not Null");
    // payer joins address, room and counterparty into one string. contractPath is the FROM clause
    // that runs from building through the first unit (HD) to the contract's bills.
    const QString payer = QStringLiteral("%1 ||室表.室 || '室'||' '||合同信息.对方单位").arg(address);
    const QString contractPath = QStringLiteral(
        " From 楼表 Inner Join 室表 On 楼表.L_id=室表.L_id Inner Join %1 as HD on 室表.S_ID=HD.单元ID"
        " Inner Join 合同信息 On HD.合同ID=合同信息.ID Inner Join WYZJ On 合同信息.合同编号=WYZJ.合同编号"
        " Inner Join SETUPSFXM On WYZJ.ZJ_LX=SETUPSFXM.DH ")
                                     .arg(firstUnit);
    // A three-part UNION: issued forms first, then cash contract bills and cash parking bills that
    // carry neither a form book nor an invoice number, each grouped per payer, item, date and
    // collector. SQLite refuses a UNION whose parts differ in column count, so all three must give
    // eight columns. The final Order By uses the output column names.
    QTest::addRow("daily receipts") << QStringLiteral(
        " SELECT 票据.入库单编号, 票据.票据编号, 票据.付款人, 票据开票数据.项目, 票据开票数据.摘要, 票据开票数据.金额,"
        " 票据.收款日期, 票据.收款人 FROM  票据 INNER JOIN 票据开票数据 ON 票据.ID = 票据开票数据.票据id"
        "  Inner Join SetupSFXM On 票据开票数据.收费项目代号=SetupSFXM.DH Inner Join 设置管理处"
        " On 票据.开票部门编号=设置管理处.对应部门代号 WHERE 设置管理处.GYD_DH='21' And 票据.收款日期 Between"
        " '2024-05-15' and '2024-05-15'  And 票据.票据编号 Not In (Select 内换票据编号 From 票据 Inner Join 设置管理处"
        " On 票据.开票部门编号=设置管理处.对应部门代号  Where 设置管理处.GYD_DH='21' And 内换日期 Is Not Null"
        " And 内换票据编号 Is Not Null) AND 票据.退票日期 IS NULL  AND 票据.作废日期 IS NULL  and 票据.收款方式 in"
        " ('现金') and SetupSFXM.DH in ('11')"
        " Union Select '' as 入库单编号,'' as 票据编号,  %1 as 付款人, SetupSFXM.XM as 项目,"
        "min(wyzj.zj_cny)||'-'||max(wyzj.zj_cny) as 摘要,sum(wyzj.zj_je) as 金额,  wyzj.zj_skrq as 收款日期,"
        "wyzj.收款人 as 收款人 %2 Where 楼表.管理处='21' and strftime('%Y%m%d',WYZJ.ZJ_SKRQ) Between '20240515'"
        " and '20240515' and SETUPSFXM.DH in ('11')  And WYZJ.收款方式 In ('现金') And (WYZJ.票据入库单编号 is null or"
        " WYZJ.票据入库单编号='') and (发票号码 is null or 发票号码='')  Group By %3,室表.室 ,合同信息.对方单位,"
        "SetupSFXM.XM,wyzj.zj_skrq,wyzj.收款人"
        " Union Select '' as 入库单编号,'' as 票据编号,  车位申请登记表.车主姓名 as 付款人, SetupSFXM.XM as 项目,"
        "min(wyzj.zj_cny)||'-'||max(wyzj.zj_cny) as 摘要,sum(wyzj.zj_je) as 金额,  wyzj.zj_skrq as 收款日期,"
        "wyzj.收款人 as 收款人 From WYZJ Inner Join 车位申请登记表 On WYZJ.DJ_ID=车位申请登记表.登记ID"
        " Inner Join SETUPSFXM On WYZJ.ZJ_LX=SETUPSFXM.DH  Where 车位申请登记表.管理处='21' and"
        " strftime('%Y%m%d',WYZJ.ZJ_SKRQ) Between '20240515' and '20240515' and SETUPSFXM.DH in ('21') And"
        " WYZJ.收款方式 In ('现金') And (WYZJ.票据入库单编号 is null or WYZJ.票据入库单编号='') and (发票号码 is null "
        "or"
        " 发票号码='') Group By 车位申请登记表.车主姓名,SetupSFXM.XM,wyzj.zj_skrq,wyzj.收款人"
        " Order By 入库单编号,票据编号,付款人")
                                           .arg(payer, contractPath, address);
    // Same shape for refunds: both parts give ten columns. 金额 and the receipt columns are left as
    // '', and the amount goes under 退款金额.
    QTest::addRow("daily refunds") << QStringLiteral(
        " Select wyzj.票据入库单编号 as 入库单编号,wyzj.发票号码 as 票据编号,  %1 as 付款人, SetupSFXM.XM as 项目,"
        "min(wyzj.zj_cny)||'-'||max(wyzj.zj_cny) as 摘要,'' as 金额,  '' as 收款日期,'' as 收款人,"
        "wyzj.zj_tkrq as 退款日期,sum(wyzj.zj_je) as 退款金额 %2 Where 楼表.管理处='21' and"
        " strftime('%Y%m%d',WYZJ.ZJ_TKRQ) Between '20240515' and '20240515' and SETUPSFXM.DH in ('11') "
        " Group By wyzj.票据入库单编号,wyzj.发票号码,%3,室表.室 ,合同信息.对方单位,SetupSFXM.XM,wyzj.zj_skrq,"
        "wyzj.收款人,wyzj.zj_tkrq"
        " Union Select wyzj.票据入库单编号 as 入库单编号,wyzj.发票号码 as 票据编号,  车位申请登记表.车主姓名 as 付款人,"
        " SetupSFXM.XM as 项目,min(wyzj.zj_cny)||'-'||max(wyzj.zj_cny) as 摘要,'' as 金额,  '' as 收款日期,"
        "'' as 收款人,wyzj.zj_tkrq as 退款日期,sum(wyzj.zj_je) as 退款金额  From WYZJ Inner Join 车位申请登记表"
        " On WYZJ.DJ_ID=车位申请登记表.登记ID Inner Join SETUPSFXM On WYZJ.ZJ_LX=SETUPSFXM.DH"
        "  Where 车位申请登记表.管理处='21' and strftime('%Y%m%d',WYZJ.ZJ_TKRQ) Between '20240515' and"
        " '20240515' and SETUPSFXM.DH in ('21')Group By wyzj.票据入库单编号,wyzj.发票号码,车位申请登记表.车主姓名,"
        "SetupSFXM.XM,wyzj.zj_skrq,wyzj.收款人,wyzj.zj_tkrq")
                                          .arg(payer, contractPath, address);
    QTest::addRow("write-off contracts") << QStringLiteral(
        "Select distinct HT.合同编号,HT.对方单位,HT.座落,HT.合同中止日期 From 合同信息 HT Left Join 合同单元信息 HD"
        " On HT.ID=HD.合同ID  Inner Join 室表 S On HD.单元ID=S.S_ID Where S.L_ID IN ('12','15') Order By  合同编号");
    QTest::addRow("write-off bills") << QStringLiteral(
        "SELECT WYZJ.ZJ_CNY,SUM(WYZJ.ZJ_Je) as Je,max(zj_skrq) as zj_skrq  from WYZJ Inner Join SetupSFXM"
        " on WYZJ.ZJ_LX=SetupSFXM.DH WHERE WYZJ.合同编号='ZL2024001' and SetupSFXM.DH in ('11')"
        " AND ZJ_CNY Between '202401' AND '202412' AND (WYZJ.ZJ_SKRQ) Is Not Null Group By ZJ_Cny  ORDER BY ZJ_CNY");
    // Status of each unit on the day: set on or before it and not yet ended.
    const QString status
        = QStringLiteral("SELECT 单元ID, 状态  From 单元出租状态 Where strftime('%Y%m%d',设置日期)<='20240515'"
                         " AND (终止日期 Is Null Or strftime('%Y%m%d',终止日期)>'20240515')");
    const QString owners = QStringLiteral(
        "SELECT  业主产业.S_ID, 业主信息.业主编号, 业主信息.业主姓名, 业主属性 FROM 业主产业 INNER JOIN 业主信息"
        " ON 业主产业.业主编号 = 业主信息.业主编号 WHERE (业主产业.中止日期 IS NULL OR 业主产业.中止日期 > '2024-05-15 "
        "10:00:00')");
    // Rooms that exist on the day, each with its status and current owner left-joined, so a room
    // lacking either is still listed.
    const QString units = QStringLiteral(
        "SELECT 室表.S_ID,L_ID, 室,层次, 建筑面积, 状态 ,装修日期, 业主信息.业主编号, 业主信息.业主姓名, 业主属性 From "
        "室表"
        " Left Join (%1) AS ZT ON 室表.S_ID=ZT.单元ID Left Join (%2) AS 业主信息 ON 室表.S_ID=业主信息.S_ID"
        " Where (室表.开始日期 IS NULL Or strftime('%Y%m%d',开始日期)<='20240515') AND (结束日期 Is Null Or"
        " strftime('%Y%m%d',结束日期)>'20240515')")
                              .arg(status, owners);
    const QString tenancies = QStringLiteral(
        "SELECT 合同单元信息.单元ID, 合同信息.客户编号,客户信息.客户名称,客户信息.客户属性,合同单元信息.起始日期, "
        "合同单元信息.终止日期"
        " FROM 合同单元信息 INNER JOIN 合同信息 ON 合同单元信息.合同ID = 合同信息.ID INNER JOIN 客户信息"
        " ON 合同信息.客户编号 = 客户信息.客户编号 Where strftime('%Y%m%d',合同单元信息.起始日期)<='20240515'"
        " AND (合同单元信息.终止日期 Is Null Or strftime('%Y%m%d',合同单元信息.终止日期)>'20240515')");
    // Each pass appends two CASE parts and a trailing " || ".
    QString board;
    for (int i = 1; i <= 4; ++i)
        board += QStringLiteral(
            "Case When 楼表.地址%1 Is Not Null Then 楼表.地址%1 Else '' End || Case When 楼表.字%1 Is Not"
            " Null Then 楼表.字%1 Else '' End || ")
                     .arg(i);
    // Removes the last four characters, the trailing " || " (space, two bars, space), so the
    // expression does not end in an operator.
    board.chop(4);
    QTest::addRow("units board") << QStringLiteral(
        "Select %1 AS DZ,楼表.L_ID, 单元信息.室, 单元信息.建筑面积, 单元信息.层次, 单元信息.状态,单元信息.装修日期,"
        "客户表.客户名称, 客户表.客户编号,单元信息.S_ID As 单元ID, 客户属性, 业主姓名, 业主属性, 业主编号"
        " From 楼表  LEFT JOIN (%2) AS 单元信息 ON 楼表.L_ID = 单元信息.L_ID Left JOIN (%3) AS 客户表"
        " ON 单元信息.S_ID = 客户表.单元ID Where 楼表.管理处='21' AND (楼表.开始日期 Is null Or"
        " strftime('%Y%m%d',楼表.开始日期)<='20240515') AND (楼表.终止日期 Is Null Or"
        " strftime('%Y%m%d',楼表.终止日期)>'20240515') Order By length(楼编号),楼编号,length(地址1),地址1,"
        "length(地址2),地址2,length(地址3),地址3,length(地址4),地址4,length(层次),层次,length(室),室")
                                        .arg(board, units, tenancies);
    QTest::addRow("unit card contracts") << QStringLiteral(
        "Select 合同信息.合同编号,合同信息.合同名称,合同信息.起租日期 as 合同起始日期,合同信息.终止日期 as "
        "合同终止日期,"
        "合同单元信息.终止日期,客户信息.备注 From 合同信息 Inner Join 合同单元信息 ON 合同信息.ID=合同单元信息.合同ID "
        " Inner JOIN 客户信息 ON 合同信息.客户编号=客户信息.客户编号  Where 合同单元信息.单元ID=12"
        " AND  (合同单元信息.终止日期 is Null OR 合同单元信息.终止日期>='2024-05-15')");
    QTest::addRow("unit card standards") << QStringLiteral(
        "Select SetupSFXM.XM,strftime('%Y/%m/%d',合同收费标准设置.起始日期) ||'至'||"
        "strftime('%Y/%m/%d',合同收费标准设置.终止日期) as 收费时段,合同收费标准设置.单价,合同收费标准设置.固定金额 "
        " From 合同收费标准设置 Inner Join SetupSFXM ON 合同收费标准设置.收费项目代号=SetupSFXM.DH"
        " Where 合同编号='ZL2024001'  Order by Setupsfxm.DH,合同收费标准设置.起始日期");
    // Keeps, for each department, the parent link with the latest 起始日期. The constraint row "two
    // parent links from one day" keeps that date from matching two links of one department.
    QTest::addRow("department tree") << QStringLiteral(
        " Select 职能部门new.职能部门编号,职能部门new.职能部门名称,table2.上级部门编号 From 职能部门new left joIn"
        " (Select 上级部门new.职能部门编号,上级部门new.上级部门编号 From 上级部门new,"
        " (Select 职能部门编号,max(起始日期) as 设置日期 From 上级部门new group by 职能部门编号) as table1"
        " Where 上级部门new.职能部门编号 = table1.职能部门编号 and 上级部门new.起始日期 = table1.设置日期) as table2"
        " on 职能部门new.职能部门编号 = table2.职能部门编号 Where 职能部门new.终止日期 IS NULL");
    QTest::addRow("contract register") << QStringLiteral(
        "Select  合同信息.*,合同类型.对应科目,合同类型.合同类型 AS 合同类型名称,合同类型.合同类别"
        " From 合同信息 Inner JoIn 合同类型 On 合同信息.合同类型=合同类型.合同类型编号"
        " Where 对应部门='0104' AND 合同状态 = '履行中' AND 合同终止日期<='2024-05-15'"
        " AND 合同生效日期<='2024-05-15' AND 合同中止日期 Is Null AND 合同编号 In (Select 合同编号"
        " From 合同收款计划表 Where (余额 > 0) AND 收款日期<='2024-07-14')");
    QTest::addRow("budget check") << QStringLiteral(
        "Select 预算详细.* From 预算计划 inner join 预算详细 on 预算计划.计划编号 = 预算详细.计划编号"
        " Where 预算计划.部门代号='0104' And 预算计划.年度='2024' And 预算详细.科目代码='5101'"
        " And 审核通过=1 And 审核完成日期 is not null");
    QTest::addRow("shared invoice books") << QStringLiteral(
        "Select 票据领用清单.入库单编号, 票据领用记录.领用部门代号, 票据入库单.票据类型编号, 票据类型.票据类型"
        " From 票据领用记录 InNER JOIn 票据领用清单 ON 票据领用记录.票据领用记录编号 = 票据领用清单.领用记录编号"
        " InNER JOIn 票据入库单 ON 票据领用清单.入库单编号 = 票据入库单.入库单编号"
        " InNER JOIn 票据类型 ON 票据入库单.票据类型编号 = 票据类型.票据类型代号"
        " Where (票据领用清单.核销日期 Is Null) And (票据领用清单.归还日期 Is Null) And (票据类型.定额 = 0)"
        " AND 票据领用记录.领用部门代号 = '0302' AND 票据类型.类别='发票' AND 摘要=1 AND 项目=1 AND 单价=1"
        " AND 数量=1 Order by 票据领用清单.入库单编号");
    QTest::addRow("handlers") << QStringLiteral(
        "Select 员工档案.工号, 员工档案.姓名, 岗位信息new.职能部门代号 From 岗位信息new InNER JOIn 员工档案"
        " ON 岗位信息new.工号 = 员工档案.工号 Where (岗位信息new.职能部门代号 = '0104')");
    QTest::addRow("payment plan") << QStringLiteral(
        "Select ID, 合同编号,付款日期, 付款金额, 余额,已付金额 From 合同付款计划表 Left Join ("
        "SELECT 合同付款计划ID, SUM(付款金额) AS 已付金额 From 合同付款记录 Where (作废 = 0)"
        " GROUP BY 合同付款计划ID) AS 合同付款记录 On 合同付款计划表.ID=合同付款记录.合同付款计划ID"
        " Where     (合同编号 = 'CG2024001')");
    QTest::addRow("plan statistics") << QStringLiteral(
        " SELECT 合同信息.合同编号, 合同信息.合同名称, 合同类型.合同类型,合同信息.合同状态, 合同信息.合同生效日期,"
        " 合同信息.合同终止日期, 合同信息.合同金额 ,B.合同已收,合同收款计划表.收款日期, 合同收款计划表.收款金额,"
        " 合同收款计划表.余额  FROM 合同信息 INNER JOIN 合同类型 ON 合同信息.合同类型 = 合同类型.合同类型编号 "
        " Inner Join (SELECT 合同收款计划表.合同编号, SUM(合同收款记录.收款金额) AS 合同已收 FROM 合同收款计划表"
        " LEFT OUTER JOIN 合同收款记录 ON   合同收款记录.合同收款计划ID = 合同收款计划表.ID GROUP BY"
        " 合同收款计划表.合同编号) B on 合同信息.合同编号=B.合同编号 Inner Join 合同收款计划表"
        " on 合同信息.合同编号=合同收款计划表.合同编号  WHERE (合同类型.合同类别 = '收款合同')"
        " AND (合同信息.对应部门 = '0104') and 合同收款计划表.收款日期 between '2024-05-15' and '2024-05-15'");
    QTest::addRow("pay classes and items") << QStringLiteral(
        "SELECT 工资分类.分类编号, 工资分类.分类名称, 工资项目.项目编号, 工资项目.项目名称 FROM 工资项目"
        " LEFT OUTER JOIN 工资分类 ON 工资分类.分类编号 = 工资项目.分类编号 ORDER BY length(工资项目.项目编号),"
        " 工资项目.项目编号");
    // B totals 应发金额 and 实发金额 once per department. max() reads that single value back through the
    // grouping instead of adding it once per item row.
    QTest::addRow("payroll by department") << QStringLiteral(
        "Select 职能部门new.职能部门名称,'' as 人数,%1,max(B.应发金额) as 应发金额,max(B.实发金额) as 实发金额 "
        " From 职能部门new Inner Join 工资单项目明细 ON 职能部门new.职能部门编号=工资单项目明细.部门编号"
        " Inner Join 工资单明细 ON 工资单项目明细.明细ID=工资单明细.明细ID Inner Join ( Select 工资单明细.部门编号,"
        "Sum(工资单明细.应发金额) as 应发金额,Sum(工资单明细.实发金额) as 实发金额  From  工资单明细 Inner Join"
        "  工资单 ON  工资单明细.工资单编号=工资单.工资单编号  Where 工资单.年月 Between '202401' AND '202405'"
        " AND 工资单明细.部门编号='0104' Group by 工资单明细.部门编号) B ON 工资单明细.部门编号=B.部门编号"
        " Inner Join  工资单 ON 工资单明细.工资单编号=工资单.工资单编号 Where 职能部门编号='0104' AND"
        " 工资单.年月 Between '202401' AND '202405' Group by 职能部门new.职能部门编号,职能部门new.职能部门名称")
                                                  .arg(payItemSums());
    QTest::addRow("payroll by employee") << QStringLiteral(
        "Select 职能部门new.职能部门名称,工资单项目明细.员工编号,员工档案.姓名,%1,max(工资单明细.应发金额) as 应发金额,"
        "max(工资单明细.实发金额) as 实发金额 From 职能部门new Inner Join 工资单项目明细 ON"
        " 职能部门new.职能部门编号=工资单项目明细.部门编号 Inner Join 工资单明细 ON "
        "工资单项目明细.明细ID=工资单明细.明细ID"
        " Inner Join  工资单 ON 工资单明细.工资单编号=工资单.工资单编号 Inner Join  员工档案 ON"
        " 工资单项目明细.员工编号=员工档案.工号 Where 职能部门编号='0104' AND 工资单.年月 Between '202401' AND"
        " '202405' Group by length(职能部门new.职能部门编号),职能部门new.职能部门名称,length(工资单项目明细.员工编号),"
        "工资单项目明细.员工编号,员工档案.姓名")
                                                .arg(payItemSums());
    QTest::addRow("payroll by month") << QStringLiteral(
        "Select 工资单.年月,%1,'' as 应发金额,'' as 实发金额 From 职能部门new Inner Join 工资单项目明细 ON"
        " 职能部门new.职能部门编号=工资单项目明细.部门编号 Inner Join 工资单明细 ON "
        "工资单项目明细.明细ID=工资单明细.明细ID"
        " Inner Join  工资单 ON 工资单明细.工资单编号=工资单.工资单编号 Inner Join  员工档案 ON"
        " 工资单项目明细.员工编号=员工档案.工号 Where 职能部门编号 in ('0104','0103') AND 工资单.年月 ='202405'"
        " Group by  工资单.年月")
                                             .arg(payItemSums());
    // contractJoin brings the employee's current contract, and a LEFT JOIN keeps employees who
    // have none.
    QTest::addRow("roster of a department") << QStringLiteral(
        "Select Distinct 员工档案.ID,LENGTH(员工档案.工号) AS L工号, 员工档案.工号, 姓名,员工类别,合同编号,"
        "合同起始日期,合同终止日期,员工合同信息.提交日期,员工合同信息.流转结束日期,员工合同信息.通过,身份证号码,性别,"
        " 出生日期, 家庭地址, 手机号码,紧急联系人,紧急联系电话,入职日期, 离职日期, 合同类型, 工种,  类型, 职务职位,"
        "'人事部' AS 职能部门名称,岗位信息new.岗位代号 AS 岗位编号, 员工类别.人事部门修改  From 岗位信息new"
        " Inner Join 员工档案 ON 岗位信息new.工号 = 员工档案.工号%1 LEFT JOIn 员工类别"
        " ON 员工档案.员工类别 = 员工类别.类别名称 Where (岗位信息new.职能部门代号 = '0102') ")
                                                   .arg(QString::fromUtf8(contractJoin));
    QTest::addRow("roster without a post") << QStringLiteral(
        "Select 员工档案.ID,LENGTH(员工档案.工号) AS L工号, 员工档案.工号, 姓名,  员工类别,合同编号,合同起始日期,"
        "合同终止日期,员工合同信息.提交日期,员工合同信息.流转结束日期,员工合同信息.通过,身份证号码, 性别,出生日期,"
        " 家庭地址,手机号码,紧急联系人,紧急联系电话,入职日期, 离职日期, 合同类型, 工种,  类型,  职务职位,"
        "'' AS 职能部门名称,员工类别.人事部门修改,'' as 岗位编号 From 员工档案 %1 LEFT JOIn 员工类别"
        " ON 员工档案.员工类别 = 员工类别.类别名称 Where (员工档案.岗位编号 Is Null) AND 员工档案.离职日期 Is Null")
                                                  .arg(QString::fromUtf8(contractJoin));
    QTest::addRow("statistics by gender") << QStringLiteral(
        "Select 性别,COUNT(员工档案.工号) AS 数量 From 岗位信息new Inner Join 员工档案"
        " ON 岗位信息new.工号 = 员工档案.工号 Where (岗位信息new.职能部门代号 = '0102') GROUP BY 性别");
    QTest::addRow("statistics in post") << QStringLiteral(
        "Select 员工档案.*, 职能部门new.职能部门名称,岗位信息new.主要岗位 From 员工档案 Inner Join ("
        "Select  岗位信息new.工号, 岗位员工new.主要岗位, 岗位信息new.岗位名称, 岗位信息new.岗位代号, "
        "岗位信息new.岗位类别代号 , 岗位信息new.职能部门代号 From 岗位信息new Inner Join 岗位员工new"
        " ON 岗位信息new.工号 = 岗位员工new.员工代号 AND 岗位信息new.岗位代号 =岗位员工new.岗位代号"
        " Where 岗位员工new.离岗日期 IS NULL) AS 岗位信息new ON 员工档案.工号 = 岗位信息new.工号"
        " Inner Join 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        "  Inner Join 岗位类别 ON 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"
        " Where 性别='男' AND 学历 In('本科','大专') AND 职称 In('工程师') AND 技能等级 In('中级工')"
        " AND 工种 In('电工') AND 政治面貌 In('群众') AND 员工类别 In('正式员工') AND 出生日期>='1984-05-15'"
        " AND 参加工作日期<='2014-05-15' AND 入职日期>='2009-05-27' AND 离职日期 Is Null"
        " AND 岗位类别名称 In('管理岗') AND 岗位信息new.主要岗位 = 1 ORDER BY 员工档案.工号");
    QTest::addRow("statistics of departed")
        << QStringLiteral("Select 员工档案.*,'' AS 职能部门名称,员工类别.人事部门修改 From 员工档案  LEFT JOIn 员工类别"
                          " ON 员工档案.员工类别 = 员工类别.类别名称 Where 岗位编号 Is Null AND  离职日期 Is Not Null"
                          " AND 性别='女' AND 离职日期>='2020-01-01' AND 离职日期<'2024-05-16' ORDER BY 员工档案.工号");
}

// Runs each client statement once on the empty schema; passing means every name in it resolved.
void DbSchemaTest::joinShapeResolves()
{
    QFETCH(QString, sql);
    QSqlQuery query(database());
    // SQLite reports an unqualified name found in two tables as "ambiguous column name".
    QVERIFY2(query.prepare(sql), qPrintable(query.lastError().text()));
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// Each row is a SELECT * over a table or a join, with the names the client reads from it.
void DbSchemaTest::selectStarNamesAreUnique_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    // GYD_DH must appear once, so the joined mapping table must not bring a column of that name.
    QTest::addRow("department office list")
        << QStringLiteral("Select * From 设置管理处 Inner Join 职能部门对应管理项目设置"
                          " On 设置管理处.GYD_DH=职能部门对应管理项目设置.管理处代号")
        << QStringList { "GYD_DH", "Gyd_name", "商用物业" };
    QTest::addRow("contract register") << QStringLiteral(
        "Select  合同信息.*,合同类型.对应科目,合同类型.合同类型 AS 合同类型名称,合同类型.合同类别"
        " From 合同信息 Inner JoIn 合同类型 On 合同信息.合同类型=合同类型.合同类型编号")
                                       << QStringList { "对应科目", "合同类型名称", "合同类别", "合同编号", "合同名称",
                                              "合同类型", "对应部门", "合同金额", "对方单位", "合同状态",
                                              "合同生效日期", "合同终止日期", "合同中止日期", "合同签订日期",
                                              "合同期限" };
    // The employee table is aliased A here, so the shared contract join must refer to A.工号. SQLite
    // no longer accepts the table's own name once the table has an alias.
    QTest::addRow("roster search")
        << QStringLiteral(
               "Select A.*,'' AS 职能部门名称,员工合同信息.合同编号,员工合同信息.合同终止日期,员工合同信息.提交日期,"
               "员工合同信息.通过,员工合同信息.流转结束日期 From 员工档案 A%1")
               .arg(QString::fromUtf8(contractJoin).replace(QStringLiteral("员工档案.工号"), QStringLiteral("A.工号")))
        << QStringList { "职能部门名称", "合同编号", "合同终止日期", "提交日期", "通过", "流转结束日期", "工号", "姓名",
               "ID" };
    QTest::addRow("statistics in post") << QStringLiteral(
        "Select 员工档案.*, 职能部门new.职能部门名称,岗位信息new.主要岗位 From 员工档案 Inner Join ("
        "Select  岗位信息new.工号, 岗位员工new.主要岗位, 岗位信息new.岗位名称, 岗位信息new.岗位代号, "
        "岗位信息new.岗位类别代号 , 岗位信息new.职能部门代号 From 岗位信息new Inner Join 岗位员工new"
        " ON 岗位信息new.工号 = 岗位员工new.员工代号 AND 岗位信息new.岗位代号 =岗位员工new.岗位代号"
        " Where 岗位员工new.离岗日期 IS NULL) AS 岗位信息new ON 员工档案.工号 = 岗位信息new.工号"
        " Inner Join 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号")
                                        << QStringList { "职能部门名称", "主要岗位", "工号", "姓名", "学历", "岗位薪金",
                                               "正式工号", "临时工号" };
    QTest::addRow("statistics without a post")
        << QStringLiteral("Select 员工档案.*,'' AS 职能部门名称,员工类别.人事部门修改 From 员工档案 "
                          " LEFT JOIn 员工类别 ON 员工档案.员工类别 = 员工类别.类别名称")
        << QStringList { "职能部门名称", "人事部门修改", "员工类别", "工号" };
    QTest::addRow("budget lines") << QStringLiteral("Select 预算详细.* From 预算计划 inner join 预算详细"
                                                    " on 预算计划.计划编号 = 预算详细.计划编号")
                                  << QStringList { "公式", "数据代号" };
    QTest::addRow("payments") << QStringLiteral("Select  合同付款记录.* From 合同付款记录 InNER JOIn  合同付款计划表"
                                                " ON 合同付款记录.合同付款计划ID = 合同付款计划表.ID")
                              << QStringList { "付款日期", "付款金额", "作废", "凭证编号", "支付确认单编号" };
    QTest::addRow("fulfilment plan") << QStringLiteral("Select * From 合同履行计划表")
                                     << QStringList { "id", "阶段", "要求", "时间节点", "完成情况", "检查人",
                                            "检查日期" };
    QTest::addRow("payment methods") << QStringLiteral("Select * From 收款方式列表")
                                     << QStringList { "id", "收款方式" };
    QTest::addRow("charge items") << QStringLiteral("SELECT * FROM SetupSFXM") << QStringList { "DH", "XM" };
    QTest::addRow("property types") << QStringLiteral("SELECT * FROM FWXZK ORDER BY FWXZ_Dh")
                                    << QStringList { "FWXZ_dh", "fwxz_xz" };
}

// Checks, name by name, that each one occurs exactly once in the result record.
void DbSchemaTest::selectStarNamesAreUnique()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QSqlQuery query(database());
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    const QSqlRecord record = query.record();
    for (const QString &name : names) {
        int found = 0;
        for (int i = 0; i < record.count(); ++i) {
            // Matches are counted without case. 0 means the name is missing; 2 or more means a
            // SELECT * across a join brings it twice, and a read by name could land on either.
            if (record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
                ++found;
        }
        QVERIFY2(found == 1, qPrintable(QStringLiteral("%1 occurs %2 times").arg(name).arg(found)));
    }
}

// Each row has an optional setup statement and a statement the schema must refuse.
void DbSchemaTest::constraintRejects_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("sql");
    // Bills carry 合同编号, DJ_ID and CW_ID; together with the accepted rows, these show that at most
    // one of the three may be set.
    const QString bill = QStringLiteral("INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, DJ_ID, CW_ID) VALUES ");
    QTest::addRow("bill with a contract and a registration")
        << QString() << bill + QStringLiteral("('202401', 1, '01', 'HT1', 5, NULL)");
    QTest::addRow("bill with a registration and an owned space")
        << QString() << bill + QStringLiteral("('202401', 1, '01', NULL, 5, 9)");
    QTest::addRow("bill with all three paths")
        << QString() << bill + QStringLiteral("('202401', 1, '01', 'HT1', 5, 9)");
    // '202401' is accepted, while five characters, a dash or letters in ZJ_CNY are refused, as is
    // a NULL month.
    QTest::addRow("bill month of five characters")
        << QString() << bill + QStringLiteral("('20241', 1, '01', NULL, NULL, NULL)");
    QTest::addRow("bill month written as a date")
        << QString() << bill + QStringLiteral("('2024-1', 1, '01', NULL, NULL, NULL)");
    QTest::addRow("bill month with letters")
        << QString() << bill + QStringLiteral("('2024AB', 1, '01', NULL, NULL, NULL)");
    QTest::addRow("bill without a month") << QString() << bill + QStringLiteral("(NULL, 1, '01', NULL, NULL, NULL)");
    QTest::addRow("bill without an amount")
        << QString() << bill + QStringLiteral("('202401', NULL, '01', NULL, NULL, NULL)");
    // The fixture accepts 商用物业 0 and 1; 2 must be refused.
    QTest::addRow("office of kind 2") << QString()
                                      << QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, 商用物业) VALUES ('01', 2)");
    // The same department and office mapped twice with no 终止日期 is refused. constraintAccepts shows
    // that an ended mapping beside a current one is allowed.
    QTest::addRow("second current mapping of a department and office")
        << QStringLiteral("INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号) VALUES ('02', '01')")
        << QStringLiteral("INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号) VALUES ('02', '01')");
    QTest::addRow("two parent links from one day")
        << QStringLiteral(
               "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0201', '02', '2024-01-01')")
        << QStringLiteral(
               "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0201', '03', '2024-01-01')");
    QTest::addRow("employee number twice") << QStringLiteral("INSERT INTO 员工档案 (工号) VALUES ('1001')")
                                           << QStringLiteral("INSERT INTO 员工档案 (工号) VALUES ('1001')");
    QTest::addRow("contract number twice")
        << QStringLiteral("INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 合同金额) VALUES ('HT1', 'a', '01', 0)")
        << QStringLiteral("INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 合同金额) VALUES ('HT1', 'b', '01', 0)");
    QTest::addRow("form number twice in a book")
        << QStringLiteral("INSERT INTO 票据 (入库单编号, 票据编号) VALUES ('RK1', '0001')")
        << QStringLiteral("INSERT INTO 票据 (入库单编号, 票据编号) VALUES ('RK1', '0001')");
    QTest::addRow("owner attribute code twice")
        << QStringLiteral("INSERT INTO 业主属性 (编号, 性质, 颜色) VALUES ('01', '个人', 255)")
        << QStringLiteral("INSERT INTO 业主属性 (编号, 性质, 颜色) VALUES ('01', '企业', 65280)");
    QTest::addRow("owner attribute in the building header colour")
        << QString() << QStringLiteral("INSERT INTO 业主属性 (编号, 性质, 颜色) VALUES ('01', '个人', 11451834)");
    QTest::addRow("customer attribute in the building header colour")
        << QString() << QStringLiteral("INSERT INTO 客户属性 (编号, 性质, 颜色) VALUES ('01', '个人', 11451834)");
    QTest::addRow("pay month of four characters")
        << QString() << QStringLiteral("INSERT INTO 工资单 (工资单编号, 年月) VALUES ('1', '2024')");
    QTest::addRow("pay class GDS") << QString() << QStringLiteral("INSERT INTO 工资分类 (分类编号) VALUES ('GDS')");
    QTest::addRow("room without a number")
        << QString() << QStringLiteral("INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (1, 1, NULL)");
    QTest::addRow("building without a road")
        << QString() << QStringLiteral("INSERT INTO 楼表 (L_ID, 管理处, 路) VALUES (1, '01', NULL)");
}

// The setup statement, when given, must succeed first, so that only the second statement is the
// one refused.
void DbSchemaTest::constraintRejects()
{
    QFETCH(QString, setup);
    QFETCH(QString, sql);
    if (!setup.isEmpty())
        exec(setup);
    QSqlQuery query(database());
    QVERIFY2(!query.exec(sql), "the row was accepted");
    // SQLite's messages for CHECK, NOT NULL and UNIQUE failures all contain "constraint". This
    // separates a refused row from a statement that failed for another reason, such as a misspelt
    // column.
    QVERIFY(query.lastError().text().contains(QLatin1String("constraint"), Qt::CaseInsensitive));
}

void DbSchemaTest::constraintAccepts_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("sql");
    const QString bill = QStringLiteral("INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, DJ_ID, CW_ID) VALUES ");
    QTest::addRow("contract bill") << QString() << bill + QStringLiteral("('202401', 1, '11', 'HT1', NULL, NULL)");
    QTest::addRow("renter's parking bill") << QString() << bill + QStringLiteral("('202401', 1, '21', NULL, 5, NULL)");
    // A negative amount, item code '99' and no path at all are all accepted.
    QTest::addRow("negative bill of a unknown item")
        << QString() << bill + QStringLiteral("('202401', -1.5, '99', NULL, NULL, NULL)");
    // The ended mapping lets a second row for the same department and office in, because only the
    // current one is NULL in 终止日期.
    QTest::addRow("ended mapping beside the current one")
        << QStringLiteral("INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('02', "
                          "'04', '2023-12-31')")
        << QStringLiteral("INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号) VALUES ('02', '04')");
    // Parent code '99' names no department and is still accepted, in line with foreign keys being
    // off.
    QTest::addRow("parent code that names no department")
        << QString()
        << QStringLiteral(
               "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0201', '99', '2024-01-01')");
}

// Both statements go through exec(), so an error in either fails the row with its message.
void DbSchemaTest::constraintAccepts()
{
    QFETCH(QString, setup);
    QFETCH(QString, sql);
    if (!setup.isEmpty())
        exec(setup);
    exec(sql);
}

QTEST_GUILESS_MAIN(DbSchemaTest)
#include "tst_db_schema.moc"
