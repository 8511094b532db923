/*
 * Drives the shell's MDI main window through Qt Test. Each case builds a fresh database and
 * connection via makeMain. It then triggers menu entries or calls the window's methods, and checks
 * the menu's enabled states, the message boxes a plat::MsgBoxRecorder caught, the log that Probe
 * windows write, and how often the ProgramEnd handler ran. init resets the forms, log, refusal
 * flags and login before each case and registers two Probe report windows, Frm甲 and Frm乙, and
 * cleanup destroys every form again. Probe's hooks append "name:event" to the shared m_log and
 * read the case's refusal flag through a pointer, so a case can steer closing by setting m_refuse甲
 * or m_refuse乙 after the window exists.
 */
#include "ShellFixture.h"
#include "Wait.h"

#include "platform/core/AppInfo.h"
#include "platform/core/AppSettings.h"
#include "platform/core/PlatformError.h"
#include "platform/core/TextFileAnsi.h"
#include "platform/core/Twips.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ReportWindow.h"
#include "shell/ApplicationSetup.h"
#include "shell/BannerPicture.h"
#include "shell/CommandLine.h"
#include "shell/Connect.h"
#include "shell/Forms.h"
#include "shell/MDIForm1.h"
#include "shell/ProgramEnd.h"
#include "shell/ReportRegistry.h"
#include "shell/ShellSettings.h"
#include "shell/frmAbout.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// A report window that notes its events as "name:event".
class Probe : public plat::ReportWindow
{
public:
    // log and refuse point into the test object, which outlives every Probe because cleanup
    // destroys all forms. The 320x200 size is the design size that
    // reportWindowOpensOnceAndRunsItsHooks expects after the window is shown.
    Probe(QString name, QStringList *log, bool *refuse)
        : m_name(std::move(name))
        , m_log(log)
        , m_refuse(refuse)
    {
        resize(320, 200);
    }

protected:
    void Form_Load() override { m_log->append(m_name + QStringLiteral(":load")); }
    void Form_Activate() override { m_log->append(m_name + QStringLiteral(":activate")); }
    // Counted rather than logged, because the number of resizes a show produces varies; the cases
    // only bound it from below: at least 1 after load, at least 2 after one manual resize.
    void Form_Resize() override { ++resizes; }
    // Every unload request is logged, even a refused one. While running is set, the decision goes
    // to the base class's closeAfterRun, which the log-off cases use to defer closing until
    // endRun. Otherwise the shared refusal flag becomes Cancel, and true keeps the window open.
    void Form_Unload(bool &Cancel) override
    {
        m_log->append(m_name + QStringLiteral(":unload"));
        if (running)
            closeAfterRun(Cancel);
        else
            Cancel = *m_refuse;
    }

public:
    // Its run ends: a close that came meanwhile goes on.
    void endRun()
    {
        // Cleared before closeIfAsked, so the unload that a pending close brings takes the
        // m_refuse branch instead of deferring again; logOffWaitingForARun sees that unload as
        // 甲:unload.
        running = false;
        closeIfAsked();
    }

    // Read by the cases through a static_cast of activeChild(), which holds only while the active
    // child is a Probe.
    int resizes = 0;
    // Its run goes on: a close waits for it.
    bool running = false;

private:
    QString m_name;
    QStringList *m_log;
    bool *m_refuse;
};

// Renders each non-separator menu entry, in entries() order, as objectName=1 when enabled or =0
// when disabled, joined by spaces, for example "Frm甲=1 Frm乙=0 ...". The result is compared with a
// string built by state().
QString menuState(const shell::MDIForm1 &main)
{
    QStringList out;
    for (const QAction *a : main.entries()) {
        if (!a->isSeparator())
            out.append(a->objectName() + QLatin1Char('=') + QLatin1Char(a->isEnabled() ? '1' : '0'));
    }
    return out.join(QLatin1Char(' '));
}

// Builds the expected menuState string: the report part, one space, then the seven fixed entries.
// Without fixed, all seven are on; state("物业管理报表=0 Frm甲=1 Frm乙=0") gives those three followed by
// 退出系统=1 through 联系我们=1.
QString state(const QString &reports, const QString &fixed = QString())
{
    // Entries in menu order: the report menu and its two entries, then the fixed ones.
    QString s = reports + QLatin1Char(' ');
    s += fixed.isEmpty() ? QStringLiteral("退出系统=1 注销=1 其它模块=1 退出=1 关于=1 关于软件=1 联系我们=1") : fixed;
    return s;
}

// Delivers pending deleteLater events at once, so windows that Forms::destroyAll scheduled for
// deletion are gone before the next case builds its own, instead of lingering until the event loop
// next runs.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// How many pixels of the image are near that colour.
int pixelsNear(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Nearness is the sum of the three channel differences, which must be under 60; a
            // pixel (230,180,50) against the ring colour (242,177,52) gives 12+3+2=17 and counts.
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 60)
                ++n;
        }
    }
    return n;
}

