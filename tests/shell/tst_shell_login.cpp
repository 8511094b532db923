/*
 * Drives the login dialog and the shell around it through the real widgets. It covers start-up
 * with and without a command-line login, the checks on user and password, and the post list for
 * users with several posts. It also covers the built-in administrator, cancelling, keyboard and
 * mouse handling of the list, and logging off from the main window. One ShellFixture holds the
 * database for the whole run. init rewrites the settings and resets the shared login, the
 * special-right flag and the command line before each slot, and cleanup destroys every shell form.
 * ProgramEnd's handler only counts calls in m_ends, so a test can see the program being ended
 * without the process exiting.
 */
#include "ShellFixture.h"
#include "Wait.h"
#include "WindowClick.h"

#include "platform/core/Console.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ReportWindow.h"
#include "shell/AdministratorSetup.h"
#include "shell/CommandLine.h"
#include "shell/Forms.h"
#include "shell/MDIForm1.h"
#include "shell/ProgramEnd.h"
#include "shell/ReportRegistry.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {
// Put into CurrentLogin before each slot, so a test can tell which fields a login step wrote and
// which it left alone.
const db::LoginRecord Previous = db::LoginRecord::fromFields(
    { "old", "前一位", "09", "旧部门", "P99", "旧岗位", "9", "旧类别", "Z", "旧岗位类别" });

// Runs pending deleteLater deletions now, so forms destroyed in one slot are gone before the next
// one starts.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Uses mainIfMade, so checking does not itself create the main window.
bool mainShown() { return shell::Forms::mainIfMade() && shell::Forms::mainIfMade()->isVisible(); }

QStringList items(const plat::ListBox *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->list(i));
    return out;
}

// A terminal that answers the questions in turn.
class ScriptedConsole : public plat::Console
{
public:
    explicit ScriptedConsole(QStringList answers)
        : m_answers(std::move(answers))
    {
    }
    bool isTerminal() const override { return true; }
    std::optional<QString> readLine(const QString &) override
    {
        // Hands out the answers in order and returns nullopt once they run out.
        return m_answers.isEmpty() ? std::nullopt : std::optional<QString>(m_answers.takeFirst());
    }
    // Secrets come from the same list, so a script interleaves names and passwords in the order
    // they are asked for.
    std::optional<QString> readSecret(const QString &prompt) override { return readLine(prompt); }
    void say(const QString &text) override { said << text; }
    QStringList said;

private:
    QStringList m_answers;
};

// A report window that notes its closing work.
class ClosingProbe : public plat::ReportWindow
{
public:
    explicit ClosingProbe(QStringList *log)
        : m_log(log)
    {
        resize(300, 200);
    }

protected:
    // Records that closing the window reached Form_Unload.
    void Form_Unload(bool &) override { m_log->append(QStringLiteral("unload")); }

private:
    QStringList *m_log;
};
} // namespace

using shell::frmLogin;

class ShellLoginTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // First, as the program starts: no other window made before the login.
    void doubleClickOnABoxMenuActsOnNothingUnderIt_data();
    void doubleClickOnABoxMenuActsOnNothingUnderIt();
    void commandLineStart_data();
    void commandLineStart();
    void loginCases_data();
    void loginCases();
    void administratorSetByTheCommand();
    void choosingAPostFromTheList();
    void doubleClickWithoutChoiceDoesNothing();
    void unreachableDatabaseEndsTheProgram();
    void cancelEndsTheProgram();
    void enterMovesTheFocusOn();
    void postChosenByKeyboard_data();
    void postChosenByKeyboard();
    void groundAndOtherButtonsKeepThePost_data();
    void groundAndOtherButtonsKeepThePost();
    void reloginRecomputesTheSpecialRight();

private:
    frmLogin *startDialog();
    // The dialog started, 1002 submitted by Enter on OK: its two posts listed, the first chosen.
    frmLogin *postsListedByEnter();
    ShellFixture m_f;
    // Counts the ProgramEnd calls made through the handler that init installs.
    int m_ends = 0;
};

// One database serves every slot, so rows a slot adds through m_f.run remain for the slots after
// it.
void ShellLoginTest::initTestCase() { QVERIFY2(m_f.makeDatabase(ShellFixture::loginRows()), qPrintable(m_f.error())); }

void ShellLoginTest::init()
{
    // Destroys forms left from earlier so that Forms::start builds a fresh login dialog.
    shell::Forms::destroyAll();
    flushDeletes();
    m_ends = 0;
    shell::ProgramEnd::setHandler([this] { ++m_ends; });
    // Clears any Modal handler that a previous slot installed.
    plat::Modal::setHandler({});
    // Rewritten every time because slots clear or extend the settings.
    m_f.writeConnectionSettings();
    // Closed so the shell has to connect again from the settings.
    db::DbConnection().close();
    db::CurrentLogin() = Previous;
    db::CommercialSpecialRight() = false;
    shell::CommandLineText().clear();
    // With an empty program command line, start shows the dialog.
    shell::setProgramCommandLine(QString());
}

