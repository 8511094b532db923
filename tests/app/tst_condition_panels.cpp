#include "ScrollBarParts.h"
#include "ControlLookup.h"
#include "ControlReach.h"
#include "DateBoxInput.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "FocusEvents.h"
#include "MdiRestore.h"
#include "NodeClick.h"
#include "ScreenCheck.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScrollingPanel.h"
#include "reports/collection_rate/Frm小区收缴率.h"
#include "reports/monthly/frm综合月报表B.h"
#include "reports/payroll/frm工资明细统计.h"
#include "reports/payroll/frm工资汇总表.h"
#include "reports/payroll/frm工资项目按年月统计.h"
#include "reports/personnel/frm人事统计信息.h"
#include "reports/receipts/frm租金收缴情况.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

// The condition panels that scroll in a window too small for them (plat::ScrollingPanel), in every
// window that has one, on the demo database in the main window of a small screen: the view the panel
// scrolls in is no stop of the tab order and takes no focus from a click on the panel's ground, a
// control of the panel that takes the focus from the keyboard or the window comes into view whole, a
// click through the window system acts where the user pointed and moves the panel at no time after it
// (a second click, whenever it comes, lands where the first did), a key typed into the control with the
// focus brings it whole, the focused control stays whole as the view shrinks, the wheel over a box
// without the focus moves the panel that scrolls, never the box, and the panel stays where its own
// scroll bar leaves it.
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
    void everyItemOfACutTreeTicks_data();
    void everyItemOfACutTreeTicks();
    void aClickedCutControlStaysWhereItIs_data();
    void aClickedCutControlStaysWhereItIs();
    void aSecondClickLandsWhereTheFirstDid_data();
    void aSecondClickLandsWhereTheFirstDid();
    void aClickOnACutEntryLeavesTheEntriesWhereTheyAre_data();
    void aClickOnACutEntryLeavesTheEntriesWhereTheyAre();
    void theKeysBringTheControlWhole_data();
    void theKeysBringTheControlWhole();
    void focusStaysWholeAsTheWindowShrinks_data();
    void focusStaysWholeAsTheWindowShrinks();
    void wheelOverABox_data();
    void wheelOverABox();
    void theBarLeavesThePanelWhereItTookIt_data();
    void theBarLeavesThePanelWhereItTookIt();
    void aPressOnWhatTakesNoFocusKeepsTheCursor_data();
    void aPressOnWhatTakesNoFocusKeepsTheCursor();

private:
    plat::ReportWindow *open(const QString &window, const QSize &inside = QSize(800, 575));
    plat::ReportWindow *openAtDesignSize(const QString &window, bool maximised);

    DemoDatabase m_demo;
    std::unique_ptr<reach::SmallScreen> m_screen;
    QPointer<plat::ReportWindow> m_window;
};

namespace {

const QDate Today(2024, 3, 20);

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

// Where a control lies in the panel against what the view shows of it, for a failure's message.
QString placeText(const plat::ScrollingPanel *view, const QWidget *control)
{
    return QStringLiteral("%1 at %2 in a panel of %3 x %4, the view %5 x %6")
        .arg(control->objectName(), rectText(QRect(control->mapTo(view->panel(), QPoint()), control->size())))
        .arg(view->panel()->width())
        .arg(view->panel()->height())
        .arg(view->viewport()->width())
        .arg(view->viewport()->height());
}

// Where the panel is scrolled to, across and down.
QPoint scrollPlace(const plat::ScrollingPanel *view)
{
    return QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
}

// Whether the panel moved only before the box took a key typed into it: the box's text, each time the view
// scrolled, still what it was before the key.
class ScrollBeforeTheKey : public QObject
{
public:
    ScrollBeforeTheKey(const plat::ScrollingPanel *view, const QWidget *box)
        : m_edit(qobject_cast<const QLineEdit *>(box) ? static_cast<const QLineEdit *>(box)
                                                      : box->findChild<QLineEdit *>())
        , m_text(m_edit->text())
    {
        for (const QScrollBar *bar : { view->horizontalScrollBar(), view->verticalScrollBar() })
            connect(bar, &QScrollBar::valueChanged, this, [this] { late = late || m_edit->text() != m_text; });
    }
    bool late = false;

private:
    const QLineEdit *m_edit;
    QString m_text;
};

// The part of the control the view shows, in its own coordinates.
QRect shownPart(const plat::ScrollingPanel *view, const QWidget *control)
{
    const QPoint at = control->mapTo(view->viewport(), QPoint());
    return QRect(at, control->size()).intersected(view->viewport()->rect()).translated(-at);
}

// The control shows whole in the view or, larger than the view, fills it.
bool asWholeAsFits(const plat::ScrollingPanel *view, const QWidget *control)
{
    const QSize seen = view->viewport()->size();
    return shownPart(view, control).size()
        == QSize(std::min(control->width(), seen.width()), std::min(control->height(), seen.height()));
}

// The panel scrolled from its top by its scroll bar's lower arrow, held as a hand holds it, until the
// view's foot cuts the control with at least `least` pixels of it showing or, `past`, until the view's
// top has gone `least` pixels past the control's; the part that shows, empty where it does not show
// cut.
QRect cutByTheArrow(plat::ScrollingPanel *view, const QWidget *control, int least, bool past)
{
    QScrollBar *bar = view->verticalScrollBar();
    scrollTo(view, view->horizontalScrollBar()->value(), 0);
    const QRect arrow = barPart(bar, QStyle::SC_ScrollBarAddLine);
    auto far = [&] {
        const QRect shown = shownPart(view, control);
        return past ? shown.top() >= least : shown.height() >= least;
    };
    const bool held = hand::Click(bar, arrow.center()).hold([&] { return far() || bar->value() == bar->maximum(); });
    if (!held || !waitfor::idle())
        return {};
    const QRect shown = shownPart(view, control);
    return far() && !shown.isEmpty() && shown != control->rect() ? shown : QRect();
}

// The panel scrolled so that the view cuts the control in half at one of its edges, sideways where the
// panel scrolls so; the part of the control that shows (its own coordinates), empty where no scroll
// cuts it.
QRect cutAtAnEdge(plat::ScrollingPanel *view, const QWidget *control)
{
    const QPoint at = control->mapTo(view->panel(), QPoint());
    const QSize seen = view->viewport()->size();
    const int across = view->horizontalScrollBar()->maximum();
    const int down = view->verticalScrollBar()->maximum();
    const int x = at.x() + control->width() / 2;
    const int y = at.y() + control->height() / 2;
    // At the right edge, the left edge, the foot, the top; the other bar just short of the control.
    const QPoint tries[]
        = { { x - seen.width(), std::clamp(at.y() - 4, 0, down) }, { x, std::clamp(at.y() - 4, 0, down) },
              { std::clamp(at.x() - 4, 0, across), y - seen.height() }, { std::clamp(at.x() - 4, 0, across), y } };
    for (const QPoint &p : tries) {
        if (p.x() < 0 || p.x() > across || p.y() < 0 || p.y() > down)
            continue;
        scrollTo(view, p.x(), p.y());
        const QRect shown = shownPart(view, control);
        if (!shown.isEmpty() && shown != control->rect())
            return shown;
    }
    return {};
}

// Where a hand clicks a control in the part of it that shows (its own coordinates), and whether the
// click has done its work: an item of a list chosen or left, an item of a tree ticked or unticked, a
// check box toggled, an option chosen, a drop-down list opened, a button's work done (全选 says 全不选),
// the focus in a box one types into.
struct ClickOn
{
    QPoint at;
    std::function<bool()> done;
};

ClickOn clickOn(QWidget *control, const QRect &shown)
{
    // Whole, and clear of the shown part's edges by a few pixels.
    const QRect inner = shown.adjusted(2, 2, -2, -2);
    if (auto *list = qobject_cast<plat::ListBox *>(control)) {
        const QPoint corner = list->viewport()->mapTo(list, QPoint());
        for (int i = 0; i < list->listCount(); ++i) {
            const QRect item = list->visualItemRect(list->item(i)).translated(corner);
            if (item.top() >= shown.top() && item.bottom() <= shown.bottom() && item.left() < inner.right() - 8) {
                const bool before = list->selected(i);
                return { QPoint(std::max(item.left(), inner.left()) + 8, item.center().y()),
                    [list, i, before] { return list->selected(i) != before; } };
            }
        }
        return {};
    }
    if (auto *tree = qobject_cast<plat::CheckTree *>(control)) {
        // The lowest item shown: the one a scroll to the tree's top would take out of view.
        QTreeWidgetItem *item = nullptr;
        QPoint at;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QPoint box = tree->viewport()->mapTo(tree, hand::checkBoxCentre(*tree, *it));
            const QRect row = tree->visualItemRect(*it);
            if (!row.isEmpty() && row.bottom() < tree->viewport()->height()
                && inner.adjusted(4, 4, -4, -4).contains(box)) {
                item = *it;
                at = box;
            }
        }
        if (!item)
            return {};
        const Qt::CheckState before = item->checkState(0);
        return { at, [item, before] { return item->checkState(0) != before; } };
    }
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        const QString before = button->text();
        return { inner.center(), [button, before] { return button->text() != before; } };
    }
    if (auto *mark = qobject_cast<QAbstractButton *>(control)) {
        // The check mark's square at the left, where it shows.
        const QRect square = inner.intersected(QRect(0, 0, control->height(), control->height()));
        if (square.isEmpty())
            return {};
        const bool before = mark->isChecked();
        return { square.center(), [mark, before] { return mark->isChecked() != before; } };
    }
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && !combo->isEditable()) {
        return { inner.center(), [combo] {
                    const QWidget *popup = QApplication::activePopupWidget();
                    return popup && popup->parentWidget() == combo;
                } };
    }
    // A box one types into: in its text, away from a date box's arrow.
    QWidget *edit = qobject_cast<QLineEdit *>(control) ? control : control->findChild<QLineEdit *>();
    const QRect text = inner.intersected(QRect(edit->mapTo(control, QPoint()), edit->size()));
    if (text.isEmpty())
        return {};
    return { text.center(), [control] {
                const QWidget *focus = QApplication::focusWidget();
                return focus && (focus == control || control->isAncestorOf(focus));
            } };
}

