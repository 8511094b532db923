#include "ControlLookup.h"
#include "ControlReach.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "ScreenCheck.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScrollingPanel.h"
#include "reports/collection_rate/Frm小区收缴率.h"
#include "reports/payroll/frm工资明细统计.h"
#include "reports/payroll/frm工资汇总表.h"
#include "reports/payroll/frm工资项目按年月统计.h"
#include "reports/personnel/frm人事统计信息.h"
#include "reports/receipts/frm租金收缴情况.h"

#include <QApplication>
#include <QFrame>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>

// The condition panels that scroll in a window too small for them (plat::ScrollingPanel), in every
// window that has one, on the demo database in the main window of a small screen: the view the panel
// scrolls in is no stop of the tab order and takes no focus from a click on the panel's ground, a
// control of the panel that takes the focus comes into view whole, and the wheel over a box of a
// panel that scrolls moves the panel, not the box.
class ConditionPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void tabGoesFromTheButtonsToTheGridAndBack_data();
    void tabGoesFromTheButtonsToTheGridAndBack();
    void tabWalkShowsEachControlWhole_data();
    void tabWalkShowsEachControlWhole();
    void clickOnTheGroundKeepsTheFocus_data();
    void clickOnTheGroundKeepsTheFocus();
    void focusedControlComesWhole_data();
    void focusedControlComesWhole();
    void wheelOverABox_data();
    void wheelOverABox();

private:
    plat::ReportWindow *open(const QString &window, const QSize &inside = QSize(800, 575));

    DemoDatabase m_demo;
    std::unique_ptr<reach::SmallScreen> m_screen;
    QPointer<plat::ReportWindow> m_window;
};