// Renders at 32 pixels and in one fixed format, so two icons compare equal with QImage's == only
// when their pixels match, whatever format each pixmap had.
QImage iconImage(const QIcon &icon) { return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32); }

} // namespace

// Qt Test runs the private slots in declaration order, calling init before and cleanup after each
// one. Each _data slot supplies rows to the slot with the same name minus that suffix.
class ShellMainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void permissions_data();
    void permissions();
    void permissionQueryFailureIsReported();
    void reportWindowOpensOnceAndRunsItsHooks();
    void untrappedErrorsInHooksAreReported();
    void closingTheMainWindowRunsEachChildsClosingWork_data();
    void closingTheMainWindowRunsEachChildsClosingWork();
    void logOffAfterAStartFromTheProductShell();
    void logOffWaitingForARun_data();
    void logOffWaitingForARun();
    void switchModule_data();
    void switchModule();
    void aboutBox();
    void systemInformation_data();
    void systemInformation();
    void contactWithoutAddress();
    void background_data();
    void background();
    void activeChildIsActivatedAgainWhenTheMainWindowChanges();
    void windowsShowTheProductIcon();

private:
    shell::MDIForm1 &makeMain(const QStringList &rows = {});
    // Owns the temporary folder and database that makeMain fills; its path() also places the
    // program directory set in init.
    ShellFixture m_f;
    QStringList m_log;
    // Read by the Probe for 甲 through a pointer at each unload outside a run; init sets it back to
    // false.
    bool m_refuse甲 = false;
    bool m_refuse乙 = false;
    // Counts calls of the ProgramEnd handler installed in init, which takes the place of the
    // program exiting.
    int m_ends = 0;
};

// Runs once before all cases; the icon check has to come before setUpApplication, and
// windowsShowTheProductIcon later relies on what setUpApplication set.
void ShellMainWindowTest::initTestCase()
{
    // Toolkit's icon until the start sets the product's: nothing else in this test sets it.
    QVERIFY(iconImage(QApplication::windowIcon()) != iconImage(shell::productIcon()));
    // What the program's start runs once the application exists.
    shell::setUpApplication();
}

// The ProgramEnd handler only counts, so closing the main window or cancelling a login leaves the
// process running. Frm乙 is registered with 乙报表 as its third argument, which appears as its menu
// text; Frm甲 has none. The login is a blank record with department 01 and post P01, the post that
// most permission rows name.
void ShellMainWindowTest::init()
{
    shell::Forms::destroyAll();
    flushDeletes();
    m_log.clear();
    m_refuse甲 = false;
    m_refuse乙 = false;
    m_ends = 0;
    shell::ProgramEnd::setHandler([this] { ++m_ends; });
    shell::CommandLineText().clear();
    // Each case uses a program directory inside the fixture's folder, where Command.Dll and
    // MDI.BMP are written and then found through AppInfo::programFile.
    plat::AppInfo::setProgramDir(m_f.path(QStringLiteral("program")));
    QDir().mkpath(plat::AppInfo::programDir());
    shell::ReportRegistry::clear();
    shell::registerReportWindow(
        QStringLiteral("Frm甲"), [this] { return std::make_unique<Probe>(QStringLiteral("甲"), &m_log, &m_refuse甲); });
    shell::registerReportWindow(
        QStringLiteral("Frm乙"), [this] { return std::make_unique<Probe>(QStringLiteral("乙"), &m_log, &m_refuse乙); },
        QStringLiteral("乙报表"));
    db::CurrentLogin() = db::LoginRecord();
    db::CurrentLogin().DepartmentCode = QStringLiteral("01");
    db::CurrentLogin().PostCode = QStringLiteral("P01");
}

// Repeats init's first steps, so windows that a failed case left open are destroyed before the
// next case or the end of the run.
void ShellMainWindowTest::cleanup()
{
    shell::Forms::destroyAll();
    flushDeletes();
    shell::ReportRegistry::clear();
}

// Creates the database from the fixture's login rows plus the case's SQL statements, writes the
// connection settings and connects. Any failure stops the whole run with qFatal, since no later
// check would mean anything. On success it returns Forms::main().
shell::MDIForm1 &ShellMainWindowTest::makeMain(const QStringList &rows)
{
    if (!m_f.makeDatabase(ShellFixture::loginRows() + rows))
        qFatal("%s", qPrintable(m_f.error()));
    m_f.writeConnectionSettings();
    if (!shell::Connect())
        qFatal("no connection");
    return shell::Forms::main();
}

