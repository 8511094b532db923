/*
 * Pins what the current-rate and the arrears period windows show on the demo, logged in as 1001,
 * for a fixed day and for the current day. open<W>() replaces any previous window, sets the login
 * and the special right, and shows a new one. run() ticks every office, fills the mode, year and
 * month fields, clicks Command2, and reads back the period key, rate caption and bar colour of
 * each shown bar along with the title. pins covers four year runs, the colours of a month run, an
 * end year after the current one, and whether every caption reads whole at two window sizes.
 */
#include "ChartCaptionCheck.h"
#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "Wait.h"
#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/VbColor.h"
#include "reports/collection_rate/Frm小区收缴率同期比较.h"
#include "reports/collection_rate/Frm小区旧欠收缴率比较.h"
#include "reports/collection_rate/PeriodComparison.h"
#include "services/SpecialPermission.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

// What the demo database shows in the two period windows for the generator's default seed, logged in
// as 1001, on a fixed day and on the day the test runs (scripts/run dates the demo from today).
class DemoPeriodComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pins_data();
    void pins();

private:
    template <class W> W *open();
    // The three lists run in parallel: index k describes the k-th shown bar, left to right.
    struct Run
    {
        QStringList periods;
        QStringList captions;
        QList<QColor> colours;
        QString title;
    };
    Run run(collection_rate::PeriodComparisonWindow *w, const collection_rate::PeriodBoxes &boxes);

    DemoDatabase m_demo;
    QPointer<QWidget> m_window;
};

void DemoPeriodComparisonTest::initTestCase()
{
    QVERIFY(m_demo.isValid());
}

void DemoPeriodComparisonTest::cleanup()
{
    delete m_window.data();
    DemoDatabase::close();
}

template <class W> W *DemoPeriodComparisonTest::open()
{
    // Only one window is alive at a time. Deleting a null QPointer does nothing.
    delete m_window.data();
    // 1001: 住宅物业部经理 of department 02.
    db::CurrentLogin().DepartmentCode = QStringLiteral("02");
    db::CurrentLogin().PostCode = QStringLiteral("G07");
    db::CommercialSpecialRight() = HasSpecialPermission(QStringLiteral("商用项目管理"), true);
    auto *w = new W;
    // m_window is a QPointer<QWidget>, so it can hold either window type.
    m_window = w;
    w->show();
    return w;
}

DemoPeriodComparisonTest::Run DemoPeriodComparisonTest::run(
    collection_rate::PeriodComparisonWindow *w, const collection_rate::PeriodBoxes &b)
{
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    for (int i = 1; i <= tree->count(); ++i)
        tree->node(i).setChecked(true);
    control<plat::OptionButton>(w, b.yearMode ? "Option1(0)" : "Option1(1)")->setValue(true);
    control<QLineEdit>(w, "Text1")->setText(b.startYear);
    control<QLineEdit>(w, "Text3")->setText(b.endYear);
    // The month fields are always written; year runs pass empty strings for them.
    control<QLineEdit>(w, "txtMS")->setText(b.startMonth);
    control<QLineEdit>(w, "txtME")->setText(b.endMonth);
    plat::MsgBoxRecorder boxes;
    control<QPushButton>(w, "Command2")->click();
    if (!boxes.texts().isEmpty())
        qWarning() << boxes.texts();
    Run r;
    // Stops at the first p with no Label6(p). The period labels count from 1, while Shape1 and
    // text2 count from 0, hence p - 1.
    for (int p = 1; w->findChild<QLabel *>(QStringLiteral("Label6(%1)").arg(p)); ++p) {
        // Hidden bars are skipped, so only the bars shown reach the lists.
        if (control<QWidget>(w, QStringLiteral("Shape1(%1)").arg(p - 1))->isHidden())
            continue;
        r.periods << control<QLabel>(w, QStringLiteral("Label6(%1)").arg(p))->text();
        r.captions << control<QLabel>(w, QStringLiteral("text2(%1)").arg(p - 1))->text();
        r.colours << control<QWidget>(w, QStringLiteral("Shape1(%1)").arg(p - 1))->palette().color(QPalette::Window);
    }
    r.title = control<QLabel>(w, "Label2(1)")->text();
    return r;
}

void DemoPeriodComparisonTest::pins_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addRow("2024-05-15") << QDate(2024, 5, 15);
    QTest::addRow("today") << QDate::currentDate();
}