namespace {

const QDate Today(2024, 3, 20);
constexpr int Seconds = 5000;

struct PanelWindow
{
    QString title;
    demo::Login login;
    std::function<plat::ReportWindow *()> make;
    QString view; // the scrolling view of the condition panel
    QString outside; // a control out of the panel that takes the focus
    QStringList boxes; // the boxes of the panel the wheel steps
    QString typed; // a box of the panel to type in, low in it
    std::function<void(plat::ReportWindow *)> showPanel; // empty: it shows as the window opens
};

const QList<PanelWindow> &panelWindows()
{
    static const QList<PanelWindow> all = {
        { QStringLiteral("工资汇总统计"), demo::Commercial, [] { return new frm工资汇总表; },
            QStringLiteral("Picture1View"), QStringLiteral("MSFlexGrid1"),
            { QStringLiteral("DTPicker1"), QStringLiteral("DTPicker2") }, QStringLiteral("DTPicker2"), {} },
        { QStringLiteral("工资明细统计"), demo::Commercial, [] { return new frm工资明细统计; },
            QStringLiteral("Picture1View"), QStringLiteral("MSFlexGrid1"), { QStringLiteral("DTPicker1") },
            QStringLiteral("DTPicker1"), {} },
        { QStringLiteral("工资项目按年月统计"), demo::Commercial, [] { return new frm工资项目按年月统计; },
            QStringLiteral("Picture1View"), QStringLiteral("MSFlexGrid1"), { QStringLiteral("DTPicker2") },
            QStringLiteral("DTPicker2"), {} },
        { QStringLiteral("应收帐销帐情况"), demo::Commercial, [] { return new frm租金收缴情况; },
            QStringLiteral("Picture1View"), QStringLiteral("Grid1"), { QStringLiteral("Combo3") },
            QStringLiteral("Text1"), {} },
        { QStringLiteral("收缴率统计"), demo::Residential, [] { return new Frm小区收缴率; },
            QStringLiteral("Picture7View"), QStringLiteral("MSFlexGrid2"), {}, QStringLiteral("Text1"), {} },
        { QStringLiteral("人事统计信息"), demo::Personnel, [] { return new frm人事统计信息; },
            QStringLiteral("Picture2View"), QStringLiteral("Command6"),
            { QStringLiteral("Combo1(0)"), QStringLiteral("Combo2(1)"), QStringLiteral("DTPicker1(0)") },
            QStringLiteral("DTPicker1(1)"),
            [](plat::ReportWindow *w) { control<QPushButton>(w, QStringLiteral("Command6"))->click(); } },
    };
    return all;
}

const PanelWindow &panelWindow(const QString &title)
{
    for (const PanelWindow &p : panelWindows()) {
        if (p.title == title)
            return p;
    }
    qFatal("no window %s", qPrintable(title));
}

plat::ScrollingPanel *viewOf(QWidget *w)
{
    return control<plat::ScrollingPanel>(w, panelWindow(w->windowTitle()).view);
}

// What is wrong with where the focus stands, against the panel: empty when nothing is.
QString focusFault(const plat::ScrollingPanel *view)
{
    const QWidget *f = QApplication::focusWidget();
    if (!f)
        return QStringLiteral("nothing has the focus");
    const QString name
        = f->objectName().isEmpty() ? QString::fromLatin1(f->metaObject()->className()) : f->objectName();
    if (f == view || (view->isAncestorOf(f) && !view->panel()->isAncestorOf(f)))
        return QStringLiteral("the focus is on the scrolling view (%1)").arg(name);
    if (!view->panel()->isAncestorOf(f))
        return {};
    const QRect place(f->mapTo(view->viewport(), QPoint()), f->size());
    const QRect seen = view->viewport()->rect();
    if (!seen.contains(place))
        return QStringLiteral("%1 at %2 is not whole within the view's %3 x %4")
            .arg(name, rectText(place))
            .arg(seen.width())
            .arg(seen.height());
    return {};
}

// The controls of the panel that Tab stops at.
QList<QWidget *> tabStops(const plat::ScrollingPanel *view)
{
    QList<QWidget *> stops;
    for (QWidget *c : view->panel()->findChildren<QWidget *>()) {
        if ((c->focusPolicy() & Qt::TabFocus) && !c->focusProxy() && c->isVisible() && c->isEnabled())
            stops << c;
    }
    return stops;
}

bool wholeInView(const plat::ScrollingPanel *view, const QWidget *control)
{
    return view->viewport()->rect().contains(QRect(control->mapTo(view->viewport(), QPoint()), control->size()));
}

void scrollTo(plat::ScrollingPanel *view, int horizontal, int vertical)
{
    view->horizontalScrollBar()->setValue(horizontal);
    view->verticalScrollBar()->setValue(vertical);
}

void scrollToFoot(plat::ScrollingPanel *view)
{
    scrollTo(view, view->horizontalScrollBar()->maximum(), view->verticalScrollBar()->maximum());
}

// The scroll that shows the control whole, in the middle of the view where it can.
void scrollToShow(plat::ScrollingPanel *view, const QWidget *control)
{
    const QPoint at = control->mapTo(view->panel(), QPoint());
    scrollTo(view, at.x() - (view->viewport()->width() - control->width()) / 2,
        at.y() - (view->viewport()->height() - control->height()) / 2);
}

// A point of the panel's ground within the view: where no control lies, or only a frame that holds
// controls.
QPoint groundPoint(const plat::ScrollingPanel *view)
{
    const QWidget *panel = view->panel();
    const QRect seen = view->viewport()->rect().adjusted(4, 4, -4, -4);
    for (int y = seen.top(); y <= seen.bottom(); y += 3) {
        for (int x = seen.left(); x <= seen.right(); x += 3) {
            const QPoint p = panel->mapFrom(view->viewport(), QPoint(x, y));
            const QWidget *at = panel->childAt(p);
            if (!at || at->metaObject() == &QFrame::staticMetaObject || at->metaObject() == &QWidget::staticMetaObject)
                return p;
        }
    }
    return QPoint(-1, -1);
}

// What the user reads in a box: the date, the chosen item and the text.
QString boxState(const QWidget *box)
{
    if (const auto *date = qobject_cast<const plat::DatePicker *>(box))
        return date->value().toString(Qt::ISODate);
    const auto *combo = qobject_cast<const plat::ComboBox *>(box);
    return QString::number(combo->listIndex()) + QLatin1Char(' ') + combo->text();
}

// One notch of the wheel over the middle of the box, sent to it, where a real one ends after its inner
// edit lets it pass.
void wheel(QWidget *box, int notch)
{
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent e(
        at, box->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &e);
}

} // namespace