// Each row gives the post code set before the call, SQL rows for 岗位权限设置 and GroupPrivilege,
// entries disabled by hand beforehand, and the expected menuState. The rows show the shape: a
// 岗位权限设置 row links a group to a post with a flag; a GroupPrivilege row names a group, an entry, a
// Popedom value and a program name.
void ShellMainWindowTest::permissions_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("disabledBefore");
    QTest::addColumn<QString>("expected");

    // Puts groups G1 and G2 on post P01 with flag 1, the only flag value that grants here; most
    // rows below reuse it and vary only GroupPrivilege.
    const QString grant = QStringLiteral("INSERT INTO 岗位权限设置 VALUES (1, 'G1', 'P01', 1), (2, 'G2', 'P01', 1)");
    QTest::addRow("no rows: all but the fixed entries off")
        << "P01" << QStringList() << QStringList() << state("物业管理报表=0 Frm甲=0 Frm乙=0");
    QTest::addRow("granted entries on") << "P01"
                                        << QStringList { grant,
                                               "INSERT INTO GroupPrivilege VALUES ('G1', '物业管理报表', 1, "
                                               "'Orvandel'), ('G2', 'Frm甲', 1, 'Orvandel')" }
                                        << QStringList() << state("物业管理报表=1 Frm甲=1 Frm乙=0");
    QTest::addRow("rows of another post") << "P02"
                                          << QStringList { grant,
                                                 "INSERT INTO GroupPrivilege VALUES ('G1', '物业管理报表', 1, "
                                                 "'Orvandel'), ('G2', 'Frm甲', 1, 'Orvandel')" }
                                          << QStringList() << state("物业管理报表=0 Frm甲=0 Frm乙=0");
    // Both another program's name and a lower-case spelling of the program's own name count as
    // other programs, so the program name must match exactly.
    QTest::addRow("rows of another program")
        << "P01"
        << QStringList { grant,
               "INSERT INTO GroupPrivilege VALUES ('G1', 'Frm甲', 1, 'Tavenmark'), ('G2', 'Frm乙', 1, 'orvandel')" }
        << QStringList() << state("物业管理报表=0 Frm甲=0 Frm乙=0");
    // Flags 0 and 2 both fail to link a group to the post, so neither group's rows apply.
    QTest::addRow("not granted to the post")
        << "P01"
        << QStringList { "INSERT INTO 岗位权限设置 VALUES (1, 'G1', 'P01', 0), (2, 'G2', 'P01', 2)",
               "INSERT INTO GroupPrivilege VALUES ('G1', 'Frm甲', 1, 'Orvandel'), ('G2', 'Frm乙', 1, 'Orvandel')" }
        << QStringList() << state("物业管理报表=0 Frm甲=0 Frm乙=0");
    // One granting row enables Frm甲 even though another group holds a forbidding row for the same
    // entry.
    QTest::addRow("a granting row after a forbidding one wins")
        << "P01"
        << QStringList { grant,
               "INSERT INTO GroupPrivilege VALUES ('G2', 'Frm甲', 1, 'Orvandel'), ('G1', 'Frm甲', 0, 'Orvandel')" }
        << QStringList() << state("物业管理报表=0 Frm甲=1 Frm乙=0");
    QTest::addRow("two forbidding rows")
        << "P01"
        << QStringList { grant,
               "INSERT INTO GroupPrivilege VALUES ('G1', 'Frm甲', 0, 'Orvandel'), ('G2', 'Frm甲', 0, 'Orvandel')" }
        << QStringList() << state("物业管理报表=0 Frm甲=0 Frm乙=0");
    QTest::addRow("any other Popedom allows")
        << "P01" << QStringList { grant, "INSERT INTO GroupPrivilege VALUES ('G1', 'Frm乙', 2, 'Orvandel')" }
        << QStringList() << state("物业管理报表=0 Frm甲=0 Frm乙=1");
    // Fixed entries start enabled, and a matching row with Popedom 0 turns one off, here 关于软件.
    QTest::addRow("a row may forbid a fixed entry")
        << "P01" << QStringList { grant, "INSERT INTO GroupPrivilege VALUES ('G1', '关于软件', 0, 'Orvandel')" }
        << QStringList()
        << state("物业管理报表=0 Frm甲=0 Frm乙=0", "退出系统=1 注销=1 其它模块=1 退出=1 关于=1 关于软件=0 联系我们=1");
    // Entries disabled before the call stay off, as 其它模块=0 and 联系我们=0 show, while Frm乙 is granted
    // as usual.
    QTest::addRow("fixed entries keep their state")
        << "P01" << QStringList { grant, "INSERT INTO GroupPrivilege VALUES ('G1', 'Frm乙', 1, 'Orvandel')" }
        << QStringList { "联系我们", "其它模块" }
        << state("物业管理报表=0 Frm甲=0 Frm乙=1", "退出系统=1 注销=1 其它模块=0 退出=1 关于=1 关于软件=1 联系我们=0");
    QTest::addRow("entry names are case-sensitive")
        << "P01" << QStringList { grant, "INSERT INTO GroupPrivilege VALUES ('G1', 'frm甲', 1, 'Orvandel')" }
        << QStringList() << state("物业管理报表=0 Frm甲=0 Frm乙=0");
    // An empty post code matches only rows whose post is empty, not P01's, so only G1's Frm乙 is
    // enabled.
    QTest::addRow("administrator: rows of the empty post")
        << ""
        << QStringList { "INSERT INTO 岗位权限设置 VALUES (1, 'G1', '', 1), (2, 'G2', 'P01', 1)",
               "INSERT INTO GroupPrivilege VALUES ('G1', 'Frm乙', 1, 'Orvandel'), ('G2', 'Frm甲', 1, 'Orvandel')" }
        << QStringList() << state("物业管理报表=0 Frm甲=0 Frm乙=1");
    // The post code carries a quote and an always-true comparison; the all-off result shows it is
    // matched as a plain value and equals no post.
    QTest::addRow("a quote in the post code") << "P01' or '1'='1"
                                              << QStringList { grant,
                                                     "INSERT INTO GroupPrivilege VALUES ('G1', '物业管理报表', 1, "
                                                     "'Orvandel'), ('G2', 'Frm甲', 1, 'Orvandel')" }
                                              << QStringList() << state("物业管理报表=0 Frm甲=0 Frm乙=0");
}

