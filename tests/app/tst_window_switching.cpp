#include "ResizeCount.h"
#include "ScrollBarParts.h"
#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "FocusEvents.h"
#include "GridPlaces.h"
#include "ReportWindows.h"
#include "RunButtons.h"
#include "TickBoxes.h"
#include "MdiRestore.h"
#include "ModalWait.h"
#include "PostAtRelease.h"
#include "DateBoxInput.h"
#include "OffscreenDesktop.h"
#include "ScreenCheck.h"
#include "Wait.h"
#include "MenuChoice.h"
#include "WindowClick.h"
#include "platform/core/AppInfo.h"
#include "platform/core/TextFileAnsi.h"
#include "platform/core/Twips.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/ScrollingPanel.h"
#include "reports/personnel/frm员工档案.h"
#include "shell/CommandLine.h"
#include "shell/Forms.h"
#include "shell/MDIForm1.h"
#include "shell/Permissions.h"
#include "shell/ProgramEnd.h"
#include "shell/ReportRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTreeWidgetItemIterator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What a child window keeps through a change of its own state and through the user going to another
// window and back: the control that had the focus, its size, and what the user left shown in it.
// In a main window of 1024 × 768 on a desktop of 1920 × 1080, with the demo database.
class WindowSwitchingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aCoveredControlTakesTheFocusBackAsItsPanelGoes_data();
    void aCoveredControlTakesTheFocusBackAsItsPanelGoes();
    void mainCaptionWhileMinimisedNamesTheWindowInFront();
    void whileARunGoesOnNoKeyReachesItsWindow_data();
    void whileARunGoesOnNoKeyReachesItsWindow();
    void mainWindowClosedDuringARunEndsTheProgramOnceTheRunHasEnded_data();
    void mainWindowClosedDuringARunEndsTheProgramOnceTheRunHasEnded();
    void logOffDuringARunGoesOnOnceTheRunHasEnded_data();
    void logOffDuringARunGoesOnOnceTheRunHasEnded();
    void focusStaysThroughStateChanges_data();
    void focusStaysThroughStateChanges();
    void maximisedWindowKeepsWhatTheUserLeftThroughASwitch_data();
    void maximisedWindowKeepsWhatTheUserLeftThroughASwitch();
    void boardKeepsItsColoursStripMarkerAndCardThroughASwitch();
    void restoredBoardActivatedIsMaximisedAndRebuilt();
    void restoringTheWindowInFrontRestoresThoseMaximisedBehind_data();
    void restoringTheWindowInFrontRestoresThoseMaximisedBehind();
    void closeKeysCloseTheWindowTheUserSees_data();
    void closeKeysCloseTheWindowTheUserSees();
    void windowKeysDoNothingWhileAPopupIsOpen_data();
    void windowKeysDoNothingWhileAPopupIsOpen();
    void menuEntryBringsBackMaximisedTheWindowInFrontMinimised_data();
    void menuEntryBringsBackMaximisedTheWindowInFrontMinimised();
    void controlTheWindowFocusesAfterItsBoxIsKept_data();
    void controlTheWindowFocusesAfterItsBoxIsKept();
    void stateChangeDuringARunKeepsTheRunButton_data();
    void stateChangeDuringARunKeepsTheRunButton();
    void mainWindowBackFromMinimisedHasItsActiveChild_data();
    void mainWindowBackFromMinimisedHasItsActiveChild();
    void mainWindowBackFromMinimisedTellsItsMinimisedActiveChild_data();
    void mainWindowBackFromMinimisedTellsItsMinimisedActiveChild();
    void mainWindowBackFromMinimisedMaximisesAChildThatMaximisesItself_data();
    void mainWindowBackFromMinimisedMaximisesAChildThatMaximisesItself();
    void logOffLeavesNoClosedWindowBehindTheLogin();
    void logOffAfterAHeldRunLeavesNoClosedWindowInTheCaption_data();
    void logOffAfterAHeldRunLeavesNoClosedWindowInTheCaption();
    void focusMoveOfARunScrollsNoPanel_data();
    void aPanelTheLayoutSwapsAwayGivesItsControlsPlace_data();
    void aPanelTheLayoutSwapsAwayGivesItsControlsPlace();
    void aControlTheLayoutHidesForTheMomentStaysKept_data();
    void aControlTheLayoutHidesForTheMomentStaysKept();
    void focusMoveOfARunScrollsNoPanel();
    void aPressBesideTheRosterKeepsItsWheel_data();
    void aPressBesideTheRosterKeepsItsWheel();

private:
    DemoDatabase m_demo;
};