void ConditionPanelTest::initTestCase()
{
    QVERIFY(m_demo.isValid());
    QVERIFY(m_demo.openForDay(Today));
}

void ConditionPanelTest::cleanupTestCase() { DemoDatabase::close(); }

void ConditionPanelTest::cleanup()
{
    delete m_window.data();
    m_screen.reset();
}

// The window maximised in the main window of a small screen, its condition panel shown and
// scrolling, the main window active.
plat::ReportWindow *ConditionPanelTest::open(const QString &window, const QSize &inside)
{
    const PanelWindow &p = panelWindow(window);
    demo::logIn(p.login);
    m_screen = std::make_unique<reach::SmallScreen>(inside);
    if (!m_screen->active)
        return nullptr;
    plat::ReportWindow *w = p.make();
    m_window = w;
    m_screen->main.addChild(w);
    // Those that do not maximise themselves, as the user does.
    w->subWindow()->showMaximized();
    if (p.showPanel)
        p.showPanel(w);
    plat::ScrollingPanel *view = control<plat::ScrollingPanel>(w, p.view);
    if (!QTest::qWaitFor(
            [&] { return w->subWindow()->isMaximized() && view->isVisible() && view->scrolls(); }, Seconds))
        return nullptr;
    return w;
}

void ConditionPanelTest::tabGoesFromTheButtonsToTheGridAndBack_data()
{
    QTest::addColumn<QString>("window");
    for (const char *title : { "工资汇总统计", "工资明细统计", "工资项目按年月统计" })
        QTest::addRow("%s", title) << QString::fromUtf8(title);
}

void ConditionPanelTest::tabGoesFromTheButtonsToTheGridAndBack()
{
    // Tab from 退出 goes to the grid, not to the view the panel scrolls in; Shift+Tab from the grid
    // comes back to 退出. With the panel scrolled to its foot, Tab from the grid goes round to the
    // first 全选, brought into view.
    QFETCH(QString, window);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    auto *exit = control<QPushButton>(w, QStringLiteral("Command3"));
    auto *grid = control<QWidget>(w, QStringLiteral("MSFlexGrid1"));
    auto *selectAll = control<QWidget>(w, QStringLiteral("Check1"));

    exit->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), exit, Seconds);
    QTest::keyClick(exit, Qt::Key_Tab);
    QTRY_COMPARE_WITH_TIMEOUT(focusedControlName(w), QStringLiteral("MSFlexGrid1"), Seconds);

    scrollTo(view, 0, 0);
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(focusedControlName(w), QStringLiteral("Command3"), Seconds);
    QTRY_VERIFY2_WITH_TIMEOUT(wholeInView(view, exit), qPrintable(focusFault(view)), Seconds);

    QTest::keyClick(exit, Qt::Key_Tab);
    QTRY_COMPARE_WITH_TIMEOUT(focusedControlName(w), QStringLiteral("MSFlexGrid1"), Seconds);
    scrollToFoot(view);
    QVERIFY(!wholeInView(view, selectAll));
    QTest::keyClick(grid, Qt::Key_Tab);
    QTRY_COMPARE_WITH_TIMEOUT(focusedControlName(w), QStringLiteral("Check1"), Seconds);
    QTRY_VERIFY2_WITH_TIMEOUT(wholeInView(view, selectAll), qPrintable(focusFault(view)), Seconds);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::tabWalkShowsEachControlWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("back");
    for (const PanelWindow &p : panelWindows()) {
        QTest::addRow("%s, Tab", qPrintable(p.title)) << p.title << false;
        QTest::addRow("%s, Shift+Tab", qPrintable(p.title)) << p.title << true;
    }
}

