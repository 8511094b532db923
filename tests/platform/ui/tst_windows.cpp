#include "FocusEvents.h"
#include "ModalWait.h"
#include "MdiRestore.h"
#include "ScreenCheck.h"
#include "Wait.h"
#include "platform/core/Twips.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/FocusKeeper.h"
#include "platform/ui/FrameSettling.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/RunGuard.h"
#include "platform/ui/SelectTextOnFocus.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>
#include <utility>

namespace {

// A report window with a year box, a run button and an exit button, in that tab order.
class RunWindow : public plat::ReportWindow
{
public:
    explicit RunWindow(QSize size = QSize(320, 200))
    {
        resize(size);
        box = new QLineEdit(this);
        box->setGeometry(10, 10, 100, 24);
        run = new QPushButton(QStringLiteral("统计"), this);
        run->setGeometry(10, 40, 80, 24);
        exit = new QPushButton(QStringLiteral("退出"), this);
        exit->setGeometry(size.width() - 90, size.height() - 34, 80, 24);
        setTabOrder(box, run);
        setTabOrder(run, exit);
        plat::EnterAsTab::install(box);
        connect(run, &QPushButton::clicked, this, [this] { Run(); });
        connect(exit, &QPushButton::clicked, this, [this] { ++exits; });
    }

    // A run that lets the message loop turn, as the report runs do.
    void Run()
    {
        ++runs;
        const plat::RunGuard guard(this, running, { run, box });
        focusDuringRun = focusWidget();
        plat::DoEvents();
        if (duringRun)
            duringRun();
    }

    QLineEdit *box;
    QPushButton *run;
    QPushButton *exit;
    bool running = false;
    int runs = 0;
    int exits = 0;
    QWidget *focusDuringRun = nullptr;
    std::function<void()> duringRun;
    // Where its load places it, if it places itself.
    std::optional<QPoint> placeAt;
    // The size its resize handler last laid it out for.
    QSize laidOutFor;

protected:
    void Form_Load() override
    {
        if (placeAt)
            subWindow()->move(*placeAt);
    }
    void Form_Resize() override { laidOutFor = size(); }
};

// A report window that maximises itself whenever it becomes the active child, as the payroll windows do.
class SelfMaximisingWindow : public RunWindow
{
public:
    using RunWindow::RunWindow;

protected:
    void Form_Activate() override { maximize(); }
};

// A window whose resize handler repaints at once, as a grid's Refresh in the handler does.
class RepaintingWindow : public plat::ReportWindow
{
public:
    RepaintingWindow()
    {
        resize(300, 200);
        top = new QLabel(QStringLiteral("区域"), this);
        top->setGeometry(4, 4, 60, 20);
    }

    QLabel *top;

protected:
    void Form_Resize() override { repaint(); }
};

// The title bar of a child that is not maximised, in the client area's coordinates.
QRect titleBar(const QMdiSubWindow *sub) { return QRect(sub->pos(), QSize(sub->width(), sub->widget()->y())); }

// A report window of that inner size, opened in the main window.
RunWindow *openChild(plat::MdiMainWindow &main, QSize inner)
{
    auto *w = new RunWindow(inner);
    main.addChild(w);
    return w;
}

// Sizes a child as a user dragging its frame would, to that inner size.
void resizeInner(plat::ReportWindow *w, QSize inner)
{
    w->setClientSizeTwips(plat::Twips::fromPixels(inner.width()), plat::Twips::fromPixels(inner.height()));
}

// What takes no focus in a report window, pressed by a hand, and where: "caption", "disabled box",
// "scroll bar", "ground" or "title". Made in the window for the caption, the disabled box and the scroll bar.
hand::Click pressOn(RunWindow *w, const QString &place)
{
    if (place == QLatin1String("caption")) {
        auto *caption = new QLabel(QStringLiteral("统计年份"), w);
        caption->setGeometry(120, 10, 80, 24);
        caption->show();
        return hand::Click(caption, caption->rect().center());
    }
    if (place == QLatin1String("disabled box")) {
        auto *box = new QLineEdit(QStringLiteral("2023"), w);
        box->setGeometry(120, 40, 80, 24);
        box->setEnabled(false);
        box->show();
        return hand::Click(box, box->rect().center());
    }
    if (place == QLatin1String("scroll bar")) {
        auto *bar = new QScrollBar(Qt::Vertical, w);
        bar->setGeometry(w->width() - 20, 10, 16, 100);
        bar->setRange(0, 100);
        bar->show();
        return hand::Click(bar, QPoint(8, 70));
    }
    if (place == QLatin1String("title")) {
        QMdiSubWindow *sub = w->subWindow();
        return hand::Click(sub, titleBarRect(sub, QStyle::SC_TitleBarLabel).center());
    }
    return hand::Click(w, QPoint(60, 120));
}

void showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

class WindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enterOnFocusedButtonRunsItsClick();
    void enterOnDialogButtonPressesOnce_data();
    void enterOnDialogButtonPressesOnce();
    void focusGoesBackAfterRun();
    void scrollBarsGoWithTheChildrenReachingPast_data();
    void scrollBarsGoWithTheChildrenReachingPast();
    void focusStaysInAnotherWindowChosenDuringRun();
    void childReachingPastTheClientAreaIsReachableByScrolling();
    void childLargerThanTheClientAreaIsMadeAsLargeAsItAllows_data();
    void childLargerThanTheClientAreaIsMadeAsLargeAsItAllows();
    void restoredChildIsMadeAsLargeAsTheClientAreaAllows();
    void childRestoredByHandLiesWithinTheClientArea_data();
    void childRestoredByHandLiesWithinTheClientArea();
    void mainWindowOpensHoldingTheLargestWindow_data();
    void mainWindowOpensHoldingTheLargestWindow();
    void restoredMainWindowLiesWithinTheScreen_data();
    void restoredMainWindowLiesWithinTheScreen();
    void placeSettlesWithTheFrameTheWindowSystemReports_data();
    void placeSettlesWithTheFrameTheWindowSystemReports();
    void placeTheUserGivesIsKept_data();
    void placeTheUserGivesIsKept();
    void childrenCascadeFromTheTopLeftWithTheirTitleBarInView();
    void placedChildKeepsItsPlace();
    void maximisedChildShowsNoFrameAfterTheMainWindowResizes();
    void messageBoxShowsItsWholeTitle_data();
    void messageBoxShowsItsWholeTitle();
    void stepKeysGoInTheOpeningOrder_data();
    void stepKeysGoInTheOpeningOrder();
    void areaHasItsActiveChildBackAfterTheMainWindowIsRestored_data();
    void areaHasItsActiveChildBackAfterTheMainWindowIsRestored();
    void stateChangeLastsUntilItsOwnEnd();
    void aPressOnWhatTakesNoFocusLeavesTheFocus_data();
    void aPressOnWhatTakesNoFocusLeavesTheFocus();
    void aPressOnAChildBehindActivatesIt_data();
    void aPressOnAChildBehindActivatesIt();
};

