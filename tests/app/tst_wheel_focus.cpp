#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "ReportWindows.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReportWindow.h"
#include "shell/ReportRegistry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>

// The wheel in every window of the menu on the demo database, opened by a login that may open it, in a
// main window that holds it whole: over a drop-down list, a date or month box or a tab strip that does
// not have the focus, a real wheel's notch away from the user and one towards change nothing, and the
// focus stays on the control that had it. Over one that has the focus each notch steps it. A window with such
// controls shows at least one to try; the windows that have none are named.
class WheelFocusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void nothingStepsWithoutTheFocus_data();
    void nothingStepsWithoutTheFocus();
    void theControlWithTheFocusSteps_data();
    void theControlWithTheFocusSteps();

private:
    plat::ReportWindow *open(const QString &window);

    DemoDatabase m_demo;
    std::unique_ptr<plat::MdiMainWindow> m_main;
};

namespace {

const QDate Today(2024, 6, 15);

// The windows with no drop-down list, date or month box or tab strip at all: their conditions are lists,
// trees, tick boxes and text boxes.
const QStringList NoStepper = {
    QStringLiteral("Frm小区收缴率"),
    QStringLiteral("Frm商用物业收缴率横向比"),
    QStringLiteral("frm综合月报表B"),
};

// A control whose value the wheel steps: a drop-down list, a date or month box, the tabs of a strip.
bool stepsByTheWheel(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || (qobject_cast<const QTabBar *>(w) && qobject_cast<const QTabWidget *>(w->parentWidget()));
}

bool withinAStepper(const QWidget *w, const QWidget *window)
{
    for (; w && w != window; w = w->parentWidget()) {
        if (stepsByTheWheel(w))
            return true;
    }
    return false;
}

// What the user reads in it: the chosen entry, the date, the tab shown.
QString stateOf(const QWidget *w)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return QString::number(combo->currentIndex()) + QLatin1Char(' ') + combo->currentText();
    if (const auto *box = qobject_cast<const QAbstractSpinBox *>(w))
        return box->text();
    return QString::number(static_cast<const QTabBar *>(w)->currentIndex());
}

QString nameOf(const QWidget *w)
{
    for (const QWidget *named = w; named; named = named->parentWidget()) {
        if (!named->objectName().isEmpty())
            return named->objectName();
    }
    return QString::fromLatin1(w->metaObject()->className());
}

// Where the user turns the wheel over it: its middle, where nothing covers it.
bool pointable(QWidget *w)
{
    QWidget *top = w->window();
    const QWidget *at = top->childAt(w->mapTo(top, w->rect().center()));
    return at && (at == w || w->isAncestorOf(at));
}

// What the user does first where a window's conditions do not show, or are disabled, as it opens.
void showConditions(const QString &window, QWidget *w)
{
    if (window == QStringLiteral("frm人事统计信息")) {
        control<QAbstractButton>(w, QStringLiteral("Command6"))->click();
    } else if (window == QStringLiteral("frm合同管理")) {
        // 筛选 shows the conditions, and 全部 enables the dates.
        control<QAbstractButton>(w, QStringLiteral("Command2"))->click();
        control<QAbstractButton>(w, QStringLiteral("Option2"))->click();
    }
}

} // namespace

void WheelFocusTest::initTestCase()
{
    QVERIFY(m_demo.isValid());
    QVERIFY(m_demo.openForDay(Today));
    registerReportWindows();
}

void WheelFocusTest::cleanupTestCase()
{
    DemoDatabase::close();
    shell::ReportRegistry::clear();
}

void WheelFocusTest::cleanup() { m_main.reset(); }

// The window opened in a main window that holds it at its design size, the main window active.
plat::ReportWindow *WheelFocusTest::open(const QString &window)
{
    const shell::ReportEntry *entry = shell::ReportRegistry::find(window);
    if (!entry || !demo::logInFor(window))
        return nullptr;
    m_main = std::make_unique<plat::MdiMainWindow>();
    plat::ReportWindow *w = entry->factory().release();
    m_main->resize(m_main->sizeHolding(w->size()));
    m_main->show();
    QApplication::setActiveWindow(m_main.get());
    if (!waitfor::active(m_main.get()))
        return nullptr;
    m_main->addChild(w);
    if (!waitfor::idle())
        return nullptr;
    return w;
}