void ConditionPanelTest::tabWalkShowsEachControlWhole()
{
    // Round the whole tab order from a control out of the panel, by real keys: the focus never stops
    // on the view, and each control of the panel it stops at lies whole within the view. The panel
    // starts scrolled away from where the walk comes into it.
    QFETCH(QString, window);
    QFETCH(bool, back);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    QWidget *start = control<QWidget>(w, panelWindow(window).outside);
    QVERIFY(start->isVisible());
    start->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), start, Seconds);
    if (back)
        scrollTo(view, 0, 0);
    else
        scrollToFoot(view);

    QStringList inPanel;
    for (int i = 0; i < 100 && (i == 0 || QApplication::focusWidget() != start); ++i) {
        QWidget *from = QApplication::focusWidget();
        QTest::keyClick(from, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() != from, Seconds);
        QTRY_VERIFY2_WITH_TIMEOUT(focusFault(view).isEmpty(), qPrintable(focusFault(view)), Seconds);
        if (view->panel()->isAncestorOf(QApplication::focusWidget()))
            inPanel << focusedControlName(w);
    }
    QCOMPARE(QApplication::focusWidget(), start);
    // Every control of the panel that takes the focus by Tab, once.
    QStringList stops;
    for (const QWidget *c : tabStops(view))
        stops << c->objectName();
    inPanel.sort();
    stops.sort();
    QCOMPARE(inPanel, stops);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::clickOnTheGroundKeepsTheFocus_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("fromPanel");
    for (const PanelWindow &p : panelWindows()) {
        QTest::addRow("%s, focus out of the panel", qPrintable(p.title)) << p.title << false;
        QTest::addRow("%s, focus in the panel", qPrintable(p.title)) << p.title << true;
    }
}

void ConditionPanelTest::clickOnTheGroundKeepsTheFocus()
{
    // A click on the panel where no control lies leaves the focus where it was, in the tab order.
    QFETCH(QString, window);
    QFETCH(bool, fromPanel);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    QWidget *focus = control<QWidget>(w, panelWindow(window).outside);
    if (fromPanel) {
        const QList<QWidget *> stops = tabStops(view);
        QVERIFY(!stops.isEmpty());
        focus = stops.first();
    }
    focus->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), focus, Seconds);
    const QPoint ground = groundPoint(view);
    QVERIFY(view->panel()->rect().contains(ground));
    QTest::mouseClick(view->panel(), Qt::LeftButton, Qt::NoModifier, ground);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), focus, Seconds);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::focusedControlComesWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("click");
    for (const PanelWindow &p : panelWindows()) {
        QTest::addRow("%s, a click", qPrintable(p.title)) << p.title << true;
        QTest::addRow("%s, the window's own focus", qPrintable(p.title)) << p.title << false;
    }
}