void WindowsTest::initTestCase()
{
    plat::Twips::setDpi(96);
    // Title bars and cascade steps in the client's own font, as the client's start sets it.
    plat::Fonts::useFormFontThroughout();
}

void WindowsTest::enterOnFocusedButtonRunsItsClick()
{
    RunWindow w;
    showActive(w);
    w.box->setFocus();
    QCOMPARE(QApplication::focusWidget(), w.box);

    // The Enter that moves on from the box presses nothing: the focus lands on 统计.
    QTest::keyClick(w.box, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.run);
    QCOMPARE(w.runs, 0);
    // The next Enter, on the button, runs it; so does the keypad's Enter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.runs, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w.runs, 2);
    // The run gave the focus back to 统计, so a further Enter runs again and never reaches 退出.
    QCOMPARE(QApplication::focusWidget(), w.run);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.runs, 3);
    QCOMPARE(w.exits, 0);
    // Space still presses it; a disabled button takes no Enter.
    QTest::keyClick(w.run, Qt::Key_Space);
    QCOMPARE(w.runs, 4);
    w.exit->setFocus();
    QTest::keyClick(w.exit, Qt::Key_Return);
    QCOMPARE(w.exits, 1);
    w.exit->setEnabled(false);
    QTest::keyClick(w.exit, Qt::Key_Return);
    QCOMPARE(w.exits, 1);
}

void WindowsTest::enterOnDialogButtonPressesOnce_data()
{
    QTest::addColumn<bool>("autoDefault");
    QTest::addRow("button that is not the dialog's default") << false;
    QTest::addRow("button that takes Enter itself") << true;
}

void WindowsTest::enterOnDialogButtonPressesOnce()
{
    QFETCH(bool, autoDefault);
    QDialog d;
    RunWindow owner; // any report window puts the rule in place
    auto *ok = new QPushButton(QStringLiteral("确定"), &d);
    auto *other = new QPushButton(QStringLiteral("退出"), &d);
    ok->setAutoDefault(autoDefault);
    other->move(0, 40);
    int clicks = 0;
    connect(ok, &QPushButton::clicked, &d, [&] { ++clicks; });
    showActive(d);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QCOMPARE(clicks, 1);
}

void WindowsTest::focusGoesBackAfterRun()
{
    RunWindow w;
    showActive(w);
    w.run->setFocus();
    QTest::mouseClick(w.run, Qt::LeftButton);
    QCOMPARE(w.runs, 1);
    // Disabled for the run, the button did not hand the focus on to 退出: the keys rested where they act
    // on nothing...
    QVERIFY(w.focusDuringRun && w.focusDuringRun != w.exit);
    QCOMPARE(w.focusDuringRun->objectName(), QStringLiteral("FocusRest"));
    // ...and has it back now: a Space now runs again instead of closing the window.
    QCOMPARE(QApplication::focusWidget(), w.run);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(w.runs, 2);
    QCOMPARE(w.exits, 0);
}

void WindowsTest::focusStaysInAnotherWindowChosenDuringRun()
{
    RunWindow w;
    RunWindow other;
    other.move(400, 0);
    showActive(w);
    w.duringRun = [&] {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.box->setFocus();
    };
    w.run->setFocus();
    QTest::keyClick(w.run, Qt::Key_Return);
    QCOMPARE(w.runs, 1);
    QCOMPARE(QApplication::focusWidget(), other.box);
    QVERIFY(w.run->isEnabled());
}

void WindowsTest::childReachingPastTheClientAreaIsReachableByScrolling()
{
    plat::MdiMainWindow main;
    main.resize(800, 560);
    showActive(main);
    // Opened as large as the area allows, then made larger.
    RunWindow *child = openChild(main, QSize(1000, 800));
    resizeInner(child, QSize(1000, 800));
    QVERIFY(waitfor::idle());
    QMdiArea *area = main.mdiArea();
    QScrollBar *h = area->horizontalScrollBar();
    QScrollBar *v = area->verticalScrollBar();
    QVERIFY(h->isVisible());
    QVERIFY(v->isVisible());
    const QRect view = area->viewport()->rect();
    auto shown = [&] { return QRect(child->exit->mapTo(area->viewport(), QPoint(0, 0)), child->exit->size()); };
    QVERIFY(!view.contains(shown()));

    // Scrolled to the far corner, the button at the child's bottom right shows whole and takes a click.
    h->setValue(h->maximum());
    v->setValue(v->maximum());
    QVERIFY(waitfor::idle());
    QVERIFY2(view.contains(shown()),
        qPrintable(QStringLiteral("button at %1,%2 in a view of %3 x %4")
                       .arg(shown().x())
                       .arg(shown().y())
                       .arg(view.width())
                       .arg(view.height())));
    QTest::mouseClick(child->exit, Qt::LeftButton);
    QCOMPARE(child->exits, 1);

    // A maximised child fits the client area: no scroll bars.
    child->maximize();
    QVERIFY(waitfor::idle());
    QVERIFY(!h->isVisible());
    QVERIFY(!v->isVisible());
}