// What the user reads in a box: the date, the chosen item and the text.
QString boxState(const QWidget *box)
{
    if (const auto *date = qobject_cast<const plat::DatePicker *>(box))
        return date->value().toString(Qt::ISODate);
    const auto *combo = qobject_cast<const plat::ComboBox *>(box);
    return QString::number(combo->listIndex()) + QLatin1Char(' ') + combo->text();
}

// What the user has chosen in a list or ticked in a tree, entry by entry.
QList<int> entryStates(QWidget *control)
{
    QList<int> states;
    if (auto *list = qobject_cast<plat::ListBox *>(control)) {
        for (int i = 0; i < list->listCount(); ++i)
            states << int(list->selected(i));
    } else if (auto *tree = qobject_cast<plat::CheckTree *>(control)) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            states << int((*it)->checkState(0));
    }
    return states;
}

// The value of a scroll bar as the button comes up on it: where the press left the panel, before
// anything that follows the release moves it.
class ValueAtRelease : public QObject
{
public:
    explicit ValueAtRelease(QScrollBar *bar)
        : m_bar(bar)
    {
        bar->installEventFilter(this);
    }
    std::optional<int> value;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            value = m_bar->value();
        return false;
    }

private:
    QScrollBar *m_bar;
};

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
    if (!waitfor::until([&] { return w->subWindow()->isMaximized() && view->isVisible() && view->scrolls(); }))
        return nullptr;
    return w;
}

// The window in a main window that holds it at its design size, restored or maximised, its condition
// panel shown, the main window active.
plat::ReportWindow *ConditionPanelTest::openAtDesignSize(const QString &window, bool maximised)
{
    const PanelWindow &p = panelWindow(window);
    demo::logIn(p.login);
    m_screen = std::make_unique<reach::SmallScreen>(QSize(800, 575));
    if (!m_screen->active)
        return nullptr;
    plat::ReportWindow *w = p.make();
    m_window = w;
    m_screen->main.resize(m_screen->main.sizeHolding(w->size()));
    if (!waitfor::until([&] { return m_screen->main.mdiArea()->viewport()->height() > 575; }))
        return nullptr;
    m_screen->main.addChild(w);
    if (maximised)
        w->subWindow()->showMaximized();
    if (p.showPanel)
        p.showPanel(w);
    plat::ScrollingPanel *view = control<plat::ScrollingPanel>(w, p.view);
    if (!waitfor::until([&] { return w->subWindow()->isMaximized() == maximised && view->isVisible(); }))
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
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == exit; }), qPrintable(focusedControlName(w)));
    QTest::keyClick(exit, Qt::Key_Tab);
    QVERIFY2(waitfor::until([&] { return focusedControlName(w) == QStringLiteral("MSFlexGrid1"); }),
        qPrintable(focusedControlName(w)));

    scrollTo(view, 0, 0);
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY2(waitfor::until([&] { return focusedControlName(w) == QStringLiteral("Command3"); }),
        qPrintable(focusedControlName(w)));
    QVERIFY2(waitfor::until([&] { return wholeInView(view, exit); }), qPrintable(focusFault(view)));

    QTest::keyClick(exit, Qt::Key_Tab);
    QVERIFY2(waitfor::until([&] { return focusedControlName(w) == QStringLiteral("MSFlexGrid1"); }),
        qPrintable(focusedControlName(w)));
    scrollToFoot(view);
    QVERIFY(!wholeInView(view, selectAll));
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY2(waitfor::until([&] { return focusedControlName(w) == QStringLiteral("Check1"); }),
        qPrintable(focusedControlName(w)));
    QVERIFY2(waitfor::until([&] { return wholeInView(view, selectAll); }), qPrintable(focusFault(view)));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::tabWalkShowsEachControlWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("back");
    // The first control of the panel the walk comes to had the focus before, and the user's scroll cut
    // it after the focus went out of the panel by the other key.
    QTest::addColumn<bool>("cut");
    for (const PanelWindow &p : panelWindows()) {
        QTest::addRow("%s, Tab", qPrintable(p.title)) << p.title << false << false;
        QTest::addRow("%s, Shift+Tab", qPrintable(p.title)) << p.title << true << false;
        QTest::addRow("%s, Tab back onto a control the user's scroll cut", qPrintable(p.title))
            << p.title << false << true;
        QTest::addRow("%s, Shift+Tab back onto a control the user's scroll cut", qPrintable(p.title))
            << p.title << true << true;
    }
}