void ShellLoginTest::cleanup()
{
    shell::Forms::destroyAll();
    flushDeletes();
    shell::ReportRegistry::clear();
}

frmLogin *ShellLoginTest::startDialog()
{
    // Returns null when start did not leave a login dialog loaded, as happens when a command-line
    // login opens the main window.
    shell::Forms::start();
    return shell::Forms::isLoginLoaded() ? shell::Forms::login() : nullptr;
}

frmLogin *ShellLoginTest::postsListedByEnter()
{
    frmLogin *dialog = startDialog();
    dialog->activateWindow();
    // Every step that fails returns null, and the caller's QVERIFY reports it.
    if (!QTest::qWaitForWindowActive(dialog))
        return nullptr;
    dialog->TxtUser->setText(QStringLiteral("1002"));
    dialog->txtPassword->setText(QStringLiteral("xyz"));
    dialog->cmdOK->setFocus();
    // Return has to reach a focused cmdOK to submit, so the test waits for the focus first.
    if (!waitfor::until([dialog] { return dialog->cmdOK->hasFocus(); }))
        return nullptr;
    QTest::keyClick(dialog->cmdOK, Qt::Key_Return);
    plat::ListBox *list = dialog->List1;
    // User 1002 has two current posts, so the list must show both, take the focus and choose the
    // first.
    if (list->count() != 2 || !waitfor::until([list] { return list->hasFocus(); }) || list->listIndex() != 0)
        return nullptr;
    return dialog;
}

void ShellLoginTest::commandLineStart_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("database");
    QTest::addColumn<QStringList>("expectedBoxes");
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<QStringList>("login");

    // Rows that expect no change to the login compare against Previous.
    const QStringList untouched = Previous.fields();
    QTest::addRow("empty: the dialog") << "" << true << QStringList() << false << untouched;
    // Command-line fields go into the login exactly as typed, blanks included, unlike a post
    // chosen from the list, whose fields are trimmed.
    QTest::addRow("ten fields, blanks kept")
        << " 1001,张三,01 ,总经理室,P01,总经理,1,职能部门,A,管理岗 " << true << QStringList() << true
        << QStringList { " 1001", "张三", "01 ", "总经理室", "P01", "总经理", "1", "职能部门", "A", "管理岗 " };
    QTest::addRow("eleven fields") << "1001,张三,01,总经理室,P01,总经理,1,职能部门,A,管理岗,extra" << true
                                   << QStringList() << true
                                   << QStringList { "1001", "张三", "01", "总经理室", "P01", "总经理", "1", "职能部门",
                                          "A", "管理岗" };
    QTest::addRow("empty fields") << ",,,,,,,,," << true << QStringList() << true << QStringList(10, QString());
    // Fewer than ten fields raise one message, fall back to the dialog and leave the login as it
    // was.
    QTest::addRow("fewer than ten: message and dialog")
        << "1001,张三,01" << true << QStringList { "64|Orvandel|命令行登录信息不完整，请重新登录!" } << false
        << untouched;
    // The login still takes the command-line fields, but the failed connection leaves the dialog
    // on screen instead of the main window.
    QTest::addRow("no database: message and dialog")
        << "1001,张三,01,总经理室,P01,总经理,1,职能部门,A,管理岗" << false
        << QStringList { "64|连接提示|数据库连接失败!" } << false
        << QStringList { "1001", "张三", "01", "总经理室", "P01", "总经理", "1", "职能部门", "A", "管理岗" };
}

void ShellLoginTest::commandLineStart()
{
    QFETCH(QString, commandLine);
    QFETCH(bool, database);
    QFETCH(QStringList, expectedBoxes);
    QFETCH(bool, mainWindow);
    QFETCH(QStringList, login);
    // Removing the settings leaves nothing to connect with.
    if (!database)
        m_f.clearSettings();
    shell::setProgramCommandLine(commandLine);
    plat::MsgBoxRecorder recorder;
    shell::Forms::start();
    QCOMPARE(boxes(recorder), expectedBoxes);
    QCOMPARE(mainShown(), mainWindow);
    QCOMPARE(db::CurrentLogin().fields(), login);
    // The command line is kept exactly as given, whatever the outcome.
    QCOMPARE(shell::CommandLineText(), commandLine);
    // Either the main window replaced the login window, or the dialog waits with its version.
    QCOMPARE(shell::Forms::isLoginLoaded(), !mainWindow);
    if (!mainWindow) {
        frmLogin *dialog = shell::Forms::login();
        QVERIFY(dialog->isVisible());
        // The dialog shows its version label, and the post list stays hidden.
        QCOMPARE(dialog->Label1->text(), QStringLiteral("V1.0版"));
        QVERIFY(!dialog->List1->isVisible());
    }
    QCOMPARE(m_ends, 0);
}