void WindowsTest::childLargerThanTheClientAreaIsMadeAsLargeAsItAllows_data()
{
    QTest::addColumn<QSize>("inner");
    QTest::addColumn<QPoint>("placeAt"); // where its load puts it
    QTest::addColumn<bool>("fullWidth"); // as wide as the area afterwards
    QTest::addColumn<bool>("fullHeight");
    QTest::addColumn<QPoint>("at"); // where it is afterwards
    QTest::addRow("too wide and too high: the whole area")
        << QSize(1000, 800) << QPoint(40, 30) << true << true << QPoint(0, 0);
    QTest::addRow("too high: keeps its left") << QSize(300, 800) << QPoint(120, 90) << false << true << QPoint(120, 0);
    QTest::addRow("too wide: keeps its top") << QSize(1000, 200) << QPoint(120, 90) << true << false << QPoint(0, 90);
    QTest::addRow("fits: as it was made") << QSize(300, 200) << QPoint(120, 90) << false << false << QPoint(120, 90);
}

void WindowsTest::childLargerThanTheClientAreaIsMadeAsLargeAsItAllows()
{
    QFETCH(QSize, inner);
    QFETCH(QPoint, placeAt);
    QFETCH(bool, fullWidth);
    QFETCH(bool, fullHeight);
    QFETCH(QPoint, at);
    plat::MdiMainWindow main;
    main.resize(800, 560);
    showActive(main);
    auto *w = new RunWindow(inner);
    w->placeAt = placeAt;
    main.addChild(w);
    QVERIFY(waitfor::idle());
    QMdiSubWindow *sub = w->subWindow();
    const QSize area = main.mdiArea()->viewport()->size();
    const QSize made = inner + (sub->size() - w->size());

    const QString where = QStringLiteral("%1,%2 %3x%4 in an area of %5x%6")
                              .arg(sub->x())
                              .arg(sub->y())
                              .arg(sub->width())
                              .arg(sub->height())
                              .arg(area.width())
                              .arg(area.height());
    QVERIFY2(main.mdiArea()->viewport()->rect().contains(sub->geometry()), qPrintable(where));
    QCOMPARE(sub->pos(), at);
    QCOMPARE(sub->size(), QSize(fullWidth ? area.width() : made.width(), fullHeight ? area.height() : made.height()));
    // Laid out by its own resize handler for the size it shows at.
    QCOMPARE(w->laidOutFor, w->size());
    QVERIFY(!main.mdiArea()->verticalScrollBar()->isVisible());
    QVERIFY(!main.mdiArea()->horizontalScrollBar()->isVisible());
}

void WindowsTest::restoredChildIsMadeAsLargeAsTheClientAreaAllows()
{
    plat::MdiMainWindow main;
    main.resize(800, 560);
    showActive(main);
    RunWindow *w = openChild(main, QSize(600, 400));
    QMdiSubWindow *sub = w->subWindow();
    const QSize opened = sub->size();
    // Maximised and restored in the same area: the size it had.
    sub->showMaximized();
    QVERIFY(waitfor::idle());
    sub->showNormal();
    QVERIFY(waitfor::idle());
    QCOMPARE(sub->size(), opened);

    // Restored after the main window has become smaller than the window was: as large as the area.
    sub->showMaximized();
    main.resize(500, 360);
    QVERIFY(waitfor::idle());
    sub->showNormal();
    QVERIFY(waitfor::idle());
    const QRect view = main.mdiArea()->viewport()->rect();
    QVERIFY2(view.contains(sub->geometry()),
        qPrintable(QStringLiteral("%1 x %2 in an area of %3 x %4")
                       .arg(sub->width())
                       .arg(sub->height())
                       .arg(view.width())
                       .arg(view.height())));
    QCOMPARE(sub->size(), view.size());
    QCOMPARE(w->laidOutFor, w->size());
}

void WindowsTest::childRestoredByHandLiesWithinTheClientArea_data()
{
    QTest::addColumn<bool>("selfMaximising"); // maximises itself as it becomes active
    QTest::addColumn<QString>("before"); // its state when the main window is made smaller
    QTest::addColumn<QString>("restore"); // how the user restores it
    QTest::addRow("maximises itself, restored by the menu bar's button") << true << "maximised"
                                                                         << "button";
    QTest::addRow("maximises itself, restored from its system menu") << true << "maximised"
                                                                     << "menu";
    QTest::addRow("maximised by the user, restored by the menu bar's button") << false << "maximised"
                                                                              << "button";
    QTest::addRow("minimised, restored from its system menu") << false << "minimised"
                                                              << "menu";
}

void WindowsTest::childRestoredByHandLiesWithinTheClientArea()
{
    // A window larger than the work area, opened in a main window as large as the screen, restored
    // by hand after the main window was made 900 × 650: its frame lies within the visible part of
    // the client area and no scroll bar comes.
    QFETCH(bool, selfMaximising);
    QFETCH(QString, before);
    QFETCH(QString, restore);
    plat::MdiMainWindow main;
    main.addTopMenu(QStringLiteral("物业管理报表"));
    auto *banner = new QWidget;
    banner->setFixedHeight(54);
    main.setTopStrip(banner);
    main.resize(1024, 740);
    showActive(main);
    const QSize design(1016, 776);
    RunWindow *w = selfMaximising ? new SelfMaximisingWindow(design) : new RunWindow(design);
    main.addChild(w);
    QVERIFY(waitfor::idle());
    QMdiSubWindow *sub = w->subWindow();
    if (before == QLatin1String("maximised"))
        sub->showMaximized();
    else
        sub->showMinimized();
    QVERIFY(waitfor::idle());
    main.resize(900, 650);
    QVERIFY(waitfor::idle());
    QVERIFY(sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));

    QVERIFY(restoreMaximisedChild(main, sub, restore == QLatin1String("button")));
    QVERIFY(waitfor::idle());
    QMdiArea *area = main.mdiArea();
    QVERIFY(!sub->isMaximized());
    QVERIFY(!sub->isMinimized());
    const QRect view = area->viewport()->rect();
    QVERIFY2(view.contains(sub->geometry()),
        qPrintable(QStringLiteral("child frame %1,%2 %3 x %4 in an area of %5 x %6")
                       .arg(sub->x())
                       .arg(sub->y())
                       .arg(sub->width())
                       .arg(sub->height())
                       .arg(view.width())
                       .arg(view.height())));
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    // Laid out for the size it shows at, so its status bar runs along its visible foot.
    QCOMPARE(w->laidOutFor, w->size());
}