void DemoPeriodComparisonTest::pins()
{
    QFETCH(QDate, today);
    QVERIFY(m_demo.openForDay(today));

    const int Y = today.year();
    auto year = [Y](int d) { return QString::number(Y + d); };

    // Current rates of Y−4..Y−1: four bars, four different rates.
    const Run current = run(open<Frm小区收缴率同期比较>(), { true, year(-4), year(-1), {}, {} });
    QCOMPARE(current.periods, QStringList({ year(-4), year(-3), year(-2), year(-1) }));
    QCOMPARE(QSet<QString>(current.captions.begin(), current.captions.end()).size(), 4);
    QVERIFY(!current.captions.contains(QString()));
    QVERIFY(current.title.contains(QStringLiteral(" 年度平均收缴率： ")));

    // Arrears of Y−4..Y−1: no bills before Y−4, so its caption is empty and the title averages the
    // other three.
    const Run arrears = run(open<Frm小区旧欠收缴率比较>(), { true, year(-4), year(-1), {}, {} });
    // The Y−4 bar is still shown and counted; only its caption is empty.
    QCOMPARE(arrears.captions.size(), 4);
    QCOMPARE(arrears.captions[0], QString());
    float sum = 0;
    for (int k = 1; k < 4; ++k) {
        QVERIFY(!arrears.captions[k].isEmpty());
        sum += arrears.captions[k].toFloat();
    }
    // Captions 90, 80 and 70 sum to 240, so the title must end in "80.00%". The average is taken
    // over the three filled years.
    QCOMPARE(arrears.title,
        year(-4) + QLatin1Char('-') + year(-1) + QStringLiteral(" 年度平均收缴率： ") + QString::number(sum / 3, 'f', 2)
            + QLatin1Char('%'));

    // Months 01–03 over Y−2..Y: nine bars in key order, one colour per year.
    const Run months = run(open<Frm小区收缴率同期比较>(), { false, year(-2), year(0), QStringLiteral("1"), QStringLiteral("3") });
    QStringList keys;
    for (int m = 1; m <= 3; ++m) {
        // Keys are grouped by month, years ascending within each. With Y = 2024 they read 202201,
        // 202301, 202401, 202202, and so on.
        for (int d = -2; d <= 0; ++d)
            keys << year(d) + QStringLiteral("0%1").arg(m);
    }
    QCOMPARE(months.periods, keys);
    for (int k = 0; k < 9; ++k) {
        // The entry is computed from the 1-based position and the key; it gives the expected
        // colour for the current-rate kind.
        const int entry = collection_rate::PeriodColourEntry(false, k + 1, keys[k]);
        QCOMPARE(months.colours[k],
            plat::vbcolor::toQColor(collection_rate::PeriodColour(collection_rate::PeriodRateKind::Current, entry)));
        // Index k % 3 is the bar of the same year in month 01, so each year keeps one colour.
        QCOMPARE(months.colours[k], months.colours[k % 3]);
    }
    QVERIFY(months.colours[0] != months.colours[1]);

    // The current window in month mode with the end year after this one computes nothing.
    auto *w = open<Frm小区收缴率同期比较>();
    // The end year Y+1 lies after the current year.
    const Run future = run(w, { false, year(-1), year(1), QStringLiteral("1"), QStringLiteral("3") });
    QVERIFY(future.periods.isEmpty());
    QCOMPARE(future.title, year(-1) + QLatin1Char('-') + year(1) + QStringLiteral(" 收缴率统计"));
    QCOMPARE(control<plat::StatusPanels>(w, "StatusBar1")->panelText(1), QStringLiteral("统计结束！"));

    // Months 1–6 over Y−4..Y: thirty bars whose figures and keys all read whole, at the design size and
    // on a 1024 x 768 screen.
    w = open<Frm小区收缴率同期比较>();
    // Six months over five years gives thirty keys; at least 25 of them must show bars.
    const Run thirty = run(w, { false, year(-4), year(0), QStringLiteral("1"), QStringLiteral("6") });
    QVERIFY(thirty.periods.size() >= 25);
    QVERIFY(!thirty.captions.contains(QString()));
    // The caption series with the first index of each, matching run()'s numbering: Label6 counts
    // from 1 and text2 from 0.
    const QList<QPair<QString, int>> captions { { "Label6", 1 }, { "text2", 0 } };
    for (const QSize &size : { w->size(), QSize(1010, 640) }) {
        w->resize(size);
        // Lets the layout settle after the resize before the captions are checked.
        QVERIFY(waitfor::idle());
        const QStringList faults = chart_caption_check::windowFaults(w, captions);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

QTEST_MAIN(DemoPeriodComparisonTest)
#include "tst_demo_period_comparison.moc"