void ConditionPanelTest::tabWalkShowsEachControlWhole()
{
    // Round the whole tab order from a control out of the panel, by real keys: the focus never stops
    // on the view, and each control of the panel it stops at lies whole within the view. The panel
    // starts scrolled away from where the walk comes into it.
    QFETCH(QString, window);
    QFETCH(bool, back);
    QFETCH(bool, cut);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    QWidget *start = control<QWidget>(w, panelWindow(window).outside);
    QVERIFY(start->isVisible());
    start->setFocus(Qt::TabFocusReason);
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == start; }), qPrintable(focusedControlName(w)));
    if (cut) {
        // Into the panel, its first control cut by the user's scroll, and out again by the other key.
        QWidget *outside = start;
        for (int i = 0; i < 100 && !view->panel()->isAncestorOf(QApplication::focusWidget()); ++i) {
            outside = QApplication::focusWidget();
            QTest::keyClick(outside, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY(waitfor::until([&] { return QApplication::focusWidget() != outside; }));
        }
        QWidget *first = QApplication::focusWidget();
        QVERIFY2(view->panel()->isAncestorOf(first), qPrintable(focusedControlName(w)));
        QVERIFY(waitfor::idle());
        QVERIFY2(!cutAtAnEdge(view, first).isEmpty(), qPrintable(placeText(view, first)));
        QTest::keyClick(first, Qt::Key_Tab, back ? Qt::NoModifier : Qt::ShiftModifier);
        QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == outside; }),
            qPrintable(focusedControlName(w)));
        QVERIFY(waitfor::idle());
        QVERIFY2(!wholeInView(view, first), qPrintable(placeText(view, first)));
        start = outside;
    } else if (back)
        scrollTo(view, 0, 0);
    else
        scrollToFoot(view);

    QStringList inPanel;
    for (int i = 0; i < 100 && (i == 0 || QApplication::focusWidget() != start); ++i) {
        QWidget *from = QApplication::focusWidget();
        QTest::keyClick(from, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(waitfor::until([&] { return QApplication::focusWidget() != from; }));
        QVERIFY2(waitfor::until([&] { return focusFault(view).isEmpty(); }), qPrintable(focusFault(view)));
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
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == focus; }), qPrintable(focusedControlName(w)));
    const QPoint ground = groundPoint(view);
    QVERIFY(view->panel()->rect().contains(ground));
    hand::Click(view->panel(), ground).click();
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == focus; }), qPrintable(focusedControlName(w)));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::focusedControlComesWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("arrow"); // the click on the arrow that opens a date box's calendar
    // The box has the focus already, cut in half by the user's own scroll before the click.
    QTest::addColumn<bool>("focused");
    for (const PanelWindow &p : panelWindows()) {
        QTest::addRow("%s, a click, then a digit", qPrintable(p.title)) << p.title << true << false << false;
        if (p.typed.startsWith(QStringLiteral("DTPicker")))
            QTest::addRow("%s, a click on the arrow, then a digit", qPrintable(p.title))
                << p.title << true << true << false;
        QTest::addRow("%s, the window's own focus", qPrintable(p.title)) << p.title << false << false << false;
        QTest::addRow(
            "%s, a click on the box with the focus, scrolled away by the user, then a digit", qPrintable(p.title))
            << p.title << true << false << true;
    }
}

void ConditionPanelTest::focusedControlComesWhole()
{
    // A box the user clicks where it shows in half takes the focus and stays where it stands, also once
    // the click is over (the double-click time after the release); a date box's calendar, opened by the
    // press on its arrow, stays under it. A digit typed into it brings it whole before the box takes the
    // digit. One the window gives the focus to comes whole at once. A box that has the focus already, cut
    // in half by the user's scroll, stays so after a click on it too, and comes whole by the digit.
    QFETCH(QString, window);
    QFETCH(bool, click);
    QFETCH(bool, arrow);
    QFETCH(bool, focused);
    plat::MsgBoxRecorder boxes;
    // Lower than the others, for a panel that scrolls far enough to cut its lowest box in half.
    plat::ReportWindow *w = open(window, QSize(800, 450));
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    QWidget *start = control<QWidget>(w, panelWindow(window).outside);
    start->setFocus(Qt::TabFocusReason);
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == start; }), qPrintable(focusedControlName(w)));
    QWidget *target = control<QWidget>(w, panelWindow(window).typed);
    if (focused) {
        target->setFocus(Qt::TabFocusReason);
        QVERIFY2(
            waitfor::until([&] { return QApplication::focusWidget() == target; }), qPrintable(focusedControlName(w)));
        QVERIFY2(waitfor::until([&] { return wholeInView(view, target); }), qPrintable(focusFault(view)));
        QVERIFY(waitfor::idle());
    }
    // Its first half shows at the view's foot (at its right edge, in a panel that scrolls only sideways,
    // all but its right edge where the arrow is clicked).
    const QPoint at = target->mapTo(view->panel(), QPoint());
    const bool high = view->verticalScrollBar()->maximum() > 0;
    if (high)
        scrollTo(view, at.x() - 4, at.y() + target->height() / 2 - view->viewport()->height());
    else
        scrollTo(
            view, at.x() + (arrow ? target->width() - 3 : target->width() / 2) - view->viewport()->width(), at.y() - 4);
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
        // Pressed and let go at one place of the screen, as a hand does, in the part that shows.
        QPoint place = high ? QPoint(target->width() / 2, target->height() / 3)
                            : QPoint(target->width() / 4, target->height() / 2);
        if (arrow)
            place.setX(calendarArrow(target).center().x());
        const hand::Click pointer(target, place);
        const QPoint before = pointer.placeOf(target);
        const QPoint scrolled = scrollPlace(view);
        pointer.press();
        QVERIFY(waitfor::idle());
        QCOMPARE(pointer.placeOf(target), before);
        // The calendar the press on the arrow opened, and where it stands against the box.
        QWidget *calendar = arrow ? QApplication::activePopupWidget() : nullptr;
        QPoint under;
        if (arrow) {
            QVERIFY2(calendar && calendar->parentWidget() == target, qPrintable(focusedControlName(w)));
            under = calendar->pos() - target->mapToGlobal(QPoint());
        }
        pointer.release();
        // The calendar holds the keys while it shows.
        if (!arrow)
            QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == target; }),
                qPrintable(focusedControlName(w)));
        QVERIFY(waitfor::doubleClickTimeOver());
        QCOMPARE(scrollPlace(view), scrolled);
        if (arrow) {
            QVERIFY(calendar->isVisible());
            QCOMPARE(calendar->pos() - target->mapToGlobal(QPoint()), under);
            QTest::keyClick(calendar, Qt::Key_Escape);
            QVERIFY(waitfor::until([&] { return !calendar->isVisible(); }));
            QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == target; }),
                qPrintable(focusedControlName(w)));
            QVERIFY(waitfor::idle());
            QCOMPARE(scrollPlace(view), scrolled);
        }
        QVERIFY2(!wholeInView(view, target), qPrintable(placeText(view, target)));
        auto *edit = qobject_cast<QLineEdit *>(target) ? static_cast<QLineEdit *>(target)
                                                       : target->findChild<QLineEdit *>();
        QVERIFY(edit);
        const QString text = edit->text();
        const ScrollBeforeTheKey typed(view, target);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        QVERIFY2(waitfor::until([&] { return edit->text() != text; }), qPrintable(text));
        QVERIFY2(wholeInView(view, target) && !typed.late, qPrintable(placeText(view, target)));
        QCOMPARE(QApplication::focusWidget(), target);
    } else {
        target->setFocus(Qt::OtherFocusReason);
        QVERIFY2(
            waitfor::until([&] { return QApplication::focusWidget() == target; }), qPrintable(focusedControlName(w)));
        QVERIFY2(waitfor::until([&] { return wholeInView(view, target); }), qPrintable(focusFault(view)));
    }
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::everyItemOfACutTreeTicks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("tree");
    const struct
    {
        const char *window, *tree;
    } rows[] = { { "工资汇总统计", "TreeView1" }, { "工资明细统计", "TreeView1" },
        { "工资项目按年月统计", "TreeView1" }, { "应收帐销帐情况", "TreeView2" }, { "人事统计信息", "TreeView1" } };
    for (const auto &r : rows)
        QTest::addRow("%s %s", r.window, r.tree) << QString::fromUtf8(r.window) << QString::fromUtf8(r.tree);
}

