#include "ScrollBarParts.h"
#include "ResizeCount.h"
#include "AreaModel.h"
#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "MdiRestore.h"
#include "OffscreenDesktop.h"
#include "ReportWindows.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/ScrollingPanel.h"
#include "platform/ui/Twips.h"
#include "shell/MDIForm1.h"
#include "shell/ReportRegistry.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>

// Random sequences of what a user does with the main window's area, seeded: opening and bringing
// windows from the menu, closing, maximising, restoring and minimising them by their title bars, the
// menu bar's buttons and the keys, coming back to one by its title, its ground, Ctrl+Tab and the menu,
// focusing controls, scrolling condition panels, and resizing the main window. Each step is drawn
// from a model of what the area must do (AreaModel), and after each the program is checked against
// it: the active window, the states, the caption, the focus, the panels, and that nothing the step
// did not act on changed.
//
// A few fixed seeds run by default. ORV_SEQUENCE_COUNT=n runs seeds 1..n, ORV_SEQUENCE_SEEDS=a,b,c
// runs those; ORV_SEQUENCE_GO_ON=1 goes on after a failing step from the state the program is in,
// printing each failing step as a line starting "SEQFAIL", and fails at the end.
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

// Every window here but 综合月报表 and 收缴率统计 maximises itself on each activation.
const QStringList &maximisingWindows()
{
    static const QStringList names { Board, QStringLiteral("frm工资汇总表"), QStringLiteral("frm工资明细统计"),
        QStringLiteral("frm工资项目按年月统计"), QStringLiteral("frm人事统计信息"), QStringLiteral("frm员工档案") };
    return names;
}

const QList<LoginSet> &loginSets()
{
    static const QList<LoginSet> sets {
        { "1002", &demo::Commercial,
            { Board, QStringLiteral("frm综合月报表B"), QStringLiteral("Frm小区收缴率"), QStringLiteral("frm工资汇总表"),
                QStringLiteral("frm工资明细统计"), QStringLiteral("frm工资项目按年月统计") } },
        { "1003", &demo::Personnel, { QStringLiteral("frm人事统计信息"), QStringLiteral("frm员工档案") } },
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
    if (out.isEmpty())
        out = { 1, 2, 3, 4, 5, 6, 7, 8 };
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
};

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
};

const QStyle::SubControl BarParts[] = { QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
    QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSubPage };

QString describe(const Step &s, const std::function<QString(const QString &)> &title)
{
    const QString w = s.window.isEmpty() ? QString() : title(s.window);
    switch (s.kind) {
    case Kind::Menu:
        return QStringLiteral("%1 from the menu").arg(w);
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

// The name of the control of `w` that has the focus: the nearest named widget from the focus up, Qt's
// own inner parts passed over; "(none)" when the focus is outside the window.
QString focusIn(const QWidget *w)
{
    const QWidget *f = QApplication::focusWidget();
    if (!f || !w->isAncestorOf(f))
        return QStringLiteral("(none)");
    for (; f && f != w; f = f->parentWidget()) {
        if (!f->objectName().isEmpty() && !f->objectName().startsWith(QLatin1String("qt_")))
            return f->objectName();
    }
    return QStringLiteral("(the window)");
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

bool typedInto(const QWidget *c)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(c))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox *>(c) || qobject_cast<const QLineEdit *>(c);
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

class Sequence
{
public:
    Sequence(shell::MDIForm1 &main, const LoginSet &set, quint32 seed, plat::MsgBoxRecorder &boxes)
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

    // A shown point of a rectangle of a child, scanned from its middle row; none when all is covered.
    std::optional<QPoint> shownPointOf(const QMdiSubWindow *sub, const QRect &r) const
    {
        if (r.isEmpty())
            return std::nullopt;
        if (uncovered(sub, r.center()))
            return r.center();
        for (int y : { r.center().y(), r.top() + 2, r.bottom() - 2 }) {
            for (int x = r.left() + 2; x <= r.right() - 2; x += 4) {
                if (uncovered(sub, QPoint(x, y)))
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
        }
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
        return c.at(pick(m_rng)).second;
    }

    // ---- performing it ----

    // What the step did: empty when it was done; else why it could not be, and the model is left.
    QString act(const Step &s)
    {
        QMdiSubWindow *sub = s.window.isEmpty() ? nullptr : subOf(s.window);
        if (!s.window.isEmpty() && !sub && s.kind != Kind::Menu)
            return QStringLiteral("the window is not open");
        auto titleClick = [&](QStyle::SubControl part, bool twice, bool whole) -> QString {
            const QRect r = titleBarRect(sub, part);
            std::optional<QPoint> at = whole ? (uncovered(sub, r.center()) ? std::optional(r.center()) : std::nullopt)
                                             : shownPointOf(sub, r);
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
            entry->trigger();
            if (!opening)
                return {};
            if (!waitfor::until([&] { return windowOf(s.window) != nullptr; }) || !settle())
                return QStringLiteral("did not open");
            plat::ReportWindow *w = windowOf(s.window);
            if (s.window == Board) {
                control<plat::ComboBox>(w, QStringLiteral("Combo1"))->setListIndex(0);
            } else if (s.window == QStringLiteral("frm人事统计信息")) {
                // Its condition panel shown by 统计条件.
                auto *show = control<QWidget>(w, QStringLiteral("Command6"));
                if (!settle())
                    return QStringLiteral("did not settle");
                hand::Click(show, show->rect().center()).click();
                auto *view = control<QWidget>(w, panelOf(w));
                if (!waitfor::until([&] { return view->isVisible(); }))
                    return QStringLiteral("its conditions did not show");
            }
            return {};
        }
        case Kind::CloseTitle:
            return titleClick(QStyle::SC_TitleBarCloseButton, false, true);
        case Kind::CloseMenuBar:
            return menuBar(QStyle::SC_MdiCloseButton);
        case Kind::CloseCtrlF4:
            QTest::keyClick(handle(), Qt::Key_F4, Qt::ControlModifier);
            return {};
        case Kind::CloseCtrlW:
            QTest::keyClick(handle(), Qt::Key_W, Qt::ControlModifier);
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
            hand::ctrlTab(&m_main, s.kind == Kind::CtrlShiftTab);
            return {};
        case Kind::ClickControl: {
            plat::ReportWindow *w = windowOf(s.window);
            auto *c = control<QWidget>(w, s.control);
            if (!c->isVisible() || !c->isEnabled())
                return QStringLiteral("not shown");
            QRect shown = c->rect().intersected(QRect(c->mapFrom(w, QPoint()), w->size()));
            if (auto *view = panelView(w); view && view->panel()->isAncestorOf(c))
                shown = shown.intersected(QRect(c->mapFrom(view->viewport(), QPoint()), view->viewport()->size()));
            shown = shown.intersected(QRect(c->mapFrom(viewport(), QPoint()), viewport()->size()));
            if (shown.width() < 6 || shown.height() < 6)
                return QStringLiteral("not in view");
            QPoint at = shown.center();
            // A date box's text, not its arrows.
            if (qobject_cast<QAbstractSpinBox *>(c))
                at.setX(shown.left() + std::min(shown.width() / 4, 30));
            if (!uncovered(sub, c->mapTo(sub, at)))
                return QStringLiteral("covered");
            m_clickedCut = !wholeIn(w, c);
            hand::Click(c, at).click();
            return {};
        }
        case Kind::Tab:
            QTest::keyClick(handle(), Qt::Key_Tab);
            return {};
        case Kind::ShiftTab:
            QTest::keyClick(handle(), Qt::Key_Backtab, Qt::ShiftModifier);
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

    plat::ScrollingPanel *panelView(plat::ReportWindow *w) const
    {
        const area::Child *c = w ? m_model.find(w->objectName()) : nullptr;
        if (!c || c->panel.isEmpty())
            return nullptr;
        return w->findChild<plat::ScrollingPanel *>(c->panel);
    }

    // A control of a window's panel shows whole in the panel's view; one outside a panel counts as whole.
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
            c.controls = clickableControls(w);
            c.panel = panelOf(w);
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
        case Kind::Tab:
        case Kind::ShiftTab:
            if (area::Child *c = m_model.find(active)) {
                plat::ReportWindow *w = windowOf(active);
                c->kept = w ? focusIn(w) : QString();
            }
            break;
        case Kind::ScrollBar:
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

    QStringList perform(const Step &s)
    {
        // What each window was before the step.
        std::map<QString, Seen> before;
        std::map<QString, std::unique_ptr<ResizeCount>> resizes, viewResizes;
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
        }
        const QSize areaBefore = viewport()->size();
        const QString activeBefore = m_model.active();

        m_clickedCut = false;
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
        if (!settle())
            faults << QStringLiteral("settle: the area did not settle");
        if (!skipped.isEmpty() && faults.isEmpty())
            return {};
        if (skipped.isEmpty())
            follow(s);
        {
            QStringList live;
            for (const QMdiSubWindow *sub : m_main.mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
                if (const auto *w = qobject_cast<const plat::ReportWindow *>(sub->widget()))
                    live << w->objectName();
            }
            m_model.followIconOrder(live);
        }

        // The leave a panel has to show its kept control cut.
        const QString active = m_model.active();
        for (const area::Child &c : m_model.children()) {
            CutLeave &cut = m_cut[c.name];
            if (viewResizes.count(c.name) && viewResizes[c.name]->count > 0)
                cut.allowed = false;
            if (c.name != activeBefore || c.name != active)
                continue;
            plat::ReportWindow *w = windowOf(c.name);
            plat::ScrollingPanel *view = w ? panelView(w) : nullptr;
            if (!view)
                continue;
            if (s.kind == Kind::ScrollBar)
                cut = { true, view->viewport()->size() };
            else if (s.kind == Kind::Tab || s.kind == Kind::ShiftTab)
                cut = {};
            else if (s.kind == Kind::ClickControl) {
                QWidget *clicked = w->findChild<QWidget *>(s.control);
                cut = { m_clickedCut && clicked && !typedInto(clicked), view->viewport()->size() };
            }
        }

        faults << check(s, before, resizes, viewResizes, areaBefore);
        if (m_trace)
            qInfo().noquote() << QStringLiteral("%1. %2\n     %3").arg(m_steps.size()).arg(m_steps.last(), liveText());
        if (!m_boxes.calls().isEmpty()) {
            faults << QStringLiteral("message box: %1").arg(m_boxes.texts().join(QStringLiteral(" / ")));
            m_boxes.clear();
        }
        return faults;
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

        // The states.
        for (const area::Child &c : m_model.children()) {
            const State seen = stateOf(subOf(c.name));
            if (seen != c.state) {
                faults << QStringLiteral("state: %1 expected %2, seen %3")
                              .arg(titleOf(c.name), area::stateName(c.state), area::stateName(seen));
            }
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
            // A kept control the window's floating panel came to cover gives way to the one the focus
            // went to.
            if (const QWidget *kept = w->findChild<QWidget *>(a->kept);
                kept && kept->isVisible() && kept->isEnabled() && kept->focusPolicy() == Qt::NoFocus)
                m_model.find(active)->kept = focus;
            if (focus != a->kept) {
                faults << QStringLiteral("focus: %1 keeps %2, the focus is on %3")
                              .arg(titleOf(active), a->kept, focus == QLatin1String("(none)") ? focusText() : focus);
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
                // Its scroll as the user left it.
                const bool aimed = c.name == active && c.name == m_model.active()
                    && (s.kind == Kind::ScrollBar || s.kind == Kind::ClickControl || s.kind == Kind::Tab
                        || s.kind == Kind::ShiftTab);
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

            // Its place and size while restored: cut to the area as it is, or, restored for a moment
            // within a step (the main window resized, then the window's activation handler maximising
            // it), to the area of then: the least since it was last seen restored.
            const QSize area = viewport()->size();
            m_leastArea[c.name] = m_leastArea.value(c.name, area).boundedTo(area);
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
        if (area::Child *a = m_model.find(liveActive()); a && a->state != State::Minimised)
            a->kept = focusIn(windowOf(a->name));
        for (const area::Child &c : m_model.children()) {
            if (QMdiSubWindow *sub = subOf(c.name); sub && stateOf(sub) == State::Restored)
                m_normal[c.name] = sub->geometry();
            // A kept control left cut stays so until the view changes size again.
            plat::ReportWindow *w = windowOf(c.name);
            plat::ScrollingPanel *view = panelView(w);
            m_cut[c.name] = view ? CutLeave { true, view->viewport()->size() } : CutLeave {};
        }
    }

    shell::MDIForm1 &m_main;
    const LoginSet &m_set;
    quint32 m_seed;
    std::mt19937 m_rng;
    plat::MsgBoxRecorder &m_boxes;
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
    plat::MsgBoxRecorder boxes;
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