// The post is set after makeMain and before 权限设置 reads it, and no row, not even the quoted post
// code, may produce a message box.
void ShellMainWindowTest::permissions()
{
    QFETCH(QString, post);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, disabledBefore);
    QFETCH(QString, expected);
    shell::MDIForm1 &main = makeMain(rows);
    for (const QString &name : disabledBefore)
        main.entry(name)->setEnabled(false);
    db::CurrentLogin().PostCode = post;
    plat::MsgBoxRecorder recorder;
    main.权限设置(QStringLiteral("Orvandel"));
    QCOMPARE(menuState(main), expected);
    QCOMPARE(boxes(recorder), QStringList());
}

// The error box uses style 64 and title 提示, and m_ends stays 0, so a failing permission pass does
// not end the program.
void ShellMainWindowTest::permissionQueryFailureIsReported()
{
    // A Popedom that is no truth value: no row applies, even the good one read before it.
    shell::MDIForm1 &main = makeMain({ "INSERT INTO 岗位权限设置 VALUES (1, 'G1', 'P01', 1)",
        "INSERT INTO GroupPrivilege VALUES ('G1', 'Frm甲', 1, 'Orvandel'), ('G1', 'Frm乙', 'abc', 'Orvandel')" });
    plat::MsgBoxRecorder recorder;
    main.权限设置(QStringLiteral("Orvandel"));
    QCOMPARE(boxes(recorder), QStringList { "64|提示|错误号：13\n错误描述：类型不匹配" });
    QCOMPARE(menuState(main), state("物业管理报表=0 Frm甲=0 Frm乙=0"));

    // A failing query: the box, and the program goes on.
    QVERIFY(m_f.run({ "DROP TABLE GroupPrivilege" }));
    recorder.clear();
    main.权限设置(QStringLiteral("Orvandel"));
    QCOMPARE(recorder.calls().size(), 1);
    QVERIFY(recorder.calls().first().text.startsWith(QStringLiteral("错误号：")));
    QVERIFY(recorder.calls().first().text.contains(QStringLiteral("\n错误描述：")));
    QCOMPARE(recorder.calls().first().title, QStringLiteral("提示"));
    QCOMPARE(m_ends, 0);
}

// Choosing the entry of a window that is already open only activates it again. The log shows one
// load and one activate for each window created, then one more activate for 甲, and there are still
// two children.
void ShellMainWindowTest::reportWindowOpensOnceAndRunsItsHooks()
{
    shell::MDIForm1 &main = makeMain();
    main.show();
    QCOMPARE(main.entry(QStringLiteral("Frm乙"))->text(), QStringLiteral("乙报表"));
    main.entry(QStringLiteral("Frm甲"))->trigger();
    plat::ReportWindow *first = main.activeChild();
    QVERIFY(first);
    QCOMPARE(first->objectName(), QStringLiteral("Frm甲"));
    // Shown at its design size, with a first resize after its load.
    QCOMPARE(first->size(), QSize(320, 200));
    QVERIFY(static_cast<Probe *>(first)->resizes >= 1);
    // Growing the MDI frame by 40x30 grows the inner window by the same amount, from 320x200 to
    // 360x230, and fires at least one more resize.
    first->subWindow()->resize(first->subWindow()->size() + QSize(40, 30));
    QCOMPARE(first->size(), QSize(360, 230));
    QVERIFY(static_cast<Probe *>(first)->resizes >= 2);
    main.entry(QStringLiteral("Frm乙"))->trigger();
    main.entry(QStringLiteral("Frm甲"))->trigger();
    QCOMPARE(main.childWindows().size(), 2);
    QCOMPARE(main.activeChild(), first);
    QCOMPARE(m_log, (QStringList { "甲:load", "甲:activate", "乙:load", "乙:activate", "甲:activate" }));

    // Its own close button closes it; the next choice makes a new one.
    m_log.clear();
    // CloseForm returns true once the window is gone; 乙 then becomes active, and that is logged
    // before the new 甲's load.
    QVERIFY(first->CloseForm());
    QCOMPARE(main.childWindows().size(), 1);
    main.entry(QStringLiteral("Frm甲"))->trigger();
    QCOMPARE(main.childWindows().size(), 2);
    QCOMPARE(m_log, (QStringList { "甲:unload", "乙:activate", "甲:load", "甲:activate" }));

    // A window that refuses to close stays.
    m_refuse乙 = true;
    m_log.clear();
    // After 甲 was closed and reopened, 乙 is the older window and comes first in childWindows().
    plat::ReportWindow *second = main.childWindows().value(0);
    QCOMPARE(second->objectName(), QStringLiteral("Frm乙"));
    // The unload is still asked and logged, but m_refuse乙 sets Cancel, so the window stays shown
    // and CloseForm returns false.
    QVERIFY(!second->CloseForm());
    QVERIFY(second->isVisible());
    QCOMPARE(m_log, QStringList { "乙:unload" });
}

