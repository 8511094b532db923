#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "ScreenCheck.h"
#include "platform/db/Session.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "reports/collection_rate/CaptionedBar.h"
#include "reports/collection_rate/ChartCaption.h"
#include "reports/collection_rate/Frm小区纵向收缴率比较.h"
#include "reports/collection_rate/Frm小区收缴率.h"
#include "services/SpecialPermission.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// What the screen shows of a collection-rate window on the demo database after clicks on
// neighbouring bars, a run, a change of mode and a resize is what a fresh painting of the window
// shows: a rate clicked over the rate of the bar beside it leaves that rate out, and the captions it
// hid, whole on the screen too, not only in a fresh painting.
class DemoRateScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void residentialWindow();
    void trendWindow();

private:
    template <class W> W *open(const QSize &size);

    DemoDatabase m_demo;
    QPointer<QWidget> m_window;
};

namespace {

void settle() { QCoreApplication::processEvents(); }

// Presses "统计".
void run(QWidget *w)
{
    control<QPushButton>(w, "Command2")->click();
    settle();
}

void click(QWidget *w, const QString &bar)
{
    QWidget *b = control<QWidget>(w, bar);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    settle();
}

// The rate clicked onto `later` stands over the one clicked onto `earlier`, which is left out.
bool coversTheRateBeside(QWidget *w, const QString &earlier, const QString &later)
{
    const auto *a = control<collection_rate::CaptionedBar>(w, earlier)->captionLabel();
    const auto *b = control<collection_rate::CaptionedBar>(w, later)->captionLabel();
    return a && b && a->isVisible() && b->isVisible() && a->geometry().intersects(b->geometry());
}

// Whether the screen shows the window as a fresh painting does; where it does not, the screen's
// picture goes to /tmp for the reader of a failure.
bool screenShowsTheWindow(QWidget *w, const QString &step)
{
    QImage shown;
    const bool same = screenShowsWhatIsDrawn(w, w->rect(), &shown);
    if (!same)
        shown.save(QStringLiteral("/tmp/demo-rate-screens-%1.png").arg(QString(step).replace(QLatin1Char(' '), QLatin1Char('-'))));
    return same;
}

// Clicks the bar `first`, then its neighbour `second`, whose rate leaves the first's out; runs again;
// clicks both again and resizes the window. After each step the screen shows what a fresh painting
// shows.
void clickNeighboursRunAndResize(QWidget *w, const QString &first, const QString &second)
{
    click(w, first);
    QVERIFY2(screenShowsTheWindow(w, first), qPrintable(first));
    click(w, second);
    QVERIFY(coversTheRateBeside(w, first, second));
    QVERIFY2(screenShowsTheWindow(w, second), qPrintable(second + QStringLiteral(" beside ") + first));
    run(w);
    QVERIFY2(screenShowsTheWindow(w, QStringLiteral("run again")), "run again");
    click(w, first);
    click(w, second);
    w->resize(w->width() + 23, w->height() - 17);
    settle();
    QVERIFY2(screenShowsTheWindow(w, QStringLiteral("resized")), "resized");
}

} // namespace

void DemoRateScreensTest::initTestCase()
{
    QVERIFY(m_demo.isValid());
}

void DemoRateScreensTest::cleanup()
{
    delete m_window.data();
    DemoDatabase::close();
}

template <class W> W *DemoRateScreensTest::open(const QSize &size)
{
    // 1001, 住宅物业部经理 of department 02.
    db::CurrentLogin().DepartmentCode = QStringLiteral("02");
    db::CurrentLogin().PostCode = QStringLiteral("G07");
    db::CommercialSpecialRight() = HasSpecialPermission(QStringLiteral("商用项目管理"), true);
    auto *w = new W;
    m_window = w;
    w->resize(size);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    settle();
    return w;
}

void DemoRateScreensTest::residentialWindow()
{
    QVERIFY(m_demo.openForDay(QDate(2024, 5, 15)));
    Frm小区收缴率 *w = open<Frm小区收缴率>(QSize(1010, 700));
    QVERIFY(w);
    for (const char *name : { "List1", "List2", "List3" }) {
        auto *list = control<plat::ListBox>(w, name);
        for (int i = 0; i < list->listCount(); ++i)
            list->setSelected(i, true);
    }
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("2024"));
    run(w);
    QVERIFY(screenShowsTheWindow(w, QStringLiteral("run")));
    // February's second bar, then its third.
    clickNeighboursRunAndResize(w, QStringLiteral("Shape2(1)"), QStringLiteral("Shape5(1)"));
    if (QTest::currentTestFailed())
        return;
    click(w, QStringLiteral("Shape2(1)"));
    QVERIFY(screenShowsTheWindow(w, QStringLiteral("February's second bar again")));
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    settle();
    QVERIFY(screenShowsTheWindow(w, QStringLiteral("mode changed")));
}

void DemoRateScreensTest::trendWindow()
{
    QVERIFY(m_demo.openForDay(QDate(2024, 5, 15)));
    auto *w = open<Frm小区纵向收缴率比较>(QSize(1010, 1000));
    QVERIFY(w);
    // Office 01 over 48 months: narrow bars whose rates reach over their neighbours' captions.
    control<plat::ComboBox>(w, "Combo1")->setListIndex(0);
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("202001"));
    control<QLineEdit>(w, "Text3")->setText(QStringLiteral("202312"));
    run(w);
    QVERIFY(screenShowsTheWindow(w, QStringLiteral("run")));
    // 202004, then 202005.
    clickNeighboursRunAndResize(w, QStringLiteral("Shape1(3)"), QStringLiteral("Shape1(4)"));
}

QTEST_MAIN(DemoRateScreensTest)
#include "tst_demo_rate_screens.moc"