void WindowsTest::scrollBarsGoWithTheChildrenReachingPast_data()
{
    QTest::addColumn<bool>("scrolled"); // to the far corner before closing
    QTest::addColumn<bool>("smallStays"); // a child that fits stays open
    QTest::addRow("last child closed") << false << false;
    QTest::addRow("last child closed, scrolled") << true << false;
    QTest::addRow("a fitting child stays, scrolled") << true << true;
}

void WindowsTest::scrollBarsGoWithTheChildrenReachingPast()
{
    QFETCH(bool, scrolled);
    QFETCH(bool, smallStays);
    plat::MdiMainWindow main;
    main.resize(800, 560);
    showActive(main);
    QMdiArea *area = main.mdiArea();
    QScrollBar *h = area->horizontalScrollBar();
    QScrollBar *v = area->verticalScrollBar();
    QPointer<RunWindow> small;
    if (smallStays) {
        small = new RunWindow(QSize(200, 100));
        main.addChild(small);
        small->subWindow()->move(20, 20);
    }
    RunWindow *large = openChild(main, QSize(1000, 800));
    resizeInner(large, QSize(1000, 800));
    large->subWindow()->move(0, 0);
    QVERIFY(waitfor::idle());
    QVERIFY(h->isVisible());
    QVERIFY(v->isVisible());
    if (scrolled) {
        h->setValue(h->maximum());
        v->setValue(v->maximum());
        QVERIFY(waitfor::idle());
    }

    QPointer<QMdiSubWindow> sub = large->subWindow();
    QVERIFY(sub->close());
    QTRY_VERIFY(!sub);
    QVERIFY(waitfor::idle());
    QVERIFY(!h->isVisible());
    QVERIFY(!v->isVisible());
    if (smallStays) {
        // Back in the place it had before the area scrolled.
        QVERIFY(small);
        QCOMPARE(small->subWindow()->pos(), QPoint(20, 20));
    }
}

void WindowsTest::mainWindowOpensHoldingTheLargestWindow_data()
{
    // The offscreen screen is 800 × 800.
    QTest::addColumn<QSize>("child");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<bool>("maximised");
    QTest::addRow("fits: sized to hold the child") << QSize(560, 420) << QSize(300, 200) << false;
    QTest::addRow("fits: at least the least size") << QSize(200, 100) << QSize(640, 480) << false;
    QTest::addRow("too wide for the screen") << QSize(900, 400) << QSize(300, 200) << true;
    QTest::addRow("too high for the screen") << QSize(500, 780) << QSize(300, 200) << true;
    QTest::addRow("least size too large") << QSize(200, 100) << QSize(1024, 720) << true;
}

void WindowsTest::mainWindowOpensHoldingTheLargestWindow()
{
    QFETCH(QSize, child);
    QFETCH(QSize, least);
    QFETCH(bool, maximised);
    plat::MdiMainWindow main;
    auto *strip = new QWidget;
    strip->setFixedHeight(54);
    main.setTopStrip(strip);
    main.showHolding(child, least);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(main.isMaximized(), maximised);
    if (maximised)
        return;
    QVERIFY(main.width() >= least.width());
    QVERIFY(main.height() >= least.height());
    // The child at its size shows whole, without scroll bars.
    auto *w = new RunWindow(child);
    main.addChild(w);
    QVERIFY(waitfor::idle());
    const QRect frame = w->subWindow()->geometry();
    QVERIFY2(main.mdiArea()->viewport()->rect().contains(frame),
        qPrintable(QStringLiteral("child frame %1 x %2 in a client area of %3 x %4")
                       .arg(frame.width())
                       .arg(frame.height())
                       .arg(main.mdiArea()->viewport()->width())
                       .arg(main.mdiArea()->viewport()->height())));
    QVERIFY(!main.mdiArea()->verticalScrollBar()->isVisible());
}

void WindowsTest::restoredMainWindowLiesWithinTheScreen_data()
{
    // The offscreen screen is 800 × 800; its windows have a frame of 2 pixels all round.
    QTest::addColumn<QSize>("child");
    QTest::addColumn<QSize>("least");
    QTest::addRow("fits") << QSize(560, 420) << QSize(300, 200);
    QTest::addRow("too high for the screen") << QSize(500, 780) << QSize(300, 200);
    QTest::addRow("least size as wide as the screen") << QSize(200, 100) << QSize(800, 600);
    QTest::addRow("least size too large") << QSize(200, 100) << QSize(1024, 720);
}

void WindowsTest::restoredMainWindowLiesWithinTheScreen()
{
    QFETCH(QSize, child);
    QFETCH(QSize, least);
    plat::MdiMainWindow main;
    main.addTopMenu(QStringLiteral("物业管理报表"));
    // The size the main window is made at before it is shown, as the program's is.
    main.resize(1024, 720);
    main.showHolding(child, least);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(waitfor::idle());
    if (main.isMaximized()) {
        main.showNormal();
        QVERIFY(waitfor::idle());
    }
    QVERIFY(!main.isMaximized());
    const QRect available = main.screen()->availableGeometry();
    const QRect frame = main.frameGeometry();
    QVERIFY2(available.contains(frame),
        qPrintable(QStringLiteral("frame %1 on a screen area %2").arg(rectText(frame), rectText(available))));
    // Where it fits with room to spare, at the size it wants.
    const QSize wanted = main.sizeHolding(child).expandedTo(least);
    if (wanted.width() < available.width() - 40 && wanted.height() < available.height() - 40)
        QCOMPARE(main.size(), wanted);
}

