/*
 * Checks the shell's logic that needs no window. It covers splitting a command-line login into ten
 * fields, laying out slices of the banner picture, deriving the administrator hash from password,
 * salt and iteration count, matching the administrator against the settings, the
 * special-permission lookup, and the report registry. Tests that query the database build a local
 * ShellFixture from loginRows, write its connection settings and call shell::Connect first.
 * Because each fixture is local, its temporary folder and database file go away at the end of the
 * slot.
 */
#include "ShellFixture.h"

#include "platform/db/Session.h"
#include "platform/ui/BannerSlices.h"
#include "platform/ui/ReportWindow.h"
#include "services/SpecialPermission.h"
#include "shell/BuiltInAdministrator.h"
#include "shell/CommandLine.h"
#include "shell/Connect.h"
#include "shell/Permissions.h"
#include "shell/ReportRegistry.h"
#include "shell/ShellSettings.h"

#include "platform/core/AppSettings.h"

#include <QTest>

class ShellLogicTest : public QObject
{
    Q_OBJECT

private slots:
    void commandLineSplit_data();
    void commandLineSplit();
    void bannerSlices_data();
    void bannerSlices();
    void pbkdf2KnownVectors_data();
    void pbkdf2KnownVectors();
    void administratorFromSettings_data();
    void administratorFromSettings();
    void specialPermission_data();
    void specialPermission();
    void commercialRightFailureIsReported();
    void registryKeepsOrderAndRefusesDuplicates();
};

void ShellLogicTest::commandLineSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("fields");

    // Ten comma-separated fields is the minimum, and each field keeps its blanks.
    QTest::addRow("ten fields") << "1001,张三,01,总经理室,P01,总经理,1,职能部门,A,管理岗" << true
                                << QStringList { "1001", "张三", "01", "总经理室", "P01", "总经理", "1", "职能部门",
                                       "A", "管理岗" };
    QTest::addRow("blanks are kept") << " 1001,张三 , 01,总经理室,P01 ,总经理,1,职能部门,A,管理岗 " << true
                                     << QStringList { " 1001", "张三 ", " 01", "总经理室", "P01 ", "总经理", "1",
                                            "职能部门", "A", "管理岗 " };
    // Fields past the tenth are dropped, so twelve fields give the first ten.
    QTest::addRow("eleventh field ignored")
        << "a,b,c,d,e,f,g,h,i,j,k,l" << true << QStringList { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" };
    QTest::addRow("empty fields") << ",,,,,,,,," << true << QStringList(10, QString());
    // A trailing comma yields an empty tenth field, which still counts.
    QTest::addRow("comma at the end") << "a,b,c,d,e,f,g,h,i," << true
                                      << QStringList { "a", "b", "c", "d", "e", "f", "g", "h", "i", "" };
    // Nine fields are refused and give no record.
    QTest::addRow("nine fields") << "a,b,c,d,e,f,g,h,i" << false << QStringList();
    QTest::addRow("one field") << "1001" << false << QStringList();
}

void ShellLogicTest::commandLineSplit()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QStringList, fields);
    const std::optional<db::LoginRecord> r = shell::splitCommandLine(text);
    QCOMPARE(r.has_value(), accepted);
    if (r)
        QCOMPARE(r->fields(), fields);
}

void ShellLogicTest::bannerSlices_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("targets");

    // Picture 15420 × 810 twips, box 810 high. Each target "x width"; the last one is the end piece.
    QTest::addRow("no room for a slice") << 13150.0 << QStringList { "9150 4000" };
    // Slices start at 8850 + 300 = 9150 and the end piece sits at width − 4000. At 13150 both
    // positions are 9150, so no slice fits; one twip more lets a single 300-wide slice in before
    // the end piece at 9151.
    QTest::addRow("first slice at 8850 + 300") << 13151.0 << QStringList { "9150 300", "9151 4000" };
    QTest::addRow("slices below width - 4000")
        << 14050.0 << QStringList { "9150 300", "9450 300", "9750 300", "10050 4000" };
    QTest::addRow("end piece overlaps the last slice")
        << 14000.0 << QStringList { "9150 300", "9450 300", "9750 300", "10000 4000" };
    // A box narrower than the end piece puts it at a negative x: 3000 − 4000 = −1000.
    QTest::addRow("narrow box") << 3000.0 << QStringList { "-1000 4000" };
}