void WheelFocusTest::nothingStepsWithoutTheFocus_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("steppers"); // it has controls the wheel steps
    for (const shell::ReportEntry &e : shell::ReportRegistry::entries())
        QTest::addRow("%s", qPrintable(e.name)) << e.name << !NoStepper.contains(e.name);
}

void WheelFocusTest::nothingStepsWithoutTheFocus()
{
    QFETCH(QString, window);
    QFETCH(bool, steppers);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    if (!steppers) {
        const QList<QWidget *> all = w->findChildren<QWidget *>();
        const auto stepper = std::find_if(all.begin(), all.end(), stepsByTheWheel);
        QVERIFY2(stepper == all.end(),
            qPrintable(QStringLiteral("named as having none, it has %1")
                           .arg(stepper == all.end() ? QString() : nameOf(*stepper))));
        return;
    }
    showConditions(window, w);
    QVERIFY(waitfor::idle());
    QList<QWidget *> shown;
    QWidget *holder = nullptr; // a control that takes the focus and that the wheel does not step
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isVisible() || !c->isEnabled())
            continue;
        if (stepsByTheWheel(c)) {
            if (pointable(c))
                shown << c;
        } else if (!holder && (c->focusPolicy() & Qt::ClickFocus) && !c->focusProxy() && !withinAStepper(c, w)) {
            holder = c;
        }
    }
    // Conditions a layout or a panel hides would pass unseen.
    QVERIFY2(!shown.isEmpty(), "no drop-down list, date box or tab strip shows in the window");
    QVERIFY(holder);
    holder->setFocus(Qt::TabFocusReason);
    QVERIFY2(waitfor::until([&] { return holder->hasFocus(); }), qPrintable(nameOf(holder)));
    for (QWidget *c : std::as_const(shown)) {
        const QString before = stateOf(c);
        for (const int notch : { 1, -1 }) {
            hand::Click(c, c->rect().center()).wheel(notch);
            QVERIFY(waitfor::idle());
            QVERIFY2(
                stateOf(c) == before, qPrintable(QStringLiteral("%1: %2, not %3").arg(nameOf(c), stateOf(c), before)));
            QVERIFY2(holder->hasFocus(),
                qPrintable(QStringLiteral("over %1 the focus went to %2")
                               .arg(nameOf(c),
                                   QApplication::focusWidget() ? nameOf(QApplication::focusWidget())
                                                               : QStringLiteral("nothing"))));
        }
    }
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
}

void WheelFocusTest::theControlWithTheFocusSteps_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("a drop-down list") << "frm收款日报表"
                                      << "Combo2";
    QTest::newRow("a date box") << "frm收款日报表"
                                << "DTPicker1";
    QTest::newRow("a month box") << "frm工资汇总表"
                                 << "DTPicker2";
    QTest::newRow("a tab strip") << "frm合同收付款统计"
                                 << "SSTab1";
}

void WheelFocusTest::theControlWithTheFocusSteps()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = open(window);
    QVERIFY(w);
    QWidget *c = ::control<QWidget>(w, control);
    c->setFocus(Qt::TabFocusReason);
    QVERIFY(waitfor::until([&] { return c->hasFocus(); }));
    if (auto *tabs = qobject_cast<QTabWidget *>(c))
        c = tabs->tabBar();
    const QString start = stateOf(c);
    QString last = start;
    // Towards the user, then away: a step on and back.
    for (const int notch : { -1, 1 }) {
        hand::Click(c, c->rect().center()).wheel(notch);
        QVERIFY2(waitfor::until([&] { return stateOf(c) != last; }), qPrintable(last));
        last = stateOf(c);
        QVERIFY(c->hasFocus());
    }
    QCOMPARE(last, start);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
}

QTEST_MAIN(WheelFocusTest)
#include "tst_wheel_focus.moc"
