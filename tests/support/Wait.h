#pragma once

// Waiting in the tests for what a check needs. One turn of the event loop runs only the events
// posted so far; the updates, activations, focus changes and layouts they post in turn come later,
// on a loaded machine well after the check. So a test runs the loop until the condition its next
// check needs holds, within a bound a loaded machine keeps to, and never sleeps for a fixed time.
//
//     QVERIFY(waitfor::until([&] { return sub->isMaximized(); }));
//     QVERIFY(waitfor::active(window));
//     QVERIFY(waitfor::idle());      // where no one state tells that the posted work is done

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <climits>
#include <source_location>

namespace waitfor {

// The bound of every wait, in milliseconds. A condition still false by then is a fault.
constexpr int Bound = 10000;

// Runs the event loop until done() holds or the bound has passed; whether it holds. A condition true
// already returns at once, events left unrun: wait for the state the next check reads, not for one
// that held before the step.
template <class Done>
[[nodiscard]] bool until(Done done, int boundMs = Bound)
{
    return QTest::qWaitFor(done, boundMs);
}

// The top-level window of `w` is the active one.
[[nodiscard]] inline bool active(QWidget *w) { return QTest::qWaitForWindowActive(w->window(), Bound); }

// The top-level window of `w` is on the screen: its controls are laid out for the place they show in.
[[nodiscard]] inline bool exposed(QWidget *w)
{
    QWidget *window = w->window();
    return until([window] { return window->windowHandle() && window->windowHandle()->isExposed(); });
}

namespace detail {

// Counts the events the application delivers while it is installed, its own marker left out.
class EventCount : public QObject
{
public:
    static QEvent::Type marker()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    EventCount() { qApp->installEventFilter(this); }
    ~EventCount() override { qApp->removeEventFilter(this); }
    int count = 0;
    bool markerSeen = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == marker())
            markerSeen = true;
        else
            ++count;
        return false;
    }
};

} // namespace detail

// The event loop has run dry: every event posted so far has been delivered, and the events those
// posted in turn, the window system's reports among them. Told by a marker posted at the lowest
// priority that comes back with no other event delivered while it waited. For a check whose state no
// one property tells, such as a layout done by a chain of posted events; a state that can be read is
// waited for with until().
[[nodiscard]] inline bool idle(int boundMs = Bound)
{
    detail::EventCount events;
    QObject target;
    bool posted = false;
    return until(
        [&] {
            if (posted && !events.markerSeen)
                return false;
            if (posted && events.count == 0)
                return true;
            events.count = 0;
            events.markerSeen = false;
            QCoreApplication::postEvent(&target, new QEvent(detail::EventCount::marker()), INT_MIN);
            posted = true;
            return false;
        },
        boundMs);
}

// `ms` milliseconds gone by, as a hand waits before it acts again, and what came of it run. Told by a timer of the
// test's own.
[[nodiscard]] inline bool timeOver(int ms)
{
    QTimer over;
    over.setSingleShot(true);
    over.start(ms);
    return until([&] { return !over.isActive(); }) && idle();
}

// The double-click time gone by, and what came of it run: a check that nothing moves once a click is over has no
// state to wait for, and waits no less. Qt's item views act on a press up to 100 ms past that time; the wait
// starts once what the click set going has run, and goes past them.
[[nodiscard]] inline bool doubleClickTimeOver() { return timeOver(QApplication::doubleClickInterval() + 150); }

// idle() in a helper that cannot return at a failure (one that hands back a window): a wait that
// fails is recorded against the running test, at the caller's line.
inline bool idleOrFail(std::source_location at = std::source_location::current())
{
    return QTest::qVerify(idle(), "waitfor::idle()", "the event loop did not run dry within the bound",
        at.file_name(), int(at.line()));
}

} // namespace waitfor