void ShellLoginTest::loginCases_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QStringList>("expectedBoxes");
    QTest::addColumn<QStringList>("login");
    QTest::addColumn<QStringList>("postList");
    QTest::addColumn<bool>("mainWindow");

    const QString wrong = QStringLiteral("64|Orvandel|用户名或密码不正确,请重新输入!");
    const QString noPost = QStringLiteral("0|Orvandel|对不起，您没有岗位，请选择系统管理员");
    // After a failed lookup every field is empty except the second, which still holds Previous's
    // name.
    QStringList cleared(10, QString());
    cleared[1] = QStringLiteral("前一位");
    const QStringList untouched = Previous.fields();
    const QStringList none;

    QTest::addRow("empty user") << ""
                                << "abc" << false << QStringList { "64|Orvandel|用户名不能为空!" } << untouched << none
                                << false;
    QTest::addRow("empty password") << "1001"
                                    << "" << false << QStringList { "64|Orvandel|密码不能为空!" } << untouched << none
                                    << false;
    // A user of blanks only does not count as empty: it is looked up and fails as a wrong login.
    QTest::addRow("blanks-only user is looked up")
        << "   "
        << "abc" << false << QStringList { wrong } << cleared << none << false;
    // Each wrong or injection-shaped input ends in the same message and the cleared record, and
    // none of them logs in.
    QTest::addRow("wrong password") << "1001"
                                    << "abd" << false << QStringList { wrong } << cleared << none << false;
    QTest::addRow("user name is not trimmed") << "1001 "
                                              << "abc" << false << QStringList { wrong } << cleared << none << false;
    QTest::addRow("injection: or 1=1") << "x' or 1=1 --"
                                       << "abc" << false << QStringList { wrong } << cleared << none << false;
    QTest::addRow("injection: comment out the password")
        << "1002' --"
        << "anything" << false << QStringList { wrong } << cleared << none << false;
    QTest::addRow("injection in the password")
        << "1001"
        << "' or '1'='1" << false << QStringList { wrong } << cleared << none << false;
    // A departed employee and an employee with no posts get the same refusal.
    QTest::addRow("departed employee") << "1003"
                                       << "qq" << false << QStringList { noPost } << cleared << none << false;
    QTest::addRow("employee without posts") << "1004"
                                            << "nn" << false << QStringList { noPost } << cleared << none << false;
    // A user with one current post gets it at once, without the list, and the main window replaces
    // the dialog.
    QTest::addRow("one current post taken at once")
        << "1001"
        << "abc" << false << QStringList()
        << QStringList { "1001", "张三", "01", "总经理室", "P01", "总经理", "1", "职能部门", "A", "管理岗" }
        << QStringList { "总经理室 总经理(主要)" } << true;
    // The password is trimmed, unlike the user name.
    QTest::addRow("password trimmed") << "1001"
                                      << "  abc " << false << QStringList()
                                      << QStringList { "1001", "张三", "01", "总经理室", "P01", "总经理", "1",
                                             "职能部门", "A", "管理岗" }
                                      << QStringList { "总经理室 总经理(主要)" } << true;
    // Two posts fill the list, main post first, and the dialog waits for a choice; the record
    // stays cleared until then.
    QTest::addRow("several posts offered") << "1002"
                                           << "xyz" << false << QStringList() << cleared
                                           << QStringList { "第一管理处 处主任(主要)", "财务部 会计 (兼职)" } << false;
    // The administrator's record has the fixed user id in the first field and no post.
    QStringList admin(10, QString());
    admin[0] = QStringLiteral("超级用户");
    admin[1] = QStringLiteral("前一位");
    QTest::addRow("administrator from the settings") << "qorTa"
                                                     << "vantel" << true << QStringList() << admin << none << true;
    QTest::addRow("administrator password with a blank")
        << "qorTa"
        << "vantel " << true << QStringList { wrong } << cleared << none << false;
    QTest::addRow("administrator name in other case")
        << "Qorta"
        << "vantel" << true << QStringList { wrong } << cleared << none << false;
    // Without the administrator settings, the same name and password are just a wrong login.
    QTest::addRow("no administrator without the settings")
        << "qorTa"
        << "vantel" << false << QStringList { wrong } << cleared << none << false;
}