namespace {

const QSize MainSize(1024, 768);

void showMain(shell::MDIForm1 &main, QSize size = MainSize)
{
    main.setGeometry(QRect(QPoint(0, 0), size));
    main.show();
    QVERIFY(waitfor::active(&main));
    QVERIFY(waitfor::idle());
}

// Opens or activates a window by its menu entry, as the user does.
plat::ReportWindow *fromMenu(shell::MDIForm1 &main, const QString &name)
{
    QAction *entry = main.entry(name);
    if (!entry)
        return nullptr;
    entry->trigger();
    if (!waitfor::idleOrFail())
        return nullptr;
    for (plat::ReportWindow *w : main.childWindows()) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

// The user goes to another window by its menu entry, which opens maximised as the one left, and comes
// back to `w` by its own.
void goToAndBack(shell::MDIForm1 &main, plat::ReportWindow *w, const QString &other)
{
    plat::ReportWindow *o = fromMenu(main, other);
    QVERIFY(o);
    QVERIFY(waitfor::until([&] { return main.activeChild() == o; }));
    QVERIFY2(o->subWindow()->isMaximized(), "the window switched to is maximised as the one left");
    QCOMPARE(fromMenu(main, w->objectName()), w);
    QVERIFY(waitfor::until([&] { return main.activeChild() == w; }));
    QVERIFY(waitfor::idle());
}

// What the user reads in a date box or a drop-down list.
QString boxText(const QWidget *box)
{
    if (const auto *date = qobject_cast<const plat::DatePicker *>(box))
        return date->value().toString(Qt::ISODate);
    return static_cast<const plat::ComboBox *>(box)->text();
}

// Ctrl held, the key pressed (with Shift when `shift`), Ctrl let go, over a top-level window; what
// follows a key that closed that window goes to `then`, as the keyboard's focus moves there.
void ctrlKey(QWindow *top, QWindow *then, Qt::Key key, bool shift)
{
    const QPointer<QWindow> first = top;
    auto to = [&] { return first ? first.data() : then; };
    const Qt::KeyboardModifiers held = shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    QTest::keyPress(to(), Qt::Key_Control);
    if (shift)
        QTest::keyPress(to(), Qt::Key_Shift, Qt::ControlModifier);
    const Qt::Key pressed = shift && key == Qt::Key_Tab ? Qt::Key_Backtab : key;
    QTest::keyPress(to(), pressed, held);
    QTest::keyRelease(to(), pressed, held);
    if (shift)
        QTest::keyRelease(to(), Qt::Key_Shift, held);
    QTest::keyRelease(to(), Qt::Key_Control, Qt::ControlModifier);
}

// The back colours of every cell of a grid, row by row.
QList<plat::VbColor> cellColours(const plat::GridStore &g)
{
    QList<plat::VbColor> out;
    for (int r = 0; r < g.rows(); ++r) {
        for (int c = 0; c < g.cols(); ++c)
            out << g.cellBackColorAt(r, c);
    }
    return out;
}

QString stateText(const QMdiSubWindow *sub)
{
    return sub->isMinimized() ? QStringLiteral("minimised")
        : sub->isMaximized()  ? QStringLiteral("maximised")
                              : QStringLiteral("restored");
}

// A part of the title bar of a child that is not maximised (a button, its caption), pressed through
// the window once the child has moved its title bar's press places to its size, as a hand that sees it
// there would.
hand::Click titleBarPart(QMdiSubWindow *sub, QStyle::SubControl part)
{
    if (!waitTitleBarLaidOut(sub))
        qWarning("the title bar of %s was not laid out for its size", qPrintable(sub->windowTitle()));
    return hand::Click(sub, titleBarRect(sub, part).center());
}

// What the main window tells with that child in front.
QString toldWithInFront(const QMdiSubWindow *front)
{
    return front ? toldWith(front->windowTitle(), front->isMaximized()) : toldWith(QString(), false);
}

// Opens the windows from the menu in that order, each maximised; the last is in front. Stops at the first
// that fails, with the failure recorded.
QList<QPointer<plat::ReportWindow>> openMaximised(shell::MDIForm1 &main, const QStringList &names)
{
    QList<QPointer<plat::ReportWindow>> opened;
    for (const QString &name : names) {
        plat::ReportWindow *w = fromMenu(main, name);
        if (!QTest::qVerify(w != nullptr, "w", qPrintable(name), __FILE__, __LINE__))
            return opened;
        w->subWindow()->showMaximized();
        if (!QTest::qVerify(waitfor::until([&] { return w->subWindow()->isMaximized(); }), "maximised",
                qPrintable(name), __FILE__, __LINE__))
            return opened;
        opened << w;
    }
    waitfor::idleOrFail();
    return opened;
}

// The titles of the children from the back to the front, each with its state.
QStringList stacking(shell::MDIForm1 &main)
{
    QStringList out;
    for (const QMdiSubWindow *sub : main.mdiArea()->subWindowList(QMdiArea::StackingOrder))
        out << QStringLiteral("%1 %2").arg(sub->windowTitle(), stateText(sub));
    return out;
}

// The name of the control a child keeps for the user, for a failure's message.
QString keptName(const shell::MDIForm1 &main, const QMdiSubWindow *sub)
{
    const QWidget *kept = main.keptControl(sub);
    return kept ? kept->objectName() : QStringLiteral("(none)");
}

// Another program takes the focus while the main window is minimised: `other` stands for its window.
void focusAnotherProgram(QWidget &other)
{
    other.setWindowTitle(QStringLiteral("another program"));
    other.setGeometry(1400, 800, 200, 100);
    other.show();
    other.windowHandle()->requestActivate();
    QVERIFY(waitfor::active(&other));
}

// The window system shows the minimised main window again and gives it the focus back itself.
void windowSystemShowsAgain(shell::MDIForm1 &main)
{
    QWindow *top = main.windowHandle();
    top->showNormal();
    QVERIFY(waitfor::until([&] { return (top->windowStates() & Qt::WindowMinimized) == 0; }));
    top->requestActivate();
    QVERIFY(waitfor::active(&main));
}

// The window system minimises the main window, by its show or by its state ("show" or "state"), and
// shows it again, active. With `elsewhere`, another program has the focus meanwhile, and the window
// system shows the window again and gives it the focus back itself.
void minimiseAndShowAgain(shell::MDIForm1 &main, const QString &minimise, bool elsewhere = false)
{
    QWindow *top = main.windowHandle();
    if (minimise == QLatin1String("show"))
        top->showMinimized();
    else
        top->setWindowState(Qt::WindowMinimized);
    QVERIFY(waitfor::until([&] { return (top->windowStates() & Qt::WindowMinimized) != 0; }));
    QWidget other;
    if (elsewhere) {
        focusAnotherProgram(other);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(waitfor::idle());
    if (elsewhere) {
        windowSystemShowsAgain(main);
        if (QTest::currentTestFailed())
            return;
    } else {
        main.showNormal();
        QVERIFY(waitfor::until([&] { return (top->windowStates() & Qt::WindowMinimized) == 0; }));
        QVERIFY(waitfor::active(&main));
    }
    QVERIFY(waitfor::idle());
}

} // namespace

void WindowSwitchingTest::initTestCase()
{
    plat::Twips::setDpi(96);
    plat::Fonts::useFormFontThroughout();
    QVERIFY(m_demo.isValid());
    QVERIFY(m_demo.openForDay(QDate(2024, 6, 15)));
    registerReportWindows();
}

void WindowSwitchingTest::cleanupTestCase()
{
    DemoDatabase::close();
    shell::ReportRegistry::clear();
}

void WindowSwitchingTest::focusStaysThroughStateChanges_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("panel"); // the button that shows the window's condition panel, clicked first
    QTest::addColumn<QString>("focus"); // the control the user focused
    QTest::addColumn<QString>("start"); // the window's state when the control is focused
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("space"); // a Space pressed at the end: the control runs the report, 退出 is next
    QTest::addColumn<QString>("other"); // a window the same login opens, for the steps through another

    struct Window
    {
        const char *name;
        const char *panel;
        QStringList controls;
        bool space;
        const char *other;
    };
    const Window windows[] = {
        { "Frm小区收缴率", "", { "Command2" }, true, "Frm小区纵向收缴率比较" }, // 统计, then 退出
        { "Frm小区纵向收缴率比较", "", { "Command2" }, true, "Frm小区收缴率" }, // 统计, then 退出
        { "frm工资汇总表", "", { "DTPicker2" }, false, "frm综合月报表B" }, // a month box
        { "frm综合月报表B", "", { "Command1" }, false, "frm工资汇总表" }, // 统计, then 输出
        // Its condition panel shown by 统计条件: 确定, a date box and a list.
        { "frm人事统计信息", "Command6", { "Command7", "DTPicker1(0)", "List1" }, false, "frm员工档案" },
    };
    struct Path
    {
        const char *label;
        const char *start;
        QStringList steps;
    };
    const Path paths[] = {
        { "maximised and restored", "restored", { "maximised", "restored" } },
        { "restored and maximised", "maximised", { "restored", "maximised" } },
        { "minimised and restored", "restored", { "minimised", "restored" } },
        { "minimised and maximised again", "maximised", { "minimised", "maximised" } },
        { "maximised, minimised and restored", "maximised", { "minimised", "restored" } },
        { "restored by the menu bar's button", "maximised", { "restored by button" } },
        { "minimised by its title button and restored by a double click on its title", "restored",
            { "minimised by its button", "restored by a double click" } },
        // Another window opened in front, maximised too, and restored by the menu bar's button: this
        // one is restored behind it, and the user comes back to it.
        { "restored behind another, back by Ctrl+Tab", "maximised",
            { "restored behind another", "back by Ctrl+Tab" } },
        { "restored behind another dragged aside, back by a click on its title", "maximised",
            { "restored behind another", "back by a click on its title" } },
    };
    for (const Window &w : windows) {
        for (const QString &control : w.controls) {
            for (const Path &p : paths) {
                QTest::addRow("%s %s: %s", w.name, qPrintable(control), p.label)
                    << QString::fromUtf8(w.name) << QString::fromUtf8(w.panel) << control
                    << QString::fromUtf8(p.start) << p.steps << w.space << QString::fromUtf8(w.other);
            }
        }
    }

    // A run the user leaves while it goes on (the run button clicked by the pointer), a run refused by a
    // message box, a window's own rebuild, a restore from minimised by its own button.
    struct Row
    {
        const char *label;
        const char *window;
        const char *panel;
        const char *focus;
        const char *start;
        QStringList steps;
        bool space;
        const char *other;
    };
    const Row rows[] = {
        { "a run left by Ctrl+Tab, back by Ctrl+Tab", "Frm小区收缴率", "", "Command2", "restored",
            { "a run left by Ctrl+Tab", "back by Ctrl+Tab" }, true, "Frm小区纵向收缴率比较" },
        { "a run left by the menu, back by Ctrl+Tab", "Frm小区收缴率", "", "Command2", "restored",
            { "a run left by the menu", "back by Ctrl+Tab" }, true, "Frm小区纵向收缴率比较" },
        { "a run left by Ctrl+Tab, back by its menu entry", "Frm小区收缴率", "", "Command2", "maximised",
            { "a run left by Ctrl+Tab", "back by the menu" }, true, "Frm小区纵向收缴率比较" },
        { "a run the user stays in, the menu bar entered and left by Alt and Esc", "Frm小区收缴率", "", "Command2",
            "restored", { "a run left to the menu bar by Alt and Esc" }, true, "Frm小区纵向收缴率比较" },
        { "a run left by Ctrl+Tab, back by Ctrl+Tab", "frm综合月报表B", "", "Command1", "restored",
            { "a run left by Ctrl+Tab", "back by Ctrl+Tab" }, false, "frm工资汇总表" },
        { "a run refused by a message box answered by Enter, another opened, back by Ctrl+Tab", "Frm小区收缴率", "",
            "Command2", "restored",
            { "a run refused, its box answered by Enter", "another opened by its menu entry", "back by Ctrl+Tab" }, true,
            "Frm小区纵向收缴率比较" },
        { "a run refused by a message box answered by Enter, another opened, back by Ctrl+Tab", "frm工资汇总表", "",
            "Command1", "restored",
            { "a run refused, its box answered by Enter", "another opened by its menu entry", "back by Ctrl+Tab" }, false,
            "frm综合月报表B" },
        { "the main window resized, restored by the menu bar's button", "frm房源一览表", "", "Combo1", "maximised",
            { "an office chosen by the Down key", "main window resized", "restored by button" }, false,
            "frm综合月报表B" },
        { "minimised and restored by its title buttons", "frm人事统计信息", "Command6", "Command7", "restored",
            { "minimised by its button", "restored by its button" }, false, "frm员工档案" },
    };
    for (const Row &r : rows) {
        QTest::addRow("%s %s: %s", r.window, r.focus, r.label)
            << QString::fromUtf8(r.window) << QString::fromUtf8(r.panel) << QString::fromUtf8(r.focus)
            << QString::fromUtf8(r.start) << r.steps << r.space << QString::fromUtf8(r.other);
    }
}

void WindowSwitchingTest::focusStaysThroughStateChanges()
{
    QFETCH(QString, window);
    QFETCH(QString, panel);
    QFETCH(QString, focus);
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(bool, space);
    QFETCH(QString, other);
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    // Stood down while a run's message box is to show as the user meets it.
    std::optional<plat::MsgBoxRecorder> boxes;
    boxes.emplace();
    shell::MDIForm1 main;
    showMain(main);
    QPointer<plat::ReportWindow> w = fromMenu(main, window);
    QVERIFY(w);
    QPointer<QMdiSubWindow> sub = w->subWindow();
    if (start == QLatin1String("maximised"))
        sub->showMaximized();
    else
        sub->showNormal();
    QVERIFY(waitfor::until([&] { return stateText(sub) == start; }));
    auto *focused = control<QWidget>(w, focus);
    if (!panel.isEmpty()) {
        auto *show = control<QWidget>(w, panel);
        hand::Click(show, show->rect().center()).click();
        QVERIFY(waitfor::until([&] { return focused->isVisible(); }));
    }
    focused->setFocus(Qt::OtherFocusReason);
    QVERIFY(waitfor::until([&] { return focusedControlName(w) == focus; }));

    QStringList moved; // the steps after which the focus was elsewhere
    for (const QString &step : steps) {
        if (step == QLatin1String("maximised"))
            sub->showMaximized();
        else if (step == QLatin1String("restored"))
            sub->showNormal();
        else if (step == QLatin1String("minimised"))
            sub->showMinimized();
        else if (step == QLatin1String("minimised by its button"))
            titleBarPart(sub, QStyle::SC_TitleBarMinButton).click();
        else if (step == QLatin1String("restored by a double click"))
            titleBarPart(sub, QStyle::SC_TitleBarLabel).doubleClick();
        else if (step == QLatin1String("an office chosen by the Down key"))
            QTest::keyClick(main.windowHandle(), Qt::Key_Down);
        else if (step == QLatin1String("restored by its button"))
            titleBarPart(sub, QStyle::SC_TitleBarNormalButton).click();
        else if (step == QLatin1String("main window resized")) {
            const QSize smaller = main.size() - QSize(120, 80);
            main.resize(smaller);
            QVERIFY(waitfor::until([&] { return main.size() == smaller; }));
        } else if (step.startsWith(QLatin1String("a run left"))) {
            // The other window open behind: the user opened it and came back to this one.
            plat::ReportWindow *o = fromMenu(main, other);
            QVERIFY(o);
            QVERIFY(waitfor::until([&] { return main.activeChild() == o; }));
            QCOMPARE(fromMenu(main, window), w.data());
            QVERIFY(waitfor::until([&] { return main.activeChild() == w; }));
            QVERIFY(waitfor::idle());
            QVERIFY2(focusedControlName(w) == focus, qPrintable(focusedControlName(w)));
            // The user leaves at the run's first turn of the message loop, the run button still disabled:
            // posted as the button comes up, just before its click runs.
            bool left = false;
            bool disabledAsLeft = false;
            PostAtRelease leave(focused, [&] {
                left = true;
                disabledAsLeft = !focused->isEnabled();
                if (step.endsWith(QLatin1String("Ctrl+Tab"))) {
                    hand::ctrlTab(&main);
                } else if (step.endsWith(QLatin1String("Alt and Esc"))) {
                    // Into the menu bar by the keys and out again: it hands the focus back to the
                    // control the disabling left it on, which is none the user chose.
                    QTest::keyClick(main.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
                    QTest::keyClick(main.windowHandle(), Qt::Key_Escape);
                } else {
                    QVERIFY(hand::chooseByPointer(main.entry(other)));
                }
            });
            hand::Click(focused, focused->rect().center()).click();
            QVERIFY(waitfor::until([&] { return left; }));
            QVERIFY2(disabledAsLeft, "the run was over before the user left it");
            const bool stays = step.endsWith(QLatin1String("Alt and Esc"));
            QVERIFY(waitfor::until([&] { return focused->isEnabled() && main.activeChild() == (stays ? w.data() : o); }));
        } else if (step == QLatin1String("a run refused, its box answered by Enter")) {
            boxes.reset();
            // The window system gives the activation back to the box's owner once the program turns its
            // message loop again, after the run that raised the box is over.
            ModalWait<QMessageBox> answer([&](QMessageBox *box) {
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            });
            hand::Click(focused, focused->rect().center()).click();
            QVERIFY2(answer.answered(), qPrintable(answer.why()));
            boxes.emplace();
            main.windowHandle()->requestActivate();
            QVERIFY(waitfor::active(&main));
        } else if (step == QLatin1String("another opened by its menu entry")) {
            plat::ReportWindow *o = fromMenu(main, other);
            QVERIFY(o);
            QVERIFY(waitfor::until([&] { return main.activeChild() == o; }));
        } else if (step == QLatin1String("back by the menu")) {
            QVERIFY(hand::chooseByPointer(main.entry(window)));
        } else if (step == QLatin1String("restored behind another")) {
            plat::ReportWindow *o = fromMenu(main, other);
            QVERIFY(o);
            QVERIFY(waitfor::until([&] { return main.activeChild() == o && o->subWindow()->isMaximized(); }));
            QVERIFY(restoreMaximisedChild(main, o->subWindow(), true));
            QVERIFY(waitfor::until([&] { return stateText(o->subWindow()) == QLatin1String("restored"); }));
            if (steps.contains(QStringLiteral("back by a click on its title"))) {
                // Dragged by its title down and aside, so that this one's title shows.
                const QPoint from = o->subWindow()->pos();
                titleBarPart(o->subWindow(), QStyle::SC_TitleBarLabel).drag(QPoint(40, 80));
                QVERIFY(waitfor::until([&] { return o->subWindow()->pos() != from; }));
            }
        } else if (step == QLatin1String("back by Ctrl+Tab")) {
            hand::ctrlTab(&main);
        } else if (step == QLatin1String("back by a click on its title")) {
            titleBarPart(sub, QStyle::SC_TitleBarLabel).click();
        } else
            QVERIFY(restoreMaximisedChild(main, sub, true));
        if (step.startsWith(QLatin1String("back")) || step.startsWith(QLatin1String("a run refused"))) {
            // In the state its activation gives it: a window that maximises itself does so.
            QVERIFY(waitfor::until([&] { return main.activeChild() == w; }));
        } else if (step.startsWith(QLatin1String("a run left")) || step.startsWith(QLatin1String("main window"))
            || step.startsWith(QLatin1String("an office")) || step.startsWith(QLatin1String("another"))) {
        } else {
            const QString state = step.section(QLatin1Char(' '), 0, 0);
            QVERIFY2(waitfor::until([&] { return stateText(sub) == state; }),
                qPrintable(QStringLiteral("%1: %2").arg(step, stateText(sub))));
        }
        QVERIFY(waitfor::idle());
        const QString state = stateText(sub);
        // Minimised, or behind another window: the focus is not its own to hold.
        if (state == QLatin1String("minimised") || main.activeChild() != w)
            continue;
        if (focusedControlName(w) != focus)
            moved << QStringLiteral("%1: the focus on %2").arg(step, focusedControlName(w));
    }

    // A Space goes to the control the user left focused: the window stays open.
    if (space) {
        QTest::keyClick(main.windowHandle(), Qt::Key_Space);
        QVERIFY(waitfor::idle());
        QVERIFY2(w && sub && sub->isVisible(),
            qPrintable(QStringLiteral("a Space closed the window; ") + moved.join(QStringLiteral("; "))));
    }
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral("; "))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::aCoveredControlTakesTheFocusBackAsItsPanelGoes_data()
{
    QTest::addColumn<QString>("uncover"); // how the user makes the window wide enough for both again
    QTest::addRow("maximised by its title button") << QStringLiteral("maximised");
    // No state change: only the panel telling that it no longer covers the grid brings the focus back.
    QTest::addRow("widened by its frame") << QStringLiteral("widened");
}

void WindowSwitchingTest::aCoveredControlTakesTheFocusBackAsItsPanelGoes()
{
    // 人事统计信息 maximised on a wide screen, its conditions shown beside the summary grid, the grid focused;
    // minimised by the menu bar's button and restored by its own: at its restored size the conditions lie
    // over the grid, which takes no focus. The keys rest in the window meanwhile, acting on none of its
    // controls, and the grid stays the control kept; maximised again, or widened by a drag of its frame's
    // right edge, it has the focus back.
    QFETCH(QString, uncover);
    const QString window = QStringLiteral("frm人事统计信息");
    QVERIFY(demo::logInFor(window));
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main, QSize(1900, 1000));
    QPointer<plat::ReportWindow> w = fromMenu(main, window);
    QVERIFY(w);
    QMdiSubWindow *sub = w->subWindow();
    QVERIFY(waitfor::until([&] { return sub->isMaximized(); }));
    auto *show = control<QWidget>(w, QStringLiteral("Command6"));
    hand::Click(show, show->rect().center()).click();
    auto *grid = control<QWidget>(w, QStringLiteral("MSFlexGrid2"));
    QVERIFY2(waitfor::until([&] { return grid->focusPolicy() != Qt::NoFocus; }), "the conditions lie over the grid");
    hand::Click(grid, QPoint(5, 5)).click();
    QVERIFY(waitfor::until([&] { return grid->hasFocus(); }));

    menuBarButton(menuBarButtons(main), QStyle::SC_MdiMinButton).click();
    QVERIFY(waitfor::until([&] { return sub->isMinimized(); }));
    QVERIFY(waitfor::idle());
    titleBarPart(sub, QStyle::SC_TitleBarNormalButton).click();
    QVERIFY(waitfor::until([&] { return stateText(sub) == QLatin1String("restored"); }));
    QVERIFY2(waitfor::until([&] { return grid->focusPolicy() == Qt::NoFocus; }), "the conditions do not lie over the grid");
    const auto focusName = [] {
        const QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QStringLiteral("nothing");
    };
    QVERIFY2(waitfor::until([&] { return sub->isAncestorOf(QApplication::focusWidget()) && !grid->hasFocus()
                                  && !w->isAncestorOf(QApplication::focusWidget()); }),
        qPrintable(QStringLiteral("the focus is on %1").arg(focusName())));
    QCOMPARE(main.keptControl(sub), grid);
    // A key meanwhile acts on nothing of the window.
    QTest::keyClick(main.windowHandle(), Qt::Key_Space);
    QTest::keyClick(main.windowHandle(), Qt::Key_Return);
    QVERIFY(waitfor::idle());
    QVERIFY(sub->isVisible());
    QCOMPARE(main.keptControl(sub), grid);

    if (uncover == QLatin1String("maximised")) {
        titleBarPart(sub, QStyle::SC_TitleBarMaxButton).click();
        QVERIFY(waitfor::until([&] { return sub->isMaximized(); }));
    } else {
        const QPoint edge(sub->width() - 2, sub->height() / 2);
        hand::Click(sub, edge).drag(QPoint(main.mdiArea()->viewport()->width() - sub->geometry().right() - 4, 0));
        QVERIFY(waitfor::idle());
        QCOMPARE(stateText(sub), QStringLiteral("restored"));
    }
    QVERIFY2(waitfor::until([&] { return grid->focusPolicy() != Qt::NoFocus; }), "the conditions lie over the grid");
    QVERIFY2(waitfor::until([&] { return grid->hasFocus(); }), qPrintable(QStringLiteral("the focus is on %1").arg(focusName())));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::mainCaptionWhileMinimisedNamesTheWindowInFront()
{
    // Four windows maximised on a small screen, 客户信息一览表 in front; the window system minimises the main
    // window and gives the focus to another program. The caption a task bar shows names the window in
    // front all along, as the area hides and shows its children again.
    QVERIFY(demo::logInFor(QStringLiteral("Frm客户信息一览表")));
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main, QSize(800, 600));
    const QList<QPointer<plat::ReportWindow>> opened = openMaximised(main,
        { QStringLiteral("frm综合月报表B"), QStringLiteral("frm收款日报表"), QStringLiteral("frm租金收缴情况"),
            QStringLiteral("Frm客户信息一览表") });
    QCOMPARE(opened.size(), 4);
    QMdiSubWindow *front = opened.last()->subWindow();
    QVERIFY(front->isMaximized());
    const QString caption = QStringLiteral("Orvandel - [%1]").arg(front->windowTitle());
    QCOMPARE(main.windowTitle(), caption);

    QWindow *top = main.windowHandle();
    // What the window system reads each time the program is idle.
    QStringList seen;
    const auto look = [&] {
        if (top->title() != caption)
            seen << top->title();
    };
    top->showMinimized();
    QVERIFY(waitfor::until([&] { return (top->windowStates() & Qt::WindowMinimized) != 0; }));
    QWidget elsewhere;
    focusAnotherProgram(elsewhere);
    if (QTest::currentTestFailed())
        return;
    look();
    QVERIFY(waitfor::idle());
    look();
    QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("minimised, the caption read ") + seen.join(QStringLiteral(", then "))));
    windowSystemShowsAgain(main);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(waitfor::idle());
    look();
    QCOMPARE(main.activeChild(), opened.last().data());
    QCOMPARE(main.windowTitle(), caption);
    QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("the caption read ") + seen.join(QStringLiteral(", then "))));
    // The caption follows the windows as before: the next one by Ctrl+Tab, then none once it is restored.
    hand::ctrlTab(&main);
    QVERIFY(waitfor::until([&] { return main.activeChild() == opened.first(); }));
    QCOMPARE(main.windowTitle(), QStringLiteral("Orvandel - [%1]").arg(opened.first()->subWindow()->windowTitle()));
    QVERIFY(restoreMaximisedChild(main, opened.first()->subWindow(), true));
    QVERIFY(waitfor::until([&] { return !opened.first()->subWindow()->isMaximized(); }));
    QCOMPARE(main.windowTitle(), QStringLiteral("Orvandel"));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::whileARunGoesOnNoKeyReachesItsWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("ticks"); // 全选 boxes ticked first, so that the run has something to do
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("meanwhile"); // what the user does at the run's first turn of the loop

    // Every run that turns the message loop as it goes. Tab and Shift+Tab would move on from where the
    // keys rest to a button (退出) the next key presses, the window not yet repainted.
    for (const RunButton &r : runButtons()) {
        if (!r.turnsLoop)
            continue;
        for (const char *meanwhile : { "Enter", "Space", "Tab", "Tab, Enter", "Tab, Space", "Shift+Tab, Enter",
                 "Shift+Tab, Space", "Tab, Tab, Enter", "its system menu opened, closed by Esc after the run" }) {
            QTest::addRow("%s: %s", qPrintable(r.window), meanwhile)
                << r.window << r.ticks << r.button << QString::fromUtf8(meanwhile);
        }
    }
}