void ConditionPanelTest::everyItemOfACutTreeTicks()
{
    // The panel scrolled past the top of a tree (its left edge, in a panel that scrolls only
    // sideways), the focus out of the panel: a click on the check box of any item the tree shows
    // ticks that item, and the panel stays where it stands, the item whole in view, also once the
    // click is over.
    QFETCH(QString, window);
    QFETCH(QString, tree);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window, QSize(800, 450));
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    auto *t = control<plat::CheckTree>(w, tree);
    QWidget *outside = control<QWidget>(w, panelWindow(window).outside);
    QVERIFY(t->topLevelItemCount() > 0);
    // Opened, as the user does to reach the items under the top ones.
    t->expandAll();
    // Two rows of the tree above the view's top; in a panel that scrolls only sideways, the tree's
    // left edge short of its check boxes.
    const QPoint at = t->mapTo(view->panel(), QPoint());
    const int row = t->visualItemRect(t->topLevelItem(0)).height();
    if (view->verticalScrollBar()->maximum() > 0)
        scrollTo(view, 0, at.y() + 2 * row);
    else
        scrollTo(view, at.x() + t->indentation() / 2, 0);
    const QPoint scrolled = scrollPlace(view);
    const QPoint corner = t->mapTo(view->viewport(), QPoint());
    QVERIFY2(corner.x() < 0 || corner.y() < 0, qPrintable(placeText(view, t)));
    // The items the tree shows whole with their check boxes in the view.
    QList<QTreeWidgetItem *> shown;
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        const QRect item = t->visualItemRect(*it);
        const QPoint box = t->viewport()->mapTo(view->viewport(), hand::checkBoxCentre(*t, *it));
        if (!item.isEmpty() && item.top() >= 0 && item.bottom() < t->viewport()->height()
            && view->viewport()->rect().adjusted(4, 4, -4, -4).contains(box))
            shown << *it;
    }
    QVERIFY2(!shown.isEmpty(), qPrintable(placeText(view, t)));
    for (QTreeWidgetItem *item : std::as_const(shown)) {
        outside->setFocus(Qt::TabFocusReason);
        QVERIFY2(
            waitfor::until([&] { return QApplication::focusWidget() == outside; }), qPrintable(focusedControlName(w)));
        scrollTo(view, scrolled.x(), scrolled.y());
        const Qt::CheckState before = item->checkState(0);
        hand::Click(t->viewport(), hand::checkBoxCentre(*t, item)).click();
        QVERIFY2(waitfor::until([&] { return item->checkState(0) != before; }), qPrintable(item->text(0)));
        QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == t; }), qPrintable(focusedControlName(w)));
        QVERIFY(waitfor::doubleClickTimeOver());
        QCOMPARE(scrollPlace(view), scrolled);
        const QRect row(
            t->viewport()->mapTo(view->viewport(), t->visualItemRect(item).topLeft()), t->visualItemRect(item).size());
        QVERIFY2(view->viewport()->rect().contains(row), qPrintable(item->text(0) + QLatin1Char(' ') + rectText(row)));
    }
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::aClickedCutControlStaysWhereItIs_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    // How the view cuts it: "foot", the panel scrolled down by its scroll bar's arrow until the view's
    // foot cuts it; "top", by the arrow until the view's top has passed its top; "edge", the bar set
    // where the view cuts it at one of its edges.
    QTest::addColumn<QString>("cut");
    // The main window's inside: narrower for the controls that the sideways panel shows whole at 800,
    // lower for a tree larger than the view.
    QTest::addColumn<QSize>("inside");
    const struct
    {
        const char *window, *control, *cut;
        QSize inside;
    } rows[] = { { "收缴率统计", "List3", "foot", { 800, 450 } }, { "收缴率统计", "List2", "edge", { 800, 450 } },
        { "收缴率统计", "Check4", "edge", { 800, 450 } }, { "收缴率统计", "Text1", "edge", { 800, 450 } },
        { "工资汇总统计", "TreeView1", "edge", { 800, 450 } }, { "工资汇总统计", "TreeView1", "top", { 800, 300 } },
        { "工资汇总统计", "TreeView2", "foot", { 800, 450 } }, { "工资汇总统计", "Check2", "edge", { 800, 450 } },
        { "工资汇总统计", "DTPicker2", "edge", { 800, 450 } }, { "应收帐销帐情况", "TreeView2", "edge", { 800, 450 } },
        { "应收帐销帐情况", "Combo3", "edge", { 800, 450 } }, { "应收帐销帐情况", "Check3", "edge", { 800, 450 } },
        { "人事统计信息", "List5", "edge", { 800, 450 } }, { "人事统计信息", "Option2", "edge", { 800, 450 } },
        { "人事统计信息", "Check1(5)", "edge", { 800, 450 } }, { "人事统计信息", "DTPicker1(1)", "edge", { 800, 450 } },
        { "人事统计信息", "Combo1(0)", "edge", { 600, 450 } }, { "人事统计信息", "Command2", "edge", { 600, 450 } } };
    for (const auto &r : rows)
        QTest::addRow("%s %s, cut at the %s, %d x %d", r.window, r.control, r.cut, r.inside.width(), r.inside.height())
            << QString::fromUtf8(r.window) << QString::fromUtf8(r.control) << QString::fromUtf8(r.cut) << r.inside;
}

void ConditionPanelTest::aClickedCutControlStaysWhereItIs()
{
    // A control the view cuts, the focus out of the panel: a click through the window on the part that
    // shows does its work there (chooses the item under the pointer, ticks the box, drops the list
    // down, takes the focus), and the panel stays where it stands, while the button is down and once
    // the click is over (the double-click time after the release), whatever kind the control is. A list
    // it dropped down stays under it.
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, cut);
    QFETCH(QSize, inside);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window, inside);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    auto *target = control<QWidget>(w, name);
    // Opened, as the user does to reach the items under the top ones.
    if (auto *tree = qobject_cast<plat::CheckTree *>(target))
        tree->expandAll();
    QWidget *outside = control<QWidget>(w, panelWindow(window).outside);
    outside->setFocus(Qt::TabFocusReason);
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == outside; }), qPrintable(focusedControlName(w)));
    QVERIFY(waitfor::idle());
    // At the foot, enough of it for a whole item of a list; at the top, rows of a tree gone past.
    const bool top = cut == QLatin1String("top");
    const QRect shown
        = cut == QLatin1String("edge") ? cutAtAnEdge(view, target) : cutByTheArrow(view, target, top ? 60 : 20, top);
    QVERIFY2(!shown.isEmpty() && shown != target->rect(), qPrintable(placeText(view, target)));
    const ClickOn on = clickOn(target, shown);
    QVERIFY2(on.done, qPrintable(rectText(shown)));
    QVERIFY(!on.done());
    const QPoint scrolled = scrollPlace(view);

    const hand::Click pointer(target, on.at);
    pointer.press();
    QVERIFY(waitfor::idle());
    QCOMPARE(scrollPlace(view), scrolled);
    // A drop-down list opens at the press, and where it stands against the box.
    const QPointer<QWidget> popup = QApplication::activePopupWidget();
    const QPoint under = popup ? popup->pos() - target->mapToGlobal(QPoint()) : QPoint();
    pointer.release();
    QVERIFY2(waitfor::until(on.done), qPrintable(placeText(view, target)));
    QVERIFY(waitfor::doubleClickTimeOver());
    QCOMPARE(scrollPlace(view), scrolled);
    if (popup) {
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->pos() - target->mapToGlobal(QPoint()), under);
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(waitfor::until([&] { return !popup || !popup->isVisible(); }));
    }
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::aSecondClickLandsWhereTheFirstDid_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    // What follows the click once the double-click time has gone by: "click", a second click at the same place
    // whose press the window system stamps `gap` ms after the first's; "key", a digit typed; "wheel", a notch of
    // the wheel over the panel's ground.
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("gap");
    // The main window's inside: an 800 × 600 screen's, lower for a tree that shows whole there.
    QTest::addColumn<QSize>("inside");
    const struct
    {
        const char *window, *control, *then;
        int gap;
        const char *what;
        QSize inside;
    } rows[] = { { "收缴率统计", "List3", "click", 80, "a double click", { 800, 575 } },
        { "收缴率统计", "List3", "click", 300, "a second click 300 ms after the first", { 800, 575 } },
        { "收缴率统计", "List3", "click", 900, "a second click 900 ms after the first", { 800, 575 } },
        { "收缴率统计", "List3", "wheel", 0, "a wheel notch over the panel", { 800, 575 } },
        { "工资汇总统计", "TreeView2", "click", 80, "a double click", { 800, 450 } },
        { "人事统计信息", "DTPicker1(1)", "click", 80, "a double click", { 800, 575 } },
        { "人事统计信息", "DTPicker1(1)", "key", 0, "a digit typed", { 800, 575 } } };
    for (const auto &r : rows)
        QTest::addRow("%s %s, %s, %d x %d", r.window, r.control, r.what, r.inside.width(), r.inside.height())
            << QString::fromUtf8(r.window) << QString::fromUtf8(r.control) << QString::fromUtf8(r.then) << r.gap
            << r.inside;
}