namespace {
// A report window whose load and activate hooks both throw PlatformError with a number and a
// description, to check that each error becomes a box rather than escaping.
class Failing : public plat::ReportWindow
{
protected:
    void Form_Load() override { throw plat::PlatformError(91, QStringLiteral("对象变量未设置")); }
    void Form_Activate() override { throw plat::PlatformError(5, QStringLiteral("无效的过程调用")); }
};
} // namespace

void ShellMainWindowTest::untrappedErrorsInHooksAreReported()
{
    // Registered before makeMain, so Frm丙 gets a menu entry just like the two registered in init.
    shell::registerReportWindow(QStringLiteral("Frm丙"), [] { return std::make_unique<Failing>(); });
    shell::MDIForm1 &main = makeMain();
    main.show();
    plat::MsgBoxRecorder recorder;
    main.entry(QStringLiteral("Frm丙"))->trigger();
    // Each hook's error is shown; the window is still there, becomes active, and can be closed.
    QCOMPARE(boxes(recorder), (QStringList { "64|Orvandel|91 对象变量未设置", "64|Orvandel|5 无效的过程调用" }));
    plat::ReportWindow *failing = main.activeChild();
    QVERIFY(failing);
    QVERIFY(failing->isVisible());
    recorder.clear();
    // Choosing Frm丙 again only activates the existing window, so just the activate hook's error
    // shows and the children remain Frm丙 and 甲.
    main.openReport(QStringLiteral("Frm甲"));
    main.openReport(QStringLiteral("Frm丙"));
    QCOMPARE(boxes(recorder), (QStringList { "64|Orvandel|5 无效的过程调用" }));
    QCOMPARE(main.childWindows().size(), 2);
    QVERIFY(failing->CloseForm());
}

void ShellMainWindowTest::closingTheMainWindowRunsEachChildsClosingWork_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<bool>("refuse");

    QTest::addRow("close box") << false << false;
    QTest::addRow("退出") << true << false;
    QTest::addRow("close box, a child refuses") << false << true;
    QTest::addRow("退出, a child refuses") << true << true;
}

// Both ways of closing ask every child in opening order. A refusal by 乙 keeps the main window
// visible, keeps 乙 as the one remaining child after 甲 closed, and prevents the program end.
// Without a refusal, the ProgramEnd handler runs exactly once and no child remains.
void ShellMainWindowTest::closingTheMainWindowRunsEachChildsClosingWork()
{
    QFETCH(bool, byMenu);
    QFETCH(bool, refuse);
    shell::MDIForm1 &main = makeMain();
    main.show();
    main.openReport(QStringLiteral("Frm甲"));
    main.openReport(QStringLiteral("Frm乙"));
    m_refuse乙 = refuse;
    m_log.clear();
    if (byMenu)
        main.entry(QStringLiteral("退出"))->trigger();
    else
        main.close();
    QCOMPARE(m_log, (QStringList { "甲:unload", "乙:unload" }));
    QCOMPARE(main.isVisible(), refuse);
    QCOMPARE(m_ends, refuse ? 0 : 1);
    QCOMPARE(main.childWindows().size(), refuse ? 1 : 0);
}