void WindowsTest::placeSettlesWithTheFrameTheWindowSystemReports_data()
{
    // What a window system reports of the window's frame, one report per move, resize or showing,
    // in the order they come; the window is placed anew after each report that brings something.
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QMargins>("before");
    QTest::addColumn<QList<QMargins>>("reports");
    // The window system puts the window back where it had it before, after the program's first place
    // and before it takes that place.
    QTest::addColumn<bool>("ownPlaceFirst");
    const QMargins maximised(0, 19, 0, 0); // openbox: a title bar, no borders
    const QMargins framed(1, 20, 1, 5); // openbox: borders and a foot once shown as it is
    // Restored from its first maximised showing, openbox reports the maximised frame until it has
    // restored the window, then its own; then the user moves the window twice.
    QTest::addRow("openbox 1024x768, restored from maximised")
        << QRect(0, 0, 1024, 768) << QSize(1040, 800) << maximised
        << QList<QMargins> { maximised, maximised, framed, framed, framed } << false;
    QTest::addRow("openbox 1024x768, restoring to its own place after the program's")
        << QRect(0, 0, 1024, 768) << QSize(1040, 800) << maximised
        << QList<QMargins> { maximised, maximised, maximised, framed, framed } << true;
    QTest::addRow("openbox 1024x600, restored from maximised")
        << QRect(0, 0, 1024, 600) << QSize(1040, 800) << maximised << QList<QMargins> { maximised, framed, framed }
        << false;
    QTest::addRow("openbox 1920x1080, shown as it is before it is framed")
        << QRect(0, 0, 1920, 1080) << QSize(1024, 895) << QMargins() << QList<QMargins> { QMargins(), framed, framed }
        << false;
    QTest::addRow("the same frame in both states")
        << QRect(0, 0, 1024, 768) << QSize(1040, 800) << framed << QList<QMargins> { framed, framed, framed } << false;
    QTest::addRow("a panel at the top of the screen")
        << QRect(0, 30, 1024, 738) << QSize(1040, 800) << maximised << QList<QMargins> { maximised, framed } << false;
}

void WindowsTest::placeSettlesWithTheFrameTheWindowSystemReports()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, wanted);
    QFETCH(QMargins, before);
    QFETCH(QList<QMargins>, reports);
    QFETCH(bool, ownPlaceFirst);
    QRect wantedAt(QPoint(0, 0), wanted);
    wantedAt.moveCenter(screen.center());
    plat::FrameSettling settling;
    settling.start(wantedAt, before);
    // Where the window stands: as the program first placed it, estimating a title bar.
    const QRect first = plat::placeWithin(wantedAt, QMargins(0, 20, 0, 0), screen);
    QRect window = first;
    bool placed = false;
    QMargins last;
    for (const QMargins &frame : std::as_const(reports)) {
        // Where the window system shows the window at this report.
        const QRect shown = placed && std::exchange(ownPlaceFirst, false) ? first : window;
        const std::optional<QRect> place = settling.placeFor(frame, screen, shown);
        if (place) {
            window = *place;
            placed = true;
        }
        last = frame;
    }
    const QRect framed = window + last;
    QVERIFY2(screen.contains(framed),
        qPrintable(QStringLiteral("frame %1 on a screen area %2").arg(rectText(framed), rectText(screen))));
    // As large as the screen allows, up to the size wanted.
    QCOMPARE(window.size(), wanted.boundedTo((screen - last).size()));
    // A frame reported again, as when the user moves the window, leaves the window where the user put it.
    QVERIFY(!settling.placeFor(last, screen, window));
    settling.stop();
    QVERIFY(!settling.placeFor(QMargins(4, 24, 4, 4), screen, window));
}

void WindowsTest::placeTheUserGivesIsKept_data()
{
    // The window system takes each place the program gives at once. After the frames reported so
    // far, the user moves or sizes the window (or leaves it); then the frame changes, as with
    // another theme or on another screen.
    QTest::addColumn<QMargins>("before");
    QTest::addColumn<QList<QMargins>>("reports");
    QTest::addColumn<QPoint>("moveBy");
    QTest::addColumn<QSize>("sizeBy");
    QTest::addColumn<QRect>("laterScreen");
    QTest::addColumn<QList<QMargins>>("later");
    const QRect screen(0, 0, 1024, 768);
    const QRect right(1024, 0, 1280, 1024);
    const QMargins maximised(0, 19, 0, 0);
    const QMargins framed(1, 20, 1, 5);
    const QMargins theme(4, 30, 4, 8);
    QTest::addRow("the same frame in both states, moved, another theme")
        << framed << QList<QMargins> { framed, framed } << QPoint(-200, 30) << QSize(0, 0) << screen
        << QList<QMargins> { framed, theme };
    QTest::addRow("the same frame in both states, sized, another theme")
        << framed << QList<QMargins> { framed, framed } << QPoint() << QSize(-150, -100) << screen
        << QList<QMargins> { framed, theme, framed };
    QTest::addRow("openbox, moved once settled, then onto another screen")
        << maximised << QList<QMargins> { maximised, maximised, framed } << QPoint(1100, 50) << QSize(0, 0) << right
        << QList<QMargins> { framed, QMargins(2, 24, 2, 6) };
    QTest::addRow("openbox, moved while the maximised frame was still reported")
        << maximised << QList<QMargins> { maximised, maximised } << QPoint(40, 40) << QSize(0, 0) << screen
        << QList<QMargins> { maximised, framed, framed };
    QTest::addRow("openbox, settled and left, another theme")
        << maximised << QList<QMargins> { maximised, framed } << QPoint() << QSize(0, 0) << screen
        << QList<QMargins> { theme, framed };
}

