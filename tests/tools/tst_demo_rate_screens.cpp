#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "ScreenCheck.h"
#include "TrendConditions.h"
#include "Wait.h"
#include "platform/db/Session.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "reports/collection_rate/CaptionedBar.h"
#include "reports/collection_rate/ChartCaption.h"
#include "reports/collection_rate/Frm商用物业收缴率纵向比.h"
#include "reports/collection_rate/Frm小区纵向收缴率比较.h"
#include "reports/collection_rate/Frm小区收缴率.h"
#include "services/SpecialPermission.h"

#include <QLineEdit>
#include <QPainter>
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
    void valueOverAHundredReadsOnItsBar_data();
    void valueOverAHundredReadsOnItsBar();

private:
    struct Login
    {
        const char *department;
        const char *post;
    };
    // 1001, 住宅物业部经理 of department 02.
    static constexpr Login Residential { "02", "G07" };
    template <class W> W *open(const QSize &size, Login login = Residential);
    QWidget *openTrend(bool commercial, const QSize &size);

    DemoDatabase m_demo;
    QPointer<QWidget> m_window;
};

namespace {

// Presses "统计".
void run(QWidget *w) { control<QPushButton>(w, "Command2")->click(); }

void click(QWidget *w, const QString &bar)
{
    QWidget *b = control<QWidget>(w, bar);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// The rate clicked onto `later` stands over the one clicked onto `earlier`, which is left out.
bool coversTheRateBeside(QWidget *w, const QString &earlier, const QString &later)
{
    const auto *a = control<collection_rate::CaptionedBar>(w, earlier)->captionLabel();
    const auto *b = control<collection_rate::CaptionedBar>(w, later)->captionLabel();
    return a && b && a->isVisible() && b->isVisible() && a->geometry().intersects(b->geometry());
}

// Empty when the screen comes to show the window as a fresh painting does; otherwise where it
// differs, and where the screen's picture went for the reader of the failure.
QString screenMissesTheWindow(QWidget *w, const QString &step) { return screenDiffersFromDrawn(w, w->rect(), step); }

// Clicks the bar `first`, then its neighbour `second`, whose rate leaves the first's out; runs again;
// clicks both again and resizes the window. After each step the screen shows what a fresh painting
// shows.
void clickNeighboursRunAndResize(QWidget *w, const QString &first, const QString &second)
{
    click(w, first);
    QString differs = screenMissesTheWindow(w, first);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    click(w, second);
    QVERIFY(coversTheRateBeside(w, first, second));
    differs = screenMissesTheWindow(w, second + QStringLiteral(" beside ") + first);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    run(w);
    differs = screenMissesTheWindow(w, QStringLiteral("run again"));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    click(w, first);
    click(w, second);
    w->resize(w->width() + 23, w->height() - 17);
    differs = screenMissesTheWindow(w, QStringLiteral("resized"));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// Where a value stands on its own bar, the screen shows its text whole over the bar's colour, as the
// caption painted alone over the bar would be: no letter is hidden by the bar or runs off the bar's
// edge onto the chart behind it. Empty when it does; otherwise where it does not.
QString valueReadsOnItsBar(QWidget *window, const QLabel *value, const QWidget *bar)
{
    const QColor ground = bar->palette().color(QPalette::Window);
    QImage alone(value->size(), QImage::Format_RGB32);
    alone.fill(ground);
    {
        QPainter p(&alone);
        p.setFont(value->font());
        p.setPen(value->palette().color(QPalette::WindowText));
        p.drawText(alone.rect(), int(value->alignment()), value->text());
    }
    const QImage screen
        = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = value->mapTo(window, QPoint());
    // The text's ink, and the bar's colour between its letters.
    QRect ink;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            if (alone.pixel(x, y) != ground.rgb())
                ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isEmpty())
        return QStringLiteral("no text painted");
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if (!screen.rect().contains(p) || screen.pixel(p) != alone.pixel(x, y))
                return QStringLiteral("\"%1\" at %2 shows %3 where it paints %4 (text %5 in the bar %6)")
                    .arg(value->text(), rectText(QRect(p, QSize(1, 1))),
                        QColor(screen.pixel(p)).name(), QColor(alone.pixel(x, y)).name(),
                        rectText(ink.translated(at)), rectText(QRect(bar->mapTo(window, QPoint()), bar->size())));
        }
    }
    return QString();
}

