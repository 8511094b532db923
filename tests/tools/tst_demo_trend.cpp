#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "TrendConditions.h"
#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusPanels.h"
#include "reports/collection_rate/Frm商用物业收缴率纵向比.h"
#include "reports/collection_rate/Frm小区纵向收缴率比较.h"
#include "services/SpecialPermission.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// What the demo database shows in the two trend windows for the generator's default seed, on a fixed
// day and on the day the test runs (scripts/run dates the demo from today).
class DemoTrendTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pins_data();
    void pins();

private:
    struct Run
    {
        QStringList periods; // shown period captions
        QStringList captions;
        QString title;
        QStringList boxes;
    };
    template <class W> W *open(const QString &department, const QString &post);
    Run run(const QString &office, bool yearMode, const QString &start, const QString &end);

    DemoDatabase m_demo;
    QPointer<collection_rate::TrendWindow> m_window;
};

void DemoTrendTest::initTestCase()
{
    QVERIFY(m_demo.isValid());
}

void DemoTrendTest::cleanup()
{
    delete m_window.data();
    DemoDatabase::close();
}

template <class W> W *DemoTrendTest::open(const QString &department, const QString &post)
{
    delete m_window.data();
    db::CurrentLogin().DepartmentCode = department;
    db::CurrentLogin().PostCode = post;
    db::CommercialSpecialRight() = HasSpecialPermission(QStringLiteral("商用项目管理"), true);
    auto *w = new W;
    m_window = w;
    w->show();
    return w;
}

DemoTrendTest::Run DemoTrendTest::run(const QString &office, bool yearMode, const QString &start, const QString &end)
{
    QWidget *w = m_window;
    chooseTrendConditions(w, office, yearMode, start, end);
    plat::MsgBoxRecorder boxes;
    control<QPushButton>(w, "Command2")->click();
    Run r;
    r.boxes = boxes.texts();
    for (int i = 1; w->findChild<QLabel *>(QStringLiteral("Label6(%1)").arg(i)); ++i) {
        if (control<QWidget>(w, QStringLiteral("Label6(%1)").arg(i))->isHidden())
            continue;
        r.periods << control<QLabel>(w, QStringLiteral("Label6(%1)").arg(i))->text();
        r.captions << control<QLabel>(w, QStringLiteral("text2(%1)").arg(i - 1))->text();
    }
    r.title = control<QLabel>(w, "Label2(1)")->text();
    return r;
}

void DemoTrendTest::pins_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addRow("2024-05-15") << QDate(2024, 5, 15);
    QTest::addRow("today") << QDate::currentDate();
}

void DemoTrendTest::pins()
{
    QFETCH(QDate, today);
    QVERIFY(m_demo.openForDay(today));

    const int Y = today.year();
    auto year = [Y](int d) { return QString::number(Y + d); };
    auto month = [Y](int d, int m) { return QStringLiteral("%1%2").arg(Y + d).arg(m, 2, 10, QLatin1Char('0')); };

    // The title's average is the mean of the captions shown, empty ones left out.
    auto average = [](const Run &r) {
        float sum = 0;
        int count = 0;
        for (const QString &c : r.captions) {
            if (!c.isEmpty()) {
                sum += c.toFloat();
                ++count;
            }
        }
        return QString::number(sum / float(count), 'f', 2);
    };

    // 1001: 住宅物业部经理 of department 02, office 01 over Y−4..Y+1: the next year is not computed.
    open<Frm小区纵向收缴率比较>(QStringLiteral("02"), QStringLiteral("G07"));
    QCOMPARE(control<plat::ComboBox>(m_window, "Combo1")->listCount(), 3);
    const Run years = run(QStringLiteral("01"), true, year(-4), year(1));
    QCOMPARE(years.boxes, QStringList());
    QCOMPARE(years.periods, QStringList({ year(-4), year(-3), year(-2), year(-1), year(0) }));
    QVERIFY(!years.captions.contains(QString()));
    QCOMPARE(years.title,
        control<plat::ComboBox>(m_window, "Combo1")->list(0) + year(-4) + QLatin1Char('-') + year(1)
            + QStringLiteral(" 年度平均收缴率： ") + average(years) + QLatin1Char('%'));

    // Months of Y−1 and Y up to the current one, whole percents; June Y−1 collected more than was due.
    const Run months = run(QStringLiteral("01"), false, month(-1, 1), month(0, 12));
    QCOMPARE(months.periods.size(), 12 + today.month());
    QCOMPARE(months.periods.last(), month(0, today.month()));
    QVERIFY(months.captions[5].toInt() > 100);
    for (const QString &c : months.captions)
        QVERIFY2(!c.isEmpty() && !c.contains(QLatin1Char('.')), qPrintable(c));
    QVERIFY(months.title.endsWith(QStringLiteral(" 月度平均收缴率： ") + average(months) + QLatin1Char('%')));

    // Office 02 billed nothing in August Y−1: its caption is empty and the average leaves it out.
    const Run office2 = run(QStringLiteral("02"), false, month(-1, 1), month(-1, 12));
    QCOMPARE(office2.periods.size(), 12);
    for (int k = 0; k < 12; ++k)
        QCOMPARE(office2.captions[k].isEmpty(), k == 7);
    QVERIFY(office2.title.endsWith(average(office2) + QLatin1Char('%')));

    // 1002/G09: 商业物业部经理 of department 03, with the commercial special right, every item ticked.
    auto *c = open<Frm商用物业收缴率纵向比>(QStringLiteral("03"), QStringLiteral("G09"));
    control<plat::CheckBox>(c, "Check2")->setValue(1);
    for (const char *office : { "21", "22" }) {
        const Run r = run(QString::fromLatin1(office), true, year(-4), year(0));
        QCOMPARE(r.periods.size(), 5);
        QVERIFY2(!r.captions.contains(QString()), office);
    }
    // Office 23's leases began in Y−2: the two years before have no receivable.
    const Run late = run(QStringLiteral("23"), true, year(-4), year(-1));
    QCOMPARE(late.captions.mid(0, 2), QStringList({ QString(), QString() }));
    QVERIFY(!late.captions[2].isEmpty());
    QVERIFY(late.title.endsWith(average(late) + QLatin1Char('%')));
}

QTEST_MAIN(DemoTrendTest)
#include "tst_demo_trend.moc"