void ConditionPanelTest::aSecondClickLandsWhereTheFirstDid()
{
    // On an 800 × 600 screen, a list or tree whose first entries show at the panel's foot, or a date box whose
    // arrow the view's right edge cuts off, the focus out of the panel; a click on the first entry, or on the box's
    // text by the view's edge. The panel stays where it stands, also once the double-click time has gone by, as it
    // has on a loaded machine by the time the program reads a second press. A second click at the same place lands
    // on what the first pointed at, whenever it comes: within the double-click time no entry but the first click's
    // changes and the box opens no calendar; later it takes the first click's entry back. A digit typed into the box
    // brings it whole. The wheel over the panel leaves it where the wheel took it, the control cut.
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, then);
    QFETCH(int, gap);
    QFETCH(QSize, inside);
    plat::MsgBoxRecorder boxes;
    // The events' times tell the window system how far apart two clicks are: 300 ms within this, 900 ms past it.
    QStyleHints *hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(interval); });
    hints->setMouseDoubleClickInterval(400);
    plat::ReportWindow *w = open(window, inside);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    auto *target = control<QWidget>(w, name);
    if (auto *tree = qobject_cast<plat::CheckTree *>(target))
        tree->expandAll();
    QWidget *outside = control<QWidget>(w, panelWindow(window).outside);
    outside->setFocus(Qt::TabFocusReason);
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == outside; }), qPrintable(focusedControlName(w)));
    QVERIFY(waitfor::idle());

    auto *date = qobject_cast<plat::DatePicker *>(target);
    QPoint at;
    if (date) {
        // The view's right edge at the arrow's left, the click on the text half an arrow short of it: the box
        // brought whole would move the arrow under the pointer.
        const QRect arrow = calendarArrow(date);
        const QPoint corner = date->mapTo(view->panel(), QPoint());
        scrollTo(view, corner.x() + arrow.left() - view->viewport()->width(), view->verticalScrollBar()->value());
        QVERIFY2(shownPart(view, date).width() == arrow.left(), qPrintable(placeText(view, date)));
        at = QPoint(arrow.left() - arrow.width() / 2, date->height() / 2);
    } else {
        const QRect shown = cutByTheArrow(view, target, 20, false);
        QVERIFY2(!shown.isEmpty(), qPrintable(placeText(view, target)));
        const ClickOn on = clickOn(target, shown);
        QVERIFY2(on.done, qPrintable(rectText(shown)));
        at = on.at;
    }
    const QList<int> states = entryStates(target);
    const QDate day = date ? date->value() : QDate();
    const QPoint scrolled = scrollPlace(view);

    const hand::Click pointer(target, at);
    pointer.click();
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == target; }), qPrintable(focusedControlName(w)));
    QVERIFY(waitfor::doubleClickTimeOver());
    QCOMPARE(scrollPlace(view), scrolled);
    // The entry clicked (with those under it, in a tree).
    const QList<int> first = entryStates(target);
    QList<int> changed;
    for (int i = 0; i < states.size(); ++i) {
        if (first.at(i) != states.at(i))
            changed << i;
    }
    QVERIFY(date || !changed.isEmpty());

    if (then == QLatin1String("key")) {
        auto *edit = date->findChild<QLineEdit *>();
        const QString text = edit->text();
        const ScrollBeforeTheKey typed(view, date);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        QVERIFY2(waitfor::until([&] { return edit->text() != text; }), qPrintable(text));
        QVERIFY2(wholeInView(view, date) && !typed.late, qPrintable(placeText(view, date)));
    } else if (then == QLatin1String("wheel")) {
        // Up, away from the foot the list stands at, as the platform hands a notch to the window.
        const QPoint ground = groundPoint(view);
        QVERIFY(view->panel()->rect().contains(ground));
        hand::Click(view->panel(), ground).wheel(1);
        QVERIFY2(waitfor::until([&] { return scrollPlace(view) != scrolled; }), qPrintable(placeText(view, target)));
        const QPoint wheeled = scrollPlace(view);
        QVERIFY(waitfor::doubleClickTimeOver());
        QCOMPARE(scrollPlace(view), wheeled);
        QVERIFY2(!asWholeAsFits(view, target), qPrintable(placeText(view, target)));
    } else {
        pointer.clickAgain(gap);
        QVERIFY(waitfor::doubleClickTimeOver());
        QCOMPARE(scrollPlace(view), scrolled);
        if (date) {
            const QWidget *popup = QApplication::activePopupWidget();
            QVERIFY2(!popup, qPrintable(popup ? popup->metaObject()->className() : ""));
            QCOMPARE(date->value(), day);
        } else {
            // A double click leaves the first click's choice; two clicks take it back, in a list.
            const bool twice = gap < hints->mouseDoubleClickInterval();
            const QList<int> now = entryStates(target);
            for (int i = 0; i < states.size(); ++i) {
                if (!changed.contains(i))
                    QVERIFY2(now.at(i) == states.at(i), qPrintable(QStringLiteral("entry %1 changed").arg(i)));
                else if (qobject_cast<plat::ListBox *>(target))
                    QVERIFY2(now.at(i) == (twice ? first : states).at(i),
                        qPrintable(QStringLiteral("entry %1 is %2").arg(i).arg(now.at(i))));
            }
        }
    }
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::aClickOnACutEntryLeavesTheEntriesWhereTheyAre_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    // The residential offices of a demo of its own, more than the list shows at once; 0: the shared demo.
    QTest::addColumn<int>("offices");
    QTest::newRow("收缴率统计 List1") << QStringLiteral("收缴率统计") << QStringLiteral("List1") << 24;
    QTest::newRow("人事统计信息 TreeView1") << QStringLiteral("人事统计信息") << QStringLiteral("TreeView1") << 0;
}