void WindowsTest::placeTheUserGivesIsKept()
{
    QFETCH(QMargins, before);
    QFETCH(QList<QMargins>, reports);
    QFETCH(QPoint, moveBy);
    QFETCH(QSize, sizeBy);
    QFETCH(QRect, laterScreen);
    QFETCH(QList<QMargins>, later);
    const QRect screen(0, 0, 1024, 768);
    // Larger than the screen, so that every frame gives it another place.
    QRect wantedAt(QPoint(0, 0), QSize(1040, 800));
    wantedAt.moveCenter(screen.center());
    plat::FrameSettling settling;
    settling.start(wantedAt, before);
    QRect window = plat::placeWithin(wantedAt, QMargins(0, 20, 0, 0), screen);
    for (const QMargins &frame : std::as_const(reports)) {
        if (const std::optional<QRect> place = settling.placeFor(frame, screen, window))
            window = *place;
    }
    window.translate(moveBy);
    window.setSize(window.size() + sizeBy);
    for (const QMargins &frame : std::as_const(later)) {
        if (const std::optional<QRect> place = settling.placeFor(frame, laterScreen, window)) {
            QFAIL(qPrintable(QStringLiteral("moved from %1 to %2 with the frame %3 %4 %5 %6")
                                 .arg(rectText(window), rectText(*place))
                                 .arg(frame.left())
                                 .arg(frame.top())
                                 .arg(frame.right())
                                 .arg(frame.bottom())));
        }
    }
}

void WindowsTest::childrenCascadeFromTheTopLeftWithTheirTitleBarInView()
{
    plat::MdiMainWindow main;
    main.resize(800, 560);
    showActive(main);
    QMdiArea *area = main.mdiArea();
    QList<QMdiSubWindow *> subs;
    auto open = [&](QSize size) {
        auto *w = new RunWindow(size);
        main.addChild(w);
        waitfor::idleOrFail();
        subs.append(w->subWindow());
        return w->subWindow();
    };
    QMdiSubWindow *first = open(QSize(300, 200));
    QCOMPARE(first->pos(), QPoint(0, 0));
    const int step = first->widget()->y() + first->widget()->x();
    QVERIFY(step > 0);
    QCOMPARE(open(QSize(300, 200))->pos(), QPoint(step, step));
    QCOMPARE(open(QSize(300, 200))->pos(), QPoint(2 * step, 2 * step));
    // As wide as the area: it steps down only, below the title bars before it.
    const int inner = area->viewport()->width() - (first->width() - first->widget()->width());
    QMdiSubWindow *wide = open(QSize(inner, 200));
    QCOMPARE(wide->pos(), QPoint(0, 3 * step));
    // A place left by a closed window is taken again.
    QPointer<QMdiSubWindow> second = subs.at(1);
    QVERIFY(second->close());
    QTRY_VERIFY(!second);
    QCOMPARE(open(QSize(300, 200))->pos(), QPoint(step, step));
    for (const QMdiSubWindow *sub : area->subWindowList())
        QVERIFY(area->viewport()->rect().contains(titleBar(sub)));
}

void WindowsTest::placedChildKeepsItsPlace()
{
    // A window that places itself as it loads keeps that place.
    plat::MdiMainWindow main;
    main.resize(800, 560);
    showActive(main);
    main.addChild(new RunWindow);
    auto *placed = new RunWindow;
    placed->placeAt = QPoint(120, 90);
    main.addChild(placed);
    QVERIFY(waitfor::idle());
    QCOMPARE(placed->subWindow()->pos(), QPoint(120, 90));
}

void WindowsTest::maximisedChildShowsNoFrameAfterTheMainWindowResizes()
{
    // With a menu bar, which takes a maximised child's buttons in place of its title bar.
    plat::MdiMainWindow main;
    main.addTopMenu(QStringLiteral("物业管理报表"));
    main.setGeometry(20, 20, 600, 400);
    showActive(main);
    auto *w = new RepaintingWindow;
    main.addChild(w);
    w->maximize();
    QVERIFY(waitfor::idle());
    for (const bool maximised : { true, false }) {
        if (maximised)
            main.showMaximized();
        else
            main.showNormal();
        QVERIFY(waitfor::idle());
        QVERIFY(w->subWindow()->isMaximized());
        // What the screen shows of the child's top is what the windows draw now: no title bar left
        // over from the resize.
        const QRect top(w->mapTo(&main, QPoint(0, 0)), QSize(w->width(), 40));
        const QString differs
            = screenDiffersFromDrawn(&main, top, QString::fromLatin1(maximised ? "maximised" : "restored"));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
}

void WindowsTest::messageBoxShowsItsWholeTitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addRow("short text, the application title") << QStringLiteral("请选择管理处！") << QString();
    QTest::addRow("short text, the application title again")
        << QStringLiteral("用户名不能为空!") << QStringLiteral("Orvandel");
    QTest::addRow("short text, a short title") << QStringLiteral("无") << QStringLiteral("连接提示");
    QTest::addRow("a long title") << QStringLiteral("确定")
                                  << QStringLiteral("Orvandel 物业管理报表系统 连接提示与错误说明");
}

void WindowsTest::messageBoxShowsItsWholeTitle()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    // Offscreen there is no window manager and so no frame: what a real frame draws cannot be seen
    // here. What can be seen is the box's width, and whether a title bar of that width, as Qt's style
    // lays one out with the window's icon and its minimise, maximise and close buttons, leaves room
    // for the whole title in the bold title face.
    QFont face = QApplication::font("QMdiSubWindowTitleBar");
    face.setBold(true);
    const QFontMetrics metrics(face);
    QString shown;
    QString shownTitle;
    int labelRoom = -1;
    ModalWait<QMessageBox> wait([&](QMessageBox *box) {
        QStyleOptionTitleBar bar;
        bar.initFrom(box);
        bar.text = box->windowTitle();
        bar.icon = box->windowIcon();
        bar.titleBarFlags = Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
        bar.subControls = QStyle::SC_All;
        bar.rect = QRect(0, 0, box->width(), box->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, box));
        labelRoom = box->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, box).width();
        shownTitle = box->windowTitle();
        shown = metrics.elidedText(shownTitle, Qt::ElideRight, labelRoom);
        box->accept();
    });
    plat::MsgBox::show(text, plat::mb::Information, title);
    QVERIFY2(wait.answered(), qPrintable(wait.why()));
    QCOMPARE(shownTitle, title.isEmpty() ? QStringLiteral("Orvandel") : title);
    QVERIFY2(shown == shownTitle,
        qPrintable(QStringLiteral("\"%1\" needs %2 px, the title bar leaves %3 px")
                       .arg(shownTitle)
                       .arg(metrics.horizontalAdvance(shownTitle))
                       .arg(labelRoom)));
}