void ShellLogicTest::bannerSlices()
{
    QFETCH(double, width);
    QFETCH(QStringList, targets);
    const QList<plat::BannerCopy> copies = plat::bannerSlices(width, 810, 15420, 810);
    QStringList got;
    for (const plat::BannerCopy &c : copies)
        got.append(QStringLiteral("%1 %2").arg(c.target.x()).arg(c.target.width()));
    QCOMPARE(got, targets);
    // Every copy except the last repeats the same 300-wide strip of the picture, starting at 8850.
    for (qsizetype i = 0; i + 1 < copies.size(); ++i)
        QCOMPARE(copies[i].source, QRectF(8850, 0, 300, 810));
    // The end piece takes the picture from 8850 to its right edge, 6570 wide, and fills the box's
    // full height.
    QCOMPARE(copies.last().source, QRectF(8850, 0, 15420 - 8850, 810));
    QCOMPARE(copies.last().target.height(), 810.0);
}

void ShellLogicTest::pbkdf2KnownVectors_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("hex");

    // Each row fixes password, salt and iteration count against an expected hex output, so derive
    // is checked byte for byte.
    QTest::addRow("c=1") << "password" << QByteArray("salt") << 1
                         << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::addRow("c=2") << "password" << QByteArray("salt") << 2
                         << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::addRow("c=4096") << "password" << QByteArray("salt") << 4096
                            << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // The demo settings' administrator.
    QTest::addRow("demo administrator") << "vantel" << QByteArray::fromHex("20b15e7a946f068e2099b8bc7cc565db") << 100000
                                        << QByteArray(
                                               "be174570d568b00362940bf8608595935158eb4cd39a9c6ea50a4b5c926648c2");
}

void ShellLogicTest::pbkdf2KnownVectors()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, hex);
    QCOMPARE(shell::BuiltInAdministrator::derive(password, salt, iterations).toHex(), hex);
}

void ShellLogicTest::administratorFromSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("matches");

    // Rows with an empty key keep the settings as written; the other rows overwrite that one key
    // with the given value before matching.
    QTest::addRow("as typed") << ""
                              << ""
                              << "qorTa"
                              << "vantel" << true;
    // Neither user nor password is trimmed or case-folded: a trailing blank, a leading blank or a
    // different case each fail to match.
    QTest::addRow("password with a blank") << ""
                                           << ""
                                           << "qorTa"
                                           << "vantel " << false;
    QTest::addRow("user in other case") << ""
                                        << ""
                                        << "qorta"
                                        << "vantel" << false;
    QTest::addRow("user with a blank") << ""
                                       << ""
                                       << " qorTa"
                                       << "vantel" << false;
    // An empty stored user or hash must refuse the login rather than match.
    QTest::addRow("no user set") << "AdminUser"
                                 << ""
                                 << "qorTa"
                                 << "vantel" << false;
    QTest::addRow("no hash set") << "AdminHash"
                                 << ""
                                 << "qorTa"
                                 << "vantel" << false;
    // A value of the right length that is not hex is refused.
    QTest::addRow("hash not hex") << "AdminHash" << QString(64, QLatin1Char('z')) << "qorTa"
                                  << "vantel" << false;
    QTest::addRow("iterations not a number") << "AdminIterations"
                                             << "many"
                                             << "qorTa"
                                             << "vantel" << false;
    // An iteration count above the accepted bound is refused.
    QTest::addRow("iterations beyond bound") << "AdminIterations"
                                             << "999999999"
                                             << "qorTa"
                                             << "vantel" << false;
}

void ShellLogicTest::administratorFromSettings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, matches);
    ShellFixture f;
    f.clearSettings();
    // Clears the settings and writes the administrator with 1000 iterations, so every row starts
    // from the same state.
    f.writeAdministrator(QStringLiteral("qorTa"), QStringLiteral("vantel"));
    if (!key.isEmpty())
        plat::AppSettings::setText(shell::ShellSettings::group(), key, value);
    QCOMPARE(shell::BuiltInAdministrator::matches(user, password), matches);
    // The password itself is nowhere in the settings.
    QFile ini(plat::AppSettings::fileName());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // Only derived values are stored, so the file's bytes must not contain the plain password.
    QVERIFY(!ini.readAll().contains("vantel"));
}