void ShellLoginTest::loginCases()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, administrator);
    QFETCH(QStringList, expectedBoxes);
    QFETCH(QStringList, login);
    QFETCH(QStringList, postList);
    QFETCH(bool, mainWindow);
    if (administrator)
        m_f.writeAdministrator(QStringLiteral("qorTa"), QStringLiteral("vantel"));
    frmLogin *dialog = startDialog();
    QVERIFY(dialog);
    dialog->TxtUser->setText(user);
    dialog->txtPassword->setText(password);
    plat::MsgBoxRecorder recorder;
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    QCOMPARE(boxes(recorder), expectedBoxes);
    QCOMPARE(db::CurrentLogin().fields(), login);
    QCOMPARE(items(dialog->List1), postList);
    // The list and its label are shown only when there is more than one post to choose from.
    QCOMPARE(dialog->List1->isVisibleTo(dialog), postList.size() > 1);
    QCOMPARE(dialog->Label2->isVisibleTo(dialog), postList.size() > 1);
    QCOMPARE(mainShown(), mainWindow);
    QCOMPARE(shell::Forms::isLoginLoaded(), !mainWindow);
    QCOMPARE(m_ends, 0);
}

void ShellLoginTest::administratorSetByTheCommand()
{
    // Each attempt starts a fresh dialog and destroys the forms afterwards, so the next attempt
    // begins clean.
    auto login = [this](const QString &user, const QString &password) {
        frmLogin *dialog = startDialog();
        dialog->TxtUser->setText(user);
        dialog->txtPassword->setText(password);
        plat::MsgBoxRecorder recorder;
        dialog->cmdOK_Click();
        const bool in = mainShown() && db::CurrentLogin().UserId == QStringLiteral("超级用户");
        shell::Forms::destroyAll();
        flushDeletes();
        return in;
    };
    // Before setup has run, the administrator cannot log in.
    QVERIFY(!login(QStringLiteral("qorTa"), QStringLiteral("vantel")));

    // The answers are the name, the password, then the password again to confirm it; 1000
    // iterations keep the run quick.
    ScriptedConsole first({ "qorTa", "vantel", "vantel" });
    QCOMPARE(shell::AdministratorSetup::run(first, 1000), 0);
    QVERIFY(login(QStringLiteral("qorTa"), QStringLiteral("vantel")));

    // A second run replaces the password; the old one no longer logs in.
    ScriptedConsole second({ "qorTa", "neu 1", "neu 1" });
    QCOMPARE(shell::AdministratorSetup::run(second, 1000), 0);
    QVERIFY(!login(QStringLiteral("qorTa"), QStringLiteral("vantel")));
    QVERIFY(login(QStringLiteral("qorTa"), QStringLiteral("neu 1")));

    // Two different answers change nothing.
    ScriptedConsole mistyped({ "qorTa", "drei", "vier" });
    // A confirmation that differs returns 1 and leaves the stored password as it was.
    QCOMPARE(shell::AdministratorSetup::run(mistyped, 1000), 1);
    QVERIFY(login(QStringLiteral("qorTa"), QStringLiteral("neu 1")));
    QVERIFY(!login(QStringLiteral("qorTa"), QStringLiteral("drei")));
}

void ShellLoginTest::choosingAPostFromTheList()
{
    frmLogin *dialog = startDialog();
    dialog->TxtUser->setText(QStringLiteral("1002"));
    dialog->txtPassword->setText(QStringLiteral("xyz"));
    dialog->cmdOK_Click();
    QCOMPARE(dialog->List1->count(), 2);
    QVERIFY(!mainShown());
    // Index 1 is 1002's second post, the part-time one in department 03.
    dialog->List1->setListIndex(1);
    dialog->List1_DblClick();
    // The chosen row, each field trimmed.
    QCOMPARE(db::CurrentLogin().fields(),
        (QStringList { "1002", "李四", "03", "财务部", "P03", "会计", "1", "职能部门", "B", "操作岗" }));
    QVERIFY(mainShown());
    QVERIFY(!shell::Forms::isLoginLoaded());
    QVERIFY(!dialog->isVisible());
}

void ShellLoginTest::doubleClickWithoutChoiceDoesNothing()
{
    frmLogin *dialog = startDialog();
    dialog->TxtUser->setText(QStringLiteral("1002"));
    dialog->txtPassword->setText(QStringLiteral("xyz"));
    dialog->cmdOK_Click();
    // −1 means no row is chosen, so the double click has nothing to take.
    dialog->List1->setListIndex(-1);
    const QStringList before = db::CurrentLogin().fields();
    dialog->List1_DblClick();
    QCOMPARE(db::CurrentLogin().fields(), before);
    QVERIFY(!mainShown());
    QVERIFY(shell::Forms::isLoginLoaded());
}