void WindowSwitchingTest::whileARunGoesOnNoKeyReachesItsWindow()
{
    // The user ticks 全选 and clicks 统计, then presses keys at once, or opens the window's system menu by
    // its title icon and leaves it open past the run's end: the window stays open and its run shows, and
    // the focus is on 统计 again once the run and the menu are over.
    QFETCH(QString, window);
    QFETCH(QStringList, ticks);
    QFETCH(QString, run);
    QFETCH(QString, meanwhile);
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    QPointer<plat::ReportWindow> w = fromMenu(main, window);
    QVERIFY(w);
    QPointer<QMdiSubWindow> sub = w->subWindow();
    sub->showNormal();
    QVERIFY(waitfor::until([&] { return stateText(sub) == QLatin1String("restored"); }));
    const QList<QAbstractButton *> all = hand::tickBoxes(w, ticks);
    QCOMPARE(all.size(), ticks.size());
    auto *button = control<QWidget>(w, run);

    bool acted = false;
    bool runningAsActed = false;
    PostAtRelease act(button, [&] {
        acted = true;
        runningAsActed = !button->isEnabled();
        if (meanwhile.startsWith(QLatin1String("its system menu"))) {
            titleBarPart(sub, QStyle::SC_TitleBarSysMenu).click();
            return;
        }
        for (const QString &key : meanwhile.split(QStringLiteral(", "))) {
            if (key == QLatin1String("Enter"))
                QTest::keyClick(main.windowHandle(), Qt::Key_Return);
            else if (key == QLatin1String("Space"))
                QTest::keyClick(main.windowHandle(), Qt::Key_Space);
            else if (key == QLatin1String("Tab"))
                QTest::keyClick(main.windowHandle(), Qt::Key_Tab);
            else
                QTest::keyClick(main.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
    });
    hand::Click(button, button->rect().center()).click();
    QVERIFY(waitfor::until([&] { return acted; }));
    QVERIFY2(runningAsActed, qPrintable(QStringLiteral("the run was over before the user acted; ") + boxes.texts().join(QLatin1Char('|'))));
    QVERIFY2(waitfor::until([&] { return !w || button->isEnabled(); }), "the run did not end");
    QVERIFY2(w && sub->isVisible(), "the window closed under its run");
    if (meanwhile.startsWith(QLatin1String("its system menu"))) {
        QVERIFY2(QApplication::activePopupWidget(), "the system menu did not stay open");
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
        QVERIFY(waitfor::until([&] { return !QApplication::activePopupWidget(); }));
    }
    QVERIFY2(waitfor::until([&] { return focusedControlName(w) == run; }),
        qPrintable(QStringLiteral("the focus on %1").arg(focusedControlName(w))));
    QCOMPARE(main.keptControl(sub), button);
    for (const QAbstractButton *box : std::as_const(all))
        QVERIFY(box->isChecked());
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

namespace {

// The main window shown, a run's window opened in it with another beside it (the first of the run
// table the login may open), its boxes ticked so that the run reaches its report; the windows' names
// as they unload.
struct BesideARun
{
    QString other;
    QPointer<plat::ReportWindow> window;
    QWidget *button = nullptr; // the run's
    QStringList unloaded;
};

void openBesideARun(
    shell::MDIForm1 &main, const QString &window, const QStringList &ticks, const QString &run, BesideARun &out)
{
    showMain(main);
    for (const RunButton &r : runButtons()) {
        if (out.other.isEmpty() && r.window != window && main.entry(r.window) && main.entry(r.window)->isEnabled())
            out.other = r.window;
    }
    QVERIFY(fromMenu(main, out.other));
    out.window = fromMenu(main, window);
    QVERIFY(out.window);
    QCOMPARE(hand::tickBoxes(out.window, ticks).size(), ticks.size());
    out.button = control<QWidget>(out.window, run);
    for (const plat::ReportWindow *child : main.childWindows()) {
        QObject::connect(child, &plat::ReportWindow::unloaded, &main,
            [&out, name = child->objectName()] { out.unloaded << name; });
    }
}

} // namespace

void WindowSwitchingTest::mainWindowClosedDuringARunEndsTheProgramOnceTheRunHasEnded_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("ticks"); // 全选 boxes ticked first, so that the run reaches its report
    QTest::addColumn<QString>("run");

    // Every run that turns the message loop as it goes.
    for (const RunButton &r : runButtons()) {
        if (r.turnsLoop)
            QTest::newRow(qPrintable(r.window)) << r.window << r.ticks << r.button;
    }
}

void WindowSwitchingTest::mainWindowClosedDuringARunEndsTheProgramOnceTheRunHasEnded()
{
    // Another window open beside it, the user ticks 全选 and clicks 统计, then the main window's close
    // button while the run goes on: the other window closes at once, this one once its run has ended, each
    // with its own closing work, and then the program ends.
    QFETCH(QString, window);
    QFETCH(QStringList, ticks);
    QFETCH(QString, run);
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    plat::MsgBoxRecorder boxes;
    int ends = 0;
    shell::ProgramEnd::setHandler([&ends] { ++ends; });
    const auto noEnd = qScopeGuard([] { shell::ProgramEnd::setHandler({}); });
    shell::MDIForm1 main;
    BesideARun opened;
    openBesideARun(main, window, ticks, run, opened);
    if (QTest::currentTestFailed())
        return;
    QWidget *button = opened.button;

    bool acted = false;
    bool runningAsActed = false;
    QStringList unloadedAsClosed;
    bool openAsClosed = false;
    PostAtRelease act(button, [&] {
        acted = true;
        runningAsActed = !button->isEnabled();
        main.windowHandle()->close();
        unloadedAsClosed = opened.unloaded;
        openAsClosed = main.isVisible();
    });
    hand::Click(button, button->rect().center()).click();
    QVERIFY(waitfor::until([&] { return acted; }));
    QVERIFY2(runningAsActed, qPrintable(QStringLiteral("the run was over before the user acted; ") + boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(unloadedAsClosed, QStringList { opened.other });
    QVERIFY2(openAsClosed, "the main window closed under the run");
    QVERIFY2(waitfor::until([&] { return ends > 0; }),
        qPrintable(QStringLiteral("the program did not end; closed: %1; the main window %2")
                .arg(opened.unloaded.join(QStringLiteral(", ")), main.isVisible() ? QStringLiteral("open") : QStringLiteral("closed"))));
    QVERIFY(waitfor::idle());
    QCOMPARE(ends, 1);
    QCOMPARE(opened.unloaded, (QStringList { opened.other, window }));
    QVERIFY(!main.isVisible());
    QVERIFY(waitfor::until([&] { return main.childWindows().isEmpty(); }));
}

void WindowSwitchingTest::logOffDuringARunGoesOnOnceTheRunHasEnded_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QString>("run");
    QTest::addColumn<bool>("fromShell"); // started from the product shell: the log-off tells it instead
    // The main window's close asked too, before or after 注销: the program ends then, and nothing else.
    QTest::addColumn<QString>("close");

    for (const RunButton &r : runButtons()) {
        if (!r.turnsLoop)
            continue;
        QTest::addRow("%s", qPrintable(r.window)) << r.window << r.ticks << r.button << false << QString();
        QTest::addRow("%s from the shell", qPrintable(r.window)) << r.window << r.ticks << r.button << true << QString();
    }
    const RunButton &rates = runButtons().first();
    for (const char *close : { "before", "after" })
        QTest::addRow("%s, the main window closed %s", qPrintable(rates.window), close)
            << rates.window << rates.ticks << rates.button << false << QString::fromLatin1(close);
}

void WindowSwitchingTest::logOffDuringARunGoesOnOnceTheRunHasEnded()
{
    // Another window open beside it, the user clicks 统计 and chooses 退出系统 → 注销 while the run goes
    // on: the other window closes at once, this one once its run has ended, and then, with no window
    // left, the login shows once; after a start from the shell, the shell is told once instead.
    QFETCH(QString, window);
    QFETCH(QStringList, ticks);
    QFETCH(QString, run);
    QFETCH(bool, fromShell);
    QFETCH(QString, close);
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    QTemporaryDir programDir;
    const QString oldProgramDir = plat::AppInfo::programDir();
    plat::AppInfo::setProgramDir(programDir.path());
    shell::CommandLineText() = fromShell ? QStringLiteral("1002,李四,03,商业物业部,G09,商业物业部经理,1,职能部门,A,管理岗")
                                         : QString();
    plat::MsgBoxRecorder boxes;
    int ends = 0;
    int logins = 0;
    bool windowsLeftAtLogin = false;
    shell::MDIForm1 main;
    plat::Modal::setHandler([&](QDialog &d) {
        if (d.objectName() == QStringLiteral("frmLogin")) {
            ++logins;
            windowsLeftAtLogin = !main.mdiArea()->subWindowList().isEmpty();
        }
        return int(QDialog::Rejected);
    });
    shell::ProgramEnd::setHandler([&ends] { ++ends; });
    const auto restore = qScopeGuard([&] {
        plat::Modal::setHandler({});
        shell::ProgramEnd::setHandler({});
        shell::Forms::destroyAll();
        shell::CommandLineText().clear();
        plat::AppInfo::setProgramDir(oldProgramDir);
    });
    BesideARun opened;
    openBesideARun(main, window, ticks, run, opened);
    if (QTest::currentTestFailed())
        return;
    QWidget *button = opened.button;
    const QString told = QStringLiteral("没有找到") + shell::MDIForm1::productShellTitle() + QStringLiteral("的窗口。");
    const auto toldShell = [&] { return int(boxes.texts().filter(told).size()); };

    bool acted = false;
    bool runningAsActed = false;
    bool chosen = false;
    QStringList unloadedAsChosen;
    PostAtRelease act(button, [&] {
        acted = true;
        runningAsActed = !button->isEnabled();
        if (close == QLatin1String("before"))
            main.windowHandle()->close();
        chosen = hand::chooseByPointer(main.entry(QStringLiteral("注销")));
        if (close == QLatin1String("after"))
            main.windowHandle()->close();
        unloadedAsChosen = opened.unloaded;
    });
    hand::Click(button, button->rect().center()).click();
    QVERIFY(waitfor::until([&] { return acted; }));
    QVERIFY2(runningAsActed, qPrintable(QStringLiteral("the run was over before the user acted; ") + boxes.texts().join(QLatin1Char('|'))));
    QVERIFY(chosen);
    QCOMPARE(unloadedAsChosen, QStringList { opened.other });
    QCOMPARE(logins, 0);
    if (!close.isEmpty()) {
        QVERIFY2(waitfor::until([&] { return ends > 0; }), "the program did not end");
        QVERIFY(waitfor::idle());
        QCOMPARE(ends, 1);
        QCOMPARE(logins, 0);
        QCOMPARE(opened.unloaded, (QStringList { opened.other, window }));
        QVERIFY(!main.isVisible());
        return;
    }
    QVERIFY2(waitfor::until([&] { return logins > 0 || toldShell() > 0; }),
        qPrintable(QStringLiteral("the log-off did not go on; closed: %1; %2")
                .arg(opened.unloaded.join(QStringLiteral(", ")), boxes.texts().join(QLatin1Char('|')))));
    QVERIFY(waitfor::idle());
    QCOMPARE(opened.unloaded, (QStringList { opened.other, window }));
    QVERIFY(!opened.window);
    if (fromShell) {
        QCOMPARE(logins, 0);
        QCOMPARE(toldShell(), 1);
        QFile signal(plat::AppInfo::programFile(QStringLiteral("Command.Dll")));
        QVERIFY(signal.open(QIODevice::ReadOnly));
        QCOMPARE(signal.readAll(), plat::TextFileAnsi::toGbk(QStringLiteral("注销")) + "\r\n");
        QVERIFY(main.isVisible());
        QCOMPARE(ends, 0);
    } else {
        QCOMPARE(logins, 1);
        QVERIFY2(!windowsLeftAtLogin, "a window closed is still there behind the login");
        QCOMPARE(toldShell(), 0);
        // Cancelled, the login ends the program.
        QCOMPARE(ends, 1);
    }
    QVERIFY(main.childWindows().isEmpty());
}

void WindowSwitchingTest::maximisedWindowKeepsWhatTheUserLeftThroughASwitch_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("other"); // the window the user goes to and comes back from
    QTest::addColumn<QString>("toggle"); // a condition panel's switch the user clicked
    QTest::addColumn<QString>("panel"); // the panel it hid

    QTest::addRow("收缴率统计 to 综合月报表")
        << QStringLiteral("Frm小区收缴率") << QStringLiteral("frm综合月报表B") << QStringLiteral("Label11")
        << QStringLiteral("Picture7");
    QTest::addRow("综合月报表 to 收缴率统计")
        << QStringLiteral("frm综合月报表B") << QStringLiteral("Frm小区收缴率") << QStringLiteral("Label6")
        << QStringLiteral("Picture6");
    QTest::addRow("综合月报表 to 房源一览表")
        << QStringLiteral("frm综合月报表B") << QStringLiteral("frm房源一览表") << QStringLiteral("Label6")
        << QStringLiteral("Picture6");
}

void WindowSwitchingTest::maximisedWindowKeepsWhatTheUserLeftThroughASwitch()
{
    QFETCH(QString, window);
    QFETCH(QString, other);
    QFETCH(QString, toggle);
    QFETCH(QString, panel);
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    plat::ReportWindow *w = fromMenu(main, window);
    QVERIFY(w);
    QMdiSubWindow *sub = w->subWindow();
    sub->showMaximized();
    QVERIFY(waitfor::until([&] { return sub->isMaximized(); }));
    auto *shown = control<QWidget>(w, panel);
    const bool wasShown = shown->isVisible();
    hand::Click(control<QWidget>(w, toggle), QPoint(2, 2)).click();
    QVERIFY(waitfor::until([&] { return shown->isVisible() != wasShown; }));
    QVERIFY(waitfor::idle());
    const QSize size = w->size();

    ResizeCount resizes(w);
    goToAndBack(main, w, other);
    if (QTest::currentTestFailed())
        return;

    QVERIFY2(shown->isVisible() == !wasShown, qPrintable(panel + QStringLiteral(" is as it was before the click")));
    QCOMPARE(stateText(sub), QStringLiteral("maximised"));
    QCOMPARE(w->size(), size);
    QVERIFY2(resizes.count == 0, qPrintable(QStringLiteral("%1 resizes reached the window").arg(resizes.count)));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::boardKeepsItsColoursStripMarkerAndCardThroughASwitch()
{
    // The board recoloured by 业主属性, its statistics strip open, a unit marked and its card open; then
    // 综合月报表 opened from the menu and the board chosen again.
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    plat::ReportWindow *board = fromMenu(main, QStringLiteral("frm房源一览表"));
    QVERIFY(board);
    QVERIFY(waitfor::until([&] { return board->subWindow()->isMaximized(); }));
    control<plat::ComboBox>(board, QStringLiteral("Combo1"))->setListIndex(0);
    QVERIFY(waitfor::idle());
    control<plat::OptionButton>(board, QStringLiteral("Option1(1)"))->setValue(true);
    QVERIFY(waitfor::idle());
    auto *statistics = control<QPushButton>(board, QStringLiteral("Command9"));
    hand::Click(statistics, statistics->rect().center()).click();
    auto *strip = control<QWidget>(board, QStringLiteral("Picture5"));
    QVERIFY(waitfor::until([&] { return strip->isVisible(); }));

    // A unit of the first row that has one.
    auto *grid = control<plat::GridWidget>(board, QStringLiteral("MSFlexGrid1"));
    const plat::GridStore &g = grid->store();
    int unitCol = -1;
    for (int c = 0; c < g.cols() && unitCol < 0; ++c) {
        if (!g.textMatrix(1, c).isEmpty())
            unitCol = c;
    }
    QVERIFY(unitCol >= 0);
    const QPoint at = plat::Twips::toPixels(grid->cellRectTwips(1, unitCol)).center().toPoint() - grid->viewport()->pos();
    hand::Click(grid->viewport(), at).click();
    auto *marker = control<QWidget>(board, QStringLiteral("Picture3"));
    QVERIFY(waitfor::until([&] { return marker->isVisible(); }));
    hand::Click(marker, QPoint(2, 2)).click();
    auto *card = control<QWidget>(board, QStringLiteral("Picture4"));
    QVERIFY(waitfor::until([&] { return card->isVisible(); }));
    QVERIFY(waitfor::idle());

    const QList<plat::VbColor> colours = cellColours(g);
    const QRect markerAt = marker->geometry();
    const QRect cardAt = card->geometry();
    auto *ownerMode = control<plat::OptionButton>(board, QStringLiteral("Option1(1)"));
    QVERIFY(ownerMode->value());

    ResizeCount resizes(board);
    goToAndBack(main, board, QStringLiteral("frm综合月报表B"));
    if (QTest::currentTestFailed())
        return;

    QVERIFY(ownerMode->value());
    QVERIFY2(cellColours(g) == colours, "the board's colours changed");
    QVERIFY2(strip->isVisible(), "the statistics strip closed");
    QVERIFY2(marker->isVisible(), "the marker went");
    QCOMPARE(marker->geometry(), markerAt);
    QVERIFY2(card->isVisible(), "the card closed");
    QCOMPARE(card->geometry(), cardAt);
    QVERIFY(board->subWindow()->isMaximized());
    QVERIFY2(resizes.count == 0, qPrintable(QStringLiteral("%1 resizes reached the board").arg(resizes.count)));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::restoredBoardActivatedIsMaximisedAndRebuilt()
{
    // The board restored by the user and recoloured by 业主属性, 综合月报表 opened over it; the board
    // chosen again maximises itself, and that resize builds the board anew in its status colours.
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    plat::ReportWindow *board = fromMenu(main, QStringLiteral("frm房源一览表"));
    QVERIFY(board);
    QMdiSubWindow *sub = board->subWindow();
    control<plat::ComboBox>(board, QStringLiteral("Combo1"))->setListIndex(0);
    QVERIFY(waitfor::idle());
    const plat::GridStore &g = control<plat::GridWidget>(board, QStringLiteral("MSFlexGrid1"))->store();
    sub->showNormal();
    QVERIFY(waitfor::until([&] { return !sub->isMaximized(); }));
    QVERIFY(waitfor::idle());
    auto *statusMode = control<plat::OptionButton>(board, QStringLiteral("Option1(0)"));
    control<plat::OptionButton>(board, QStringLiteral("Option1(1)"))->setValue(true);
    QVERIFY(waitfor::idle());
    QVERIFY(!statusMode->value());
    const QList<plat::VbColor> byOwner = cellColours(g);

    plat::ReportWindow *monthly = fromMenu(main, QStringLiteral("frm综合月报表B"));
    QVERIFY(monthly);
    QVERIFY(waitfor::until([&] { return main.activeChild() == monthly; }));
    QVERIFY(!monthly->subWindow()->isMaximized());
    QVERIFY(!sub->isMaximized());

    ResizeCount resizes(board);
    QCOMPARE(fromMenu(main, QStringLiteral("frm房源一览表")), board);
    QVERIFY(waitfor::until([&] { return main.activeChild() == board && sub->isMaximized(); }));
    QVERIFY(waitfor::idle());
    QVERIFY(resizes.count > 0);
    QVERIFY(statusMode->value());
    QVERIFY2(cellColours(g) != byOwner, "the board was not built anew");

    // Closed while maximised, it hands its state on to the window that comes to the front.
    QVERIFY(board->CloseForm());
    QVERIFY(waitfor::until([&] { return main.activeChild() == monthly; }));
    QVERIFY(waitfor::until([&] { return monthly->subWindow()->isMaximized(); }));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::restoringTheWindowInFrontRestoresThoseMaximisedBehind_data()
{
    QTest::addColumn<QStringList>("windows"); // opened in this order, each maximised: the last is in front
    QTest::addColumn<QString>("way"); // how the user restores the one in front

    const struct
    {
        const char *label;
        QStringList windows;
    } sets[] = {
        { "two, 房源一览表 behind", { QStringLiteral("frm房源一览表"), QStringLiteral("frm综合月报表B") } },
        { "three, 房源一览表 in front",
            { QStringLiteral("Frm小区收缴率"), QStringLiteral("frm综合月报表B"), QStringLiteral("frm房源一览表") } },
    };
    const struct
    {
        const char *label;
        const char *way;
    } ways[] = {
        { "the menu bar's restore button", "menu bar" },
        { "minimised, then its own restore button", "title button" },
        { "minimised, then a double click on its title", "double click" },
    };
    for (const auto &set : sets) {
        for (const auto &way : ways)
            QTest::addRow("%s: %s", set.label, way.label) << set.windows << QString::fromLatin1(way.way);
    }
}

void WindowSwitchingTest::restoringTheWindowInFrontRestoresThoseMaximisedBehind()
{
    // The windows opened and maximised, the one in front restored by the user's hand: those behind are
    // restored with it, each resized, none activated, the stacking kept; the main caption and the menu
    // bar's buttons belong to the window in front. Maximised again and closed by the menu bar's button,
    // it hands the front to the one right behind it, maximised.
    QFETCH(QStringList, windows);
    QFETCH(QString, way);
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    QList<plat::ReportWindow *> opened;
    for (plat::ReportWindow *w : openMaximised(main, windows))
        opened << w;
    QVERIFY(opened.size() == windows.size());
    QPointer<plat::ReportWindow> front = opened.takeLast();
    QMdiSubWindow *sub = front->subWindow();
    QCOMPARE(main.activeChild(), front.data());
    QVERIFY2(toldByMain(main) == toldWithInFront(sub), qPrintable(toldByMain(main)));

    if (way != QLatin1String("menu bar")) {
        menuBarButton(menuBarButtons(main), QStyle::SC_MdiMinButton).click();
        QVERIFY(waitfor::until([&] { return sub->isMinimized(); }));
        QVERIFY(waitfor::idle());
        // The window right behind comes to the front, active and maximised, with its caption and buttons:
        // keys act on it, not on the minimised one.
        QPointer<plat::ReportWindow> behind = opened.last();
        QCOMPARE(main.activeChild(), behind.data());
        QVERIFY(behind->subWindow()->isMaximized());
        QVERIFY2(toldByMain(main) == toldWithInFront(behind->subWindow()), qPrintable(toldByMain(main)));
        // The user brings the minimised one back to the front by Ctrl+Tab: it stays minimised, and the
        // caption and the menu bar no longer tell of the maximised window behind it.
        hand::ctrlTab(&main);
        QVERIFY(waitfor::until([&] { return main.activeChild() == front.data(); }));
        QVERIFY(waitfor::idle());
        QVERIFY(sub->isMinimized());
        QVERIFY2(toldByMain(main) == toldWithInFront(sub), qPrintable(toldByMain(main)));
    }
    std::vector<std::unique_ptr<ResizeCount>> resizes;
    for (plat::ReportWindow *w : opened)
        resizes.push_back(std::make_unique<ResizeCount>(w));
    QStringList activated;
    QObject watch;
    connect(main.mdiArea(), &QMdiArea::subWindowActivated, &watch, [&](QMdiSubWindow *s) {
        if (s)
            activated << s->windowTitle();
    });
    QStringList expected; // the stacking as it is, every window restored
    for (const QMdiSubWindow *s : main.mdiArea()->subWindowList(QMdiArea::StackingOrder))
        expected << s->windowTitle() + QStringLiteral(" restored");

    if (way == QLatin1String("menu bar"))
        menuBarButton(menuBarButtons(main), QStyle::SC_MdiNormalButton).click();
    else if (way == QLatin1String("title button"))
        titleBarPart(sub, QStyle::SC_TitleBarNormalButton).click();
    else
        titleBarPart(sub, QStyle::SC_TitleBarLabel).doubleClick();
    QVERIFY(waitfor::until([&] { return stateText(sub) == QLatin1String("restored"); }));
    QVERIFY(waitfor::idle());
    QVERIFY2(toldByMain(main) == toldWithInFront(sub), qPrintable(toldByMain(main)));
    QVERIFY2(stacking(main) == expected, qPrintable(stacking(main).join(QStringLiteral(", "))));
    QCOMPARE(main.activeChild(), front.data());
    QVERIFY2(activated.isEmpty() || activated == QStringList { front->windowTitle() },
        qPrintable(QStringLiteral("activated: ") + activated.join(QStringLiteral(", "))));
    for (qsizetype i = 0; i < opened.size(); ++i) {
        QVERIFY2(resizes[size_t(i)]->count > 0,
            qPrintable(opened[i]->windowTitle() + QStringLiteral(" behind was not resized")));
    }

    // Maximised again by a double click on its title, it alone is maximised; the menu bar's close button
    // closes it, and the next window comes to the front maximised.
    titleBarPart(sub, QStyle::SC_TitleBarLabel).doubleClick();
    QVERIFY(waitfor::until([&] { return sub->isMaximized(); }));
    QVERIFY(waitfor::idle());
    QVERIFY2(toldByMain(main) == toldWithInFront(sub), qPrintable(toldByMain(main)));
    for (plat::ReportWindow *w : opened)
        QVERIFY2(!w->subWindow()->isMaximized(), qPrintable(w->windowTitle() + QStringLiteral(" maximised")));
    menuBarButton(menuBarButtons(main), QStyle::SC_MdiCloseButton).click();
    QVERIFY(waitfor::until([&] { return !front; }));
    QVERIFY(waitfor::idle());
    QCOMPARE(main.childWindows().size(), opened.size());
    // The one right behind it comes to the front (the last opened of the others: each was activated as
    // it opened), not the first one opened.
    plat::ReportWindow *next = main.activeChild();
    QCOMPARE(next, opened.last());
    QVERIFY(next->subWindow()->isMaximized());
    QVERIFY2(toldByMain(main) == toldWithInFront(next->subWindow()), qPrintable(toldByMain(main)));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::closeKeysCloseTheWindowTheUserSees_data()
{
    QTest::addColumn<int>("key"); // pressed with Ctrl
    QTest::addColumn<bool>("minimiseFirst"); // the window in front minimised by the menu bar's button first

    QTest::addRow("Ctrl+F4") << int(Qt::Key_F4) << false;
    QTest::addRow("Ctrl+W") << int(Qt::Key_W) << false;
    QTest::addRow("Ctrl+F4 after the one in front was minimised") << int(Qt::Key_F4) << true;
    QTest::addRow("Ctrl+W after the one in front was minimised") << int(Qt::Key_W) << true;
}

void WindowSwitchingTest::closeKeysCloseTheWindowTheUserSees()
{
    // Three windows maximised, a cell of 综合月报表's grid clicked: the key closes the window the user
    // sees in front, whatever the platform's key scheme binds, and no other.
    QFETCH(int, key);
    QFETCH(bool, minimiseFirst);
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    const QStringList names = minimiseFirst
        ? QStringList { QStringLiteral("Frm小区收缴率"), QStringLiteral("frm综合月报表B"), QStringLiteral("frm房源一览表") }
        : QStringList { QStringLiteral("Frm小区收缴率"), QStringLiteral("frm房源一览表"), QStringLiteral("frm综合月报表B") };
    const QList<QPointer<plat::ReportWindow>> opened = openMaximised(main, names);
    QVERIFY(opened.size() == names.size());
    if (minimiseFirst) {
        menuBarButton(menuBarButtons(main), QStyle::SC_MdiMinButton).click();
        QVERIFY(waitfor::until([&] { return opened.last()->subWindow()->isMinimized(); }));
        QVERIFY(waitfor::idle());
    }
    const qsizetype shown = minimiseFirst ? 1 : 2;
    QPointer<plat::ReportWindow> monthly = opened.at(shown);
    QCOMPARE(main.activeChild(), monthly.data());
    auto *grid = control<QWidget>(monthly, QStringLiteral("MSFlexGrid1"));
    hand::Click(grid, QPoint(grid->width() / 2, 12)).click();
    QVERIFY(waitfor::until([&] { return monthly->isAncestorOf(QApplication::focusWidget()); }));

    QTest::keyClick(main.windowHandle(), Qt::Key(key), Qt::ControlModifier);
    QVERIFY2(waitfor::until([&] { return !monthly; }), "the window in front is still open");
    QVERIFY(waitfor::idle());
    for (qsizetype i = 0; i < opened.size(); ++i) {
        if (i != shown)
            QVERIFY2(opened.at(i), qPrintable(names.at(i) + QStringLiteral(" closed too")));
    }
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::windowKeysDoNothingWhileAPopupIsOpen_data()
{
    QTest::addColumn<QString>("window"); // opened last, in front
    QTest::addColumn<QString>("other"); // opened first, behind it
    QTest::addColumn<QString>("panel"); // the button that shows the window's condition panel, clicked first
    QTest::addColumn<QString>("box"); // a date box (its calendar) or a drop-down list, opened by the pointer
    QTest::addColumn<int>("key"); // pressed with Ctrl
    QTest::addColumn<bool>("shift");

    const struct
    {
        const char *window, *other, *panel, *box;
    } boxes[] = {
        { "frm人事统计信息", "frm员工档案", "Command6", "DTPicker1(0)" },
        { "frm员工档案", "frm人事统计信息", "", "Combo6" },
    };
    const struct
    {
        const char *label;
        Qt::Key key;
        bool shift;
    } keys[] = {
        { "Ctrl+Tab", Qt::Key_Tab, false },
        { "Ctrl+Shift+Tab", Qt::Key_Tab, true },
        { "Ctrl+F4", Qt::Key_F4, false },
        { "Ctrl+W", Qt::Key_W, false },
        { "Ctrl+F6", Qt::Key_F6, false },
    };
    for (const auto &b : boxes) {
        for (const auto &k : keys) {
            QTest::addRow("%s %s open: %s", b.window, b.box, k.label)
                << QString::fromUtf8(b.window) << QString::fromUtf8(b.other) << QString::fromUtf8(b.panel)
                << QString::fromUtf8(b.box) << int(k.key) << k.shift;
        }
    }
}

void WindowSwitchingTest::windowKeysDoNothingWhileAPopupIsOpen()
{
    // In a main window of 800 × 600, a date box's calendar or a drop-down list open in the window in
    // front: a key that changes or closes the active window does nothing while the popup holds the
    // keyboard, the popup stays open, and a pick in it changes the box of the window the user sees.
    QFETCH(QString, window);
    QFETCH(QString, other);
    QFETCH(QString, panel);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(bool, shift);
    demo::logIn(demo::Personnel);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main, QSize(800, 600));
    QPointer<plat::ReportWindow> behind = fromMenu(main, other);
    QVERIFY(behind);
    QPointer<plat::ReportWindow> w = fromMenu(main, window);
    QVERIFY(w);
    QVERIFY(waitfor::until([&] { return main.activeChild() == w; }));
    if (!panel.isEmpty()) {
        auto *show = control<QWidget>(w, panel);
        hand::Click(show, show->rect().center()).click();
    }
    auto *b = control<QWidget>(w, box);
    QVERIFY(waitfor::until([&] { return b->isVisible(); }));
    QVERIFY(waitfor::idle());
    const QString before = boxText(b);
    // A box its panel's view cuts is reached by the keyboard first, which brings it whole: a click moves nothing.
    if (b->visibleRegion().boundingRect() != b->rect()) {
        b->setFocus(Qt::TabFocusReason);
        QVERIFY2(waitfor::until([&] { return b->visibleRegion().boundingRect() == b->rect(); }),
            qPrintable(rectText(b->visibleRegion().boundingRect())));
    }
    if (qobject_cast<plat::DatePicker *>(b))
        hand::Click(b, calendarArrow(b).center()).click();
    else
        hand::Click(b, b->rect().center()).click();
    QVERIFY(waitfor::until([&] { return QApplication::activePopupWidget() != nullptr; }));
    QPointer<QWidget> popup = QApplication::activePopupWidget();
    QVERIFY(waitfor::exposed(popup));
    QVERIFY(waitfor::idle());
    const QList<plat::ReportWindow *> open = main.childWindows();

    // The popup holds the keyboard: the keys come to its window.
    ctrlKey(popup->windowHandle(), main.windowHandle(), Qt::Key(key), shift);
    QVERIFY(waitfor::idle());
    QStringList changed;
    if (main.activeChild() != w)
        changed << QStringLiteral("the active window is %1")
                       .arg(main.activeChild() ? main.activeChild()->windowTitle() : QStringLiteral("none"));
    if (main.childWindows() != open)
        changed << QStringLiteral("%1 windows open").arg(main.childWindows().size());
    if (!popup || !popup->isVisible())
        changed << QStringLiteral("the popup closed");
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral("; "))));

    // A pick: the next item or day, and Enter.
    QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
    QVERIFY(waitfor::until([&] { return !popup || !popup->isVisible(); }));
    QVERIFY(waitfor::idle());
    QVERIFY2(w && boxText(b) != before, qPrintable(QStringLiteral("the box still reads ") + before));
    QCOMPARE(main.activeChild(), w.data());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::menuEntryBringsBackMaximisedTheWindowInFrontMinimised_data()
{
    QTest::addColumn<QString>("way"); // how the user brings the minimised window to the front
    QTest::addRow("Ctrl+Tab") << QStringLiteral("Ctrl+Tab");
    QTest::addRow("Ctrl+Shift+Tab") << QStringLiteral("Ctrl+Shift+Tab");
}

void WindowSwitchingTest::menuEntryBringsBackMaximisedTheWindowInFrontMinimised()
{
    // In a main window of 1024 × 600, 合同信息 and another window maximised; 合同信息 in front minimised by
    // the menu bar's button, brought to the front again, minimised, then chosen by its menu entry: it comes
    // back maximised, as its activation makes it, and the main caption names it.
    QFETCH(QString, way);
    demo::logIn(demo::Contracts);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main, QSize(1024, 600));
    const QList<QPointer<plat::ReportWindow>> opened
        = openMaximised(main, { QStringLiteral("frm合同收付款统计"), QStringLiteral("frm合同管理") });
    QVERIFY(opened.size() == 2);
    QPointer<plat::ReportWindow> contracts = opened.last();
    QMdiSubWindow *sub = contracts->subWindow();
    menuBarButton(menuBarButtons(main), QStyle::SC_MdiMinButton).click();
    QVERIFY(waitfor::until([&] { return sub->isMinimized() && main.activeChild() == opened.first(); }));
    QVERIFY(waitfor::idle());
    hand::ctrlTab(&main, way != QLatin1String("Ctrl+Tab"));
    QVERIFY(waitfor::until([&] { return main.activeChild() == contracts; }));
    QVERIFY(waitfor::idle());
    QVERIFY(sub->isMinimized());

    QVERIFY(hand::chooseByPointer(main.entry(QStringLiteral("frm合同管理"))));
    QVERIFY(waitfor::until([&] { return !sub->isMinimized(); }));
    QVERIFY(waitfor::idle());
    QCOMPARE(main.activeChild(), contracts.data());
    QVERIFY2(sub->isMaximized(), qPrintable(QStringLiteral("合同信息 came back %1; the main window tells: %2")
                                               .arg(stateText(sub), toldByMain(main))));
    QVERIFY2(toldByMain(main) == toldWithInFront(sub), qPrintable(toldByMain(main)));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::controlTheWindowFocusesAfterItsBoxIsKept_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("chosen"); // the item the user picks first in 查询方式's list; empty: none
    QTest::addColumn<QString>("button"); // clicked; its run is refused by a message box
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus"); // the control the window focuses once the box is answered

    QTest::addRow("员工档案 查询 without a way: 查询方式")
        << QStringLiteral("frm员工档案") << QString() << QStringLiteral("Command3") << QStringLiteral("请选择查询方式！")
        << QStringLiteral("Combo6");
    QTest::addRow("员工档案 查询 without a value: 值")
        << QStringLiteral("frm员工档案") << QStringLiteral("按身份证") << QStringLiteral("Command3")
        << QStringLiteral("请输入值！") << QStringLiteral("Text1");
}

void WindowSwitchingTest::controlTheWindowFocusesAfterItsBoxIsKept()
{
    // The window's own step focuses the box its message names while the message box has the keyboard:
    // once the box is answered by Enter and the main window is active again, that box has the focus and
    // is the control the window keeps.
    QFETCH(QString, window);
    QFETCH(QString, chosen);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    std::optional<plat::MsgBoxRecorder> boxes;
    boxes.emplace();
    shell::MDIForm1 main;
    showMain(main);
    QPointer<plat::ReportWindow> w = fromMenu(main, window);
    QVERIFY(w);
    QMdiSubWindow *sub = w->subWindow();
    QVERIFY(waitfor::idle());
    if (!chosen.isEmpty()) {
        auto *way = control<plat::ComboBox>(w, QStringLiteral("Combo6"));
        hand::Click(way, way->rect().center()).click();
        QVERIFY(waitfor::until([&] { return QApplication::activePopupWidget() != nullptr; }));
        QWidget *list = QApplication::activePopupWidget();
        QVERIFY(waitfor::exposed(list));
        QTest::keyClick(list->windowHandle(), Qt::Key_Down);
        QTest::keyClick(list->windowHandle(), Qt::Key_Return);
        QVERIFY2(waitfor::until([&] { return way->text() == chosen; }), qPrintable(way->text()));
    }
    auto *run = control<QWidget>(w, button);
    QVERIFY(boxes->calls().isEmpty());
    boxes.reset();
    QString shown;
    ModalWait<QMessageBox> answer([&](QMessageBox *box) {
        shown = box->text();
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    hand::Click(run, run->rect().center()).click();
    QVERIFY2(answer.answered(), qPrintable(answer.why()));
    QCOMPARE(shown, message);
    boxes.emplace();
    main.windowHandle()->requestActivate();
    QVERIFY(waitfor::active(&main));
    QVERIFY(waitfor::idle());
    QVERIFY2(focusedControlName(w) == focus && keptName(main, sub) == focus,
        qPrintable(QStringLiteral("the focus on %1, %2 kept").arg(focusedControlName(w), keptName(main, sub))));
    QVERIFY2(boxes->calls().isEmpty(), qPrintable(boxes->texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::stateChangeDuringARunKeepsTheRunButton_data()
{
    QTest::addColumn<QString>("start"); // the window's state as the run starts
    QTest::addColumn<QString>("change"); // made at the run's first turn of the message loop

    QTest::addRow("maximised by its title button") << QStringLiteral("restored") << QStringLiteral("title maximise");
    QTest::addRow("minimised by its title button") << QStringLiteral("restored") << QStringLiteral("title minimise");
    QTest::addRow("restored by the menu bar's button") << QStringLiteral("maximised") << QStringLiteral("bar restore");
    QTest::addRow("minimised by the menu bar's button") << QStringLiteral("maximised") << QStringLiteral("bar minimise");
}

void WindowSwitchingTest::stateChangeDuringARunKeepsTheRunButton()
{
    // 统计 of 收缴率统计 clicked: the run disables it and Qt puts the focus on 退出. A state change the user
    // makes while the run goes on meets the focus there; the run button stays the control kept, and has
    // the focus once the run is over and the window shows.
    QFETCH(QString, start);
    QFETCH(QString, change);
    const QString window = QStringLiteral("Frm小区收缴率");
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    QPointer<plat::ReportWindow> w = fromMenu(main, window);
    QVERIFY(w);
    QMdiSubWindow *sub = w->subWindow();
    if (start == QLatin1String("maximised"))
        sub->showMaximized();
    else
        sub->showNormal();
    QVERIFY(waitfor::until([&] { return stateText(sub) == start; }));
    QVERIFY(waitfor::idle());
    auto *run = control<QWidget>(w, QStringLiteral("Command2"));

    QString metAtChange;
    PostAtRelease act(run, [&] {
        metAtChange = run->isEnabled() ? QStringLiteral("the run over") : focusedControlName(w);
        if (change == QLatin1String("title maximise"))
            titleBarPart(sub, QStyle::SC_TitleBarMaxButton).click();
        else if (change == QLatin1String("title minimise"))
            titleBarPart(sub, QStyle::SC_TitleBarMinButton).click();
        else if (change == QLatin1String("bar restore"))
            menuBarButton(menuBarButtons(main), QStyle::SC_MdiNormalButton).click();
        else
            menuBarButton(menuBarButtons(main), QStyle::SC_MdiMinButton).click();
    });
    hand::Click(run, run->rect().center()).click();
    QVERIFY(waitfor::until([&] { return !metAtChange.isEmpty() && run->isEnabled(); }));
    QVERIFY(waitfor::idle());
    QVERIFY2(metAtChange != QLatin1String("the run over") && metAtChange != QLatin1String("Command2"),
        qPrintable(QStringLiteral("the change met the focus on ") + metAtChange));
    QVERIFY2(keptName(main, sub) == QLatin1String("Command2"),
        qPrintable(QStringLiteral("%1 kept; the change met the focus on %2").arg(keptName(main, sub), metAtChange)));
    if (sub->isMinimized()) {
        titleBarPart(sub, QStyle::SC_TitleBarNormalButton).click();
        QVERIFY(waitfor::until([&] { return !sub->isMinimized(); }));
        QVERIFY(waitfor::idle());
    }
    QVERIFY2(focusedControlName(w) == QLatin1String("Command2"),
        qPrintable(QStringLiteral("the focus on %1, %2 kept").arg(focusedControlName(w), keptName(main, sub))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::mainWindowBackFromMinimisedHasItsActiveChild_data()
{
    QTest::addColumn<QString>("minimise"); // how the window system minimises the main window

    QTest::addRow("minimised by the window system's show") << QStringLiteral("show");
    QTest::addRow("minimised by the window system's state") << QStringLiteral("state");
}

void WindowSwitchingTest::mainWindowBackFromMinimisedHasItsActiveChild()
{
    // Three windows open, the first brought back to the front by its menu entry and a control of it
    // clicked; the main window minimised and shown again while no other window takes the activation:
    // the area, showing its children again, is left with none active. The window the user worked in is
    // the active one again, in the stacking it had, with the focus on its control.
    QFETCH(QString, minimise);
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    QList<QPointer<plat::ReportWindow>> opened;
    for (const QString &name : { QStringLiteral("frm综合月报表B"), QStringLiteral("Frm小区收缴率"), QStringLiteral("frm房源一览表") }) {
        opened << fromMenu(main, name);
        QVERIFY2(opened.last(), qPrintable(name));
    }
    QPointer<plat::ReportWindow> w = opened.first();
    QCOMPARE(fromMenu(main, w->objectName()), w.data());
    QVERIFY(waitfor::until([&] { return main.activeChild() == w; }));
    auto *grid = control<QWidget>(w, QStringLiteral("MSFlexGrid1"));
    hand::Click(grid, QPoint(grid->width() / 2, 12)).click();
    QVERIFY(waitfor::until([&] { return w->isAncestorOf(QApplication::focusWidget()); }));
    QVERIFY(waitfor::idle());
    const QString focus = focusedControlName(w);
    const QStringList stacked = stacking(main);

    minimiseAndShowAgain(main, minimise);
    QVERIFY2(main.activeChild() == w,
        qPrintable(QStringLiteral("the active window is %1")
                       .arg(main.activeChild() ? main.activeChild()->windowTitle() : QStringLiteral("none"))));
    QVERIFY2(stacking(main) == stacked, qPrintable(stacking(main).join(QStringLiteral(", "))));
    QCOMPARE(focusedControlName(w), focus);
    QCOMPARE(keptName(main, w->subWindow()), focus);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

// How the window system minimises the main window, and whether another program has the focus meanwhile.
void WindowSwitchingTest::mainWindowBackFromMinimisedTellsItsMinimisedActiveChild_data()
{
    QTest::addColumn<QString>("minimise");
    QTest::addColumn<bool>("elsewhere");

    for (const char *way : { "show", "state" }) {
        QTest::addRow("minimised by the window system's %s", way) << QString::fromLatin1(way) << false;
        QTest::addRow("minimised by the window system's %s, another program focused meanwhile", way)
            << QString::fromLatin1(way) << true;
    }
}

void WindowSwitchingTest::mainWindowBackFromMinimisedTellsItsMinimisedActiveChild()
{
    // 工资汇总统计 and 收缴率同期比较 maximised, 收缴率同期比较 (whose activation leaves its state alone)
    // minimised by the menu bar's button, another window opened and closed, Ctrl+F6 to the minimised one:
    // the main window names no window and the menu bar shows no buttons. The main window minimised and
    // shown again tells the same: the area, showing its children again, activates the maximised one behind,
    // whose buttons would close a window that is not the active one. With another program focused
    // meanwhile, the area ends on the minimised one itself, and no activation follows to take them away.
    QFETCH(QString, minimise);
    QFETCH(bool, elsewhere);
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    const QList<QPointer<plat::ReportWindow>> opened
        = openMaximised(main, { QStringLiteral("frm工资汇总表"), QStringLiteral("Frm小区收缴率同期比较") });
    QVERIFY(opened.size() == 2);
    QMdiSubWindow *minimised = opened.last()->subWindow();
    menuBarButton(menuBarButtons(main), QStyle::SC_MdiMinButton).click();
    QVERIFY(waitfor::until([&] { return minimised->isMinimized() && main.activeChild() == opened.first(); }));
    QVERIFY(waitfor::idle());
    QPointer<plat::ReportWindow> other = fromMenu(main, QStringLiteral("Frm商用物业收缴率横向比"));
    QVERIFY(other);
    QVERIFY(waitfor::until([&] { return main.activeChild() == other; }));
    QTest::keyClick(main.windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(waitfor::until([&] { return !other && main.activeChild() == opened.first(); }));
    QVERIFY(waitfor::idle());
    QWindow *top = main.windowHandle();
    ctrlKey(top, top, Qt::Key_F6, false);
    QVERIFY(waitfor::until([&] { return main.activeChild() == opened.last(); }));
    QVERIFY(waitfor::idle());
    QVERIFY(minimised->isMinimized());
    const QString none = toldWith(QString(), false);
    QCOMPARE(toldByMain(main), none);

    minimiseAndShowAgain(main, minimise, elsewhere);
    QCOMPARE(main.activeChild(), opened.last().data());
    QVERIFY(minimised->isMinimized());
    QCOMPARE(toldByMain(main), none);
    QCOMPARE(top->title(), main.windowTitle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::mainWindowBackFromMinimisedMaximisesAChildThatMaximisesItself_data()
{
    mainWindowBackFromMinimisedTellsItsMinimisedActiveChild_data();
}

void WindowSwitchingTest::mainWindowBackFromMinimisedMaximisesAChildThatMaximisesItself()
{
    // 人事统计信息, which maximises itself on every activation, minimised by the menu bar's button and left
    // active; the main window minimised and shown again: the window is activated again and comes back
    // maximised, named in the caption, its buttons in the menu bar.
    QFETCH(QString, minimise);
    QFETCH(bool, elsewhere);
    demo::logIn(demo::Personnel);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    QPointer<plat::ReportWindow> w = fromMenu(main, QStringLiteral("frm人事统计信息"));
    QVERIFY(w);
    QMdiSubWindow *sub = w->subWindow();
    QVERIFY(waitfor::until([&] { return sub->isMaximized(); }));
    QWidget *buttons = menuBarButtons(main);
    QVERIFY(buttons);
    menuBarButton(buttons, QStyle::SC_MdiMinButton).click();
    QVERIFY(waitfor::until([&] { return sub->isMinimized(); }));
    QVERIFY(waitfor::idle());
    QCOMPARE(main.activeChild(), w.data());
    QCOMPARE(toldByMain(main), toldWith(QString(), false));

    minimiseAndShowAgain(main, minimise, elsewhere);
    QCOMPARE(main.activeChild(), w.data());
    QCOMPARE(stateText(sub), QStringLiteral("maximised"));
    QCOMPARE(toldByMain(main), toldWith(sub->windowTitle(), true));
    QCOMPARE(main.windowHandle()->title(), main.windowTitle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::logOffLeavesNoClosedWindowBehindTheLogin()
{
    // 注销 closes every window, then waits in the login's own loop, which would keep the windows closed
    // (and, under a window system, a maximised one's name in the caption and its buttons in the menu
    // bar) until it ends: they are gone as the login shows. It lets go of those alone: an object of
    // anyone else's whose deletion waits for the loop still waits.
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    const QList<QPointer<plat::ReportWindow>> opened = openMaximised(main, { QStringLiteral("frm工资汇总表") });
    QVERIFY(opened.size() == 1);
    QPointer<QMdiSubWindow> sub = opened.first()->subWindow();
    bool shown = false;
    bool closedGone = false;
    QString told;
    QPointer<QObject> others = new QObject;
    others->deleteLater();
    bool othersKept = false;
    plat::Modal::setHandler([&](QDialog &d) {
        // Read as the login comes up, before any loop turns.
        shown = d.objectName() == QStringLiteral("frmLogin");
        closedGone = !sub && !opened.first();
        othersKept = !others.isNull();
        told = toldByMain(main);
        return int(QDialog::Rejected);
    });
    // Cancelled, the login ends the program.
    int ends = 0;
    shell::ProgramEnd::setHandler([&ends] { ++ends; });
    const auto restore = qScopeGuard([] {
        plat::Modal::setHandler({});
        shell::ProgramEnd::setHandler({});
        shell::Forms::destroyAll();
    });
    QVERIFY(hand::chooseByPointer(main.entry(QStringLiteral("注销"))));
    QVERIFY(waitfor::until([&] { return shown; }));
    QVERIFY2(closedGone, "the window closed is still there behind the login");
    QVERIFY2(othersKept, "the log-off deleted an object not its own");
    QCOMPARE(told, toldWith(QString(), false));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
}

void WindowSwitchingTest::logOffAfterAHeldRunLeavesNoClosedWindowInTheCaption_data()
{
    QTest::addColumn<QStringList>("chosen"); // the menu entries in that order: the last window runs

    const QString daily = QStringLiteral("frm收款日报表");
    const QString rents = QStringLiteral("frm租金收缴情况");
    const QString pay = QStringLiteral("frm工资明细统计");
    QTest::addRow("in the order opened") << QStringList { daily, rents, pay };
    // Its buttons stand in the menu bar after those of the one opened after it, and before the running one's.
    QTest::addRow("收款日报表统计 brought back before 工资明细统计") << QStringList { daily, rents, daily, pay };
}

void WindowSwitchingTest::logOffAfterAHeldRunLeavesNoClosedWindowInTheCaption()
{
    // Three windows maximised (each activated while one is), the user clicks 统计 in the last one, whose run
    // holds the loop, then chooses 退出系统 → 注销 and clicks the main window's close button: both come once
    // the run is over. The windows close, and neither as the login shows nor after does the main window
    // name one of them or show its buttons; a window opened later is named alone.
    QFETCH(QStringList, chosen);
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    int ends = 0;
    QString toldAtLogin;
    shell::MDIForm1 main;
    plat::Modal::setHandler([&](QDialog &d) {
        if (d.objectName() == QStringLiteral("frmLogin"))
            toldAtLogin = toldByMain(main);
        return int(QDialog::Rejected);
    });
    shell::ProgramEnd::setHandler([&ends] { ++ends; });
    const auto restore = qScopeGuard([] {
        plat::Modal::setHandler({});
        shell::ProgramEnd::setHandler({});
        shell::Forms::destroyAll();
    });
    showMain(main);
    for (const QString &name : std::as_const(chosen))
        QVERIFY2(fromMenu(main, name), qPrintable(name));
    QPointer<plat::ReportWindow> running = main.activeChild();
    QVERIFY(running && running->objectName() == chosen.last());
    QCOMPARE(stacking(main).filter(QStringLiteral("maximised")).size(), 3);
    const RunButton *run = runButtonOf(chosen.last());
    QVERIFY(run && !run->turnsLoop);
    QCOMPARE(hand::tickBoxes(running, run->ticks).size(), run->ticks.size());
    auto *button = control<QWidget>(running, run->button);

    bool acted = false;
    bool chosenLogOff = false;
    PostAtRelease act(button, [&] {
        acted = true;
        chosenLogOff = hand::chooseByPointer(main.entry(QStringLiteral("注销")));
        main.windowHandle()->close();
    });
    hand::Click(button, button->rect().center()).click();
    QVERIFY(waitfor::until([&] { return acted; }));
    QVERIFY(chosenLogOff);
    QVERIFY(waitfor::idle());
    QCOMPARE(toldAtLogin, toldWith(QString(), false));
    QVERIFY(main.childWindows().isEmpty());
    QCOMPARE(toldByMain(main), toldWith(QString(), false));
    QVERIFY(ends > 0);

    // The next login shows the main window again.
    showMain(main);
    const QList<QPointer<plat::ReportWindow>> next = openMaximised(main, { QStringLiteral("frm工资汇总表") });
    QCOMPARE(next.size(), 1);
    QCOMPARE(toldByMain(main), toldWith(next.first()->subWindow()->windowTitle(), true));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::focusMoveOfARunScrollsNoPanel_data()
{
    QTest::addColumn<QString>("window");
    QTest::addRow("工资汇总表") << QStringLiteral("frm工资汇总表");
    QTest::addRow("工资明细统计") << QStringLiteral("frm工资明细统计");
    QTest::addRow("工资项目按年月统计") << QStringLiteral("frm工资项目按年月统计");
}

void WindowSwitchingTest::focusMoveOfARunScrollsNoPanel()
{
    // In a main window of 800 × 575 the condition panel scrolls. The user scrolls it by its arrow until
    // the view's foot cuts the row of buttons and clicks 统计 where it shows: the run disables it, and
    // the keys rest meanwhile instead of moving on to the next button, cut too (Qt's own move, which the
    // panel would bring whole). No focus move of the run is the user's: the panel stays where the user
    // left it, through the run and as the focus comes back to 统计, also once the double-click time after the
    // click has gone by. Two things keep it so since the rest point, and the row fails only with both undone: the
    // keys resting before the run disables 统计, and the panel moving for no focus move the keeper does not count
    // (ScrollingPanel::focusCame).
    QFETCH(QString, window);
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main, QSize(800, 575));
    QPointer<plat::ReportWindow> w = fromMenu(main, window);
    QVERIFY(w);
    QVERIFY(waitfor::idle());
    auto *view = control<plat::ScrollingPanel>(w, QStringLiteral("Picture1View"));
    QScrollBar *bar = view->verticalScrollBar();
    QVERIFY2(view->scrolls(), "the panel does not scroll");
    auto *run = control<QWidget>(w, QStringLiteral("Command1"));
    // The part of 统计 the view shows, in its own coordinates.
    auto shown = [&] {
        const QPoint at = run->mapTo(view->viewport(), QPoint());
        return QRect(at, run->size()).intersected(view->viewport()->rect()).translated(-at);
    };
    QCOMPARE(bar->value(), 0);
    QVERIFY(hand::Click(bar, barPart(bar, QStyle::SC_ScrollBarAddLine).center()).hold([&] {
        return shown().height() >= 6;
    }));
    QVERIFY(waitfor::idle());
    QVERIFY2(shown().height() >= 6 && shown() != run->rect(), qPrintable(rectText(shown())));
    const int scrolled = bar->value();

    hand::Click(run, shown().center()).click();
    QVERIFY(waitfor::until([&] { return !boxes.calls().isEmpty() && run->isEnabled(); }));
    QVERIFY(waitfor::doubleClickTimeOver());
    QVERIFY2(bar->value() == scrolled,
        qPrintable(QStringLiteral("the panel moved from %1 to %2").arg(scrolled).arg(bar->value())));
    QCOMPARE(focusedControlName(w), QStringLiteral("Command1"));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::aPanelTheLayoutSwapsAwayGivesItsControlsPlace_data()
{
    QTest::addColumn<bool>("away"); // the user is in another window as the layout hides the panel
    // The window is maximised behind the other, which the user restores: it is restored behind it (for
    // that moment disabled by the main window), instead of the main window resized.
    QTest::addColumn<bool>("behind");
    QTest::addRow("the user in the window") << false << false;
    QTest::addRow("the user in another window") << true << false;
    QTest::addRow("restored behind the window the user restores") << true << true;
}

void WindowSwitchingTest::aPanelTheLayoutSwapsAwayGivesItsControlsPlace()
{
    // 综合月报表 maximised, its lower conditions shown by 显示选择条件 and 统计年月 clicked; the main window
    // resized, or the window restored: the window's layout puts its condition panels back, hiding the
    // lower one for good. The window keeps the next control of the tab order after 统计年月, 统计, with the
    // focus on it, whether the user was in it then or in another window and comes back: one decides, the
    // same way each time.
    QFETCH(bool, away);
    QFETCH(bool, behind);
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    const QList<QPointer<plat::ReportWindow>> opened = openMaximised(main, { QStringLiteral("frm综合月报表B") });
    QVERIFY(opened.size() == 1);
    QPointer<plat::ReportWindow> w = opened.first();
    QMdiSubWindow *sub = w->subWindow();
    auto *lower = control<QWidget>(w, QStringLiteral("Frame7"));
    auto *toggle = control<QWidget>(w, QStringLiteral("Label2"));
    if (!lower->isVisible())
        hand::Click(toggle, toggle->rect().center()).click();
    QVERIFY(waitfor::until([&] { return lower->isVisible(); }));
    auto *month = control<QWidget>(w, QStringLiteral("Text1"));
    hand::Click(month, month->rect().center()).click();
    QVERIFY(waitfor::until([&] { return month->hasFocus(); }));
    QCOMPARE(keptName(main, sub), QStringLiteral("Text1"));
    QPointer<plat::ReportWindow> other;
    if (away) {
        other = openMaximised(main, { QStringLiteral("Frm小区收缴率") }).value(0);
        QVERIFY(other);
        QVERIFY(waitfor::until([&] { return main.activeChild() == other; }));
    }

    if (behind) {
        QVERIFY(restoreMaximisedChild(main, other->subWindow(), true));
        QVERIFY(waitfor::until([&] { return !sub->isMaximized() && !other->subWindow()->isMaximized(); }));
    } else {
        const QSize smaller = main.size() - QSize(120, 80);
        main.resize(smaller);
        QVERIFY(waitfor::until([&] { return main.size() == smaller; }));
    }
    QVERIFY(waitfor::idle());
    QVERIFY2(!lower->isVisible(), "the layout left the lower conditions shown");
    if (away) {
        QCOMPARE(fromMenu(main, w->objectName()), w.data());
        QVERIFY(waitfor::until([&] { return main.activeChild() == w; }));
        QVERIFY(waitfor::idle());
    }
    QVERIFY2(keptName(main, sub) == QLatin1String("Command1") && focusedControlName(w) == QLatin1String("Command1"),
        qPrintable(QStringLiteral("%1 kept, the focus on %2").arg(keptName(main, sub), focusedControlName(w))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::aControlTheLayoutHidesForTheMomentStaysKept_data()
{
    QTest::addColumn<QString>("change"); // how the board is laid out again
    // Qt's move on falls within the state change and counts for nothing; the fill that lays the board out
    // again begins with the table hidden already, and must not take it for hidden for good as it ends.
    QTest::addRow("the window restored") << "restore";
    // Qt's move on, then that fill: both.
    QTest::addRow("the main window resized") << "resize";
    // No room for the board, so no fill: only Qt's move on, which must neither be kept nor leave the
    // focus on the office list for a key that comes with the new size.
    QTest::addRow("the main window made as low as it goes") << "lower";
}

void WindowSwitchingTest::aControlTheLayoutHidesForTheMomentStaysKept()
{
    // 房源一览表 maximised with an office's board, its statistics strip shown by 统计信息 and a cell of the
    // strip's first table clicked; the window restored, or the main window resized (as low as it goes,
    // too): the board is laid out again without the strip, Qt moving the focus on from it as Tab would,
    // to the office list. That is no move of the user's: the table stays the control kept, the keys rest
    // meanwhile, and an arrow key meant for the table picks no other office.
    QFETCH(QString, change);
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main);
    plat::ReportWindow *board = fromMenu(main, QStringLiteral("frm房源一览表"));
    QVERIFY(board);
    QMdiSubWindow *sub = board->subWindow();
    QVERIFY(waitfor::until([&] { return sub->isMaximized(); }));
    auto *offices = control<plat::ComboBox>(board, QStringLiteral("Combo1"));
    offices->setListIndex(0);
    QVERIFY(waitfor::idle());
    auto *statistics = control<QPushButton>(board, QStringLiteral("Command9"));
    hand::Click(statistics, statistics->rect().center()).click();
    auto *strip = control<QWidget>(board, QStringLiteral("Picture5"));
    QVERIFY(waitfor::until([&] { return strip->isVisible(); }));
    auto *table = control<plat::GridWidget>(board, QStringLiteral("MSFlexGrid2(0)"));
    const QPoint cell = plat::Twips::toPixels(table->cellRectTwips(1, 1)).center().toPoint() - table->viewport()->pos();
    hand::Click(table->viewport(), cell).click();
    QVERIFY(waitfor::until([&] { return focusedControlName(board) == QLatin1String("MSFlexGrid2(0)"); }));
    QCOMPARE(keptName(main, sub), QStringLiteral("MSFlexGrid2(0)"));

    auto *grid = control<plat::GridWidget>(board, QStringLiteral("MSFlexGrid1"));
    const int boardHeight = grid->height();
    if (change == QLatin1String("restore")) {
        QVERIFY(restoreMaximisedChild(main, sub, true));
        QVERIFY(waitfor::until([&] { return stateText(sub) == QLatin1String("restored"); }));
        QVERIFY(waitfor::idle());
    } else {
        // As low as it goes: a view less high than the board's bars.
        const int height = change == QLatin1String("lower") ? main.minimumSizeHint().height() : main.height() - 80;
        const QSize smaller(main.width() - 120, height);
        main.resize(smaller);
        // Laid out as the size changed, and the keys rest at once: the key below comes with the new size,
        // before the program turns its loop.
        QCOMPARE(main.size(), smaller);
    }
    QVERIFY2(!strip->isVisible(), "the layout left the statistics strip shown");
    // The board kept as it was where it has no room, laid out again where it has.
    QVERIFY2((grid->height() == boardHeight) == (change == QLatin1String("lower")),
        qPrintable(QStringLiteral("the board %1 high, %2 before").arg(grid->height()).arg(boardHeight)));
    QVERIFY2(keptName(main, sub) == QLatin1String("MSFlexGrid2(0)")
            && focusedControlName(board) == QLatin1String("FocusRest"),
        qPrintable(QStringLiteral("%1 kept, the focus on %2").arg(keptName(main, sub), focusedControlName(board))));
    const plat::GridStore &g = grid->store();
    const auto boardCells = [&] {
        QStringList out;
        for (int r = 0; r < g.rows(); ++r) {
            for (int c = 0; c < g.cols(); ++c)
                out << g.textMatrix(r, c);
        }
        return out;
    };
    const QString office = offices->text();
    const QStringList cells = boardCells();

    QTest::keyClick(main.windowHandle(), Qt::Key_Down);
    QVERIFY(waitfor::idle());
    QCOMPARE(offices->text(), office);
    QVERIFY2(boardCells() == cells, "the board was built anew");
    QCOMPARE(keptName(main, sub), QStringLiteral("MSFlexGrid2(0)"));
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

void WindowSwitchingTest::aPressBesideTheRosterKeepsItsWheel_data()
{
    QTest::addColumn<QStringList>("presses"); // "caption" (排序选择), "ground" (the window's own)
    QTest::addRow("a caption") << QStringList { QStringLiteral("caption") };
    QTest::addRow("the window's ground") << QStringList { QStringLiteral("ground") };
    QTest::addRow("a caption and the ground") << QStringList { QStringLiteral("caption"), QStringLiteral("ground") };
}

void WindowSwitchingTest::aPressBesideTheRosterKeepsItsWheel()
{
    // 员工档案: a row of the roster clicked, the grid's wheel turns it a row a notch. A press on a caption
    // or on the window's ground takes the focus from no control: the grid keeps it, and its wheel, and
    // one notch over it moves it one row.
    QFETCH(QStringList, presses);
    // Departments of a score of people each, more than the roster shows at once on a screen of 800 × 600.
    demodb::DemoOptions staffed = m_demo.optionsFor(QDate(2024, 6, 15));
    staffed.out = m_demo.filePath(QStringLiteral("staffed.sqlite"));
    staffed.staff = 200;
    DemoDatabase::close();
    const auto back = qScopeGuard([this] {
        DemoDatabase::close();
        QVERIFY(m_demo.openForDay(QDate(2024, 6, 15)));
    });
    QVERIFY(m_demo.openDated(staffed));
    demo::logIn(demo::Personnel);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showMain(main, QSize(800, 600));
    auto *w = dynamic_cast<frm员工档案 *>(fromMenu(main, QStringLiteral("frm员工档案")));
    QVERIFY(w);
    QVERIFY(waitfor::until([&] { return w->subWindow()->isMaximized(); }));
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    // A department listed that the grid shows only in part.
    const auto scrolls = [&] { return grid->store().rows() > 1 && !grid->rowIsVisible(grid->store().rows() - 1); };
    for (QTreeWidgetItemIterator it(tree); *it && !scrolls(); ++it) {
        tree->scrollToItem(*it);
        QVERIFY(waitfor::idle());
        const QRect row = tree->visualItemRect(*it) & tree->viewport()->rect();
        QVERIFY(!row.isEmpty());
        hand::Click(tree->viewport(), row.center()).click();
        QVERIFY(waitfor::idle());
    }
    QVERIFY2(scrolls(), qPrintable(QString::number(grid->store().rows())));
    hand::Click(grid->viewport(), gridplace::cell(grid, grid->topRow(), 2)).click();
    QVERIFY(waitfor::until([&] { return w->wheelHooked() && grid->hasFocus(); }));
    QVERIFY(waitfor::idle());

    const FocusEvents events { grid };
    for (const QString &press : presses) {
        if (press == QLatin1String("caption")) {
            auto *caption = control<QLabel>(w, "Label1(57)");
            hand::Click(caption, caption->rect().center()).click();
        } else {
            // The first place of the window where none of its controls or frames lies.
            QPoint ground(-1, -1);
            for (int y = 0; y < w->height() && ground.y() < 0; y += 2) {
                for (int x = 0; x < w->width() && ground.x() < 0; x += 2) {
                    if (!w->childAt(QPoint(x, y)))
                        ground = QPoint(x, y);
                }
            }
            QVERIFY2(ground.x() >= 0, "the window shows no ground");
            hand::Click(w, ground).click();
        }
        QVERIFY(waitfor::idle());
    }
    QVERIFY2(events.heard.isEmpty(), qPrintable(events.text()));
    QVERIFY(grid->hasFocus());
    QVERIFY(w->wheelHooked());
    const int top = grid->topRow();
    hand::Click(grid->viewport(), gridplace::cell(grid, top, 2)).wheel(-1);
    QVERIFY(waitfor::idle());
    QCOMPARE(grid->topRow(), top + 1);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

int main(int argc, char **argv)
{
    // A desktop of 1920 × 1080.
    QTemporaryDir dir;
    if (!offscreen::useDesktop(dir, QSize(1920, 1080)))
        return 1;
    QApplication app(argc, argv);
    WindowSwitchingTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_switching.moc"