void ShellLogicTest::specialPermission_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("comparePost");
    QTest::addColumn<bool>("held");

    // The permission rows are (1, commercial, department 01, post P01) and (2, contract,
    // department 02, post P02).
    QTest::addRow("commercial right held") << "01"
                                           << "P01"
                                           << "商用项目管理" << true << true;
    QTest::addRow("other post of the department") << "01"
                                                  << "P02"
                                                  << "商用项目管理" << true << false;
    // With comparePost false only the department is compared, so post P02 in department 01 still
    // holds the right.
    QTest::addRow("department only") << "01"
                                     << "P02"
                                     << "商用项目管理" << false << true;
    // Department 02's row is of the contract type, so it gives no commercial right.
    QTest::addRow("contract row is no commercial right") << "02"
                                                         << "P02"
                                                         << "商用项目管理" << true << false;
    QTest::addRow("contract right") << "02"
                                    << "P02"
                                    << "合同管理" << true << true;
    // A quote in the department code must match nothing: it must neither break the query nor widen
    // the match.
    QTest::addRow("quote in the code") << "01' or '1'='1"
                                       << "P01"
                                       << "商用项目管理" << true << false;
    // Empty codes match no row, because every row has both a department and a post.
    QTest::addRow("empty department and post") << ""
                                               << ""
                                               << "商用项目管理" << true << false;
}

void ShellLogicTest::specialPermission()
{
    QFETCH(QString, department);
    QFETCH(QString, post);
    QFETCH(QString, type);
    QFETCH(bool, comparePost);
    QFETCH(bool, held);
    ShellFixture f;
    QVERIFY2(f.makeDatabase(ShellFixture::loginRows()), qPrintable(f.error()));
    f.writeConnectionSettings();
    QVERIFY(shell::Connect());
    // Resets the whole record first so that no field from another slot affects the lookup.
    db::CurrentLogin() = db::LoginRecord();
    db::CurrentLogin().DepartmentCode = department;
    db::CurrentLogin().PostCode = post;
    QCOMPARE(HasSpecialPermission(type, comparePost), held);
}

void ShellLogicTest::commercialRightFailureIsReported()
{
    ShellFixture f;
    QVERIFY2(
        f.makeDatabase(ShellFixture::loginRows() + QStringList { "DROP TABLE 专项审核权限表" }), qPrintable(f.error()));
    f.writeConnectionSettings();
    QVERIFY(shell::Connect());
    // Set to true first, so the check below proves the failure resets it.
    db::CommercialSpecialRight() = true;
    plat::MsgBoxRecorder recorder;
    shell::LoadCommercialSpecialRight();
    QCOMPARE(db::CommercialSpecialRight(), false);
    QCOMPARE(recorder.calls().size(), 1);
    QCOMPARE(recorder.calls().first().title, QStringLiteral("提示"));
    QCOMPARE(recorder.calls().first().style, int(plat::mb::Information));
    // The message starts with the error number and gives the description on a later line.
    QVERIFY(recorder.calls().first().text.startsWith(QStringLiteral("错误号：")));
    QVERIFY(recorder.calls().first().text.contains(QStringLiteral("\n错误描述：")));
}

void ShellLogicTest::registryKeepsOrderAndRefusesDuplicates()
{
    // The registry is static, so it is cleared before and after this test to keep it apart from
    // the others.
    shell::ReportRegistry::clear();
    auto make = [] { return std::make_unique<plat::ReportWindow>(); };
    QVERIFY(shell::registerReportWindow(QStringLiteral("Frm乙"), make));
    // An explicit caption is kept; without one, the caption is the name.
    QVERIFY(shell::registerReportWindow(QStringLiteral("Frm甲"), make, QStringLiteral("甲报表")));
    // A name already registered is refused, and the first entry stays.
    QVERIFY(!shell::registerReportWindow(QStringLiteral("Frm乙"), make));
    QVERIFY(!shell::registerReportWindow(QString(), make));
    // An empty factory is refused, just as an empty name is.
    QVERIFY(!shell::registerReportWindow(QStringLiteral("Frm丙"), {}));
    QStringList got;
    for (const shell::ReportEntry &e : shell::ReportRegistry::entries())
        got.append(e.name + QLatin1Char('/') + e.caption);
    // Entries come back in registration order, not sorted.
    QCOMPARE(got, (QStringList { "Frm乙/Frm乙", "Frm甲/甲报表" }));
    shell::ReportRegistry::clear();
}

QTEST_GUILESS_MAIN(ShellLogicTest)
#include "tst_shell_logic.moc"