void WindowsTest::stepKeysGoInTheOpeningOrder_data()
{
    QTest::addColumn<int>("key"); // pressed with Ctrl held
    QTest::addColumn<bool>("back"); // with Shift
    QTest::addRow("Ctrl+Tab") << int(Qt::Key_Tab) << false;
    QTest::addRow("Ctrl+Shift+Tab") << int(Qt::Key_Tab) << true;
    QTest::addRow("Ctrl+F6") << int(Qt::Key_F6) << false;
    QTest::addRow("Ctrl+Shift+F6") << int(Qt::Key_F6) << true;
}

void WindowsTest::stepKeysGoInTheOpeningOrder()
{
    // Five windows side by side, opened A to E; the user clicks the titles of B, D, E and C, so that
    // neither the stacking nor the order of activation is the opening order. Each press from C activates
    // the next (Shift: the previous) window in the opening order, round the end.
    QFETCH(int, key);
    QFETCH(bool, back);
    plat::MdiMainWindow main;
    main.resize(900, 560);
    showActive(main);
    const QString names = QStringLiteral("ABCDE");
    QList<RunWindow *> opened;
    for (int i = 0; i < names.size(); ++i) {
        auto *w = new RunWindow(QSize(200, 120));
        w->setWindowTitle(names.at(i));
        w->placeAt = QPoint((i % 3) * 280, (i / 3) * 220);
        main.addChild(w);
        opened << w;
    }
    QVERIFY(waitfor::until([&] { return main.activeChild() == opened.last(); }));
    QVERIFY(waitfor::idle());
    for (int i : { 1, 3, 4, 2 }) {
        QMdiSubWindow *sub = opened.at(i)->subWindow();
        hand::Click(sub, titleBarRect(sub, QStyle::SC_TitleBarLabel).center()).click();
        QVERIFY2(waitfor::until([&] { return main.activeChild() == opened.at(i); }), qPrintable(names.at(i)));
    }
    QVERIFY(waitfor::idle());

    const QStringList expected = back ? QStringList { QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("E") }
                                      : QStringList { QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("A") };
    auto activeTitle = [&] { return main.activeChild() ? main.activeChild()->windowTitle() : QStringLiteral("(none)"); };
    QWindow *top = main.windowHandle();
    QStringList stepped;
    for (const QString &next : expected) {
        if (key == Qt::Key_Tab) {
            hand::ctrlTab(&main, back);
        } else {
            const Qt::KeyboardModifiers held = back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
            QTest::keyPress(top, Qt::Key_Control);
            if (back)
                QTest::keyPress(top, Qt::Key_Shift, Qt::ControlModifier);
            QTest::keyClick(top, Qt::Key(key), held);
            if (back)
                QTest::keyRelease(top, Qt::Key_Shift, held);
            QTest::keyRelease(top, Qt::Key_Control, Qt::ControlModifier);
        }
        const bool reached = waitfor::until([&] { return activeTitle() == next; });
        QVERIFY(waitfor::idle());
        stepped << activeTitle();
        if (!reached)
            break;
    }
    QVERIFY2(stepped == expected, qPrintable(QStringLiteral("from C: ") + stepped.join(QStringLiteral(", "))));
    QCOMPARE(main.mdiArea()->activeSubWindow(), main.activeChild()->subWindow());
}

void WindowsTest::areaHasItsActiveChildBackAfterTheMainWindowIsRestored_data()
{
    QTest::addColumn<bool>("maximised"); // the active child maximised
    QTest::addColumn<bool>("toMaximised"); // the main window maximised again instead of restored
    QTest::addRow("children restored") << false << false;
    QTest::addRow("the active child maximised") << true << false;
    QTest::addRow("children restored, the main window maximised again") << false << true;
}

void WindowsTest::areaHasItsActiveChildBackAfterTheMainWindowIsRestored()
{
    // The main window minimised and shown again as the window system does it, on its window: the area
    // has the child that was active back as its active one at once.
    QFETCH(bool, maximised);
    QFETCH(bool, toMaximised);
    plat::MdiMainWindow main;
    main.resize(800, 560);
    showActive(main);
    RunWindow *first = openChild(main, QSize(300, 200));
    RunWindow *second = openChild(main, QSize(300, 200));
    QVERIFY(waitfor::until([&] { return main.activeChild() == second; }));
    if (maximised) {
        second->subWindow()->showMaximized();
        QVERIFY(waitfor::until([&] { return second->subWindow()->isMaximized(); }));
    }
    QVERIFY(waitfor::idle());
    Q_UNUSED(first);
    QMdiSubWindow *before = main.mdiArea()->activeSubWindow();
    QCOMPARE(before, second->subWindow());

    // Minimised, the window loses the activation to another window of the desktop (a taskbar's, say); shown
    // again, it gets it back.
    QWindow *top = main.windowHandle();
    QWidget elsewhere;
    elsewhere.setGeometry(0, 0, 100, 40);
    showActive(elsewhere);
    top->showMinimized();
    QVERIFY(waitfor::until([&] { return main.isMinimized(); }));
    QVERIFY(waitfor::idle());
    if (toMaximised)
        top->showMaximized();
    else
        top->showNormal();
    top->requestActivate();
    QVERIFY(waitfor::until([&] { return !main.isMinimized(); }));
    QVERIFY(waitfor::active(&main));
    QVERIFY(waitfor::idle());
    QVERIFY2(main.mdiArea()->activeSubWindow() == before,
        qPrintable(QStringLiteral("the area's active child: %1")
                       .arg(main.mdiArea()->activeSubWindow() ? main.mdiArea()->activeSubWindow()->windowTitle()
                                                              : QStringLiteral("none"))));
    QCOMPARE(main.activeChild(), second);
}

