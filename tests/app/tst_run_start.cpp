#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "OpenChild.h"
#include "ReportWindows.h"
#include "RunButtons.h"
#include "TickBoxes.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/core/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/StatusPanels.h"
#include "shell/ApplicationSetup.h"
#include "shell/MDIForm1.h"
#include "shell/ReportRegistry.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPaintEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <optional>

// What a run shows as it begins: by the time its first statement goes to the database the window has
// painted what the run set to show that it has begun (its status text, its run button disabled),
// though the run may hold the message loop until it ends; a run that sets nothing gets no paint. On the
// demo database, in a main window of 1024 × 768.
class RunStartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aRunShowsItHasBegunBeforeItsFirstStatement_data();
    void aRunShowsItHasBegunBeforeItsFirstStatement();

private:
    DemoDatabase m_demo;
};

namespace {

const QString NotPainted = QStringLiteral("(not painted)");

// What a window, its status panel and its run button last painted since the button was let go, which
// starts the run, as their paint events come. The press paints the button down, and the button paints
// itself up at once as it is let go, with the window behind it: only the window's paints beyond the
// button count.
class PaintRecorder : public QObject
{
public:
    PaintRecorder(QWidget *window, QLabel *status, QWidget *button)
        : m_window(window)
        , m_status(status)
        , m_button(button)
    {
        m_window->installEventFilter(this);
        if (m_status)
            m_status->installEventFilter(this);
        m_button->installEventFilter(this);
    }

    struct Shown
    {
        bool window = false; // beyond the button
        QString status = NotPainted;
        QString button = NotPainted;
    };
    Shown shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_button && event->type() == QEvent::MouseButtonRelease) {
            m_shown = {};
        }
        if (event->type() != QEvent::Paint)
            return false;
        if (watched == m_window) {
            const QRect button(m_button->mapTo(m_window, QPoint()), m_button->size());
            if (!button.contains(static_cast<QPaintEvent *>(event)->region().boundingRect()))
                m_shown.window = true;
        }
        else if (watched == m_status)
            m_shown.status = m_status->text();
        else if (watched == m_button)
            m_shown.button = m_button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QLabel> m_status;
    QPointer<QWidget> m_button;
    Shown m_shown;
};

// The conditions that give the window's run a result: its "all" boxes ticked, the first item of its
// lists chosen, its box filled.
void setConditions(plat::ReportWindow *w)
{
    const RunButton *r = runButtonOf(w->objectName());
    QVERIFY(r);
    QCOMPARE(hand::tickBoxes(w, r->ticks).size(), r->ticks.size());
    for (const QString &name : r->picks) {
        if (auto *tree = w->findChild<QTreeWidget *>(name)) {
            QVERIFY(tree->topLevelItemCount() > 0);
            tree->setCurrentItem(tree->topLevelItem(0));
        } else {
            control<plat::ComboBox>(w, name)->setListIndex(0);
        }
    }
    if (!r->typed.first.isEmpty())
        control<QLineEdit>(w, r->typed.first)->setText(r->typed.second);
}

} // namespace

void RunStartTest::initTestCase()
{
    plat::Twips::setDpi(96);
    plat::Fonts::useFormFontThroughout();
    QVERIFY(m_demo.isValid());
    QVERIFY(m_demo.openForDay(QDate(2024, 6, 15)));
    registerReportWindows();
    shell::showRunStartsBeforeStatements();
}

void RunStartTest::cleanupTestCase()
{
    db::DbConnection().setWatch({});
    db::setBeforeStatement(nullptr);
    DemoDatabase::close();
    shell::ReportRegistry::clear();
}

void RunStartTest::aRunShowsItHasBegunBeforeItsFirstStatement_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("panel"); // the status panel the run writes as it begins; 0 for none
    QTest::addColumn<QString>("status"); // what that panel shows by the first statement
    QTest::addColumn<bool>("painted"); // whether the window is painted beyond its button by then, the button disabled

    const QString rates = QStringLiteral("正在统计...");
    const QString payroll = QStringLiteral("请稍候，正在统计...");
    const struct
    {
        const char *window;
        int panel;
        QString status;
        bool painted;
    } rows[] = {
        // Runs that disable their button, most of them with a status text.
        { "Frm小区收缴率", 1, rates, true },
        { "Frm小区收缴率比较", 1, rates, true },
        { "Frm商用物业收缴率横向比", 1, rates, true },
        { "Frm小区收缴率同期比较", 1, rates, true },
        { "Frm小区旧欠收缴率比较", 1, rates, true },
        { "Frm小区纵向收缴率比较", 1, rates, true },
        { "Frm商用物业收缴率纵向比", 1, rates, true },
        { "frm租金收缴情况", 0, {}, true },
        { "frm综合月报表B", 0, {}, true },
        { "frm工资汇总表", 5, payroll, true },
        { "frm工资明细统计", 5, payroll, true },
        { "frm工资项目按年月统计", 5, payroll, true },
        // Runs that set nothing to show that they work, or only the whole screen's hourglass.
        { "frm收款日报表", 0, {}, false },
        { "Frm客户信息一览表", 0, {}, false },
        { "frm合同收付款统计", 0, {}, false },
        { "frm员工档案", 0, {}, false },
    };
    for (const auto &r : rows) {
        QTest::addRow("%s", r.window) << QString::fromUtf8(r.window) << r.panel << r.status << r.painted;
    }
}

void RunStartTest::aRunShowsItHasBegunBeforeItsFirstStatement()
{
    QFETCH(QString, window);
    QFETCH(int, panel);
    QFETCH(QString, status);
    QFETCH(bool, painted);
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    main.setGeometry(QRect(QPoint(0, 0), QSize(1024, 768)));
    main.show();
    QVERIFY(waitfor::active(&main));
    QPointer<plat::ReportWindow> w = openChild(main, window);
    QVERIFY(w);
    setConditions(w);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(waitfor::idle());

    auto *run = control<QWidget>(w, runButtonOf(window)->button);
    QVERIFY(run->isVisible() && run->isEnabled());
    auto *statusBar = panel > 0 ? w->findChild<plat::StatusPanels *>(QStringLiteral("StatusBar1")) : nullptr;
    QVERIFY(panel == 0 || statusBar);
    const PaintRecorder recorder(w, statusBar ? statusBar->panel(panel) : nullptr, run);
    std::optional<PaintRecorder::Shown> shown;
    db::DbConnection().setWatch([&](const db::SentStatement &) {
        if (!shown)
            shown = recorder.shown();
    });
    hand::Click(run, run->rect().center()).click();
    QVERIFY(waitfor::until([&] { return !w || run->isEnabled(); }));
    db::DbConnection().setWatch({});
    QVERIFY2(shown, qPrintable(QStringLiteral("the run sent no statement; ") + boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(shown->window, painted);
    if (painted)
        QCOMPARE(shown->button, QStringLiteral("disabled"));
    if (panel > 0)
        QCOMPARE(shown->status, status);
    QVERIFY(main.closeAllChildren());
    QVERIFY(waitfor::idle());
}

QTEST_MAIN(RunStartTest)
#include "tst_run_start.moc"