void ConditionPanelTest::aClickOnACutEntryLeavesTheEntriesWhereTheyAre()
{
    // On an 800 × 600 screen, a list or tree of the panel shown whole, scrolled by its own bar until it cuts an entry
    // at its foot. A click on the entry's text chooses it, and a second click at the same place 900 ms later, past
    // the double-click time, lands on it again: a list of several choices takes it back, a tree keeps it, no other
    // entry is chosen, and the entries stay where they are, also a second later. Down then brings the next entry
    // into view at once.
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(int, offices);
    DemoDatabase own;
    const auto shared = qScopeGuard([&] {
        if (offices > 0) {
            DemoDatabase::close();
            QVERIFY(m_demo.openForDay(Today));
        }
    });
    if (offices > 0) {
        DemoDatabase::close();
        demodb::DemoOptions o = own.optionsFor(Today);
        o.offices = offices;
        o.buildings = 1;
        o.units = 2;
        o.years = demodb::DemoOptions::minYears;
        QVERIFY(own.openDated(o));
    }
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    auto *entries = control<QAbstractItemView>(w, name);
    auto *list = qobject_cast<plat::ListBox *>(entries);
    auto *tree = qobject_cast<plat::CheckTree *>(entries);
    QVERIFY(list || tree);
    if (tree)
        tree->expandAll();
    scrollToShow(view, entries);
    QVERIFY2(wholeInView(view, entries), qPrintable(placeText(view, entries)));
    QVERIFY(waitfor::idle());

    auto indexBelow
        = [&](const QModelIndex &i) { return tree ? tree->indexBelow(i) : list->model()->index(i.row() + 1, 0); };
    // The bar's lower arrow clicked until an entry stands cut at the foot with at least 6 pixels of it shown.
    QScrollBar *bar = entries->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, qPrintable(placeText(view, entries)));
    const int foot = entries->viewport()->height();
    QModelIndex cut;
    for (int i = 0; i < 4 && !cut.isValid(); ++i) {
        const int before = bar->value();
        hand::Click(bar, barPart(bar, QStyle::SC_ScrollBarAddLine).center()).click();
        QVERIFY(waitfor::until([&] { return bar->value() != before; }));
        QVERIFY(waitfor::idle());
        const QModelIndex last = entries->indexAt(QPoint(8, foot - 1));
        const QRect r = entries->visualRect(last);
        if (last.isValid() && r.bottom() >= foot && foot - r.top() >= 6 && indexBelow(last).isValid())
            cut = last;
    }
    QVERIFY2(cut.isValid(),
        qPrintable(QStringLiteral("no entry cut at the foot of %1 x %2").arg(entries->viewport()->width()).arg(foot)));
    const QModelIndex next = indexBelow(cut);
    const QString text = cut.data().toString();

    // On its text: past a tree's check box and picture.
    const QRect row = entries->visualRect(cut);
    QStyleOptionViewItem opt;
    opt.initFrom(entries->viewport());
    opt.rect = row;
    opt.text = text;
    opt.features = QStyleOptionViewItem::HasDisplay;
    if (cut.data(Qt::CheckStateRole).isValid())
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    if (!cut.data(Qt::DecorationRole).isNull()) {
        opt.features |= QStyleOptionViewItem::HasDecoration;
        opt.decorationSize = entries->iconSize();
    }
    const QRect label = entries->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, entries);
    const QPoint at(std::min(label.left() + 12, label.center().x()), (row.top() + foot) / 2);
    QCOMPARE(entries->indexAt(at), cut);

    auto chosen = [&] {
        QStringList out;
        for (const QModelIndex &i : entries->selectionModel()->selectedIndexes())
            out << i.data().toString();
        out.sort();
        return out;
    };
    const QStringList before = chosen();
    QVERIFY2(!before.contains(text), qPrintable(text));
    const int scrolled = bar->value();
    const hand::Click pointer(entries->viewport(), at);
    pointer.click();
    QVERIFY2(waitfor::until([&] { return chosen().contains(text); }), qPrintable(chosen().join(QLatin1Char(','))));
    QVERIFY(waitfor::timeOver(900));
    QCOMPARE(bar->value(), scrolled);
    pointer.clickAgain(900);
    QVERIFY(waitfor::timeOver(1000));
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(QApplication::focusWidget(), entries);
    if (list)
        QCOMPARE(chosen(), before);
    else
        QCOMPARE(chosen(), QStringList { text });

    QTest::keyClick(entries->window()->windowHandle(), Qt::Key_Down);
    QVERIFY(waitfor::until([&] { return entries->currentIndex() == next; }));
    QVERIFY2(entries->viewport()->rect().contains(entries->visualRect(next)),
        qPrintable(rectText(entries->visualRect(next))));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::theKeysBringTheControlWhole_data()
{
    QTest::addColumn<QString>("name");
    // "tab" and "backtab": the control reached by Tab or Shift+Tab from its neighbour, the view's foot cutting
    // it; "typed": a digit typed into the box with the focus, the user's scroll having taken it wholly out of
    // view, "typed after a click": the same after a click on the panel's ground.
    QTest::addColumn<QString>("how");
    QTest::newRow("收缴率统计 List3, Tab onto it cut") << QStringLiteral("List3") << QStringLiteral("tab");
    QTest::newRow("收缴率统计 List3, Shift+Tab onto it cut") << QStringLiteral("List3") << QStringLiteral("backtab");
    QTest::newRow("收缴率统计 Text1, a digit typed, scrolled out of view")
        << QStringLiteral("Text1") << QStringLiteral("typed");
    QTest::newRow("收缴率统计 Text1, a digit typed after a click on the panel's ground, scrolled out of view")
        << QStringLiteral("Text1") << QStringLiteral("typed after a click");
}

void ConditionPanelTest::theKeysBringTheControlWhole()
{
    // 收缴率统计 on an 800 × 600 screen. The keyboard reaching a control of the panel brings it whole at once:
    // Tab or Shift+Tab onto a list the view cuts, and a digit typed into the year box the user has scrolled
    // out of view, also after a click on the panel's ground, before the box takes it.
    QFETCH(QString, name);
    QFETCH(QString, how);
    plat::MsgBoxRecorder boxes;
    const QString window = QStringLiteral("收缴率统计");
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    auto *target = control<QWidget>(w, name);
    if (how == QLatin1String("tab") || how == QLatin1String("backtab")) {
        const bool back = how == QLatin1String("backtab");
        // Its neighbour in the tab order, on the side the key comes from.
        const QList<QWidget *> stops = tabStops(view);
        QWidget *from = target;
        do
            from = back ? from->nextInFocusChain() : from->previousInFocusChain();
        while (from != target && !stops.contains(from));
        QVERIFY2(from != target, qPrintable(placeText(view, target)));
        from->setFocus(Qt::TabFocusReason);
        QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == from; }), qPrintable(focusedControlName(w)));
        QVERIFY(waitfor::idle());
        QVERIFY2(!cutByTheArrow(view, target, 20, false).isEmpty(), qPrintable(placeText(view, target)));
        QTest::keyClick(from, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY2(
            waitfor::until([&] { return QApplication::focusWidget() == target; }), qPrintable(focusedControlName(w)));
        QVERIFY2(wholeInView(view, target), qPrintable(placeText(view, target)));
    } else {
        target->setFocus(Qt::TabFocusReason);
        QVERIFY2(
            waitfor::until([&] { return QApplication::focusWidget() == target; }), qPrintable(focusedControlName(w)));
        QVERIFY(waitfor::idle());
        // The bar at the end away from the box, as the user drags it.
        scrollTo(view, 0, 0);
        if (!shownPart(view, target).isEmpty())
            scrollToFoot(view);
        QVERIFY2(shownPart(view, target).isEmpty(), qPrintable(placeText(view, target)));
        if (how == QLatin1String("typed after a click")) {
            const QPoint ground = groundPoint(view);
            QVERIFY(view->panel()->rect().contains(ground));
            hand::Click(view->panel(), ground).click();
            QVERIFY(waitfor::doubleClickTimeOver());
            QCOMPARE(QApplication::focusWidget(), target);
            QVERIFY2(shownPart(view, target).isEmpty(), qPrintable(placeText(view, target)));
        }
        auto *edit = qobject_cast<QLineEdit *>(target);
        QVERIFY(edit);
        const QString text = edit->text();
        const ScrollBeforeTheKey typed(view, target);
        QTest::keyClick(target, Qt::Key_0);
        QVERIFY2(waitfor::until([&] { return edit->text() != text; }), qPrintable(text));
        QVERIFY2(wholeInView(view, target) && !typed.late, qPrintable(placeText(view, target)));
    }
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::focusStaysWholeAsTheWindowShrinks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focus");
    // Empty: the window maximised and in front. Else "restored" or "maximised": the window at its design
    // size behind another child window as the main window shrinks, come back to by Ctrl+Tab.
    QTest::addColumn<QString>("behind");
    const struct
    {
        const char *window, *box, *run;
    } rows[] = { { "工资汇总统计", "DTPicker2", "Command1" }, { "工资明细统计", "DTPicker1", "Command1" },
        { "工资项目按年月统计", "DTPicker2", "Command1" }, { "应收帐销帐情况", "Text1", "Command5" },
        { "收缴率统计", "Text1", "Command2" }, { "人事统计信息", "DTPicker1(1)", "Command7" } };
    for (const auto &r : rows) {
        QTest::addRow("%s %s", r.window, r.box) << QString::fromUtf8(r.window) << QString::fromUtf8(r.box) << QString();
        QTest::addRow("%s %s", r.window, r.run) << QString::fromUtf8(r.window) << QString::fromUtf8(r.run) << QString();
    }
    for (const char *state : { "restored", "maximised" })
        QTest::addRow("收缴率统计 Command2, %s behind another window, back by Ctrl+Tab", state)
            << QStringLiteral("收缴率统计") << QStringLiteral("Command2") << QString::fromUtf8(state);
    // The panel at its foot, the window minimised by the menu bar's button and restored by a double
    // click on its title: it comes back smaller than it was maximised.
    QTest::addRow("工资项目按年月统计 Command1, minimised and restored by a double click on its title")
        << QStringLiteral("工资项目按年月统计") << QStringLiteral("Command1") << QStringLiteral("minimised");
}