void WindowsTest::stateChangeLastsUntilItsOwnEnd()
{
    // A child's state change begun while the end of the one before is still queued lasts until its own
    // end: a focus move meanwhile is no user's choice, whatever the earlier change's end says.
    using Reason = plat::FocusKeeper::Reason;
    plat::MdiMainWindow main;
    main.resize(800, 560);
    showActive(main);
    RunWindow *w = openChild(main, QSize(300, 200));
    QVERIFY(waitfor::until([&] { return main.activeChild() == w; }));
    QVERIFY(waitfor::idle());
    plat::FocusKeeper *keeper = main.focusKeeper();
    QMdiSubWindow *sub = w->subWindow();

    // Maximised: the change is told at once, its end for the loop's turn still queued.
    sub->showMaximized();
    QVERIFY(sub->isMaximized());
    QVERIFY(!keeper->during(Reason::StateChanging));
    // Read once the earlier change's queued end has run, before the next change's own.
    std::optional<Reason> between;
    QObject probe;
    QMetaObject::invokeMethod(&probe, [&] { between = keeper->why(w->run); }, Qt::QueuedConnection);
    // The next change begins, to be told later.
    keeper->stateChanging(sub);
    QCOMPARE(keeper->why(w->run), Reason::StateChanging);
    QVERIFY(waitfor::until([&] { return between.has_value(); }));
    QCOMPARE(*between, Reason::StateChanging);
    // Its own end comes as the loop turns.
    QVERIFY(waitfor::until([&] { return !keeper->during(Reason::StateChanging); }));
}

void WindowsTest::aPressOnWhatTakesNoFocusLeavesTheFocus_data()
{
    QTest::addColumn<QString>("place");
    for (const char *place : { "caption", "disabled box", "scroll bar", "ground", "title" })
        QTest::addRow("%s", place) << QString::fromLatin1(place);
}

void WindowsTest::aPressOnWhatTakesNoFocusLeavesTheFocus()
{
    // The year box of the active child has the focus, "202" typed, the cursor at its end; the box
    // selects its whole text as it gets the focus. A press on what takes no focus leaves the box the
    // focus, its cursor and its selection, and tells it of no focus change: a digit typed then goes
    // where the cursor was.
    QFETCH(QString, place);
    plat::MdiMainWindow main;
    main.resize(700, 500);
    showActive(main);
    RunWindow *w = openChild(main, QSize(320, 200));
    QVERIFY(waitfor::until([&] { return main.activeChild() == w; }));
    plat::SelectTextOnFocus::install(w->box);
    const hand::Click press = pressOn(w, place);
    QWindow *top = main.windowHandle();
    hand::Click(w->box, w->box->rect().center()).click();
    QVERIFY(waitfor::until([&] { return QApplication::focusWidget() == w->box; }));
    QVERIFY(waitfor::idle());
    for (const char c : { '2', '0', '2' })
        QTest::keyClick(top, c);
    QVERIFY(waitfor::until([&] { return w->box->text() == QLatin1String("202"); }));
    QCOMPARE(w->box->cursorPosition(), 3);
    QVERIFY(!w->box->hasSelectedText());

    const FocusEvents events { w->box };
    press.click();
    QVERIFY(waitfor::idle());
    QVERIFY2(events.heard.isEmpty(), qPrintable(events.text()));
    QCOMPARE(QApplication::focusWidget(), w->box);
    QCOMPARE(w->box->cursorPosition(), 3);
    QVERIFY(!w->box->hasSelectedText());
    QTest::keyClick(top, Qt::Key_4);
    QVERIFY(waitfor::idle());
    QCOMPARE(w->box->text(), QStringLiteral("2024"));
    QCOMPARE(main.activeChild(), w);
}

void WindowsTest::aPressOnAChildBehindActivatesIt_data()
{
    QTest::addColumn<QString>("place");
    for (const char *place : { "caption", "disabled box", "scroll bar", "ground", "title" })
        QTest::addRow("%s", place) << QString::fromLatin1(place);
}

void WindowsTest::aPressOnAChildBehindActivatesIt()
{
    // Two children side by side, the user left the first on its run button (by Tab, not its first stop)
    // and works in the second. A press on what takes no focus in the first makes it the active child,
    // its run button focused.
    QFETCH(QString, place);
    plat::MdiMainWindow main;
    main.resize(800, 500);
    showActive(main);
    auto *first = new RunWindow(QSize(320, 200));
    first->placeAt = QPoint(0, 0);
    main.addChild(first);
    const hand::Click press = pressOn(first, place);
    hand::Click(first->box, first->box->rect().center()).click();
    QVERIFY(waitfor::until([&] { return QApplication::focusWidget() == first->box; }));
    QTest::keyClick(main.windowHandle(), Qt::Key_Tab);
    QVERIFY(waitfor::until([&] { return QApplication::focusWidget() == first->run; }));
    auto *second = new RunWindow(QSize(320, 200));
    second->placeAt = QPoint(380, 0);
    main.addChild(second);
    QVERIFY(waitfor::until([&] { return main.activeChild() == second; }));
    hand::Click(second->box, second->box->rect().center()).click();
    QVERIFY(waitfor::until([&] { return QApplication::focusWidget() == second->box; }));
    QVERIFY(waitfor::idle());

    press.click();
    QVERIFY(waitfor::until([&] { return main.activeChild() == first; }));
    QVERIFY(waitfor::idle());
    QCOMPARE(QApplication::focusWidget(), first->run);
    QCOMPARE(first->runs, 0);
}

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
