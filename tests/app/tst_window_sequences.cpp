#include "ScrollBarParts.h"
#include "ResizeCount.h"
#include "AreaModel.h"
#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DateBoxInput.h"
#include "DemoLogin.h"
#include "MdiRestore.h"
#include "OffscreenDesktop.h"
#include "ReportWindows.h"
#include "RunButtons.h"
#include "Wait.h"
#include "MenuChoice.h"
#include "WindowClick.h"
#include "platform/core/Twips.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FloatingCover.h"
#include "platform/ui/FocusKeeper.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/ScrollingPanel.h"
#include "shell/MDIForm1.h"
#include "shell/ReportRegistry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QKeyEvent>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>

// Random sequences of what a user does with the main window's area, seeded: opening and bringing
// windows from the menu (opened by the pointer or by Alt and the arrows), closing, maximising, restoring
// and minimising them by their title bars, the menu bar's buttons and the keys, coming back to one by its
// title, its ground, Ctrl+Tab, Ctrl+F6 and the menu, focusing controls, scrolling condition panels and
// tabbing across their edges, running a report while other steps are taken, answering the message box
// a run raises, opening a drop-down and pressing window keys over it, and resizing, minimising and
// restoring the main window. Every report window of the demo logins 1002, 1003 and 1004 is drawn; as
// one opens, the user ticks the conditions that give its run a result (its "all" boxes, by the hand).
// A run that lets the message loop turn takes steps at its first turn and, where it turns again, at a
// later one: Enter, Space, Esc, Tab, Shift+Tab, a letter, a digit or an arrow, a click on its window's
// 退出 or on another of its controls, a wheel turn over one, its window's system menu opened by its
// title icon (left open to the run's end), a window key, a click or the menu. While a run holds the
// loop the user types ahead: Enter, Space, then Tab or Shift+Tab, which reach the window once the run
// is over, as the window system hands them on. Each step is drawn
// from a model of what the area must do (AreaModel), and after each the program is checked against
// it: the active window, the states, the caption, the focus, the panels, and that nothing the step
// did not act on changed. A click moves no panel; a panel keeps what the user scrolled, by its bar or a
// wheel turn (also one taken while a run goes on), until the keys reach a control of it. The model
// predicts where the focus goes: a click, Tab and Shift+Tab along the window's chain of focus as it read
// it once when the window opened, and a run's end on its button.
// At a turn of a run's loop every key acts on nothing: the window stays open with its conditions, and
// the focus comes back to the run button as the run ends. A click is not dropped: on a control that
// shows enabled it goes there (on 退出 the window closes once the run has stopped), on a disabled one
// it does nothing; a wheel turn changes no condition and moves no focus. Keys typed ahead of a held run
// act on the run button given back: Enter or Space runs it once more (the keys after it reach a run
// that turns the loop at its turn), Tab and Shift+Tab move on along the chain.
//
// A few fixed seeds run by default. ORV_SEQUENCE_COUNT=n runs seeds 1..n, ORV_SEQUENCE_SEEDS=a,b,c
// runs those; ORV_SEQUENCE_GO_ON=1 goes on after a failing step from the state the program is in,
// printing each failing step as a line starting "SEQFAIL", and fails at the end (give many seeds
// -maxwarnings 0, or QtTest stops printing those lines after its first 2000 messages).
class WindowSequenceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sequence_data();
    void sequence();

private:
    DemoDatabase m_demo;
};

namespace {

using area::State;

const QString Board = QStringLiteral("frm房源一览表");

struct LoginSet
{
    const char *label;
    const demo::Login *login;
    QStringList windows;
};

// The windows that maximise themselves on each activation.
const QStringList &maximisingWindows()
{
    static const QStringList names { Board, QStringLiteral("frm工资汇总表"), QStringLiteral("frm工资明细统计"),
        QStringLiteral("frm工资项目按年月统计"), QStringLiteral("frm人事统计信息"), QStringLiteral("frm员工档案"),
        QStringLiteral("Frm商用物业收缴率横向比"), QStringLiteral("Frm商用物业收缴率纵向比"),
        QStringLiteral("Frm客户信息一览表"), QStringLiteral("frm收款日报表"), QStringLiteral("frm租金收缴情况"),
        QStringLiteral("frm合同管理"), QStringLiteral("frm合同收付款统计") };
    return names;
}

// What a window's own layout shows and hides on each change of its size (`pick` empty), or as the user
// picks an item of that drop-down: 综合月报表's puts its condition panels back as they open, whatever a
// run swapped; 房源一览表's board is built anew without its statistics, also for a region picked.
struct OwnLayout
{
    QString window;
    QString pick;
    QStringList shows;
    QStringList hides;
};

const QList<OwnLayout> &ownLayouts()
{
    static const QList<OwnLayout> list {
        { QStringLiteral("frm综合月报表B"), {}, { QStringLiteral("Picture6") }, { QStringLiteral("Frame7") } },
        { Board, {}, {}, { QStringLiteral("Picture5") } },
        { Board, QStringLiteral("Combo1"), {}, { QStringLiteral("Picture5") } },
    };
    return list;
}

// The panels a window hides for good (its keeper told so) when it hides them outside a run: a kept
// control in one gives way to the next control of the chain. Any other widget its layout hides, hides the
// kept control for the moment only.
const QMap<QString, QStringList> &panelsHiddenForGood()
{
    static const QMap<QString, QStringList> panels {
        { QStringLiteral("frm综合月报表B"),
            { QStringLiteral("Picture6"), QStringLiteral("Frame7"), QStringLiteral("Frame2"), QStringLiteral("Frame3"),
                QStringLiteral("Picture1") } },
    };
    return panels;
}

const QList<LoginSet> &loginSets()
{
    static const QList<LoginSet> sets {
        { "1002", &demo::Commercial,
            { Board, QStringLiteral("frm综合月报表B"), QStringLiteral("Frm小区收缴率"), QStringLiteral("frm工资汇总表"),
                QStringLiteral("frm工资明细统计"), QStringLiteral("frm工资项目按年月统计"), QStringLiteral("Frm小区收缴率比较"),
                QStringLiteral("Frm商用物业收缴率横向比"), QStringLiteral("Frm小区收缴率同期比较"),
                QStringLiteral("Frm小区旧欠收缴率比较"), QStringLiteral("Frm小区纵向收缴率比较"),
                QStringLiteral("Frm商用物业收缴率纵向比"), QStringLiteral("Frm客户信息一览表"), QStringLiteral("frm收款日报表"),
                QStringLiteral("frm租金收缴情况") } },
        { "1003", &demo::Personnel, { QStringLiteral("frm人事统计信息"), QStringLiteral("frm员工档案") } },
        { "1004", &demo::Contracts, { QStringLiteral("frm合同管理"), QStringLiteral("frm合同收付款统计") } },
    };
    return sets;
}

QList<quint32> seeds()
{
    QList<quint32> out;
    const QString list = qEnvironmentVariable("ORV_SEQUENCE_SEEDS");
    for (const QString &s : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << s.trimmed().toUInt();
    const int count = qEnvironmentVariableIntValue("ORV_SEQUENCE_COUNT");
    for (int i = 1; i <= count; ++i)
        out << quint32(i);
    // 195 runs 房源一览表 and types ahead of it.
    if (out.isEmpty())
        out = { 1, 2, 3, 4, 5, 6, 7, 8, 195 };
    return out;
}

enum class Kind {
    Menu,
    CloseTitle,
    CloseMenuBar,
    CloseCtrlF4,
    CloseCtrlW,
    MaximiseTitleButton,
    MaximiseDoubleClick,
    RestoreMenuBar,
    RestoreDoubleClick,
    RestoreTitleButton,
    MinimiseTitleButton,
    MinimiseMenuBar,
    TitleClick,
    GroundClick,
    CtrlTab,
    CtrlShiftTab,
    ClickControl,
    Tab,
    ShiftTab,
    ScrollBar,
    MainResize,
    MainMaximise,
    MainRestore,
    MainMinimise,
    CtrlF6,
    CtrlShiftF6,
    Run,
    Popup,
    PressOutside,
    ScrolledTab,
    // Taken while a run goes on: a key (way: its place in RunKeys), the window's system menu, a click
    // on a control of the window (its 退出 among them) and a wheel turn over one.
    Key,
    SystemMenu,
    RunClick,
    Wheel,
};

// The keys a user presses while a run goes on.
struct RunKey
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *text; // what the keyboard gives with it
    const char *name;
};

const RunKey RunKeys[] = {
    { Qt::Key_Return, Qt::NoModifier, "\r", "Enter" },
    { Qt::Key_Space, Qt::NoModifier, " ", "Space" },
    { Qt::Key_Escape, Qt::NoModifier, "\x1b", "Esc" },
    { Qt::Key_Tab, Qt::NoModifier, "\t", "Tab" },
    { Qt::Key_Backtab, Qt::ShiftModifier, "", "Shift+Tab" },
    { Qt::Key_A, Qt::NoModifier, "a", "the letter a" },
    { Qt::Key_7, Qt::NoModifier, "7", "the digit 7" },
    { Qt::Key_Down, Qt::NoModifier, "", "Down" },
    { Qt::Key_Right, Qt::NoModifier, "", "Right" },
    { Qt::Key_Up, Qt::NoModifier, "", "Up" },
    { Qt::Key_Left, Qt::NoModifier, "", "Left" },
};
constexpr int KeyEnter = 0, KeySpace = 1, KeyTab = 3, KeyBacktab = 4;
constexpr int RunKeyCount = int(std::size(RunKeys));

// The windows whose run turns the loop once, as it starts, and then holds it to its end.
const QStringList &turningOnce()
{
    static const QStringList names { QStringLiteral("frm综合月报表B") };
    return names;
}

// The run holds the message loop, from its start or after its one turn: keys typed meanwhile wait.
bool holdsLoop(const RunButton &r) { return !r.turnsLoop || turningOnce().contains(r.window); }

// The caption of the button that closes a report window.
const QString ExitCaption = QStringLiteral("退出");

// The button of a window that closes it, as its caption tells the user.
QAbstractButton *exitButton(const QWidget *w)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        if (b->text() == ExitCaption)
            return b;
    }
    return nullptr;
}

struct Step
{
    Step(Kind k, QString w = {}, QString c = {}, int p = 0)
        : kind(k)
        , window(std::move(w))
        , control(std::move(c))
        , part(p)
    {
    }
    Kind kind;
    QString window; // the window it aims at, by name
    QString control;
    int part = 0; // a scroll bar: 0-3 down the side, 4-7 across the foot (add line, sub line, add page, sub page)
    QSize size;
    // The menu: 0 by the pointer, 1 by the keys. A run's message box: answered by 0 Enter, 1 Esc, 2 a
    // click on its button. A drop-down: closed by 0 Esc, 1 a pick. The main window: restored by 0
    // showing it, 1 its state. Tab across a panel's edge: the presses back the other way.
    int way = 0;
    int count = 0; // Tab presses, Shift+Tab when `back`
    bool back = false;
    // Taken while a run goes on (the first `firstTurn` at its first turn of the message loop, the rest at
    // a later one), or over an open drop-down.
    std::vector<Step> posted;
    size_t firstTurn = 0;
    // Keys typed while a run holds the loop (their places in RunKeys), reaching the window after it.
    std::vector<int> typed;
};

const QStyle::SubControl BarParts[] = { QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
    QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSubPage };

QString describe(const Step &s, const std::function<QString(const QString &)> &title)
{
    const QString w = s.window.isEmpty() ? QString() : title(s.window);
    QStringList posted;
    for (const Step &p : s.posted)
        posted << describe(p, title);
    switch (s.kind) {
    case Kind::Menu:
        return QStringLiteral("%1 from the menu by the %2").arg(w, s.way == 0 ? QStringLiteral("pointer") : QStringLiteral("keys"));
    case Kind::MainMinimise:
        return QStringLiteral("main window minimised and restored by %1")
            .arg(s.way == 0 ? QStringLiteral("showing it") : QStringLiteral("its state"));
    case Kind::CtrlF6:
        return QStringLiteral("Ctrl+F6");
    case Kind::CtrlShiftF6:
        return QStringLiteral("Ctrl+Shift+F6");
    case Kind::Run: {
        static const char *answers[] = { "Enter", "Esc", "a click on its button" };
        QString text = QStringLiteral("run %1 by its %2").arg(w, s.control);
        const qsizetype first = qsizetype(s.firstTurn);
        if (first > 0)
            text += QStringLiteral(", at its first turn: ") + posted.mid(0, first).join(QStringLiteral("; "));
        if (posted.size() > first)
            text += QStringLiteral(", at a later turn: ") + posted.mid(first).join(QStringLiteral("; "));
        if (!s.typed.empty()) {
            QStringList typed;
            for (int k : s.typed)
                typed << QLatin1String(RunKeys[k].name);
            text += QStringLiteral(", typed while it holds: ") + typed.join(QStringLiteral(", "));
        }
        return text + QStringLiteral(" (a box answered by %1)").arg(QLatin1String(answers[s.way % 3]));
    }
    case Kind::Key:
        return QLatin1String(RunKeys[s.way % RunKeyCount].name);
    case Kind::RunClick:
        return QStringLiteral("click %1 in %2").arg(s.control, w);
    case Kind::Wheel:
        return QStringLiteral("a wheel turn %1 over %2 in %3").arg(s.back ? QStringLiteral("up") : QStringLiteral("down"), s.control, w);
    case Kind::SystemMenu:
        return QStringLiteral("open the system menu of %1 by its title icon").arg(w);
    case Kind::Popup:
        return QStringLiteral("open the drop-down of %1 in %2, then %3, then close it by %4")
            .arg(s.control, w, posted.value(0), s.way == 0 ? QStringLiteral("Esc") : QStringLiteral("a pick"));
    case Kind::PressOutside:
        return QStringLiteral("a press on the title of %1").arg(w);
    case Kind::ScrolledTab: {
        static const char *parts[] = { "arrow on", "arrow back", "track on", "track back" };
        const QString there = s.back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
        const QString back = s.back ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
        QString text = QStringLiteral("click the %1 of %2's %3 scroll bar, then %4 × %5")
                           .arg(QLatin1String(parts[s.part % 4]), w,
                               s.part < 4 ? QStringLiteral("vertical") : QStringLiteral("horizontal"), there)
                           .arg(s.count);
        return s.way > 0 ? text + QStringLiteral(", %1 × %2").arg(back).arg(s.way) : text;
    }
    case Kind::CloseTitle:
        return QStringLiteral("close %1 by its title's ×").arg(w);
    case Kind::CloseMenuBar:
        return QStringLiteral("close the active window by the menu bar's ×");
    case Kind::CloseCtrlF4:
        return QStringLiteral("Ctrl+F4");
    case Kind::CloseCtrlW:
        return QStringLiteral("Ctrl+W");
    case Kind::MaximiseTitleButton:
        return QStringLiteral("maximise %1 by its title button").arg(w);
    case Kind::MaximiseDoubleClick:
        return QStringLiteral("maximise %1 by a double click on its title").arg(w);
    case Kind::RestoreMenuBar:
        return QStringLiteral("restore the active window by the menu bar's button");
    case Kind::RestoreDoubleClick:
        return QStringLiteral("restore minimised %1 by a double click on its title").arg(w);
    case Kind::RestoreTitleButton:
        return QStringLiteral("restore minimised %1 by its restore button").arg(w);
    case Kind::MinimiseTitleButton:
        return QStringLiteral("minimise %1 by its title button").arg(w);
    case Kind::MinimiseMenuBar:
        return QStringLiteral("minimise the active window by the menu bar's button");
    case Kind::TitleClick:
        return QStringLiteral("click the title of %1").arg(w);
    case Kind::GroundClick:
        return QStringLiteral("click the ground of %1").arg(w);
    case Kind::CtrlTab:
        return QStringLiteral("Ctrl+Tab");
    case Kind::CtrlShiftTab:
        return QStringLiteral("Ctrl+Shift+Tab");
    case Kind::ClickControl:
        return QStringLiteral("click %1 in %2").arg(s.control, w);
    case Kind::Tab:
        return QStringLiteral("Tab");
    case Kind::ShiftTab:
        return QStringLiteral("Shift+Tab");
    case Kind::ScrollBar: {
        static const char *parts[] = { "arrow on", "arrow back", "track on", "track back" };
        return QStringLiteral("click the %1 of %2's %3 scroll bar")
            .arg(QLatin1String(parts[s.part % 4]), w,
                s.part < 4 ? QStringLiteral("vertical") : QStringLiteral("horizontal"));
    }
    case Kind::MainResize:
        return QStringLiteral("main window resized to %1 × %2").arg(s.size.width()).arg(s.size.height());
    case Kind::MainMaximise:
        return QStringLiteral("main window maximised");
    case Kind::MainRestore:
        return QStringLiteral("main window restored");
    }
    return {};
}

State stateOf(const QMdiSubWindow *sub)
{
    return sub->isMinimized() ? State::Minimised : sub->isMaximized() ? State::Maximised : State::Restored;
}

// Where the keys rest in a child while the control it keeps cannot take the focus.
const QString RestPoint = QStringLiteral("FocusRest");

// The name of the control of `w` that has the focus: the nearest named widget from the focus up, Qt's
// own inner parts passed over; the rest point of its child; "(none)" when the focus is outside them.
QString focusIn(const QWidget *w)
{
    const QWidget *f = QApplication::focusWidget();
    const QWidget *sub = w->parentWidget();
    if (f && f->objectName() == RestPoint && sub && sub->isAncestorOf(f))
        return RestPoint;
    if (!f || !w->isAncestorOf(f))
        return QStringLiteral("(none)");
    for (; f && f != w; f = f->parentWidget()) {
        if (!f->objectName().isEmpty() && !f->objectName().startsWith(QLatin1String("qt_")))
            return f->objectName();
    }
    return QStringLiteral("(the window)");
}

// The name of a control of `w` as focusIn tells it; "(none)" for none.
QString nameIn(const QWidget *w, const QWidget *c)
{
    if (!c || !w->isAncestorOf(c))
        return QStringLiteral("(none)");
    for (; c && c != w; c = c->parentWidget()) {
        if (!c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
            return c->objectName();
    }
    return QStringLiteral("(the window)");
}

// The controls of the window its floating panels lie over as they stand now, by name: they take no
// focus meanwhile.
QStringList coveredIn(const QWidget *w)
{
    QStringList out;
    for (const plat::FloatingCover *cover : w->findChildren<plat::FloatingCover *>()) {
        for (const QWidget *c : cover->covered())
            out << nameIn(w, c);
    }
    return out;
}

// The window's chain of focus as it stands: each control of it by name (Qt's inner parts counted as
// the control they lie in), where Tab stops as Qt's own Tab goes (a control a floating panel covers
// for the moment as where it stops uncovered), what it lies in and what hides it.
QList<area::TabPlace> chainOf(const QWidget *w)
{
    const QStringList covered = coveredIn(w);
    QList<area::TabPlace> out;
    for (QWidget *c = w->nextInFocusChain(); c != w; c = c->nextInFocusChain()) {
        if (!w->isAncestorOf(c))
            continue;
        QWidget *proxy = c->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        // A part whose focus goes to the box around it is that box's.
        if (proxy && proxy->isAncestorOf(c))
            continue;
        area::TabPlace place;
        place.name = nameIn(w, c);
        const QWidget *taker = proxy ? proxy : c;
        place.stops = taker->isEnabled()
            && ((taker->focusPolicy() & Qt::TabFocus) == Qt::TabFocus || covered.contains(place.name));
        place.enabled = c->isEnabled();
        for (const QWidget *p = c; p && p != w; p = p->parentWidget()) {
            const QString name = p == c ? place.name : p->objectName();
            if (p != c && !name.isEmpty())
                place.within << name;
            // A page of a tab box has no name: hidden, it stays so.
            if (p->isHidden())
                place.hiddenBy << (name.isEmpty() ? QStringLiteral("(a widget without a name)") : name);
        }
        if (!out.isEmpty() && out.last().name == place.name) {
            out.last().stops = out.last().stops || place.stops;
            continue;
        }
        out << place;
    }
    return out;
}

// The conditions a window's controls hold: boxes ticked, items chosen, texts, dates and options.
QString conditionsOf(const QWidget *w)
{
    QStringList out;
    for (const QWidget *c : w->findChildren<QWidget *>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (const auto *b = qobject_cast<const QAbstractButton *>(c); b && b->isCheckable())
            out << QStringLiteral("%1=%2").arg(name).arg(b->isChecked());
        else if (const auto *tree = qobject_cast<const plat::CheckTree *>(c)) {
            QStringList ticked;
            for (int i = 1; i <= tree->count(); ++i) {
                if (tree->node(i).checked())
                    ticked << tree->node(i).key();
            }
            out << QStringLiteral("%1=[%2]").arg(name, ticked.join(QLatin1Char(',')));
        } else if (const auto *list = qobject_cast<const plat::ListBox *>(c)) {
            QStringList chosen;
            for (int i = 0; i < list->listCount(); ++i) {
                if (list->selected(i))
                    chosen << QString::number(i);
            }
            out << QStringLiteral("%1=[%2]").arg(name, chosen.join(QLatin1Char(',')));
        } else if (const auto *combo = qobject_cast<const QComboBox *>(c)) {
            // A box one types into shows its text only: whether the text is one of its items is not seen.
            if (combo->isEditable())
                out << QStringLiteral("%1=%2").arg(name, combo->currentText());
            else
                out << QStringLiteral("%1=%2:%3").arg(name).arg(combo->currentIndex()).arg(combo->currentText());
        }
        else if (const auto *date = qobject_cast<const QAbstractSpinBox *>(c))
            out << QStringLiteral("%1=%2").arg(name, date->text());
        else if (const auto *edit = qobject_cast<const QLineEdit *>(c))
            out << QStringLiteral("%1=%2").arg(name, edit->text());
    }
    out.sort();
    return out.join(QLatin1Char(' '));
}

// What differs between two readings of conditionsOf, for a failure.
QString changed(const QString &before, const QString &after)
{
    const QStringList was = before.split(QLatin1Char(' '));
    QStringList out;
    for (const QString &now : after.split(QLatin1Char(' '))) {
        if (!was.contains(now))
            out << now;
    }
    return out.join(QLatin1Char(' '));
}

// The report window a popup (a calendar, a drop-down list) opened from, or null.
plat::ReportWindow *ownerOf(QWidget *popup)
{
    for (QObject *o = popup; o; o = o->parent()) {
        if (auto *w = qobject_cast<plat::ReportWindow *>(o))
            return w;
    }
    return nullptr;
}

// The controls of a window whose drop-down a click opens: date boxes with a calendar and lists.
QStringList popupControls(plat::ReportWindow *w)
{
    QStringList out;
    for (QWidget *c : w->findChildren<QWidget *>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || c->window() != w->window())
            continue;
        const auto *date = qobject_cast<plat::DatePicker *>(c);
        if (((date && date->calendarPopup()) || qobject_cast<QComboBox *>(c)) && !out.contains(name))
            out << name;
    }
    out.sort();
    return out;
}

// Where the focus is, in words, for a failure.
QString focusText()
{
    const QWidget *f = QApplication::focusWidget();
    if (!f)
        return QStringLiteral("nowhere");
    QStringList chain;
    for (; f; f = f->parentWidget()) {
        if (!f->objectName().isEmpty() && !f->objectName().startsWith(QLatin1String("qt_")))
            chain << f->objectName();
        if (chain.size() == 2)
            break;
    }
    return chain.join(QStringLiteral(" in "));
}

// The controls of a window a click focuses: boxes one types into, lists and trees. Sorted, so that a
// seed draws the same ones.
QStringList clickableControls(plat::ReportWindow *w)
{
    QStringList out;
    for (QWidget *c : w->findChildren<QWidget *>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || c->window() != w->window())
            continue;
        const QWidget *parent = c->parentWidget();
        const bool inner = qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent);
        const bool box = qobject_cast<QAbstractSpinBox *>(c) || (qobject_cast<QLineEdit *>(c) && !inner);
        const bool list = qobject_cast<QAbstractItemView *>(c) != nullptr;
        if ((box || list) && (c->focusPolicy() & Qt::ClickFocus) && !out.contains(name))
            out << name;
    }
    out.sort();
    return out;
}

QString panelOf(plat::ReportWindow *w)
{
    QStringList names;
    for (plat::ScrollingPanel *p : w->findChildren<plat::ScrollingPanel *>())
        names << p->objectName();
    names.sort();
    return names.value(0);
}

// What the main window tells with that child active.
QString toldWithActive(const QString &title, State state) { return toldWith(title, state == State::Maximised); }

QString rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString sizeText(const QSize &s) { return QStringLiteral("%1×%2").arg(s.width()).arg(s.height()); }

// What the test saw of a window before a step.
struct Seen
{
    State state = State::Restored;
    QSize size; // of the report window
    QPoint scroll; // of its panel
    QSize view; // its panel's view
    bool panelShown = false;
};

// The part of a window where its panel's kept control may stand cut: the user scrolled the panel, or
// clicked the control where it stood cut; until the view changes size.
struct CutLeave
{
    bool allowed = false;
    QSize view;
};

// The least room the area had (without scroll bars) at the resizes a child took while restored, while it
// is installed: the area it was cut to, or restored in; none while it took no resize restored. A child
// kept maximised or minimised is not cut, whatever the area does meanwhile.
class RestoredRoom : public QObject
{
public:
    RestoredRoom(QMdiSubWindow *sub, const QMdiArea *area)
        : m_sub(sub)
        , m_area(area)
        , m_state(sub->windowState())
    {
        sub->installEventFilter(this);
    }
    ~RestoredRoom() override
    {
        if (m_sub)
            m_sub->removeEventFilter(this);
    }
    std::optional<QSize> least;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The state as its changes tell it: a maximised child the area resizes shows no maximised state
        // while the resize reaches it, until the child puts it back.
        if (e->type() == QEvent::WindowStateChange && m_sub)
            m_state = m_sub->windowState();
        if (e->type() == QEvent::Resize && m_area && !(m_state & (Qt::WindowMaximized | Qt::WindowMinimized))) {
            const QSize room = m_area->maximumViewportSize();
            least = least ? least->boundedTo(room) : room;
        }
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_sub;
    QPointer<const QMdiArea> m_area;
    Qt::WindowStates m_state;
};