void ConditionPanelTest::focusStaysWholeAsTheWindowShrinks()
{
    // The year or month box or the button that runs the statistics has the focus, whole in view; the
    // main window made smaller: the view shrinks and the control is still whole in it. Also where the
    // window is behind another child window as the main window shrinks: the user coming back to it by
    // the keyboard finds the focus on the control, whole.
    QFETCH(QString, window);
    QFETCH(QString, focus);
    QFETCH(QString, behind);
    plat::MsgBoxRecorder boxes;
    const bool minimised = behind == QLatin1String("minimised");
    plat::ReportWindow *w = behind.isEmpty() || minimised
        ? open(window)
        : openAtDesignSize(window, behind == QStringLiteral("maximised"));
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    QWidget *target = control<QWidget>(w, focus);
    // Coming from the panel's top left, it stands at the view's foot or right edge.
    if (minimised)
        scrollToFoot(view);
    else
        scrollTo(view, 0, 0);
    target->setFocus(Qt::TabFocusReason);
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == target; }), qPrintable(focusedControlName(w)));
    QVERIFY2(waitfor::until([&] { return wholeInView(view, target); }), qPrintable(focusFault(view)));
    QMdiArea *area = m_screen->main.mdiArea();
    if (minimised) {
        QMdiSubWindow *sub = w->subWindow();
        QVERIFY(waitfor::idle());
        menuBarButton(menuBarButtons(m_screen->main), QStyle::SC_MdiMinButton).click();
        QVERIFY(waitfor::until([&] { return sub->isMinimized(); }));
        QVERIFY(waitfor::idle());
        hand::Click(sub, titleBarRect(sub, QStyle::SC_TitleBarLabel).center()).doubleClick();
        QVERIFY(waitfor::until([&] { return !sub->isMinimized() && area->activeSubWindow() == sub; }));
        QVERIFY(waitfor::idle());
        QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == target; }),
            qPrintable(focusedControlName(w)));
        QVERIFY2(waitfor::until([&] { return wholeInView(view, target); }), qPrintable(focusFault(view) + QStringLiteral(", the window ")
                                                     + (sub->isMaximized() ? QStringLiteral("maximised")
                                                                           : QStringLiteral("restored"))));
        QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
        return;
    }
    if (!behind.isEmpty()) {
        demo::logIn(demo::Commercial);
        auto *other = new frm综合月报表B;
        m_screen->main.addChild(other);
        QVERIFY(waitfor::until([&] { return area->activeSubWindow() == other->subWindow() && other->isVisible(); }));
        QVERIFY2(waitfor::until([&] { return !w->isAncestorOf(QApplication::focusWidget()); }),
            qPrintable(focusedControlName(w)));
    }
    const QSize before = view->viewport()->size();
    if (behind.isEmpty())
        m_screen->main.resize(640, 460);
    else
        m_screen->main.resize(800, 560);
    QVERIFY(waitfor::until([&] {
        const QSize now = view->viewport()->size();
        return now.width() < before.width() || now.height() < before.height();
    }));
    if (!behind.isEmpty()) {
        QVERIFY(waitfor::idle());
        hand::ctrlTab(&m_screen->main);
        QVERIFY(waitfor::until([&] { return area->activeSubWindow() == w->subWindow(); }));
    }
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == target; }), qPrintable(focusedControlName(w)));
    QVERIFY2(waitfor::until([&] { return wholeInView(view, target); }), qPrintable(focusFault(view)));
    QCOMPARE(QApplication::focusWidget(), target);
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
    // A real wheel over a box of the panel, the box without the focus, scrolls the panel where it
    // scrolls and does nothing where it shows whole: the box keeps its value and takes no focus, which
    // stays where it was. A box with the focus steps, the panel still.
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
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == outside; }), qPrintable(focusedControlName(w)));
    if (fits) {
        m_screen->main.resize(1600, 1000);
        QVERIFY(waitfor::until([&] { return !view->scrolls(); }));
    } else {
        scrollToShow(view, b);
        QVERIFY(wholeInView(view, b));
    }
    if (focused) {
        b->setFocus(Qt::TabFocusReason);
        QVERIFY(waitfor::until([&] { return b->hasFocus(); }));
    }
    QWidget *focus = QApplication::focusWidget();
    // The bar the wheel moves: the one across the foot where none runs down the side.
    QScrollBar *bar
        = view->verticalScrollBar()->maximum() > 0 ? view->verticalScrollBar() : view->horizontalScrollBar();
    const int before = bar->value();
    const QString value = boxState(b);
    // Away from the end the panel stands at, where it moves.
    const bool down = fits || focused || before < bar->maximum();
    hand::Click(b, b->rect().center()).wheel(down ? -1 : 1);
    if (focused) {
        QVERIFY2(waitfor::until([&] { return boxState(b) != value; }), qPrintable(value));
        QCOMPARE(bar->value(), before);
    } else {
        if (fits)
            QVERIFY(waitfor::idle());
        else if (down)
            QVERIFY2(waitfor::until([&] { return bar->value() > before; }), qPrintable(QString::number(bar->value())));
        else
            QVERIFY2(waitfor::until([&] { return bar->value() < before; }), qPrintable(QString::number(bar->value())));
        QCOMPARE(boxState(b), value);
    }
    QCOMPARE(QApplication::focusWidget(), focus);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::theBarLeavesThePanelWhereItTookIt_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("part");
    // A tree or list, a date, month or other box and the button that runs the statistics.
    const struct
    {
        const char *window, *list, *box, *run;
    } rows[] = { { "工资汇总统计", "TreeView1", "DTPicker2", "Command1" },
        { "工资明细统计", "TreeView1", "DTPicker1", "Command1" },
        { "工资项目按年月统计", "TreeView1", "DTPicker2", "Command1" },
        { "应收帐销帐情况", "TreeView2", "Combo3", "Command5" }, { "收缴率统计", "List1", "Text1", "Command2" },
        { "人事统计信息", "TreeView1", "DTPicker1(0)", "Command7" } };
    for (const auto &r : rows) {
        for (const char *focus : { r.list, r.box, r.run }) {
            for (const char *part : { "arrow held", "track clicked", "handle dragged" })
                QTest::addRow("%s %s, %s", r.window, focus, part)
                    << QString::fromUtf8(r.window) << QString::fromUtf8(focus) << QString::fromUtf8(part);
        }
        // The focus comes back to the control as the user comes back to the window.
        for (const char *part :
            { "handle dragged, another child window and back", "handle dragged, another program's window and back" })
            QTest::addRow("%s %s, %s", r.window, r.list, part)
                << QString::fromUtf8(r.window) << QString::fromUtf8(r.list) << QString::fromUtf8(part);
    }
}