void ShellLoginTest::unreachableDatabaseEndsTheProgram()
{
    frmLogin *dialog = startDialog();
    // Removing the settings after the dialog is up means OK finds no database. The administrator
    // is written back, so the database is the only thing missing.
    m_f.clearSettings();
    m_f.writeAdministrator(QStringLiteral("qorTa"), QStringLiteral("vantel"));
    dialog->TxtUser->setText(QStringLiteral("qorTa"));
    dialog->txtPassword->setText(QStringLiteral("vantel"));
    plat::MsgBoxRecorder recorder;
    dialog->cmdOK_Click();
    // Not even the administrator gets in without the database.
    QCOMPARE(boxes(recorder), QStringList { "64|连接提示|数据库连接失败!" });
    // The failed connection ends the program once and logs nobody in.
    QCOMPARE(m_ends, 1);
    QVERIFY(!mainShown());
    QCOMPARE(db::CurrentLogin().UserId, QString());
}

void ShellLoginTest::cancelEndsTheProgram()
{
    frmLogin *dialog = startDialog();
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    QCOMPARE(m_ends, 1);
    // Escape on the dialog ends the program just as the Cancel button does.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(m_ends, 2);
}

void ShellLoginTest::enterMovesTheFocusOn()
{
    frmLogin *dialog = startDialog();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    dialog->TxtUser->setFocus();
    QTRY_VERIFY(dialog->TxtUser->hasFocus());
    dialog->TxtUser->setText(QStringLiteral("1002"));
    plat::MsgBoxRecorder recorder;
    // Return in the user box moves the focus to the password box instead of submitting.
    QTest::keyClick(dialog->TxtUser, Qt::Key_Return);
    QTRY_VERIFY(dialog->txtPassword->hasFocus());
    dialog->txtPassword->setText(QStringLiteral("xyz"));
    QTest::keyClick(dialog->txtPassword, Qt::Key_Return);
    QTRY_VERIFY(dialog->cmdOK->hasFocus());
    // Enter only moved the focus: nothing was submitted.
    QVERIFY(recorder.calls().isEmpty());
    QCOMPARE(dialog->List1->count(), 0);
    QTest::keyClick(dialog->cmdOK, Qt::Key_Return);
    // Return on the focused OK button submits, which lists 1002's two posts.
    QCOMPARE(dialog->List1->count(), 2);
    QVERIFY(dialog->List1->isVisible());
    // Back in the user box, the post choice goes away.
    dialog->TxtUser->setFocus();
    QTRY_VERIFY(!dialog->List1->isVisible());
    QVERIFY(!dialog->Label2->isVisible());
}

void ShellLoginTest::postChosenByKeyboard_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("taken"); // index in the post list; -1: none, the dialog waits

    QTest::addRow("enter takes the first") << QList<int> { Qt::Key_Return } << 0;
    QTest::addRow("down then enter takes the second") << QList<int> { Qt::Key_Down, Qt::Key_Return } << 1;
    QTest::addRow("down past the end stays on the last")
        << QList<int> { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter } << 1;
    QTest::addRow("down, up, keypad enter") << QList<int> { Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter } << 0;
    // Space is not sent as a key; it stands for clearing the choice through setListIndex(-1).
    QTest::addRow("enter without a chosen item does nothing") << QList<int> { Qt::Key_Space, Qt::Key_Return } << -1;
}

void ShellLoginTest::postChosenByKeyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, taken);

    plat::MsgBoxRecorder recorder;
    // The list takes the focus with its first item chosen.
    frmLogin *dialog = postsListedByEnter();
    QVERIFY(dialog);

    const QList<db::LoginRecord> rows = dialog->postRows();
    // Tracks the dialog, which may be deleted once a post is taken.
    QPointer<frmLogin> alive(dialog);
    for (const int key : keys) {
        if (key == Qt::Key_Space)
            dialog->List1->setListIndex(-1); // nothing chosen
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    }
    QVERIFY(recorder.calls().isEmpty());
    // Neither Cancel nor OK was pressed.
    QCOMPARE(m_ends, 0);
    if (taken < 0) {
        QVERIFY(!mainShown());
        QVERIFY(shell::Forms::isLoginLoaded());
        QVERIFY(alive && dialog->List1->isVisible());
        // With no post taken, the record stays as the lookup left it, holding only Previous's
        // name.
        QCOMPARE(db::CurrentLogin().fields(), (QStringList { "", "前一位", "", "", "", "", "", "", "", "" }));
        return;
    }
    // The login gets the chosen row's post code, trimmed.
    QCOMPARE(db::CurrentLogin().PostCode, rows.at(taken).PostCode.trimmed());
    QCOMPARE(db::CurrentLogin().UserId, QStringLiteral("1002"));
    QVERIFY(mainShown());
    QVERIFY(!shell::Forms::isLoginLoaded());
}