// A ten-field command line marks a start from the product shell. Command.Dll is first filled with
// longer content, so the later check shows the file is rewritten to hold only 注销 in GBK followed
// by CRLF, with no old bytes left behind.
void ShellMainWindowTest::logOffAfterAStartFromTheProductShell()
{
    shell::MDIForm1 &main = makeMain();
    main.show();
    shell::CommandLineText() = QStringLiteral("1001,张三,01,总经理室,P01,总经理,1,职能部门,A,管理岗");
    const QString signal = plat::AppInfo::programFile(QStringLiteral("Command.Dll"));
    QFile old(signal);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older, longer content\r\nsecond line\r\n");
    old.close();
    main.openReport(QStringLiteral("Frm甲"));
    m_log.clear();
    plat::MsgBoxRecorder recorder;
    main.entry(QStringLiteral("注销"))->trigger();
    QCOMPARE(m_log.filter(QStringLiteral(":unload")), QStringList { "甲:unload" });
    QFile written(signal);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), plat::TextFileAnsi::toGbk(QStringLiteral("注销")) + "\r\n");
    // The product shell's window cannot be reached here: say so, and stay open and empty.
    QCOMPARE(boxes(recorder), QStringList { "0|Orvandel|没有找到Tavenmark系统2011版的窗口。" });
    QVERIFY(main.isVisible());
    QVERIFY(main.childWindows().isEmpty());
    QCOMPARE(m_ends, 0);
}

void ShellMainWindowTest::logOffWaitingForARun_data()
{
    // While the log-off waits for the run, 乙 opened and 注销 chosen again, 乙 refusing to close.
    QTest::addColumn<bool>("stoppedMeanwhile");

    QTest::addRow("the run ends") << false;
    QTest::addRow("注销 again, stopped by a window that stays open") << true;
}

void ShellMainWindowTest::logOffWaitingForARun()
{
    // 注销 during 甲's run closes 甲 once the run has ended, and then the login shows. A log-off that a window
    // staying open stops meanwhile drops the waiting one: the run's end then asks nothing, not even of the
    // window that stayed (its user would answer again), and no login shows.
    QFETCH(bool, stoppedMeanwhile);
    shell::MDIForm1 &main = makeMain();
    main.show();
    int logins = 0;
    // Every modal dialog is answered at once with Rejected instead of blocking, and only the one
    // named frmLogin is counted. The scope guard removes the handler even if a check fails, so
    // later cases show dialogs normally.
    plat::Modal::setHandler([&logins](QDialog &d) {
        if (d.objectName() == QStringLiteral("frmLogin"))
            ++logins;
        return int(QDialog::Rejected);
    });
    const auto noHandler = qScopeGuard([] { plat::Modal::setHandler({}); });
    // QPointer turns null when the window is deleted, which is how the wait below sees that the
    // deferred close happened.
    QPointer<Probe> running = static_cast<Probe *>(main.openReport(QStringLiteral("Frm甲")));
    QVERIFY(running);
    // With running set, the first 注销 asks 甲, whose unload defers through closeAfterRun, so 甲 stays
    // visible.
    running->running = true;
    main.entry(QStringLiteral("注销"))->trigger();
    QVERIFY(running && running->isVisible());
    if (stoppedMeanwhile) {
        main.openReport(QStringLiteral("Frm乙"));
        m_refuse乙 = true;
        m_log.clear();
        // This 注销 asks 甲 again and then 乙, which refuses; both unloads are logged, and that
        // refusal stops this log-off and drops the waiting one.
        main.entry(QStringLiteral("注销"))->trigger();
        QCOMPARE(m_log.filter(QStringLiteral(":unload")), (QStringList { "甲:unload", "乙:unload" }));
        // Asked again, 乙 would close now.
        m_refuse乙 = false;
    }
    m_log.clear();
    // Ending the run lets 甲's pending close go on, so 甲 unloads once more in both rows. The login
    // appears only if the log-off was not stopped, and since it is rejected, m_ends counts one
    // program end.
    running->endRun();
    QVERIFY(waitfor::until([&] { return !running; }));
    // Lets queued events settle before the login count, the unload log and m_ends are read.
    QVERIFY(waitfor::idle());
    QCOMPARE(logins, stoppedMeanwhile ? 0 : 1);
    QCOMPARE(m_log.filter(QStringLiteral(":unload")), QStringList { "甲:unload" });
    QCOMPARE(main.childWindows().size(), stoppedMeanwhile ? 1 : 0);
    // Cancelled, the login ends the program.
    QCOMPARE(m_ends, stoppedMeanwhile ? 0 : 1);
}

void ShellMainWindowTest::switchModule_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("expectedBoxes");

    QTest::addRow("started on its own") << "" << QStringList { "0|Orvandel|对不起，您不属于多模块系统。" };
    QTest::addRow("started by the product shell")
        << "a,b,c,d,e,f,g,h,i,j" << QStringList { "0|Orvandel|没有找到Tavenmark系统2011版的窗口。" };
}

// An empty command line gets the box for a program started on its own. The ten-field line stands
// for a start from the product shell, whose window cannot be found here, so a different box
// appears.
void ShellMainWindowTest::switchModule()
{
    QFETCH(QString, commandLine);
    QFETCH(QStringList, expectedBoxes);
    shell::MDIForm1 &main = makeMain();
    shell::CommandLineText() = commandLine;
    plat::MsgBoxRecorder recorder;
    main.entry(QStringLiteral("其它模块"))->trigger();
    QCOMPARE(boxes(recorder), expectedBoxes);
}

