#include "ComparisonDemoRun.h"
#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "reports/collection_rate/Frm小区收缴率比较.h"
#include "services/SpecialPermission.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

// What the demo database shows in the residential comparison window, for the generator's default
// seed on a fixed day and on the day the test runs (scripts/run dates the demo from today).
class DemoOfficeComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pins_data();
    void pins();

private:
    struct Login
    {
        QString department;
        QString post;
    };
    Frm小区收缴率比较 *open(const Login &login);
    // Ticks every office, runs the period and returns the current and arrears captions by office.
    QList<QStringList> run(Frm小区收缴率比较 *w, bool yearMode, const QString &period);

    DemoDatabase m_demo;
    QPointer<Frm小区收缴率比较> m_window;
};

void DemoOfficeComparisonTest::initTestCase()
{
    QVERIFY(m_demo.isValid());
}

void DemoOfficeComparisonTest::cleanup()
{
    delete m_window.data();
    DemoDatabase::close();
}

Frm小区收缴率比较 *DemoOfficeComparisonTest::open(const Login &login)
{
    db::CurrentLogin().DepartmentCode = login.department;
    db::CurrentLogin().PostCode = login.post;
    db::CommercialSpecialRight() = HasSpecialPermission(QStringLiteral("商用项目管理"), true);
    m_window = new Frm小区收缴率比较;
    m_window->show();
    return m_window;
}

QList<QStringList> DemoOfficeComparisonTest::run(Frm小区收缴率比较 *w, bool yearMode, const QString &period)
{
    return runEveryOffice(w, yearMode, period);
}

void DemoOfficeComparisonTest::pins_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addRow("2024-05-15") << QDate(2024, 5, 15);
    QTest::addRow("today") << QDate::currentDate();
}

void DemoOfficeComparisonTest::pins()
{
    QFETCH(QDate, today);
    QVERIFY(m_demo.openForDay(today));

    auto offices = [](QWidget *w) {
        auto *tree = control<plat::CheckTree>(w, "TreeView1");
        QStringList codes;
        for (int i = 1; i <= tree->count(); ++i)
            codes << tree->node(i).key().mid(1);
        return codes;
    };
    // 1001 (G07, residential department 02): 01 to 03, 04's mapping has ended.
    QCOMPARE(offices(open({ "02", "G07" })), QStringList({ "01", "02", "03" }));
    delete m_window.data();
    // G14 (maintenance): 02 alone.
    QCOMPARE(offices(open({ "0401", "G14" })), QStringList({ "02" }));
    delete m_window.data();
    // 1002/G09 holds the special right: every residential office, by code.
    Frm小区收缴率比较 *w = open({ "03", "G09" });
    QVERIFY(db::CommercialSpecialRight());
    QCOMPARE(offices(w), QStringList({ "01", "02", "03", "04" }));

    const int Y = today.year();
    const QString lastYear = QString::number(Y - 1);
    // Year Y−1: four different current rates.
    const QList<QStringList> year = run(w, true, lastYear);
    QCOMPARE(QSet<QString>(year[0].begin(), year[0].end()).size(), 4);
    QVERIFY(!year[0].contains(QString()));
    // Month mode in Y−1: office 02 has no bill in August, office 01 collects above 100 % in June.
    QCOMPARE(run(w, false, lastYear + QStringLiteral("08"))[0][1], QString());
    const QString june = run(w, false, lastYear + QStringLiteral("06"))[0][0];
    QVERIFY2(june.toInt() > 100, qPrintable(june));
    QVERIFY(w->state().CurrentRate[1] > 100);
    // Year Y−4: no older bills, so no arrears caption.
    QCOMPARE(run(w, true, QString::number(Y - 4))[1], QStringList(4, QString()));
}

QTEST_MAIN(DemoOfficeComparisonTest)
#include "tst_demo_office_comparison.moc"