void ConditionPanelTest::focusedControlComesWhole()
{
    // A box the user clicks where it shows in half comes into view whole, and so does one the window
    // gives the focus to.
    QFETCH(QString, window);
    QFETCH(bool, click);
    plat::MsgBoxRecorder boxes;
    // Lower than the others, for a panel that scrolls far enough to cut its lowest box in half.
    plat::ReportWindow *w = open(window, QSize(800, 450));
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    QWidget *start = control<QWidget>(w, panelWindow(window).outside);
    start->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), start, Seconds);
    QWidget *target = control<QWidget>(w, panelWindow(window).typed);
    // Its first half shows at the view's foot (at its right edge, in a panel that scrolls only sideways).
    const QPoint at = target->mapTo(view->panel(), QPoint());
    const bool high = view->verticalScrollBar()->maximum() > 0;
    if (high)
        scrollTo(view, at.x() - 4, at.y() + target->height() / 2 - view->viewport()->height());
    else
        scrollTo(view, at.x() + target->width() / 2 - view->viewport()->width(), at.y() - 4);
    QVERIFY2(!wholeInView(view, target),
        qPrintable(QStringLiteral("%1 at %2,%3 in a view of %4x%5 scrolling to %6,%7")
                       .arg(target->objectName())
                       .arg(at.x())
                       .arg(at.y())
                       .arg(view->viewport()->width())
                       .arg(view->viewport()->height())
                       .arg(view->horizontalScrollBar()->maximum())
                       .arg(view->verticalScrollBar()->maximum())));
    if (click) {
        // Pressed and let go at one place of the screen, as a hand does, whatever moves in between.
        const QPoint place = target->mapToGlobal(high ? QPoint(target->width() / 2, target->height() / 4)
                                                      : QPoint(target->width() / 4, target->height() / 2));
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, target->mapFromGlobal(place));
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, target->mapFromGlobal(place));
    } else {
        target->setFocus(Qt::OtherFocusReason);
    }
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), target, Seconds);
    QTRY_VERIFY2_WITH_TIMEOUT(wholeInView(view, target), qPrintable(focusFault(view)), Seconds);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::wheelOverABox_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("fits"); // the main window large enough for the whole panel
    for (const PanelWindow &p : panelWindows()) {
        for (const QString &box : p.boxes) {
            QTest::addRow("%s %s, without the focus", qPrintable(p.title), qPrintable(box))
                << p.title << box << false << false;
            QTest::addRow("%s %s, with the focus", qPrintable(p.title), qPrintable(box))
                << p.title << box << true << false;
            QTest::addRow("%s %s, without the focus, the panel whole", qPrintable(p.title), qPrintable(box))
                << p.title << box << false << true;
        }
    }
}

void ConditionPanelTest::wheelOverABox()
{
    // The wheel over a box of a panel that scrolls, the box without the focus, scrolls the panel: the
    // box keeps its value and the focus stays where it was; a real wheel would not give the box the
    // focus either. A box with the focus steps, the panel still. Where the panel shows whole, the
    // wheel steps the box as it does anywhere else.
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(bool, focused);
    QFETCH(bool, fits);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    QWidget *b = control<QWidget>(w, box);
    QWidget *outside = control<QWidget>(w, panelWindow(window).outside);
    outside->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), outside, Seconds);
    if (fits) {
        m_screen->main.resize(1600, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!view->scrolls(), Seconds);
        // A real wheel gives such a box the focus, as it does anywhere else.
        QCOMPARE(b->focusPolicy(), Qt::WheelFocus);
    } else {
        scrollToShow(view, b);
        QVERIFY(wholeInView(view, b));
    }
    if (focused) {
        b->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(b->hasFocus(), Seconds);
    }
    QWidget *focus = QApplication::focusWidget();
    // The bar the wheel moves: the one across the foot where none runs down the side.
    QScrollBar *bar
        = view->verticalScrollBar()->maximum() > 0 ? view->verticalScrollBar() : view->horizontalScrollBar();
    const int before = bar->value();
    const QString value = boxState(b);
    // Away from the end the panel stands at, where it moves.
    const bool down = fits || focused || before < bar->maximum();
    wheel(b, down ? -120 : 120);
    if (fits || focused) {
        QTRY_VERIFY2_WITH_TIMEOUT(boxState(b) != value, qPrintable(value), Seconds);
        QCOMPARE(bar->value(), before);
    } else {
        if (down)
            QTRY_VERIFY2_WITH_TIMEOUT(bar->value() > before, qPrintable(QString::number(bar->value())), Seconds);
        else
            QTRY_VERIFY2_WITH_TIMEOUT(bar->value() < before, qPrintable(QString::number(bar->value())), Seconds);
        QCOMPARE(boxState(b), value);
        QCOMPARE(QApplication::focusWidget(), focus);
    }
    // A real wheel gives the focus to a box that asks for it before the box sees the wheel.
    if (!fits)
        QVERIFY((b->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

QTEST_MAIN(ConditionPanelTest)
#include "tst_condition_panels.moc"