// Clicks the panel toggle.
void togglePanel(QWidget *w)
{
    click(w, QStringLiteral("Label11"));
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

template <class W> W *DemoRateScreensTest::open(const QSize &size, Login login)
{
    db::CurrentLogin().DepartmentCode = QString::fromLatin1(login.department);
    db::CurrentLogin().PostCode = QString::fromLatin1(login.post);
    db::CommercialSpecialRight() = HasSpecialPermission(QStringLiteral("商用项目管理"), true);
    auto *w = new W;
    m_window = w;
    w->resize(size);
    w->show();
    // Active, the window has been through its activation (the commercial one maximises itself then).
    if (!waitfor::active(w))
        return nullptr;
    return w;
}

QWidget *DemoRateScreensTest::openTrend(bool commercial, const QSize &size)
{
    if (!commercial)
        return open<Frm小区纵向收缴率比较>(size);
    // 1002 as 商业物业部经理: every commercial office.
    auto *w = open<Frm商用物业收缴率纵向比>(size, { "03", "G09" });
    if (!w)
        return nullptr;
    // It maximises itself once active; the size asked stands in for the screen's.
    w->showNormal();
    w->resize(size);
    // The window system's reports of the restoring are in, and leave the size asked.
    if (!waitfor::idle() || w->size() != size)
        return nullptr;
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    for (int i = 1; i <= tree->count(); ++i)
        tree->node(i).setChecked(true);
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
    QString differs = screenMissesTheWindow(w, QStringLiteral("run"));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // February's second bar, then its third.
    clickNeighboursRunAndResize(w, QStringLiteral("Shape2(1)"), QStringLiteral("Shape5(1)"));
    if (QTest::currentTestFailed())
        return;
    click(w, QStringLiteral("Shape2(1)"));
    differs = screenMissesTheWindow(w, QStringLiteral("February's second bar again"));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    control<plat::OptionButton>(w, "Option1(1)")->setValue(true);
    differs = screenMissesTheWindow(w, QStringLiteral("mode changed"));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

void DemoRateScreensTest::trendWindow()
{
    QVERIFY(m_demo.openForDay(QDate(2024, 5, 15)));
    auto *w = open<Frm小区纵向收缴率比较>(QSize(1010, 1000));
    QVERIFY(w);
    // Office 01 over 48 months: narrow bars whose rates reach over their neighbours' captions.
    chooseTrendConditions(w, QStringLiteral("01"), false, QStringLiteral("202001"), QStringLiteral("202312"));
    run(w);
    const QString differs = screenMissesTheWindow(w, QStringLiteral("run"));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // 202004, then 202005.
    clickNeighboursRunAndResize(w, QStringLiteral("Shape1(3)"), QStringLiteral("Shape1(4)"));
}

void DemoRateScreensTest::valueOverAHundredReadsOnItsBar_data()
{
    QTest::addColumn<bool>("commercial");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("office");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("bar"); // the month over 100 %
    QTest::addColumn<QString>("value");
    // 01's June 2023 at 121 %, 21's November 2022 at 120 %: bars that reach the frame's top, a little
    // wider than their values.
    QTest::addRow("residential, 48 months") << false << QSize(1900, 1000) << "01" << "202006" << "202405" << 36
                                            << "121";
    QTest::addRow("commercial, 48 months") << true << QSize(1900, 1000) << "21" << "202006" << "202405" << 29
                                           << "120";
}

// A month over 100 % reaches the frame's top: its value stands there, in front of the bar and reads
// whole on it, after the run, with the query panel hidden, after a resize and with the panel back.
void DemoRateScreensTest::valueOverAHundredReadsOnItsBar()
{
    QFETCH(bool, commercial);
    QFETCH(QSize, size);
    QFETCH(QString, office);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, bar);
    QFETCH(QString, value);
    QVERIFY(m_demo.openForDay(QDate(2024, 5, 15)));
    QWidget *w = openTrend(commercial, size);
    QVERIFY(w);
    chooseTrendConditions(w, office, false, start, end);
    run(w);
    const QLabel *caption = control<QLabel>(w, qPrintable(QStringLiteral("text2(%1)").arg(bar)));
    const QWidget *itsBar = control<QWidget>(w, qPrintable(QStringLiteral("Shape1(%1)").arg(bar)));
    QCOMPARE(caption->text(), value);
    const auto check = [&](const QString &step) {
        // The screen has taken the step's painting before its text is read off it.
        const QString differs = screenMissesTheWindow(w, step);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QVERIFY2(caption->isVisible() && itsBar->isVisible(), qPrintable(step));
        // The bar reaches the top and is wider than the text.
        QVERIFY2(itsBar->y() <= 0, qPrintable(step));
        QVERIFY2(itsBar->width() > caption->fontMetrics().horizontalAdvance(value), qPrintable(step));
        const QString fault = valueReadsOnItsBar(w, caption, itsBar);
        QVERIFY2(fault.isEmpty(), qPrintable(step + QStringLiteral(": ") + fault));
    };
    togglePanel(w);
    check(QStringLiteral("panel hidden"));
    w->resize(w->width() - 37, w->height() + 23);
    check(QStringLiteral("resized"));
    togglePanel(w);
    togglePanel(w);
    check(QStringLiteral("panel shown and hidden again"));
}

QTEST_MAIN(DemoRateScreensTest)
#include "tst_demo_rate_screens.moc"