void ShellMainWindowTest::aboutBox()
{
    shell::MDIForm1 &main = makeMain();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.entry(QStringLiteral("关于软件"))->trigger();
    auto *about = dynamic_cast<shell::frmAbout *>(main.activeChild());
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("关于Tavenmark系统2011版"));
    QCOMPARE(about->Label7->text(), QStringLiteral("Orvandel系统1.0.0"));
    QCOMPARE(about->lblTitle->text(), QStringLiteral("Tavenmark系统2011版的一部分"));
    QCOMPARE(about->lblVersion->text(), QStringLiteral("版本"));
    // Its design size inside the frame, centred in the client area.
    QCOMPARE(about->size(), QSize(400, 220));
    const QRect frame = about->subWindow()->frameGeometry();
    const QSize client = main.mdiArea()->viewport()->size();
    // Centred to within one pixel: the frame's left must equal half of the viewport width minus
    // the frame width. For example, an 800-wide viewport and a 420-wide frame put it at 190.
    QVERIFY(qAbs(frame.left() - (client.width() - frame.width()) / 2) <= 1);
    QVERIFY(qAbs(frame.top() - (client.height() - frame.height()) / 2) <= 1);
    // A second choice brings the same box forward.
    main.openReport(QStringLiteral("Frm甲"));
    main.entry(QStringLiteral("关于软件"))->trigger();
    // Choosing 关于软件 again activates the same box rather than creating a second, so there are still
    // two children: the box and 甲.
    QCOMPARE(main.activeChild(), about);
    QCOMPARE(main.childWindows().size(), 2);
    // 确定, Enter and Esc close it.
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(about->isUnloaded());
    main.entry(QStringLiteral("关于软件"))->trigger();
    about = dynamic_cast<shell::frmAbout *>(main.activeChild());
    QVERIFY(about);
    // The next choice made a new box, and clicking cmdOK unloads it just as Escape did.
    QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    QVERIFY(about->isUnloaded());
}

void ShellMainWindowTest::systemInformation_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("expectedBoxes");

    // SysInfoCommand is read from the shell's settings group. An empty value and a program that
    // cannot start both give the same box, while the standard command true starts and exits, so no
    // box appears.
    const QStringList unavailable { "0|Orvandel|此时系统信息不可用" };
    QTest::addRow("none configured") << "" << unavailable;
    QTest::addRow("cannot start") << "/nonexistent/sysinfo --all" << unavailable;
    QTest::addRow("started") << "true" << QStringList();
}

// The setting is written before the button is clicked, and the about box stays open whatever the
// outcome.
void ShellMainWindowTest::systemInformation()
{
    QFETCH(QString, command);
    QFETCH(QStringList, expectedBoxes);
    shell::MDIForm1 &main = makeMain();
    plat::AppSettings::setText(shell::ShellSettings::group(), QStringLiteral("SysInfoCommand"), command);
    main.show();
    main.entry(QStringLiteral("关于软件"))->trigger();
    auto *about = dynamic_cast<shell::frmAbout *>(main.activeChild());
    QVERIFY(about);
    plat::MsgBoxRecorder recorder;
    QTest::mouseClick(about->cmdSysInfo, Qt::LeftButton);
    QCOMPARE(boxes(recorder), expectedBoxes);
    QVERIFY(!about->isUnloaded());
}

// The settings here configure no contact address, so choosing the entry only shows a box.
void ShellMainWindowTest::contactWithoutAddress()
{
    shell::MDIForm1 &main = makeMain();
    plat::MsgBoxRecorder recorder;
    main.entry(QStringLiteral("联系我们"))->trigger();
    QCOMPARE(boxes(recorder), QStringList { "0|Orvandel|没有设置联系网址。" });
}

void ShellMainWindowTest::background_data()
{
    QTest::addColumn<bool>("file");
    QTest::addRow("MDI.BMP stretched over the client area") << true;
    QTest::addRow("missing file: plain") << false;
}