void ConditionPanelTest::theBarLeavesThePanelWhereItTookIt()
{
    // A control of the panel has the focus, whole at the edge of the view. The panel's scroll bar, down
    // the side or across the foot, moves the panel away from it: its arrow held to the end, its track
    // clicked, its handle dragged. Once the button is let go the panel stands where the bar took it,
    // and the control keeps the focus; it still stands there once the user has been to another window
    // and come back, the focus back on the control.
    QFETCH(QString, window);
    QFETCH(QString, focus);
    QFETCH(QString, part);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    QWidget *target = control<QWidget>(w, focus);
    const bool high = view->verticalScrollBar()->maximum() > 0;
    QScrollBar *bar = high ? view->verticalScrollBar() : view->horizontalScrollBar();
    const QPoint at = target->mapTo(view->panel(), QPoint());
    const int start = high ? at.y() : at.x();
    const int length = high ? target->height() : target->width();
    const int seen = high ? view->viewport()->height() : view->viewport()->width();
    // At the view's top (left) edge where the bar can move the panel on, else at its foot (right edge).
    const bool on = start < bar->maximum();
    const int from = on ? start : start + length - seen;
    QVERIFY2(on || from > 0, qPrintable(placeText(view, target)));
    bar->setValue(from);
    target->setFocus(Qt::TabFocusReason);
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == target; }), qPrintable(focusedControlName(w)));
    // The window settled, as it is before a hand can reach the bar.
    QVERIFY(waitfor::idle());
    QVERIFY2(wholeInView(view, target), qPrintable(focusFault(view)));
    QCOMPARE(bar->value(), from);

    const int end = on ? bar->maximum() : 0;
    const ValueAtRelease released(bar);
    if (part == QStringLiteral("arrow held")) {
        const QRect arrow = barPart(bar, on ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
        QVERIFY(hand::Click(bar, arrow.center()).hold([&] { return bar->value() == end; }));
    } else if (part == QStringLiteral("track clicked")) {
        const QRect track = barPart(bar, on ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
        QVERIFY2(!track.isEmpty(), qPrintable(rectText(track)));
        hand::Click(bar, track.center()).click();
    } else {
        QVERIFY(part.startsWith(QStringLiteral("handle dragged")));
        // Half the way from the handle to the end of the groove.
        const QRect handle = barPart(bar, QStyle::SC_ScrollBarSlider);
        const QRect groove = barPart(bar, QStyle::SC_ScrollBarGroove);
        const int room = high ? (on ? groove.bottom() - handle.bottom() : groove.top() - handle.top())
                              : (on ? groove.right() - handle.right() : groove.left() - handle.left());
        QVERIFY2(std::abs(room) >= 4, qPrintable(rectText(handle) + QLatin1Char(' ') + rectText(groove)));
        hand::Click(bar, handle.center()).drag(high ? QPoint(0, room / 2) : QPoint(room / 2, 0));
    }
    QVERIFY(released.value);
    QVERIFY2(*released.value != from, qPrintable(QString::number(*released.value)));
    QVERIFY(waitfor::idle());
    QCOMPARE(bar->value(), *released.value);
    QVERIFY2(!wholeInView(view, target), qPrintable(placeText(view, target)));
    QCOMPARE(QApplication::focusWidget(), target);

    QMdiArea *area = m_screen->main.mdiArea();
    if (part.contains(QStringLiteral("child window"))) {
        auto *edit = new QLineEdit;
        QMdiSubWindow *other = area->addSubWindow(edit);
        other->show();
        area->setActiveSubWindow(other);
        QVERIFY2(waitfor::until([&] { return edit->hasFocus(); }), qPrintable(focusedControlName(w)));
        area->setActiveSubWindow(w->subWindow());
    } else if (part.contains(QStringLiteral("program's window"))) {
        QLineEdit other;
        other.show();
        other.activateWindow();
        QVERIFY(waitfor::active(&other));
        m_screen->main.activateWindow();
        QVERIFY(waitfor::active(&m_screen->main));
    }
    QVERIFY2(waitfor::until([&] { return QApplication::focusWidget() == target; }), qPrintable(focusedControlName(w)));
    QVERIFY(waitfor::idle());
    QCOMPARE(bar->value(), *released.value);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

void ConditionPanelTest::aPressOnWhatTakesNoFocusKeepsTheCursor_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("place"); // where a click puts the cursor in the box's text
    QTest::addColumn<bool>("erase"); // Backspace after the click
    QTest::addColumn<QString>("press"); // "scroll bar", or the name of a caption
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // the box's text
    QTest::addRow("收缴率统计 统计年份, the scroll bar")
        << QStringLiteral("收缴率统计") << QStringLiteral("Text1") << 4 << true << QStringLiteral("scroll bar")
        << QStringLiteral("4") << QStringLiteral("2024");
    QTest::addRow("收缴率统计 统计年份, the caption 管理处")
        << QStringLiteral("收缴率统计") << QStringLiteral("Text1") << 4 << true << QStringLiteral("Label1")
        << QStringLiteral("4") << QStringLiteral("2024");
    QTest::addRow("工资项目按年月统计 month, the scroll bar")
        << QStringLiteral("工资项目按年月统计") << QStringLiteral("DTPicker2") << 5 << false
        << QStringLiteral("scroll bar") << QStringLiteral("5") << QStringLiteral("202405");
}

void ConditionPanelTest::aPressOnWhatTakesNoFocusKeepsTheCursor()
{
    // A box of the panel has the focus, the cursor placed by a click (a year's last digit erased, a
    // month's part chosen). A press on the panel's scroll bar, held until the box has gone from the
    // view, or on a caption, takes the focus from no control: the box hears of no focus change and
    // keeps its cursor and selection, and a digit typed then comes where the cursor was, the box
    // brought whole.
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(int, place);
    QFETCH(bool, erase);
    QFETCH(QString, press);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    plat::ScrollingPanel *view = viewOf(w);
    QWindow *top = m_screen->main.windowHandle();
    auto *target = control<QWidget>(w, box);
    auto *edit
        = qobject_cast<QLineEdit *>(target) ? static_cast<QLineEdit *>(target) : target->findChild<QLineEdit *>();
    scrollToShow(view, target);
    target->setFocus(Qt::TabFocusReason);
    QVERIFY2(waitfor::until([&] { return edit->hasFocus(); }), qPrintable(focusedControlName(w)));
    QVERIFY(waitfor::idle());
    hand::Click(edit, pointBefore(edit, place)).click();
    QVERIFY(waitfor::idle());
    if (erase) {
        QTest::keyClick(top, Qt::Key_Backspace);
        QVERIFY(waitfor::idle());
    }
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const QString selected = edit->selectedText();

    const FocusEvents events { target, edit };
    if (press == QLatin1String("scroll bar")) {
        const bool high = view->verticalScrollBar()->maximum() > 0;
        QScrollBar *bar = high ? view->verticalScrollBar() : view->horizontalScrollBar();
        const bool on = bar->value() < bar->maximum();
        const QRect arrow = barPart(bar, on ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
        const int end = on ? bar->maximum() : bar->minimum();
        QVERIFY(hand::Click(bar, arrow.center()).hold([&] {
            return shownPart(view, target).isEmpty() || bar->value() == end;
        }));
        QVERIFY2(!wholeInView(view, target), qPrintable(placeText(view, target)));
    } else {
        // The caption in view, as the user scrolled to it.
        auto *caption = control<QWidget>(w, press);
        scrollToShow(view, caption);
        QVERIFY(waitfor::idle());
        const QRect shown = shownPart(view, caption);
        QVERIFY2(!shown.isEmpty(), qPrintable(placeText(view, caption)));
        hand::Click(caption, shown.center()).click();
    }
    QVERIFY(waitfor::idle());
    QVERIFY2(events.heard.isEmpty(), qPrintable(events.text()));
    QVERIFY2(edit->hasFocus(), qPrintable(focusedControlName(w)));
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->cursorPosition(), cursor);
    QCOMPARE(edit->selectedText(), selected);

    for (const QChar c : typed)
        QTest::keyClick(top, c.toLatin1());
    QVERIFY(waitfor::idle());
    QCOMPARE(edit->text(), expected);
    QVERIFY2(wholeInView(view, target), qPrintable(placeText(view, target)));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
}

QTEST_MAIN(ConditionPanelTest)
#include "tst_condition_panels.moc"