void ShellLoginTest::groundAndOtherButtonsKeepThePost_data()
{
    // ground: a click below the posts; right, right-twice, middle: on the second post
    QTest::addColumn<QString>("gesture");
    QTest::newRow("a click on the empty ground") << "ground";
    QTest::newRow("a right click on the second post") << "right";
    QTest::newRow("a right double click on the second post") << "right-twice";
    QTest::newRow("a middle click on the second post") << "middle";
}

// The post list shown with the first post chosen: a click on its empty ground or another button's on the
// second post keeps the first, which Enter then takes.
void ShellLoginTest::groundAndOtherButtonsKeepThePost()
{
    QFETCH(QString, gesture);
    plat::MsgBoxRecorder recorder;
    frmLogin *dialog = postsListedByEnter();
    QVERIFY(dialog);
    plat::ListBox *list = dialog->List1;
    const QList<db::LoginRecord> rows = dialog->postRows();

    QWidget *view = list->viewport();
    if (gesture == "ground") {
        // 8 pixels above the bottom of the viewport, below both rows, where no item lies.
        const QPoint ground(view->width() / 2, view->height() - 8);
        QVERIFY(!list->indexAt(ground).isValid());
        hand::Click(view, ground).click();
    } else {
        const hand::Click second(view, list->visualItemRect(list->item(1)).center());
        // The middle or right button, pressed once or as a double click, on the second row.
        second.buttonClick(gesture == "middle" ? Qt::MiddleButton : Qt::RightButton, gesture == "right-twice");
    }
    QVERIFY(!mainShown());
    // None of these gestures changes the chosen post.
    QCOMPARE(list->listIndex(), 0);
    // Return then takes the first post, which is still chosen, and opens the main window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(recorder.calls().isEmpty());
    QCOMPARE(m_ends, 0);
    QCOMPARE(db::CurrentLogin().PostCode, rows.at(0).PostCode.trimmed());
    QVERIFY(mainShown());
}

void ShellLoginTest::doubleClickOnABoxMenuActsOnNothingUnderIt_data()
{
    QTest::addColumn<QString>("box"); // the box whose own menu is opened
    QTest::addColumn<QString>("under"); // what the menu's entry lies over
    QTest::addColumn<bool>("atEnd"); // the box's text left unchosen by End, which brings 全选 into the menu
    QTest::newRow("the user box's menu over 取消") << "TxtUser"
                                                   << "cmdCancel" << false;
    QTest::newRow("the password box's menu over a post not chosen") << "txtPassword"
                                                                    << "List1" << true;
}