// Answers every message box the program shows while it lives, once the window system shows it, through
// the box's own window: Enter, Esc, or a click on its first button.
class BoxAnswer
{
public:
    explicit BoxAnswer(int way)
        : m_way(way)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { answerShown(); });
        m_timer.start();
    }
    const QStringList &texts() const { return m_texts; }

private:
    void answerShown()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed()
            || m_answered.contains(box))
            return;
        m_answered << box;
        m_texts << box->text();
        QWindow *top = box->windowHandle();
        if (m_way == 0) {
            QTest::keyClick(top, Qt::Key_Return);
        } else if (m_way == 1) {
            QTest::keyClick(top, Qt::Key_Escape);
        } else if (QAbstractButton *button = box->buttons().value(0)) {
            hand::Click(button, button->rect().center()).click();
        }
    }

    QTimer m_timer;
    int m_way;
    QList<QPointer<QMessageBox>> m_answered;
    QStringList m_texts;
};

// Where a click taken while a run went on went, as the user saw it: the control it focused (by name) and
// whether it asked the window to close (its 退出).
struct ClickWent
{
    QString focused;
    bool closes = false;
    bool cut = false; // the control focused stood cut by its panel's view
};

// Keys typed while a run holds the message loop: the window system keeps them until the loop turns
// again and then hands them to the window, each press and release, as they are posted here. `arrived`
// is told as each press reaches the window.
class TypedAhead : public QObject
{
public:
    TypedAhead(QWindow *window, const std::vector<int> &keys, std::function<void()> arrived)
        : m_window(window)
        , m_keys(keys)
        , m_arrived(std::move(arrived))
    {
        window->installEventFilter(this);
    }
    void post()
    {
        if (m_posted)
            return;
        m_posted = true;
        for (int k : m_keys) {
            const RunKey &key = RunKeys[k];
            const QString text = QString::fromLatin1(key.text);
            QCoreApplication::postEvent(m_window, new Typed(QEvent::KeyPress, key.key, key.modifiers, text));
            QCoreApplication::postEvent(m_window, new Typed(QEvent::KeyRelease, key.key, key.modifiers, text));
        }
    }
    size_t count() const { return m_keys.size(); }
    // Every key posted has reached the window.
    bool delivered() const { return m_keys.empty() || (m_posted && m_seen == 2 * m_keys.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && dynamic_cast<const Typed *>(event)) {
            ++m_seen;
            if (event->type() == QEvent::KeyPress)
                m_arrived();
        }
        return false;
    }

private:
    class Typed : public QKeyEvent
    {
    public:
        using QKeyEvent::QKeyEvent;
    };

    QPointer<QWindow> m_window;
    std::vector<int> m_keys;
    std::function<void()> m_arrived;
    bool m_posted = false;
    size_t m_seen = 0;
};

class Sequence
{
public:
    Sequence(shell::MDIForm1 &main, const LoginSet &set, quint32 seed, std::optional<plat::MsgBoxRecorder> &boxes)
        : m_main(main)
        , m_set(set)
        , m_seed(seed)
        , m_rng(seed)
        , m_boxes(boxes)
        , m_goOn(qEnvironmentVariableIntValue("ORV_SEQUENCE_GO_ON") != 0)
        , m_trace(qEnvironmentVariableIntValue("ORV_SEQUENCE_TRACE") != 0)
    {
    }

    QSize drawMainSize()
    {
        std::uniform_int_distribution<int> w(800, 1024), h(575, 768);
        const int width = w(m_rng);
        return QSize(width, h(m_rng));
    }

    // Runs the steps; the failures, empty when every step did what the model says.
    QStringList run()
    {
        const int count = std::uniform_int_distribution<int>(30, 50)(m_rng);
        for (int i = 0; i < count; ++i) {
            const Step step = draw();
            m_steps << describe(step, [this](const QString &n) { return titleOf(n); });
            const QStringList faults = perform(step);
            if (faults.isEmpty())
                continue;
            const QString at = QStringLiteral("%1 seed %2, step %3 (%4)")
                                   .arg(QLatin1String(m_set.label))
                                   .arg(m_seed)
                                   .arg(i + 1)
                                   .arg(m_steps.last());
            for (const QString &f : faults) {
                m_failures << at + QStringLiteral(": ") + f;
                if (m_goOn)
                    qWarning().noquote() << QStringLiteral("SEQFAIL|%1|%2|%3|%4|%5")
                                                .arg(QLatin1String(m_set.label))
                                                .arg(m_seed)
                                                .arg(i + 1)
                                                .arg(m_steps.last(), f);
            }
            if (!m_goOn)
                break;
            takeOver();
        }
        return m_failures;
    }

    QString stepList() const
    {
        QStringList out;
        for (qsizetype i = 0; i < m_steps.size(); ++i)
            out << QStringLiteral("  %1. %2").arg(i + 1).arg(m_steps.at(i));
        return out.join(QLatin1Char('\n'));
    }

    void setMain(const QSize &size)
    {
        m_mainSize = size;
        m_mainMaximised = false;
    }

private:
    // ---- the program's side ----

    plat::ReportWindow *windowOf(const QString &name) const
    {
        for (plat::ReportWindow *w : m_main.childWindows()) {
            if (w->objectName() == name)
                return w;
        }
        return nullptr;
    }

    QMdiSubWindow *subOf(const QString &name) const
    {
        plat::ReportWindow *w = windowOf(name);
        return w ? w->subWindow() : nullptr;
    }

    QString titleOf(const QString &name)
    {
        if (!m_titles.contains(name)) {
            if (plat::ReportWindow *w = windowOf(name))
                m_titles[name] = w->windowTitle();
            else if (const shell::ReportEntry *e = shell::ReportRegistry::find(name))
                return e->caption;
        }
        return m_titles.value(name, name);
    }

    QString liveActive() const
    {
        plat::ReportWindow *w = m_main.activeChild();
        return w ? w->objectName() : QString();
    }

    QWidget *viewport() const { return m_main.mdiArea()->viewport(); }

    // A point of a child, in its coordinates, that no window above it covers and the area shows.
    bool uncovered(const QMdiSubWindow *sub, QPoint p) const
    {
        const QPoint at = sub->mapTo(viewport(), p);
        if (!viewport()->rect().contains(at))
            return false;
        const QList<QMdiSubWindow *> stack = m_main.mdiArea()->subWindowList(QMdiArea::StackingOrder);
        for (qsizetype i = stack.indexOf(const_cast<QMdiSubWindow *>(sub)) + 1; i < stack.size(); ++i) {
            if (stack.at(i)->isVisible() && stack.at(i)->geometry().contains(at))
                return false;
        }
        return true;
    }

    // A shown point of a part of a child's title bar that hits that part, scanned from its middle row;
    // none when all is covered.
    std::optional<QPoint> shownPointOf(const QMdiSubWindow *sub, QStyle::SubControl part) const
    {
        const QRect r = titleBarRect(sub, part);
        if (r.isEmpty())
            return std::nullopt;
        const auto fits = [&](QPoint p) { return uncovered(sub, p) && hitsTitleBarPart(sub, p, part); };
        if (fits(r.center()))
            return r.center();
        for (int y : { r.center().y(), r.top() + 2, r.bottom() - 2 }) {
            for (int x = r.left() + 2; x <= r.right() - 2; x += 4) {
                if (fits(QPoint(x, y)))
                    return QPoint(x, y);
            }
        }
        return std::nullopt;
    }

    // Every maximised child fills the area and every minimised one lies in it: the area's own
    // arranging after a resize is done.
    bool areaSettled() const
    {
        const QRect area = viewport()->rect();
        for (QMdiSubWindow *sub : m_main.mdiArea()->subWindowList()) {
            if (!sub->isVisible())
                continue;
            if (sub->isMaximized() && !sub->isMinimized() && sub->geometry() != area)
                return false;
            if (sub->isMinimized() && !area.contains(sub->geometry()))
                return false;
        }
        return true;
    }

    bool settle() { return waitfor::until([this] { return areaSettled(); }) && waitfor::idle(); }

    QWindow *handle() const { return m_main.windowHandle(); }
    // The top-level window the keys reach: an open popup (a menu, a drop-down) holds the keyboard, as
    // the window system gives it a popup; else the main window.
    QWidget *keyWidget() const
    {
        QWidget *popup = QApplication::activePopupWidget();
        return popup && popup->windowHandle() ? popup : &m_main;
    }
    QWindow *keys() const { return keyWidget()->windowHandle(); }

    // ---- drawing a step from the model ----

    Step draw()
    {
        std::vector<std::pair<double, Step>> c;
        auto add = [&](double weight, Step s) { c.emplace_back(weight, std::move(s)); };
        const QString active = m_model.active();
        const area::Child *a = m_model.find(active);

        for (const QString &name : m_set.windows) {
            const bool open = m_model.isOpen(name);
            add(!open ? 0.6 : name == active ? 0.1 : 0.3, { Kind::Menu, name });
        }
        if (a) {
            add(0.2, { Kind::CloseCtrlF4 });
            add(0.2, { Kind::CloseCtrlW });
            if (a->state == State::Maximised) {
                add(0.3, { Kind::CloseMenuBar });
                add(0.6, { Kind::RestoreMenuBar });
                add(0.5, { Kind::MinimiseMenuBar });
            }
            if (a->state != State::Minimised) {
                for (const QString &control : a->controls)
                    add(1.5 / a->controls.size(), { Kind::ClickControl, active, control });
                add(0.6, { Kind::Tab });
                add(0.4, { Kind::ShiftTab });
                add(0.2, { Kind::GroundClick, active });
                if (!a->panel.isEmpty()) {
                    for (int part = 0; part < 8; ++part)
                        add(1.0 / 8, { Kind::ScrollBar, active, {}, part });
                }
            }
        }
        if (m_model.children().size() >= 2) {
            add(0.6, { Kind::CtrlTab });
            add(0.4, { Kind::CtrlShiftTab });
            add(0.3, { Kind::CtrlF6 });
            add(0.2, { Kind::CtrlShiftF6 });
        }
        if (a && a->state != State::Minimised) {
            if (const RunButton *r = runButtonOf(active))
                add(r->turnsLoop ? 1.5 : 0.8, { Kind::Run, active, r->button });
            for (const QString &control : a->popups)
                add(0.6 / a->popups.size(), { Kind::Popup, active, control });
            if (!a->panel.isEmpty()) {
                for (int part = 0; part < 8; ++part)
                    add(0.5 / 8, { Kind::ScrolledTab, active, {}, part });
            }
        }
        add(0.25, { Kind::MainMinimise });
        const QStringList &stack = m_model.stacking();
        for (qsizetype i = 0; i < stack.size(); ++i) {
            const QString &name = stack.at(i);
            const area::Child *w = m_model.find(name);
            // A maximised window above hides it.
            bool hidden = false;
            for (qsizetype j = i + 1; j < stack.size(); ++j)
                hidden = hidden || m_model.find(stack.at(j))->state == State::Maximised;
            if (hidden)
                continue;
            const bool keeps = m_model.activationKeepsState(name);
            if (w->state == State::Restored) {
                if (name != active) {
                    add(0.4, { Kind::TitleClick, name });
                    add(0.4, { Kind::GroundClick, name });
                }
                if (keeps) {
                    add(0.4, { Kind::MaximiseTitleButton, name });
                    add(0.3, { Kind::MaximiseDoubleClick, name });
                    add(0.4, { Kind::MinimiseTitleButton, name });
                    add(0.2, { Kind::CloseTitle, name });
                }
            } else if (w->state == State::Minimised) {
                add(0.3, { Kind::TitleClick, name });
                add(0.3, { Kind::RestoreDoubleClick, name });
                add(0.4, { Kind::RestoreTitleButton, name });
                add(0.15, { Kind::CloseTitle, name });
            }
        }
        if (m_mainMaximised) {
            add(0.4, { Kind::MainRestore });
        } else {
            Step resize { Kind::MainResize };
            do
                resize.size = drawMainSize();
            while (resize.size == m_mainSize);
            add(0.5, resize);
            add(0.2, { Kind::MainMaximise });
        }

        std::vector<double> weights;
        for (const auto &p : c)
            weights.push_back(p.first);
        std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
        return dress(c.at(pick(m_rng)).second);
    }