// Removing the file first keeps a file from an earlier row out of the missing-file row. With the
// file, the brush is the 4x2 red picture stretched to the viewport size, so pixel (10,10) lies
// inside it and is red. Without it, the brush is solid.
void ShellMainWindowTest::background()
{
    QFETCH(bool, file);
    const QString path = plat::AppInfo::programFile(QStringLiteral("MDI.BMP"));
    QFile::remove(path);
    if (file) {
        QImage picture(4, 2, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 40));
        QVERIFY(picture.save(path, "BMP"));
    }
    shell::MDIForm1 &main = makeMain();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Resizing after exposure checks that the texture follows the new viewport size, not the first
    // one.
    main.resize(900, 650);
    QVERIFY(waitfor::idle());
    const QBrush brush = main.mdiArea()->background();
    if (file) {
        QCOMPARE(brush.style(), Qt::TexturePattern);
        QCOMPARE(brush.texture().size(), main.mdiArea()->viewport()->size());
        QCOMPARE(brush.texture().toImage().pixelColor(10, 10), QColor(200, 30, 40));
    } else {
        QCOMPARE(brush.style(), Qt::SolidPattern);
    }
    // The banner spans the full width above the client area, 810 twips high.
    QCOMPARE(main.Picture1->width(), main.mdiArea()->width());
    // At 96 dots per inch, with 1440 twips to the inch, 810 twips is 54 pixels; comparing against
    // Twips::toPixels keeps the check valid at any resolution.
    QCOMPARE(main.Picture1->height(), plat::Twips::toPixels(810));
    QVERIFY(main.Picture1->geometry().bottom() < main.mdiArea()->geometry().top());
}

// The background file gives the final texture check a picture to compare. Frm乙, opened last, is
// the active child whose activate hook each change should run.
void ShellMainWindowTest::activeChildIsActivatedAgainWhenTheMainWindowChanges()
{
    const QString path = plat::AppInfo::programFile(QStringLiteral("MDI.BMP"));
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 40));
    QVERIFY(picture.save(path, "BMP"));
    shell::MDIForm1 &main = makeMain();
    main.setGeometry(20, 20, 700, 520);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    plat::ReportWindow *first = main.openReport(QStringLiteral("Frm甲"));
    main.openReport(QStringLiteral("Frm乙"));
    QVERIFY(waitfor::idle());

    // Each change of the main window's size or state runs the handler of the child active before
    // it once; the other child's does not run.
    const std::vector<std::pair<const char *, std::function<void()>>> changes {
        { "resized", [&] { main.resize(760, 560); } },
        { "maximised", [&] { main.showMaximized(); } },
        { "restored", [&] { main.showNormal(); } },
        { "minimised", [&] { main.showMinimized(); } },
        { "restored from minimised", [&] { main.showNormal(); } },
    };
    // Each change is applied to the same window in turn, and a failure message carries the
    // change's name and the actual log.
    for (const auto &[name, change] : changes) {
        m_log.clear();
        change();
        QVERIFY(waitfor::idle());
        QVERIFY2(m_log == QStringList { "乙:activate" }, qPrintable(name + QStringLiteral(": ") + m_log.join(' ')));
    }

    // The client area alone changing size, as its scroll bars come: no activation; the background
    // follows the area.
    m_log.clear();
    // Moving 甲's frame to the viewport's bottom-right corner pushes it out of view, so a scroll
    // bar appears and the viewport shrinks while the main window keeps its size.
    first->subWindow()->move(main.mdiArea()->viewport()->width(), main.mdiArea()->viewport()->height());
    QVERIFY(waitfor::idle());
    QVERIFY(main.mdiArea()->verticalScrollBar()->isVisible());
    QCOMPARE(m_log, QStringList());
    QCOMPARE(main.mdiArea()->background().texture().size(), main.mdiArea()->viewport()->size());
}

void ShellMainWindowTest::windowsShowTheProductIcon()
{
    const QImage product = iconImage(shell::productIcon());
    const QColor ring(0xF2, 0xB1, 0x34); // the mark's ring
    const QColor toolkitGreen(0x41, 0xCD, 0x52); // the toolkit's logo
    QVERIFY(pixelsNear(product, ring) > 0);
    // The product icon must also differ from the style's standard title-bar menu icon, or the
    // title-bar checks below would prove nothing.
    QVERIFY(product != iconImage(QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton)));

    shell::MDIForm1 &main = makeMain();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(iconImage(main.windowHandle()->icon()), product);

    // A child window's title bar shows the mark where the toolkit's logo was.
    plat::ReportWindow *child = main.openReport(QStringLiteral("Frm甲"));
    QVERIFY(waitfor::idle());
    QMdiSubWindow *sub = child->subWindow();
    // Grabs the part of the sub-window above the child widget, its title bar, since child->y() is
    // the child's offset inside the sub-window.
    const QImage title = sub->grab(QRect(0, 0, sub->width(), child->y())).toImage();
    QVERIFY(pixelsNear(title, ring) > 0);
    QCOMPARE(pixelsNear(title, toolkitGreen), 0);
    QCOMPARE(iconImage(sub->windowIcon()), product);

    // A dialog: the login dialog of a re-login.
    shell::frmLogin *login = shell::Forms::login();
    login->show();
    QVERIFY(QTest::qWaitForWindowExposed(login));
    QCOMPARE(iconImage(login->windowHandle()->icon()), product);
    login->hide();
}

// Creates the application object that initTestCase needs and runs every slot; the moc include
// supplies the meta-object for the test class declared in this file.
QTEST_MAIN(ShellMainWindowTest)
#include "tst_shell_mainwindow.moc"