// The login window as the program starts it, a box's own menu opened by the right button, an entry of it that
// lies over a control of the window double-clicked: the first click works the entry and closes the menu, the
// second press lands on the control beneath and acts on nothing: no button pressed, no post chosen or taken.
void ShellLoginTest::doubleClickOnABoxMenuActsOnNothingUnderIt()
{
    QFETCH(QString, box);
    QFETCH(QString, under);
    QFETCH(bool, atEnd);
    plat::MsgBoxRecorder recorder;
    // The list case needs 1002's posts shown; the button case needs only the fresh dialog.
    const bool posts = under == QLatin1String("List1");
    frmLogin *dialog = posts ? postsListedByEnter() : startDialog();
    QVERIFY(dialog);
    dialog->activateWindow();
    QVERIFY(waitfor::active(dialog));
    auto *edit = dialog->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    // Puts text in an empty box so there is text to select and act on.
    if (edit->text().isEmpty())
        edit->setText(QStringLiteral("1002"));
    // The box focused first, its text chosen as the focus chooses it, so that its menu offers the same entries each
    // time it opens; one that pastes too.
    edit->setFocus(Qt::TabFocusReason);
    QVERIFY(waitfor::until([edit] { return edit->hasFocus(); }));
    // Before each opening of the menu, as the focus coming back from a menu chooses the text again.
    auto settle = [&] {
        if (!waitfor::idle())
            return false;
        if (atEnd)
            QTest::keyClick(dialog->windowHandle(), Qt::Key_End);
        return waitfor::until([&] { return edit->hasSelectedText() != atEnd; });
    };
    QVERIFY(settle());
    // Text on the clipboard makes the menu's paste entry enabled.
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    QWidget *beneath = dialog->findChild<QWidget *>(under);
    QVERIFY(beneath && beneath->isVisible());
    // Where a press would act: the second post's row (the first is chosen), or the button.
    QRect target = beneath->rect();
    if (posts) {
        const QRect row = dialog->List1->visualItemRect(dialog->List1->item(1));
        target = QRect(dialog->List1->viewport()->mapTo(beneath, row.topLeft()), row.size());
    }
    // Maps the target to global coordinates and shrinks it 3 pixels on each side, so a hit never
    // falls on an edge.
    target = QRect(beneath->mapToGlobal(target.topLeft()), target.size()).adjusted(3, 3, -3, -3);

    // Right-clicks the box at the given point and waits for a QMenu to become the active popup.
    auto openMenu = [edit](const QPoint &at) -> QMenu * {
        hand::Click(edit, at).rightClick();
        if (!waitfor::until([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }))
            return nullptr;
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    // Escape closes the menu; the QPointer also covers the menu being deleted instead of hidden.
    auto closeMenu = [](QMenu *menu) {
        const QPointer<QMenu> open(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        return waitfor::until([&open] { return !open || !open->isVisible(); });
    };
    // The menu opens where the button went down; its entries' places are known from a first opening. A place of
    // the box to open it at that brings an entry one can click over the target.
    QMenu *probe = openMenu(edit->rect().center());
    QVERIFY(probe);
    // The offset from the press point to the menu's top-left corner, assumed to be the same
    // wherever the menu is opened.
    const QPoint probeCorner = probe->mapToGlobal(QPoint()) - edit->mapToGlobal(edit->rect().center());
    QList<QRect> entries;
    for (QAction *a : probe->actions()) {
        // Only clickable entries count: enabled, not separators and without submenus. Each is
        // shrunk by 2 pixels on every side.
        if (a->isEnabled() && !a->isSeparator() && !a->menu())
            entries << probe->actionGeometry(a).translated(probeCorner).adjusted(2, 2, -2, -2);
    }
    QVERIFY(closeMenu(probe));
    QVERIFY(settle());
    std::optional<QPoint> pressAt;
    QPoint screenAt;
    // Scans the box every 2 pixels down and 4 across for a press point whose menu would place an
    // entry over the target by at least 6 × 6 pixels. The centre of that overlap becomes the click
    // point.
    for (int y = 3; y < edit->height() - 3 && !pressAt; y += 2) {
        for (int x = 3; x < edit->width() - 3 && !pressAt; x += 4) {
            for (const QRect &entry : std::as_const(entries)) {
                const QRect both = entry.translated(edit->mapToGlobal(QPoint(x, y))) & target;
                if (both.width() >= 6 && both.height() >= 6) {
                    pressAt = QPoint(x, y);
                    screenAt = both.center();
                    break;
                }
            }
        }
    }
    QVERIFY2(pressAt, qPrintable(QStringLiteral("no entry of the menu can lie over %1").arg(under)));

    QMenu *menu = openMenu(*pressAt);
    QVERIFY(menu);
    QAction *entry = menu->actionAt(menu->mapFromGlobal(screenAt));
    QVERIFY2(entry && entry->isEnabled(), qPrintable(entry ? entry->text() : QStringLiteral("no entry")));
    // The click point must hit the menu itself, so the first click lands on the entry rather than
    // on the control beneath.
    QCOMPARE(QApplication::widgetAt(screenAt), menu);
    bool worked = false;
    connect(entry, &QAction::triggered, dialog, [&worked] { worked = true; });
    // Remembered so the check below can prove the second press chose no post.
    const int chosen = dialog->List1->listIndex();
    // The first click triggers the entry and closes the menu; the second press then falls on
    // whatever lies beneath.
    QVERIFY(hand::Click(menu, menu->mapFromGlobal(screenAt)).doubleClickOnPopup());
    QVERIFY(waitfor::idle());

    QVERIFY(worked);
    // Confirms the click point really lies over the target control, so the second press did reach
    // it.
    const QWidget *hit = dialog->childAt(dialog->mapFromGlobal(screenAt));
    QVERIFY2(hit && (hit == beneath || beneath->isAncestorOf(hit)), qPrintable(under));
    QCOMPARE(m_ends, 0);
    QVERIFY(!mainShown());
    QVERIFY(shell::Forms::isLoginLoaded());
    QCOMPARE(dialog->List1->listIndex(), chosen);
    // Cancel is not left pressed down, and no message box was raised.
    QVERIFY(!dialog->cmdCancel->isDown());
    QVERIFY2(recorder.calls().isEmpty(), qPrintable(boxes(recorder).join('\n')));
}

void ShellLoginTest::reloginRecomputesTheSpecialRight()
{
    QStringList log;
    // A registered report window that logs its Form_Unload, so the log shows whether logging off
    // closed it.
    shell::registerReportWindow(QStringLiteral("Frm甲"), [&log] { return std::make_unique<ClosingProbe>(&log); });
    // Gives group G1 two menu entries and links post P01 to G1; user 1001 holds P01.
    QVERIFY(m_f.run(
        { "INSERT INTO GroupPrivilege VALUES ('G1', '物业管理报表', 1, 'Orvandel'), ('G1', 'Frm甲', 1, 'Orvandel')",
            "INSERT INTO 岗位权限设置 VALUES (1, 'G1', 'P01', 1)" }));
    frmLogin *dialog = startDialog();
    dialog->TxtUser->setText(QStringLiteral("1001"));
    dialog->txtPassword->setText(QStringLiteral("abc"));
    dialog->cmdOK_Click();
    QVERIFY(mainShown());
    // Post P01 has the commercial permission row, so the flag is set.
    QCOMPARE(db::CommercialSpecialRight(), true);
    shell::MDIForm1 &main = shell::Forms::main();
    QVERIFY(main.entry(QStringLiteral("Frm甲"))->isEnabled());
    QVERIFY(main.openReport(QStringLiteral("Frm甲")));

    QStringList seen;
    // Acts in place of the user at the modal re-login: it records what the dialog shows when it
    // opens, then logs in as 1002 and takes the first post.
    plat::Modal::setHandler([&seen](QDialog &d) {
        auto &login = static_cast<frmLogin &>(d);
        seen << login.tag() << login.txtPassword->text() << (login.List1->isVisibleTo(&login) ? "list" : "no list");
        login.TxtUser->setText(QStringLiteral("1002"));
        login.txtPassword->setText(QStringLiteral("xyz"));
        login.cmdOK_Click();
        login.List1->setListIndex(0);
        login.List1_DblClick();
        return int(QDialog::Accepted);
    });
    plat::MsgBoxRecorder recorder;
    main.entry(QStringLiteral("注销"))->trigger();
    // The re-login dialog opens with its tag set, an empty password and no post list.
    QCOMPARE(seen, (QStringList { "切换", "", "no list" }));
    // Logging off closed the open report window through its Form_Unload.
    QCOMPARE(log, QStringList { "unload" });
    QVERIFY(main.childWindows().isEmpty());
    // 1002's first listed post is P02.
    QCOMPARE(db::CurrentLogin().PostCode, QStringLiteral("P02"));
    // Another user's post: the previous user's wider view is gone, and so are his menu rights.
    QCOMPARE(db::CommercialSpecialRight(), false);
    QVERIFY(!main.entry(QStringLiteral("Frm甲"))->isEnabled());
    QVERIFY(!main.entry(QStringLiteral("物业管理报表"))->isEnabled());
    QVERIFY(main.entry(QStringLiteral("注销"))->isEnabled());
    QVERIFY(main.isVisible());
    QVERIFY(recorder.calls().isEmpty());
    QCOMPARE(m_ends, 0);
    QVERIFY(db::RunToken().startsWith(QLatin1Char('_')));

    // A re-login by the administrator: only rows of the empty post count.
    m_f.writeConnectionSettings();
    m_f.writeAdministrator(QStringLiteral("qorTa"), QStringLiteral("vantel"));
    // Both rows have an empty post: a G1 grant and a commercial permission, which the
    // administrator's empty post finds.
    QVERIFY(m_f.run({ "INSERT INTO 岗位权限设置 VALUES (2, 'G1', '', 1)",
        "INSERT INTO 专项审核权限表 VALUES (3, '商用项目管理', '', '')" }));
    plat::Modal::setHandler([](QDialog &d) {
        auto &login = static_cast<frmLogin &>(d);
        login.TxtUser->setText(QStringLiteral("qorTa"));
        login.txtPassword->setText(QStringLiteral("vantel"));
        login.cmdOK_Click();
        return int(QDialog::Accepted);
    });
    main.LogOff();
    // The administrator has the fixed user id and an empty post, and the empty-post rows restore
    // both the flag and the report entry.
    QCOMPARE(db::CurrentLogin().UserId, QStringLiteral("超级用户"));
    QCOMPARE(db::CurrentLogin().PostCode, QString());
    QCOMPARE(db::CommercialSpecialRight(), true);
    QVERIFY(main.entry(QStringLiteral("Frm甲"))->isEnabled());

    // Cancel at the re-login ends the program; nothing is applied afterwards.
    plat::Modal::setHandler([](QDialog &d) {
        // Cancel ends the program through ProgramEnd, and the handler returns Rejected, as the
        // dialog would.
        static_cast<frmLogin &>(d).cmdCancel_Click();
        return int(QDialog::Rejected);
    });
    main.LogOff();
    QCOMPARE(m_ends, 1);
}

QTEST_MAIN(ShellLoginTest)
#include "tst_shell_login.moc"