    int drawInt(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_rng); }

    // The ways a drawn step is taken, and what is done while it goes on.
    Step dress(Step s)
    {
        switch (s.kind) {
        case Kind::Menu:
        case Kind::MainMinimise:
            s.way = drawInt(0, 1);
            break;
        case Kind::ScrolledTab:
            s.count = drawInt(1, 3);
            s.back = drawInt(0, 1) == 1;
            // Then as many the other way, back across the edge it left by.
            s.way = drawInt(0, 2);
            break;
        case Kind::Run: {
            s.way = drawInt(0, 2);
            const RunButton *run = runButtonOf(s.window);
            // Typed ahead while it holds: Enter or Space, then Tab or Shift+Tab, which the model follows
            // on the button given back.
            if (run && holdsLoop(*run) && drawInt(0, 1) == 1) {
                for (int i = drawInt(0, 2); i > 0; --i)
                    s.typed.push_back(drawInt(0, 1) == 0 ? KeyEnter : KeySpace);
                if (s.typed.empty() || drawInt(0, 1) == 1)
                    s.typed.push_back(drawInt(0, 1) == 0 ? KeyTab : KeyBacktab);
            }
            if (!run || !run->turnsLoop || !s.typed.empty())
                break;
            // Drawn from the model as each earlier one leaves it; nothing after a menu left open.
            const area::Model kept = m_model;
            const int first = drawInt(0, 2);
            const int n = first + drawInt(0, 2);
            for (int i = 0; i < n; ++i) {
                if (!s.posted.empty() && s.posted.back().kind == Kind::SystemMenu)
                    break;
                s.posted.push_back(drawRunStep(s.window, i == n - 1));
                s.firstTurn += i < first ? 1 : 0;
                follow(s.posted.back());
            }
            m_model = kept;
            break;
        }
        case Kind::Popup:
            s.way = drawInt(0, 1);
            s.posted.push_back(drawWindowAction(true, true));
            break;
        default:
            break;
        }
        return s;
    }

    // A step taken while a run goes on: while its window is the one shown active, a key or its system
    // menu as often as a window action.
    Step drawRunStep(const QString &window, bool mayClose)
    {
        const area::Child *a = m_model.find(m_model.active());
        if (a && a->name == window && a->state != State::Minimised) {
            const int pick = drawInt(0, 11);
            if (pick < 5) {
                Step key { Kind::Key, window };
                key.way = drawInt(0, RunKeyCount - 1);
                return key;
            }
            if (pick == 5)
                return { Kind::SystemMenu, window };
            // 退出 (when the click may close the window), the run button, or a control the user can
            // focus by a click.
            QStringList targets = a->controls;
            const RunButton *run = runButtonOf(window);
            if (run)
                targets << run->button;
            if (mayClose)
                targets << ExitCaption;
            if (pick == 6 || pick == 7) {
                Step click { Kind::RunClick, window, targets.at(drawInt(0, int(targets.size()) - 1)) };
                return click;
            }
            if (pick == 8) {
                QStringList under = a->controls + a->popups;
                if (!a->panel.isEmpty())
                    under << a->panel;
                if (!under.isEmpty()) {
                    Step wheel { Kind::Wheel, window, under.at(drawInt(0, int(under.size()) - 1)) };
                    wheel.back = drawInt(0, 1) == 1;
                    return wheel;
                }
            }
        }
        return drawWindowAction(mayClose, false);
    }

    // A step that changes or closes the active window, by the keys, a click or the menu; over a
    // drop-down, the window keys or a press outside it.
    Step drawWindowAction(bool mayClose, bool overPopup)
    {
        std::vector<std::pair<double, Step>> c;
        auto add = [&](double weight, Step s) { c.emplace_back(weight, std::move(s)); };
        const QString active = m_model.active();
        const area::Child *a = m_model.find(active);
        add(0.6, { Kind::CtrlTab });
        add(0.4, { Kind::CtrlShiftTab });
        add(0.3, { Kind::CtrlF6 });
        add(0.3, { Kind::CtrlShiftF6 });
        if (mayClose) {
            add(0.3, { Kind::CloseCtrlF4 });
            add(overPopup ? 0.3 : 0.0, { Kind::CloseCtrlW });
        }
        const QStringList &stack = m_model.stacking();
        for (qsizetype i = 0; i < stack.size(); ++i) {
            bool hidden = false;
            for (qsizetype j = i + 1; j < stack.size(); ++j)
                hidden = hidden || m_model.find(stack.at(j))->state == State::Maximised;
            if (!hidden && stack.at(i) != active)
                add(0.4, { overPopup ? Kind::PressOutside : Kind::TitleClick, stack.at(i) });
        }
        if (overPopup)
            add(0.3, { Kind::PressOutside, active });
        if (!overPopup) {
            if (a && a->state == State::Maximised)
                add(0.4, { Kind::MinimiseMenuBar });
            for (const area::Child &other : m_model.children()) {
                if (other.name != active)
                    add(0.3, { Kind::Menu, other.name });
            }
        }
        std::vector<double> weights;
        for (const auto &p : c)
            weights.push_back(p.first);
        std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
        Step s = c.at(pick(m_rng)).second;
        if (s.kind == Kind::Menu)
            s.way = drawInt(0, 1);
        return s;
    }

    // ---- performing it ----

    // What the step did: empty when it was done; else why it could not be, and the model is left.
    QString act(const Step &s)
    {
        QMdiSubWindow *sub = s.window.isEmpty() ? nullptr : subOf(s.window);
        if (!s.window.isEmpty() && !sub && s.kind != Kind::Menu)
            return QStringLiteral("the window is not open");
        auto titleClick = [&](QStyle::SubControl part, bool twice, bool whole) -> QString {
            if (!waitTitleBarLaidOut(sub))
                return QStringLiteral("its title bar was not laid out");
            const QRect r = titleBarRect(sub, part);
            std::optional<QPoint> at = whole ? (uncovered(sub, r.center()) ? std::optional(r.center()) : std::nullopt)
                                             : shownPointOf(sub, part);
            if (!at)
                return QStringLiteral("covered");
            if (twice)
                hand::Click(sub, *at).doubleClick();
            else
                hand::Click(sub, *at).click();
            return {};
        };
        auto menuBar = [&](QStyle::SubControl part) -> QString {
            QWidget *buttons = menuBarButtons(m_main);
            if (!buttons)
                return QStringLiteral("no buttons in the menu bar");
            menuBarButton(buttons, part).click();
            return {};
        };
        switch (s.kind) {
        case Kind::Menu: {
            QAction *entry = m_main.entry(s.window);
            if (!entry || !entry->isEnabled())
                return QStringLiteral("no entry");
            const bool opening = !sub;
            if (const QString how = chooseFromMenu(entry, s.way); !how.isEmpty())
                return how;
            if (!opening)
                return {};
            if (!waitfor::until([&] { return windowOf(s.window) != nullptr; }) || !settle())
                return QStringLiteral("did not open");
            return setConditions(windowOf(s.window));
        }
        case Kind::CloseTitle:
            return titleClick(QStyle::SC_TitleBarCloseButton, false, true);
        case Kind::CloseMenuBar:
            return menuBar(QStyle::SC_MdiCloseButton);
        case Kind::CloseCtrlF4:
            QTest::keyClick(keys(), Qt::Key_F4, Qt::ControlModifier);
            return {};
        case Kind::CloseCtrlW:
            // With the text a keyboard gives it, a control character: QTest's own "w" would be typed
            // into an open calendar as a date.
            QTest::sendKeyEvent(QTest::Click, keys(), Qt::Key_W, QString(QChar(0x17)), Qt::ControlModifier);
            return {};
        case Kind::MaximiseTitleButton:
            return titleClick(QStyle::SC_TitleBarMaxButton, false, true);
        case Kind::MaximiseDoubleClick:
            return titleClick(QStyle::SC_TitleBarLabel, true, false);
        case Kind::RestoreMenuBar:
            return menuBar(QStyle::SC_MdiNormalButton);
        case Kind::RestoreDoubleClick:
            return titleClick(QStyle::SC_TitleBarLabel, true, false);
        case Kind::RestoreTitleButton:
            return titleClick(QStyle::SC_TitleBarNormalButton, false, true);
        case Kind::MinimiseTitleButton:
            return titleClick(QStyle::SC_TitleBarMinButton, false, true);
        case Kind::MinimiseMenuBar:
            return menuBar(QStyle::SC_MdiMinButton);
        case Kind::TitleClick:
            return titleClick(QStyle::SC_TitleBarLabel, false, false);
        case Kind::GroundClick: {
            plat::ReportWindow *w = windowOf(s.window);
            if (!w->isVisible())
                return QStringLiteral("not shown");
            for (int y = 6; y < w->height() - 6; y += 9) {
                for (int x = 6; x < w->width() - 6; x += 9) {
                    if (!w->childAt(x, y) && uncovered(sub, w->mapTo(sub, QPoint(x, y)))) {
                        hand::Click(w, QPoint(x, y)).click();
                        return {};
                    }
                }
            }
            return QStringLiteral("no ground shows");
        }
        case Kind::CtrlTab:
        case Kind::CtrlShiftTab:
            hand::ctrlTab(keyWidget(), s.kind == Kind::CtrlShiftTab);
            return {};
        case Kind::ClickControl: {
            plat::ReportWindow *w = windowOf(s.window);
            auto *c = control<QWidget>(w, s.control);
            QPoint at;
            if (const QString why = clickPoint(w, c, c->rect(), at); !why.isEmpty())
                return why;
            m_clickedCut = !wholeIn(w, c);
            m_clickedEntries.reset();
            if (auto *entries = qobject_cast<QAbstractItemView *>(c)) {
                // A list or tree clicked at the foot of what shows of it, on the entry its own edge may cut.
                const QRect seen(entries->viewport()->mapTo(c, QPoint()), entries->viewport()->size());
                QPoint low;
                if (clickPoint(w, c, seen.adjusted(0, std::max(0, seen.height() - 8), 0, 0), low).isEmpty())
                    at = low;
                m_clickedEntries = scrollOf(entries);
            }
            hand::Click(c, at).click();
            return {};
        }
        case Kind::Run:
            return run(s);
        case Kind::Key: {
            const RunKey &key = RunKeys[s.way % RunKeyCount];
            QTest::keyClick(keys(), key.key, key.modifiers);
            return {};
        }
        case Kind::RunClick: {
            plat::ReportWindow *w = windowOf(s.window);
            const bool exit = s.control == ExitCaption;
            QWidget *c = exit ? exitButton(w) : w->findChild<QWidget *>(s.control);
            if (!c)
                return QStringLiteral("no control %1").arg(s.control);
            QPoint at;
            if (const QString why = clickPoint(w, c, c->rect(), at, true); !why.isEmpty())
                return why;
            // What the user sees as he clicks: a control shown disabled takes no click.
            if (c->isEnabled()) {
                m_clickWent.closes = exit;
                if (c->focusPolicy() & Qt::ClickFocus) {
                    m_clickWent.focused = nameIn(w, c);
                    m_clickWent.cut = !wholeIn(w, c);
                }
            }
            hand::Click(c, at).click();
            return {};
        }
        case Kind::Wheel: {
            plat::ReportWindow *w = windowOf(s.window);
            QWidget *c = w->findChild<QWidget *>(s.control);
            if (auto *view = dynamic_cast<QAbstractScrollArea *>(c))
                c = view->viewport();
            if (!c)
                return QStringLiteral("no control %1").arg(s.control);
            QPoint at;
            if (const QString why = clickPoint(w, c, c->rect(), at, true); !why.isEmpty())
                return why;
            hand::Click(c, at).wheel(s.back ? 1 : -1);
            return {};
        }
        case Kind::SystemMenu:
            return openSystemMenu(sub);
        case Kind::Popup:
            return popup(s);
        case Kind::PressOutside:
            return pressOutside(s, nullptr);
        case Kind::MainMinimise: {
            QWindow *top = handle();
            const bool maximised = top->windowStates() & Qt::WindowMaximized;
            top->showMinimized();
            if (!waitfor::until([top] { return (top->windowStates() & Qt::WindowMinimized) != 0; }))
                return QStringLiteral("the main window did not minimise");
            // The window system gives the focus to another window while this one is minimised.
            if (!m_elsewhere) {
                m_elsewhere = std::make_unique<QWidget>();
                m_elsewhere->setWindowTitle(QStringLiteral("another program"));
                m_elsewhere->setGeometry(1400, 800, 200, 100);
            }
            m_elsewhere->show();
            m_elsewhere->windowHandle()->requestActivate();
            if (!waitfor::active(m_elsewhere.get()))
                return QStringLiteral("another window did not take the focus");
            if (!waitfor::idle())
                return QStringLiteral("the main window did not settle minimised");
            if (s.way == 0)
                maximised ? top->showMaximized() : top->showNormal();
            else
                top->setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
            if (!waitfor::until([top] { return (top->windowStates() & Qt::WindowMinimized) == 0; }))
                return QStringLiteral("the main window did not come back");
            // The window system gives the restored window the focus.
            top->requestActivate();
            if (!waitfor::active(&m_main))
                return QStringLiteral("the main window did not become active");
            m_elsewhere->hide();
            return {};
        }
        case Kind::CtrlF6:
        case Kind::CtrlShiftF6:
            QTest::keyPress(keys(), Qt::Key_Control);
            QTest::keyClick(keys(), Qt::Key_F6,
                s.kind == Kind::CtrlF6 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyRelease(keys(), Qt::Key_Control);
            return {};
        case Kind::ScrolledTab: {
            Step scroll { Kind::ScrollBar, s.window, {}, s.part };
            if (const QString why = act(scroll); !why.isEmpty())
                return why;
            for (int i = 0; i < s.count + s.way; ++i) {
                if (s.back == (i < s.count))
                    QTest::keyClick(keys(), Qt::Key_Backtab, Qt::ShiftModifier);
                else
                    QTest::keyClick(keys(), Qt::Key_Tab);
            }
            return {};
        }
        case Kind::Tab:
            QTest::keyClick(keys(), Qt::Key_Tab);
            return {};
        case Kind::ShiftTab:
            QTest::keyClick(keys(), Qt::Key_Backtab, Qt::ShiftModifier);
            return {};
        case Kind::ScrollBar: {
            plat::ScrollingPanel *view = panelView(windowOf(s.window));
            if (!view || !view->isVisible())
                return QStringLiteral("no panel shows");
            QScrollBar *bar = s.part < 4 ? view->verticalScrollBar() : view->horizontalScrollBar();
            if (!bar->isVisible())
                return QStringLiteral("no such bar");
            const QRect r = barPart(bar, BarParts[s.part % 4]);
            if (r.width() < 2 || r.height() < 2)
                return QStringLiteral("no such part");
            if (!uncovered(sub, bar->mapTo(sub, r.center())))
                return QStringLiteral("covered");
            hand::Click(bar, r.center()).click();
            return {};
        }
        case Kind::MainResize:
            m_main.resize(s.size);
            return {};
        case Kind::MainMaximise:
            m_main.showMaximized();
            return {};
        case Kind::MainRestore:
            m_main.showNormal();
            return {};
        }
        return QStringLiteral("unknown step");
    }

    // The conditions that give the window's run a result: its "all" boxes ticked by the hand, and the
    // first item of its lists chosen.
    QString setConditions(plat::ReportWindow *w)
    {
        const RunButton *r = runButtonOf(w->objectName());
        if (!r)
            return {};
        if (!settle())
            return QStringLiteral("did not settle");
        for (const QString &name : r->presses) {
            auto *button = control<QAbstractButton>(w, name);
            QPoint at;
            if (clickPoint(w, button, button->rect(), at).isEmpty())
                hand::Click(button, at).click();
            else
                button->click();
            if (!settle())
                return QStringLiteral("did not settle after %1").arg(name);
        }
        for (const QString &name : r->ticks) {
            auto *box = control<QAbstractButton>(w, name);
            QPoint at;
            // One the window shows out of view is ticked through the box itself.
            if (!settle())
                return QStringLiteral("did not settle");
            if (clickPoint(w, box, box->rect(), at).isEmpty()) {
                m_clickedCut = !wholeIn(w, box);
                hand::Click(box, at).click();
            } else {
                box->click();
            }
            if (!waitfor::until([box] { return box->isChecked(); }))
                return QStringLiteral("a click did not tick %1").arg(name);
        }
        for (const QString &name : r->picks) {
            auto *tree = w->findChild<QTreeWidget *>(name);
            if (!tree) {
                control<plat::ComboBox>(w, name)->setListIndex(0);
                continue;
            }
            QTreeWidgetItem *first = tree->topLevelItem(0);
            QPoint at;
            if (!first || !clickPoint(w, tree->viewport(), tree->visualItemRect(first), at).isEmpty())
                return QStringLiteral("the first item of %1 does not show").arg(name);
            hand::Click(tree->viewport(), at).click();
            if (!waitfor::until([tree, first] { return first->isSelected(); }))
                return QStringLiteral("a click did not choose the first item of %1").arg(name);
        }
        if (!r->typed.first.isEmpty())
            control<QLineEdit>(w, r->typed.first)->setText(r->typed.second);
        return {};
    }

    // The system menu of a child opened as a hand does: a click on the icon of its title bar, or on the
    // menu bar's icon while it is maximised.
    QString openSystemMenu(QMdiSubWindow *sub)
    {
        if (sub->isMaximized()) {
            QWidget *icon = sub->maximizedSystemMenuIconWidget();
            if (!icon || !icon->isVisible())
                return QStringLiteral("no icon in the menu bar");
            hand::Click(icon, icon->rect().center()).click();
        } else {
            if (!waitTitleBarLaidOut(sub))
                return QStringLiteral("its title bar was not laid out");
            const QRect r = titleBarRect(sub, QStyle::SC_TitleBarSysMenu);
            if (r.isEmpty() || !uncovered(sub, r.center()))
                return QStringLiteral("covered");
            hand::Click(sub, r.center()).click();
        }
        if (!waitfor::until([sub] { return popupShown(sub->systemMenu()); }))
            return QStringLiteral("its system menu did not open");
        return {};
    }

    // A point of `target` (a part of c, in c's coordinates) to click: shown in the window, its panel's
    // view and the area, and covered by no window; else why there is none.
    QString clickPoint(plat::ReportWindow *w, QWidget *c, const QRect &target, QPoint &at, bool disabledToo = false) const
    {
        if (!c->isVisible() || (!c->isEnabled() && !disabledToo))
            return QStringLiteral("not shown");
        QRect shown = target.intersected(QRect(c->mapFrom(w, QPoint()), w->size()));
        if (auto *view = panelView(w); view && view->panel()->isAncestorOf(c))
            shown = shown.intersected(QRect(c->mapFrom(view->viewport(), QPoint()), view->viewport()->size()));
        shown = shown.intersected(QRect(c->mapFrom(viewport(), QPoint()), viewport()->size()));
        if (shown.width() < 6 || shown.height() < 6)
            return QStringLiteral("not in view");
        at = shown.center();
        // A date box's text, not its arrows.
        if (qobject_cast<QAbstractSpinBox *>(c) && target == c->rect())
            at.setX(shown.left() + std::min(shown.width() / 4, 30));
        if (!uncovered(w->subWindow(), c->mapTo(w->subWindow(), at)))
            return QStringLiteral("covered");
        // A panel of the window's own that lies over it.
        const QWidget *hit = w->childAt(c->mapTo(w, at));
        if (hit != c && !c->isAncestorOf(hit))
            return QStringLiteral("covered");
        return {};
    }

    // The menu bar's menu that holds the entry.
    QMenu *menuHolding(QAction *entry) const
    {
        for (QAction *top : m_main.menuBar()->actions()) {
            if (QMenu *menu = top->menu(); menu && menu->actions().contains(entry))
                return menu;
        }
        return nullptr;
    }

    static bool popupShown(QWidget *popup)
    {
        return popup && QApplication::activePopupWidget() == popup && popup->windowHandle()
            && popup->windowHandle()->isExposed();
    }

    // An entry chosen through the window: by the pointer (its menu's title clicked, then the entry), or
    // by the keys (Alt, the arrows to its menu and down to the entry, Enter), each key looking where the
    // highlight went as an eye does. Empty when chosen, else why not.
    QString chooseFromMenu(QAction *entry, int way)
    {
        QMenu *menu = menuHolding(entry);
        QMenuBar *bar = m_main.menuBar();
        if (!menu)
            return QStringLiteral("the entry is in no menu");
        if (way == 0) {
            if (!hand::chooseByPointer(entry))
                return QStringLiteral("its menu did not open by the pointer");
        } else {
            QTest::keyClick(handle(), Qt::Key_Alt);
            if (!waitfor::until([&] { return bar->activeAction() != nullptr; }))
                return QStringLiteral("Alt did not reach the menu bar");
            for (qsizetype i = 0; i < 2 * bar->actions().size() && bar->activeAction() != menu->menuAction(); ++i)
                QTest::keyClick(keys(), Qt::Key_Right);
            if (bar->activeAction() != menu->menuAction())
                return QStringLiteral("the arrows did not reach its menu");
            QTest::keyClick(keys(), Qt::Key_Down);
            if (!waitfor::until([&] { return popupShown(menu); }))
                return QStringLiteral("its menu did not open by Down");
            for (qsizetype i = 0; i < 2 * menu->actions().size() && menu->activeAction() != entry; ++i)
                QTest::keyClick(keys(), Qt::Key_Down);
            if (menu->activeAction() != entry)
                return QStringLiteral("the arrows did not reach the entry");
            QTest::keyClick(keys(), Qt::Key_Return);
        }
        if (!waitfor::until([&] { return !menu->isVisible(); }))
            return QStringLiteral("its menu stayed open");
        return {};
    }

    // The run button clicked by the pointer, the steps posted before the click taken at the run's first
    // turn of the message loop and the rest at a later one, the keys typed ahead of a held run posted to
    // the window as the window system hands them on once the run lets it, every message box it raises
    // answered through the box's own window, its end waited for, and a menu left open over it closed by
    // Esc.
    QString run(const Step &s)
    {
        QPointer<plat::ReportWindow> w = windowOf(s.window);
        QPointer<QWidget> button = w->findChild<QWidget *>(s.control);
        if (!button)
            return QStringLiteral("no run button %1").arg(s.control);
        QPoint at;
        if (const QString why = clickPoint(w, button, button->rect(), at); !why.isEmpty())
            return why;
        m_clickedCut = !wholeIn(w, button);
        m_runTookFocus = (button->focusPolicy() & Qt::ClickFocus) != 0;
        m_runKept = m_runTookFocus ? s.control : QString();
        m_runConditions = conditionsOf(w);
        // Each run the button starts ends before the button's own signal reaches this connection, made
        // after the window's.
        QObject context;
        int &runsEnded = m_runsEnded;
        if (auto *b = qobject_cast<QAbstractButton *>(button.data()))
            QObject::connect(b, &QAbstractButton::clicked, &context, [&runsEnded] { ++runsEnded; });
        TypedAhead typed(handle(), s.typed, [&] {
            // At a box's own loop the keys go nowhere: the box stands over the window.
            if (QApplication::activeModalWidget())
                m_typedAtBox = true;
            else if (runsEnded == 0)
                m_stepFaults << QStringLiteral("test: a key typed ahead reached the window while its run went on");
        });
        const RunButton *r = runButtonOf(s.window);
        const bool turnsFirst = r && r->turnsLoop;
        // The press runs the events posted so far (QTest turns the loop after each mouse event): the
        // steps are posted after it, so that the run's own first turn takes them.
        const hand::Click click(button, at);
        click.press();
        m_posted = QStringList(qsizetype(s.posted.size()), QStringLiteral("not taken"));
        m_postedClicks = QList<ClickWent>(qsizetype(s.posted.size()));
        // One after the other in one turn: a key the test sends turns the loop itself, and would run the
        // next one in the middle of it. The later ones are posted once the first are taken, so that only a
        // later turn of the run takes them.
        const auto take = [this, w, button, s](size_t from, size_t to, bool first) {
            for (size_t i = from; i < to; ++i) {
                const Step &step = s.posted.at(i);
                if (!button || button->isEnabled()) {
                    if (first)
                        m_stepFaults << QStringLiteral("test: \"%1\" was taken with no run going on")
                                            .arg(describe(step, [this](const QString &n) { return titleOf(n); }));
                    m_posted[qsizetype(i)] = QStringLiteral("the run did not turn again");
                    continue;
                }
                // The run refused at once: its box stands over the windows, and the user answers it
                // first.
                if (QApplication::activeModalWidget()) {
                    m_posted[qsizetype(i)] = QStringLiteral("a message box was open");
                    continue;
                }
                m_clickWent = {};
                plat::ScrollingPanel *view = w ? panelView(w) : nullptr;
                auto scrollOf = [view] {
                    return view ? QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value())
                                : QPoint();
                };
                const QPoint scrolled = scrollOf();
                m_posted[qsizetype(i)] = act(step);
                // A wheel turn over the window scrolls its panel, which the panel keeps past the run's end.
                if (step.kind == Kind::Wheel && scrollOf() != scrolled)
                    m_runScrolled = true;
                m_postedClicks[qsizetype(i)] = m_clickWent;
                if (!m_posted.at(qsizetype(i)).isEmpty())
                    continue;
                const QString said = describe(step, [this](const QString &n) { return titleOf(n); });
                if (step.kind == Kind::RunClick)
                    followClickUnderRun(w, m_clickWent);
                if (step.kind == Kind::Key || step.kind == Kind::SystemMenu || step.kind == Kind::RunClick
                    || step.kind == Kind::Wheel)
                    m_stepFaults << checkUnderRun(w, said);
            }
        };
        if (!s.posted.empty() || (turnsFirst && !s.typed.empty())) {
            QMetaObject::invokeMethod(
                &context,
                [&context, take, s, &typed, turnsFirst] {
                    take(0, s.firstTurn, true);
                    // Typed once the turn is over: a turn sends what was posted before it twice over.
                    const auto typeAhead = [&context, &typed, turnsFirst] {
                        if (turnsFirst)
                            QMetaObject::invokeMethod(&context, [&typed] { typed.post(); }, Qt::QueuedConnection);
                    };
                    if (s.firstTurn < s.posted.size()) {
                        QMetaObject::invokeMethod(
                            &context,
                            [take, s, typeAhead] {
                                take(s.firstTurn, s.posted.size(), false);
                                typeAhead();
                            },
                            Qt::QueuedConnection);
                    } else {
                        typeAhead();
                    }
                },
                Qt::QueuedConnection);
        }
        if (!turnsFirst)
            typed.post();
        // The boxes show for real for the run.
        m_boxes.reset();
        BoxAnswer answer(s.way);
        click.release();
        const bool ended = waitfor::until([&] {
            return !m_posted.contains(QStringLiteral("not taken")) && (!button || button->isEnabled())
                && !QApplication::activeModalWidget() && typed.delivered();
        });
        m_boxes.emplace();
        m_runBoxes = answer.texts();
        m_typedTaken = typed.count() > 0 && typed.delivered();
        if (!ended)
            return QStringLiteral("the run did not end");
        // A box closed gives the window system's focus back to the main window, as a window manager
        // does with the window a dialog stood over.
        if (!m_runBoxes.isEmpty() && QApplication::activeWindow() != &m_main) {
            handle()->requestActivate();
            if (!waitfor::active(&m_main))
                return QStringLiteral("the main window did not become active after the box");
        }
        if (QApplication::activePopupWidget()) {
            QTest::keyClick(keys(), Qt::Key_Escape);
            if (!waitfor::until([] { return !QApplication::activePopupWidget(); }))
                return QStringLiteral("the menu left open over the run did not close");
        }
        m_runReached = w && m_runBoxes.isEmpty();
        if (w && conditionsOf(w) != m_runConditions)
            m_stepFaults << QStringLiteral("run: its conditions changed: %1").arg(changed(m_runConditions, conditionsOf(w)));
        return {};
    }

    // A click taken while a run goes on, as the model has it: the control it focused becomes the one the
    // window keeps, and a list or box clicked may have changed its condition.
    void followClickUnderRun(const QPointer<plat::ReportWindow> &w, const ClickWent &went)
    {
        if (!w || went.focused.isEmpty())
            return;
        m_runKept = went.focused;
        m_runConditions = conditionsOf(w);
    }

    // After a key, a click, a wheel turn or a menu taken while a run goes on: the window is still open,
    // with its conditions, and it keeps its run button, or the control a click focused; while it is the
    // one shown active, the keys rest on its rest point, or that control has the focus.
    QStringList checkUnderRun(const QPointer<plat::ReportWindow> &w, const QString &step)
    {
        if (!w || w->isUnloaded())
            return { QStringLiteral("run: \"%1\" closed the window under its run").arg(step) };
        QStringList faults;
        if (conditionsOf(w) != m_runConditions)
            faults << QStringLiteral("run: \"%1\" changed its conditions: %2").arg(step, changed(m_runConditions, conditionsOf(w)));
        const QString kept = nameIn(w, m_main.keptControl(w->subWindow()));
        if (m_runTookFocus && kept != m_runKept)
            faults << QStringLiteral("run: after \"%1\" it keeps %2, not %3").arg(step, kept, m_runKept);
        const bool shown = m_main.activeChild() == w && !w->subWindow()->isMinimized();
        const QWidget *keptNow = w->findChild<QWidget *>(m_runKept);
        const QString want = keptNow && plat::FocusKeeper::canTakeFocus(keptNow) ? m_runKept : RestPoint;
        if (shown && !QApplication::activePopupWidget() && m_runTookFocus && focusIn(w) != want)
            faults << QStringLiteral("run: after \"%1\" the focus is on %2, not %3").arg(step, focusText(), want);
        return faults;
    }

    // A drop-down opened by the pointer, a window key or a press outside it, and what is left open
    // closed by Esc or a pick.
    QString popup(const Step &s)
    {
        plat::ReportWindow *w = windowOf(s.window);
        QWidget *c = w->findChild<QWidget *>(s.control);
        if (!c)
            return QStringLiteral("no control %1").arg(s.control);
        const auto *combo = qobject_cast<QComboBox *>(c);
        const QRect target = combo && !combo->isEditable() ? c->rect() : calendarArrow(c);
        QPoint at;
        if (const QString why = clickPoint(w, c, target, at); !why.isEmpty())
            return why;
        m_clickedCut = !wholeIn(w, c);
        m_popupTookFocus = (c->focusPolicy() & Qt::ClickFocus) != 0;
        hand::Click(c, at).click();
        if (!waitfor::until([] { return popupShown(QApplication::activePopupWidget()); }))
            return QStringLiteral("no drop-down opened");
        QWidget *open = QApplication::activePopupWidget();
        const Step &then = s.posted.front();
        const QString why = then.kind == Kind::PressOutside ? pressOutside(then, open) : act(then);
        if (!waitfor::idle())
            return QStringLiteral("did not settle over the drop-down");
        if (!why.isEmpty())
            m_steps.last() += QStringLiteral(" — over it, not done: ") + why;
        if (QWidget *still = QApplication::activePopupWidget()) {
            plat::ReportWindow *owner = ownerOf(still);
            if (owner != m_main.activeChild()) {
                m_stepFaults << QStringLiteral("popup: open for %1 while %2 is the active window")
                                    .arg(owner ? owner->windowTitle() : QStringLiteral("no window"),
                                        m_main.activeChild() ? m_main.activeChild()->windowTitle() : QStringLiteral("none"));
            }
            if (then.kind == Kind::PressOutside && why.isEmpty())
                m_stepFaults << QStringLiteral("popup: a press outside left it open");
            m_pickedInPopup = s.way == 1 && owner == w;
            QTest::keyClick(keys(), s.way == 0 ? Qt::Key_Escape : Qt::Key_Return);
            if (!waitfor::until([] { return !QApplication::activePopupWidget(); })) {
                QWidget *left = QApplication::activePopupWidget();
                return QStringLiteral("the drop-down did not close (%1 open, the focus on %2)")
                    .arg(QLatin1String(left ? left->metaObject()->className() : "nothing"),
                        QLatin1String(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing"));
            }
        }
        return {};
    }

    // A press on a window's title (its ground while maximised), outside the open popup if any.
    QString pressOutside(const Step &s, QWidget *popup)
    {
        QMdiSubWindow *sub = subOf(s.window);
        if (!sub)
            return QStringLiteral("the window is not open");
        const QRect avoid = popup ? QRect(popup->mapToGlobal(QPoint()), popup->size()) : QRect();
        auto outside = [&](QPoint p) { return uncovered(sub, p) && !avoid.contains(sub->mapToGlobal(p)); };
        auto onLabel = [&](QPoint p) { return outside(p) && hitsTitleBarPart(sub, p, QStyle::SC_TitleBarLabel); };
        std::optional<QPoint> at;
        if (!sub->isMaximized()) {
            if (!waitTitleBarLaidOut(sub))
                return QStringLiteral("its title bar was not laid out");
            const QRect r = titleBarRect(sub, QStyle::SC_TitleBarLabel);
            for (int x = r.center().x(); x <= r.right() - 2 && !at; x += 4) {
                if (onLabel(QPoint(x, r.center().y())))
                    at = QPoint(x, r.center().y());
            }
            for (int x = r.left() + 2; x < r.center().x() && !at; x += 4) {
                if (onLabel(QPoint(x, r.center().y())))
                    at = QPoint(x, r.center().y());
            }
        } else if (plat::ReportWindow *w = windowOf(s.window)) {
            for (int y = 6; y < w->height() - 6 && !at; y += 9) {
                for (int x = 6; x < w->width() - 6 && !at; x += 9) {
                    const QPoint p = w->mapTo(sub, QPoint(x, y));
                    if (!w->childAt(x, y) && outside(p))
                        at = p;
                }
            }
        }
        if (!at)
            return QStringLiteral("covered");
        hand::Click(sub, *at).click();
        return {};
    }

    // The window's panel of conditions; one opening now, not known to the model yet, has its own.
    plat::ScrollingPanel *panelView(plat::ReportWindow *w) const
    {
        if (!w)
            return nullptr;
        const area::Child *c = m_model.find(w->objectName());
        const QString panel = c ? c->panel : panelOf(w);
        return panel.isEmpty() ? nullptr : w->findChild<plat::ScrollingPanel *>(panel);
    }

    // A control of a window's panel shows whole in the panel's view; one outside a panel counts as whole.
    // Where a scroll area's bars stand, across and down.
    static QPoint scrollOf(const QAbstractScrollArea *area)
    {
        return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    }

    bool wholeIn(plat::ReportWindow *w, QWidget *c) const
    {
        plat::ScrollingPanel *view = panelView(w);
        if (!view || !view->panel()->isAncestorOf(c))
            return true;
        return view->viewport()->rect().contains(QRect(c->mapTo(view->viewport(), QPoint()), c->size()));
    }

    // A window as the model first knows it: what its load focused, what the user can click in it.
    area::Child childFor(const QString &name) const
    {
        area::Child c;
        c.name = name;
        c.maximisesOnActivation = maximisingWindows().contains(name);
        if (plat::ReportWindow *w = windowOf(name)) {
            c.kept = focusIn(w);
            c.chain = chainOf(w);
            c.controls = clickableControls(w);
            c.panel = panelOf(w);
            c.popups = popupControls(w);
        }
        c.panelsForGood = panelsHiddenForGood().value(name);
        for (const OwnLayout &l : ownLayouts()) {
            if (l.window == name && l.pick.isEmpty()) {
                c.shownOnResize = l.shows;
                c.hiddenOnResize = l.hides;
            }
        }
        return c;
    }

    // The model's side of a step that was done.
    void follow(const Step &s)
    {
        const QString active = m_model.active();
        switch (s.kind) {
        case Kind::Menu:
            if (m_model.isOpen(s.window)) {
                m_model.bringFromMenu(s.window);
            } else {
                m_model.open(childFor(s.window));
                m_cut[s.window] = {};
                // Opened anew, it has no place of its own yet.
                m_normal.remove(s.window);
                m_leastArea.remove(s.window);
            }
            break;
        case Kind::CloseTitle:
            m_model.activate(s.window);
            m_model.close(s.window);
            break;
        case Kind::CloseMenuBar:
        case Kind::CloseCtrlF4:
        case Kind::CloseCtrlW:
            if (!active.isEmpty())
                m_model.close(active);
            break;
        case Kind::MaximiseTitleButton:
        case Kind::MaximiseDoubleClick:
            m_model.activate(s.window);
            m_model.maximise(s.window);
            break;
        case Kind::RestoreMenuBar:
            m_model.restore(active);
            break;
        case Kind::RestoreDoubleClick:
        case Kind::RestoreTitleButton:
            m_model.activate(s.window);
            m_model.restore(s.window);
            break;
        case Kind::MinimiseTitleButton:
            m_model.activate(s.window);
            m_model.minimise(s.window);
            break;
        case Kind::MinimiseMenuBar:
            m_model.minimise(active);
            break;
        case Kind::TitleClick:
        case Kind::GroundClick:
            m_model.activate(s.window);
            break;
        case Kind::CtrlTab:
            m_model.activate(m_model.stepFromActive(1));
            break;
        case Kind::CtrlShiftTab:
            m_model.activate(m_model.stepFromActive(-1));
            break;
        case Kind::ClickControl:
            if (area::Child *c = m_model.find(active))
                c->kept = s.control;
            break;
        case Kind::Tab:
        case Kind::ShiftTab:
            tabIn(active, s.kind == Kind::ShiftTab);
            break;
        case Kind::ScrollBar:
        case Kind::PressOutside:
            break;
        case Kind::ScrolledTab:
            for (int i = 0; i < s.count + s.way; ++i)
                tabIn(active, s.back == (i < s.count));
            break;
        case Kind::Key:
        case Kind::SystemMenu:
            break;
        case Kind::CtrlF6:
            m_model.activate(m_model.stepFromActive(1));
            break;
        case Kind::CtrlShiftF6:
            m_model.activate(m_model.stepFromActive(-1));
            break;
        case Kind::MainMinimise:
            m_model.mainResized();
            break;
        case Kind::Run:
            if (area::Child *c = m_model.find(s.window)) {
                // The user's click gave the button the focus; the run's end gives it back.
                if (m_runTookFocus)
                    c->kept = s.control;
                // Its size changed while the run went on: its layout came before the run's end.
                if (m_resized.contains(s.window))
                    c->resized();
                const RunButton *r = runButtonOf(s.window);
                if (r && m_runReached)
                    c->toggle(r->toggles, r->disables);
                // A button the run hid gives way to the next control that can take the focus.
                if (c->kept == s.control && !c->takes(c->kept))
                    c->kept = c->stepFrom(c->kept, false);
            }
            for (size_t i = 0; i < s.posted.size(); ++i) {
                if (!m_posted.value(qsizetype(i)).isEmpty())
                    continue;
                if (s.posted.at(i).kind == Kind::RunClick)
                    clickedUnderRun(s.window, m_postedClicks.value(qsizetype(i)));
                else
                    follow(s.posted.at(i));
            }
            {
                // The click's run, and one more for each key that the model has reach the run button.
                const int runs = m_typedTaken && !m_typedAtBox && m_runTookFocus ? typedAfter(s) : 1;
                if (runs > 0 && m_runsEnded != runs)
                    m_followFaults << QStringLiteral("run: it ran %1 times, not %2").arg(m_runsEnded).arg(runs);
            }
            break;
        case Kind::RunClick:
            // As it is drawn: 退出 closes the window once its run has stopped.
            if (s.control == ExitCaption)
                clickedUnderRun(s.window, { {}, true });
            break;
        case Kind::Wheel:
            break;
        case Kind::Popup:
            // The keys over a drop-down do nothing, and a press outside only closes it.
            if (area::Child *c = m_model.find(s.window); c && m_popupTookFocus)
                c->kept = s.control;
            if (area::Child *c = m_model.find(s.window); c && s.way == 1 && m_pickedInPopup) {
                for (const OwnLayout &l : ownLayouts()) {
                    if (l.window == s.window && l.pick == s.control)
                        c->laidOut(l.shows, l.hides);
                }
            }
            break;
        case Kind::MainResize:
            m_mainSize = s.size;
            m_model.mainResized();
            break;
        case Kind::MainMaximise:
            m_mainMaximised = true;
            m_model.mainResized();
            break;
        case Kind::MainRestore:
            m_mainMaximised = false;
            m_model.mainResized();
            break;
        }
    }

    // What a click taken while the window's run went on did, as the user saw it go: a click on 退出 closes
    // the window once the run has stopped; one on a control shown enabled that a click focuses makes it
    // the one the window keeps; one on a control shown disabled did nothing.
    void clickedUnderRun(const QString &window, const ClickWent &went)
    {
        if (area::Child *c = m_model.find(window); c && !went.focused.isEmpty())
            c->kept = went.focused;
        if (went.closes && m_model.isOpen(window))
            m_model.close(window);
    }

    // The keys typed while the run held the loop, on the run button given back: Enter or Space runs it
    // once more (a run that turns the loop takes the keys after it at its turn, where they act on
    // nothing); Tab and Shift+Tab move on along the chain. How many times the button ran in all; 0 when
    // the keys reached another window.
    int typedAfter(const Step &s)
    {
        area::Child *c = m_model.find(s.window);
        const RunButton *r = runButtonOf(s.window);
        if (!c || !r || m_model.active() != s.window || c->state == State::Minimised)
            return 0;
        int runs = 1;
        for (int k : s.typed) {
            if (k == KeyTab || k == KeyBacktab) {
                tabIn(s.window, k == KeyBacktab);
                continue;
            }
            if (c->kept != s.control)
                return 0;
            ++runs;
            if (m_runReached)
                c->toggle(r->toggles, r->disables);
            if (!c->takes(c->kept))
                c->kept = c->stepFrom(c->kept, false);
            if (r->turnsLoop)
                break;
        }
        return runs;
    }

    // Tab or Shift+Tab pressed in the window: the focus moves along the chain the model knows, from the
    // control it keeps, or into it from the rest point while that control cannot take the focus.
    void tabIn(const QString &name, bool back)
    {
        area::Child *c = m_model.find(name);
        if (!c)
            return;
        plat::ReportWindow *w = windowOf(name);
        const QWidget *kept = w ? w->findChild<QWidget *>(c->kept) : nullptr;
        const bool resting = !kept || !kept->isVisible() || !kept->isEnabled() || kept->focusPolicy() == Qt::NoFocus;
        const QString next = c->stepFrom(resting ? QString() : c->kept, back, w ? coveredIn(w) : QStringList());
        if (!next.isEmpty())
            c->kept = next;
    }

    QStringList perform(const Step &s)
    {
        // What each window was before the step.
        std::map<QString, Seen> before;
        std::map<QString, std::unique_ptr<ResizeCount>> resizes, viewResizes;
        std::map<QString, std::unique_ptr<RestoredRoom>> restoredRooms;
        for (const area::Child &c : m_model.children()) {
            plat::ReportWindow *w = windowOf(c.name);
            if (!w)
                continue;
            Seen seen;
            seen.state = stateOf(w->subWindow());
            seen.size = w->size();
            if (plat::ScrollingPanel *view = panelView(w)) {
                seen.scroll = QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
                seen.view = view->viewport()->size();
                seen.panelShown = view->isVisible();
                viewResizes[c.name] = std::make_unique<ResizeCount>(view->viewport());
            }
            before[c.name] = seen;
            resizes[c.name] = std::make_unique<ResizeCount>(w);
            restoredRooms[c.name] = std::make_unique<RestoredRoom>(w->subWindow(), m_main.mdiArea());
        }
        const QSize areaBefore = viewport()->size();
        const QString activeBefore = m_model.active();

        m_clickedCut = false;
        m_stepFaults.clear();
        m_posted.clear();
        m_runTookFocus = false;
        m_runScrolled = false;
        m_runReached = false;
        m_runBoxes.clear();
        m_runKept.clear();
        m_runConditions.clear();
        m_postedClicks.clear();
        m_typedTaken = false;
        m_typedAtBox = false;
        m_runsEnded = 0;
        m_followFaults.clear();
        m_popupTookFocus = false;
        m_pickedInPopup = false;
        const QString skipped = act(s);
        QStringList faults;
        if (!skipped.isEmpty() && skipped != QLatin1String("covered") && skipped != QLatin1String("not in view")
            && skipped != QLatin1String("no such bar") && skipped != QLatin1String("no such part")
            && skipped != QLatin1String("no ground shows") && skipped != QLatin1String("not shown")) {
            faults << QStringLiteral("driver: %1").arg(skipped);
        }
        if (!skipped.isEmpty()) {
            m_steps.last() += QStringLiteral(" — not done: ") + skipped;
        }
        faults << m_stepFaults;
        if (!m_runBoxes.isEmpty())
            m_steps.last() += QStringLiteral(" — its box: ") + m_runBoxes.join(QStringLiteral(" / "));
        for (qsizetype i = 0; i < m_posted.size(); ++i) {
            if (!m_posted.at(i).isEmpty())
                m_steps.last() += QStringLiteral(" — while it ran, step %1 not done: %2").arg(i + 1).arg(m_posted.at(i));
        }
        if (!settle())
            faults << QStringLiteral("settle: the area did not settle");
        // A list or tree clicked keeps its entries where they stood, also once the double-click time is over.
        if (m_clickedEntries && skipped.isEmpty() && s.kind == Kind::ClickControl) {
            plat::ReportWindow *w = windowOf(s.window);
            const auto *entries = w ? w->findChild<const QAbstractItemView *>(s.control) : nullptr;
            if (!waitfor::doubleClickTimeOver())
                faults << QStringLiteral("settle: the area did not settle after a click on %1").arg(s.control);
            else if (entries && scrollOf(entries) != *m_clickedEntries)
                faults << QStringLiteral("scroll: the click on %1 moved its entries from %2,%3 to %4,%5")
                              .arg(s.control)
                              .arg(m_clickedEntries->x())
                              .arg(m_clickedEntries->y())
                              .arg(scrollOf(entries).x())
                              .arg(scrollOf(entries).y());
        }
        if (!skipped.isEmpty() && faults.isEmpty())
            return {};
        // The windows whose size the step changed, each running its own layout.
        for (const auto &[name, count] : resizes) {
            if (count->count > 0)
                m_resized << name;
        }
        if (skipped.isEmpty())
            follow(s);
        faults << m_followFaults;
        // The room a window was cut to while restored within the step.
        for (const auto &[name, room] : restoredRooms) {
            if (room->least && m_model.isOpen(name))
                m_leastArea[name] = m_leastArea.value(name, *room->least).boundedTo(*room->least);
        }
        for (const QString &name : std::as_const(m_resized)) {
            area::Child *c = m_model.find(name);
            if (c && !(skipped.isEmpty() && s.kind == Kind::Run && name == s.window))
                c->resized();
        }
        m_resized.clear();
        m_model.arrangeIcons();

        // The leave a panel has to show its kept control cut.
        const QString active = m_model.active();
        for (const area::Child &c : m_model.children()) {
            CutLeave &cut = m_cut[c.name];
            if (viewResizes.count(c.name) && viewResizes[c.name]->count > 0)
                cut.allowed = false;
            // The run button, a drop-down's box or a condition ticked as the window opened, clicked where it
            // stood cut.
            const bool opened = s.kind == Kind::Menu && !resizes.count(c.name);
            if ((s.kind == Kind::Run || s.kind == Kind::Popup || opened) && c.name == s.window && skipped.isEmpty()) {
                plat::ReportWindow *w = windowOf(c.name);
                if (plat::ScrollingPanel *view = w ? panelView(w) : nullptr)
                    cut = { m_clickedCut || (s.kind == Kind::Run && runLeftCut(s)), view->viewport()->size() };
                continue;
            }
            if (c.name != activeBefore || c.name != active)
                continue;
            plat::ReportWindow *w = windowOf(c.name);
            plat::ScrollingPanel *view = w ? panelView(w) : nullptr;
            if (!view)
                continue;
            if (s.kind == Kind::ScrollBar)
                cut = { true, view->viewport()->size() };
            else if (s.kind == Kind::Tab || s.kind == Kind::ShiftTab || s.kind == Kind::ScrolledTab)
                cut = {};
            else if (s.kind == Kind::ClickControl)
                cut = { m_clickedCut, view->viewport()->size() };
        }

        faults << check(s, before, resizes, viewResizes, areaBefore);
        // A drop-down or menu left open is closed before the next step, which it would otherwise take.
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
        if (m_trace)
            qInfo().noquote() << QStringLiteral("%1. %2\n     %3").arg(m_steps.size()).arg(m_steps.last(), liveText());
        if (!m_boxes->calls().isEmpty()) {
            faults << QStringLiteral("message box: %1").arg(m_boxes->texts().join(QStringLiteral(" / ")));
            m_boxes->clear();
        }
        return faults;
    }

    // What a run's steps left of its window's panel: scrolled by a wheel turn, or a control the window keeps clicked
    // where the view cut it; a click moves nothing. Tab or Shift+Tab typed ahead brings the control it reaches whole.
    bool runLeftCut(const Step &s) const
    {
        if (m_typedTaken) {
            for (int k : s.typed) {
                if (k == KeyTab || k == KeyBacktab)
                    return false;
            }
        }
        if (m_runScrolled)
            return true;
        for (size_t i = 0; i < s.posted.size(); ++i) {
            if (m_posted.value(qsizetype(i)).isEmpty() && s.posted.at(i).kind == Kind::RunClick
                && m_postedClicks.value(qsizetype(i)).cut)
                return true;
        }
        return false;
    }

    // ---- checking ----

    QStringList check(const Step &s, const std::map<QString, Seen> &before,
        const std::map<QString, std::unique_ptr<ResizeCount>> &resizes,
        const std::map<QString, std::unique_ptr<ResizeCount>> &viewResizes, const QSize &areaBefore)
    {
        QStringList faults;
        const QString active = m_model.active();
        const area::Child *a = m_model.find(active);

        // The windows open.
        QStringList live, expected;
        for (plat::ReportWindow *w : m_main.childWindows())
            live << titleOf(w->objectName());
        for (const area::Child &c : m_model.children())
            expected << titleOf(c.name);
        live.sort();
        expected.sort();
        if (live != expected) {
            faults << QStringLiteral("open: expected %1, seen %2")
                          .arg(expected.join(QStringLiteral(", ")), live.join(QStringLiteral(", ")));
            return faults;
        }

        // The active one, in front.
        if (liveActive() != active) {
            faults << QStringLiteral("active: expected %1, seen %2")
                          .arg(active.isEmpty() ? QStringLiteral("none") : titleOf(active),
                              liveActive().isEmpty() ? QStringLiteral("none") : titleOf(liveActive()));
        }
        if (QMdiSubWindow *sub = subOf(liveActive())) {
            const QList<QMdiSubWindow *> stack = m_main.mdiArea()->subWindowList(QMdiArea::StackingOrder);
            for (qsizetype i = stack.indexOf(sub) + 1; i < stack.size(); ++i) {
                if (stack.at(i)->isVisible() && !stack.at(i)->isMinimized()) {
                    faults << QStringLiteral("front: the active %1 is behind %2 %3")
                                  .arg(titleOf(liveActive()), area::stateName(stateOf(stack.at(i))),
                                      stack.at(i)->windowTitle());
                    break;
                }
            }
        }

        // The icons' order among themselves, back to front, as the model lays them out.
        {
            QStringList seen, want;
            for (QMdiSubWindow *sub : m_main.mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
                auto *w = qobject_cast<plat::ReportWindow *>(sub->widget());
                if (w && !w->isUnloaded() && sub->isMinimized())
                    seen << titleOf(w->objectName());
            }
            for (const QString &name : m_model.stacking()) {
                if (const area::Child *c = m_model.find(name); c && c->state == State::Minimised)
                    want << titleOf(name);
            }
            if (seen != want) {
                faults << QStringLiteral("icons: expected %1, seen %2")
                              .arg(want.join(QStringLiteral(", ")), seen.join(QStringLiteral(", ")));
            }
        }

        // The states.
        for (const area::Child &c : m_model.children()) {
            const State seen = stateOf(subOf(c.name));
            if (seen != c.state) {
                faults << QStringLiteral("state: %1 expected %2, seen %3")
                              .arg(titleOf(c.name), area::stateName(c.state), area::stateName(seen));
            }
        }

        // No drop-down or menu left open, and the area's own active child back after the main window came
        // back from minimised.
        if (QWidget *open = QApplication::activePopupWidget()) {
            plat::ReportWindow *owner = ownerOf(open);
            faults << QStringLiteral("popup: a %1 left open for %2 with %3 active")
                          .arg(QLatin1String(open->metaObject()->className()),
                              owner ? titleOf(owner->objectName()) : QStringLiteral("no window"),
                              active.isEmpty() ? QStringLiteral("none") : titleOf(active));
        }
        if (s.kind == Kind::MainMinimise && a && m_main.mdiArea()->activeSubWindow() != subOf(active)) {
            const QMdiSubWindow *areaActive = m_main.mdiArea()->activeSubWindow();
            faults << QStringLiteral("area: its active child is %1, not %2")
                          .arg(areaActive ? areaActive->windowTitle() : QStringLiteral("none"), titleOf(active));
        }

        // The caption and the menu bar's buttons.
        const QString told = toldByMain(m_main);
        const QString want = toldWithActive(a ? titleOf(active) : QString(), a ? a->state : State::Restored);
        if (told != want)
            faults << QStringLiteral("caption: expected %1, seen %2").arg(want, told);

        // The focus.
        if (a && a->state != State::Minimised && liveActive() == active) {
            plat::ReportWindow *w = windowOf(active);
            const QString focus = focusIn(w);
            // A kept control that cannot take the focus for the moment (its window's floating panel covers
            // it) leaves the keys on the rest point.
            const QWidget *kept = w->findChild<QWidget *>(a->kept);
            const bool resting
                = kept && (!kept->isVisible() || !kept->isEnabled() || kept->focusPolicy() == Qt::NoFocus);
            const QString want = resting ? RestPoint : a->kept;
            if (focus != want) {
                faults << QStringLiteral("focus: %1 keeps %2, the focus is on %3")
                              .arg(titleOf(active), want, focus == QLatin1String("(none)") ? focusText() : focus);
            }
            if (s.kind == Kind::ClickControl && focus != s.control)
                faults << QStringLiteral("focus: the click on %1 left the focus on %2").arg(s.control, focus);
            if (s.kind == Kind::Menu && !before.count(s.window) && focus == QLatin1String("(none)"))
                faults << QStringLiteral("focus: opened, the focus is outside it, on %1").arg(focusText());
        }

        for (const area::Child &c : m_model.children()) {
            plat::ReportWindow *w = windowOf(c.name);
            QMdiSubWindow *sub = w->subWindow();
            const auto was = before.find(c.name);
            const bool known = was != before.end();

            // The panel's kept control whole.
            plat::ScrollingPanel *view = panelView(w);
            if (view && view->isVisible()) {
                QWidget *kept = w->findChild<QWidget *>(c.kept);
                const CutLeave &cut = m_cut[c.name];
                if (kept && view->panel()->isAncestorOf(kept) && !wholeIn(w, kept)
                    && !(cut.allowed && cut.view == view->viewport()->size())) {
                    faults << QStringLiteral("panel: %1's %2 at %3 is cut in the view of %4")
                                  .arg(titleOf(c.name), c.kept,
                                      rectText(QRect(kept->mapTo(view->viewport(), QPoint()), kept->size())),
                                      sizeText(view->viewport()->size()));
                }
                // Its scroll as the user left it: a click moves nothing.
                const bool aimed = (c.name == active && c.name == m_model.active()
                                       && (s.kind == Kind::ScrollBar || s.kind == Kind::Tab || s.kind == Kind::ShiftTab
                                           || s.kind == Kind::ScrolledTab))
                    || ((s.kind == Kind::Run || s.kind == Kind::Popup) && c.name == s.window);
                const bool viewChanged = viewResizes.count(c.name) && viewResizes.at(c.name)->count > 0;
                const QPoint scroll(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
                if (known && was->second.panelShown && !aimed && !viewChanged && scroll != was->second.scroll) {
                    faults << QStringLiteral("scroll: %1's panel moved from %2,%3 to %4,%5")
                                  .arg(titleOf(c.name))
                                  .arg(was->second.scroll.x())
                                  .arg(was->second.scroll.y())
                                  .arg(scroll.x())
                                  .arg(scroll.y());
                }
            }

            // Its place and size while restored: cut to the area as it is, or to the least room the area
            // had as the window took a resize while restored since it was last seen restored (restored for
            // a moment within a step: the main window resized, then the window's activation handler
            // maximising it). A window kept maximised or minimised is not cut, however the area shrinks
            // meanwhile. The area is its room without scroll bars: those another window's place brings
            // up cut no window.
            const QSize area = m_main.mdiArea()->maximumViewportSize();
            if (stateOf(sub) == State::Restored) {
                const QRect now = sub->geometry();
                if (m_normal.contains(c.name)) {
                    const QRect had = m_normal.value(c.name);
                    const auto cutTo = [&](QSize to) {
                        return (had.width() > to.width() || had.height() > to.height())
                            && now.size() == had.size().boundedTo(to) && QRect(QPoint(), area).contains(now);
                    };
                    const bool cutToArea = cutTo(area) || cutTo(m_leastArea.value(c.name));
                    if (now != had && !cutToArea) {
                        faults << QStringLiteral("place: %1 restored at %2, it was at %3")
                                      .arg(titleOf(c.name), rectText(now), rectText(had));
                    }
                }
                m_normal[c.name] = now;
                m_leastArea[c.name] = area;
            }

            // Resizes: none for a window whose size ends as it was, none between maximised windows
            // while the area keeps its size.
            if (known && resizes.count(c.name)) {
                const int count = resizes.at(c.name)->count;
                const Seen &seen = was->second;
                const State now = stateOf(sub);
                // A window coming back from its icon maximised passes through its restored size.
                const bool throughRestored = seen.state == State::Minimised && now == State::Maximised;
                if (count > 0 && w->size() == seen.size && now != State::Minimised && !throughRestored) {
                    faults << QStringLiteral("resize: %1 resized %2 times, back to %3")
                                  .arg(titleOf(c.name))
                                  .arg(count)
                                  .arg(sizeText(w->size()));
                } else if (seen.state == State::Maximised && now == State::Maximised && areaBefore == viewport()->size()
                    && w->size() != seen.size) {
                    faults << QStringLiteral("resize: maximised %1 went from %2 to %3")
                                  .arg(titleOf(c.name), sizeText(seen.size), sizeText(w->size()));
                }
                // The board builds itself anew on a real resize only.
                if (c.name == Board) {
                    const bool changed = w->size() != seen.size && now != State::Minimised;
                    if (changed && count == 0)
                        faults << QStringLiteral("board: its size changed to %1 without a rebuild").arg(sizeText(w->size()));
                }
            }
        }
        return faults;
    }

    // The area as it is, for following a sequence step by step (ORV_SEQUENCE_TRACE=1).
    QString liveText() const
    {
        QStringList out;
        for (QMdiSubWindow *sub : m_main.mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
            auto *w = qobject_cast<plat::ReportWindow *>(sub->widget());
            if (!w || w->isUnloaded())
                continue;
            QString text = QStringLiteral("%1 %2 %3").arg(sub->windowTitle(), area::stateName(stateOf(sub)),
                rectText(sub->geometry()));
            if (plat::ScrollingPanel *view = panelView(w))
                text += QStringLiteral(" panel %1 at %2,%3")
                            .arg(view->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
                            .arg(view->horizontalScrollBar()->value())
                            .arg(view->verticalScrollBar()->value());
            out << text;
        }
        return QStringLiteral("active %1, focus %2; back to front: %3")
            .arg(m_main.activeChild() ? m_main.activeChild()->windowTitle() : QStringLiteral("none"), focusText(),
                out.join(QStringLiteral("; ")));
    }

    // After a failing step, the steps go on from the state the program is in.
    void takeOver()
    {
        QList<QPair<QString, State>> states;
        QStringList stacking;
        for (QMdiSubWindow *sub : m_main.mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
            auto *w = qobject_cast<plat::ReportWindow *>(sub->widget());
            if (!w || w->isUnloaded())
                continue;
            stacking << w->objectName();
            states << qMakePair(w->objectName(), stateOf(sub));
        }
        for (const QString &name : stacking) {
            if (!m_model.isOpen(name))
                m_model.adopt(childFor(name));
        }
        m_model.takeOver(liveActive(), stacking, states);
        for (const QString &name : stacking) {
            if (QMdiSubWindow *sub = subOf(name); sub && stateOf(sub) == State::Restored)
                m_normal[name] = sub->geometry();
            plat::ReportWindow *w = windowOf(name);
            // The control it keeps as the program has it.
            if (QWidget *kept = w ? m_main.keptControl(w->subWindow()) : nullptr; kept && m_model.find(name))
                m_model.find(name)->kept = nameIn(w, kept);
            // A kept control left cut stays so until the view changes size again.
            plat::ScrollingPanel *view = panelView(w);
            m_cut[name] = view ? CutLeave { true, view->viewport()->size() } : CutLeave {};
        }
    }

    shell::MDIForm1 &m_main;
    const LoginSet &m_set;
    quint32 m_seed;
    std::mt19937 m_rng;
    // Answers the program's message boxes without showing them, but while a run's box is to show.
    std::optional<plat::MsgBoxRecorder> &m_boxes;
    bool m_goOn;
    bool m_trace;
    area::Model m_model;
    QSize m_mainSize;
    bool m_mainMaximised = false;
    QStringList m_steps;
    QStringList m_failures;
    QMap<QString, QString> m_titles;
    QMap<QString, QRect> m_normal;
    QMap<QString, QSize> m_leastArea;
    std::map<QString, CutLeave> m_cut;
    bool m_clickedCut = false;
    // The scroll of the list or tree the step clicked, as it stood before the click.
    std::optional<QPoint> m_clickedEntries;
    // What the step in hand left to be checked or followed: faults found while it went on, the steps
    // taken during a run (empty when taken, else why not), whether the run's click gave its button the
    // focus and it gave a result (no box), the boxes it raised, and whether the control a drop-down
    // opened from took the focus.
    QStringList m_stepFaults;
    QStringList m_posted;
    bool m_runTookFocus = false;
    // A wheel turn taken while the step's run went on scrolled its window's panel.
    bool m_runScrolled = false;
    bool m_runReached = false;
    QStringList m_runBoxes;
    // While a run goes on: the control its window keeps (its button, or one a click focused) and its
    // conditions as the user left them; where each click taken meanwhile went (a control's name, 退出,
    // or empty), the last one's while it is taken; whether the keys typed ahead reached the window, and
    // whether a box of the run stood over it as they did.
    QString m_runKept;
    QString m_runConditions;
    QList<ClickWent> m_postedClicks;
    ClickWent m_clickWent;
    bool m_typedTaken = false;
    bool m_typedAtBox = false;
    // How many times the run button's run ended in the step; what following the step found wrong.
    int m_runsEnded = 0;
    QStringList m_followFaults;
    bool m_popupTookFocus = false;
    // The drop-down was closed by a pick.
    bool m_pickedInPopup = false;
    // The windows the step in hand resized, while it is followed.
    QStringList m_resized;
    // A window of another program, which takes the focus while the main window is minimised.
    std::unique_ptr<QWidget> m_elsewhere;
};

} // namespace

void WindowSequenceTest::initTestCase()
{
    plat::Twips::setDpi(96);
    plat::Fonts::useFormFontThroughout();
    QVERIFY(m_demo.isValid());
    QVERIFY(m_demo.openForDay(QDate(2024, 6, 15)));
    registerReportWindows();
}

void WindowSequenceTest::cleanupTestCase()
{
    DemoDatabase::close();
    shell::ReportRegistry::clear();
}

void WindowSequenceTest::sequence_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<quint32>("seed");
    for (int set = 0; set < loginSets().size(); ++set) {
        for (quint32 seed : seeds())
            QTest::addRow("%s seed %u", loginSets().at(set).label, seed) << set << seed;
    }
}

void WindowSequenceTest::sequence()
{
    QFETCH(int, set);
    QFETCH(quint32, seed);
    const LoginSet &s = loginSets().at(set);
    demo::logIn(*s.login);
    std::optional<plat::MsgBoxRecorder> boxes;
    boxes.emplace();
    shell::MDIForm1 main;
    for (const QString &name : s.windows) {
        QAction *entry = main.entry(name);
        QVERIFY2(entry && entry->isEnabled(), qPrintable(name + QStringLiteral(" is not on the menu")));
    }
    Sequence sequence(main, s, seed, boxes);
    const QSize start = sequence.drawMainSize();
    sequence.setMain(start);
    main.setGeometry(QRect(QPoint(0, 0), start));
    main.show();
    QVERIFY(waitfor::active(&main));
    QVERIFY(waitfor::idle());

    const QStringList failures = sequence.run();
    const QString steps = sequence.stepList();
    main.closeAllChildren();
    QVERIFY(waitfor::idle());
    if (!failures.isEmpty()) {
        QFAIL(qPrintable(QStringLiteral("%1\nreplay with ORV_SEQUENCE_SEEDS=%2; the steps:\n%3")
                             .arg(failures.join(QLatin1Char('\n')))
                             .arg(seed)
                             .arg(steps)));
    }
}

int main(int argc, char **argv)
{
    // A desktop of 1920 × 1080.
    QTemporaryDir dir;
    if (!offscreen::useDesktop(dir, QSize(1920, 1080)))
        return 1;
    QApplication app(argc, argv);
    WindowSequenceTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_sequences.moc"
