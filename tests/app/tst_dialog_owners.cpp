#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "MenuChoice.h"
#include "OffscreenDesktop.h"
#include "ReportWindows.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/core/Twips.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ReportWindow.h"
#include "shell/Forms.h"
#include "shell/MDIForm1.h"
#include "shell/ProgramEnd.h"
#include "shell/ReportRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>

// What the user does in the window opened from the menu to bring up the dialog.
using Steps = std::function<void(shell::MDIForm1 &main, plat::ReportWindow *window)>;
// What the user does in a dialog on the way to the one asked about.
using Through = std::function<void(QDialog &dialog)>;
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Through)

// Which window each dialog of the program belongs to, as the window system is told when the dialog
// shows (its window's transient parent): the window it comes from, whose top level is the main window,
// given to the dialog where it is made. A dialog left without one is minimised alone by the window
// system and leaves the main window waiting for it. With the demo database, in a main window of
// 1024 × 768 on a desktop of 1920 × 1080.
class DialogOwnersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void everyDialogBelongsToTheMainWindow_data();
    void everyDialogBelongsToTheMainWindow();

private:
    DemoDatabase m_demo;
};

namespace {

// A dialog by its object name, or by its class where it has none (the toolkit's own dialogs).
QString nameOf(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(no widget)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QWidget *widgetOf(const QWindow *window)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window)
            return w;
    }
    return nullptr;
}

// The windows the dialog belongs to, nearest first, as the window system is told.
QStringList ownersOf(const QWidget *dialog, const QWidget *main)
{
    if (!dialog->isWindow() || !dialog->windowHandle())
        return { QStringLiteral("(not a window of its own)") };
    QStringList out;
    for (QWindow *w = dialog->windowHandle()->transientParent(); w; w = w->transientParent())
        out << (w == main->windowHandle() ? QStringLiteral("main window") : nameOf(widgetOf(w)));
    return out;
}

// A top-level window with a fixed dialog border: the window system is told of no minimise or maximise
// button, and it takes no other size. Empty when it is one, else what it has.
QString notFixedDialog(const QWidget *dialog)
{
    if (!dialog->isWindow() || !dialog->windowHandle())
        return QStringLiteral("not a window of its own");
    const Qt::WindowFlags flags = dialog->windowHandle()->flags();
    QStringList wrong;
    if ((flags & Qt::WindowType_Mask) != Qt::Dialog)
        wrong << QStringLiteral("type %1").arg(int(flags & Qt::WindowType_Mask), 0, 16);
    if (flags & Qt::WindowMinimizeButtonHint)
        wrong << QStringLiteral("a minimise button");
    if (flags & Qt::WindowMaximizeButtonHint)
        wrong << QStringLiteral("a maximise button");
    if (dialog->minimumSize() != dialog->maximumSize())
        wrong << QStringLiteral("a size of its own");
    return wrong.join(QStringLiteral(", "));
}

void press(QWidget *window, const QString &name)
{
    auto *button = control<QWidget>(window, name);
    QVERIFY2(waitfor::until([button] { return button->isVisible() && button->isEnabled(); }), qPrintable(name));
    hand::Click(button, button->rect().center()).click();
}

// The register lists its department's contracts: its conditions opened, 列表.
void listContracts(plat::ReportWindow *w)
{
    press(w, QStringLiteral("Command2"));
    press(w, QStringLiteral("Command1"));
    const plat::GridStore &g = control<plat::GridWidget>(w, QStringLiteral("MSFlexGrid1"))->store();
    QVERIFY2(waitfor::until([&g] { return g.rows() > g.fixedRows(); }), "no contract listed");
}

// A click on the first listed contract of that kind (any when empty).
void clickContract(plat::ReportWindow *w, const QString &kind)
{
    auto *grid = control<plat::GridWidget>(w, QStringLiteral("MSFlexGrid1"));
    const plat::GridStore &g = grid->store();
    int row = -1;
    for (int r = g.fixedRows(); r < g.rows() && row < 0; ++r) {
        if (kind.isEmpty() || g.textMatrix(r, 4) == kind)
            row = r;
    }
    QVERIFY2(row >= 0, qPrintable(QStringLiteral("no %1 listed").arg(kind)));
    grid->setTopRow(row);
    QVERIFY(waitfor::idle());
    const QPoint at = plat::Twips::toPixels(grid->cellRectTwips(row, 1)).center().toPoint() - grid->viewport()->pos();
    hand::Click(grid->viewport(), at).click();
    QVERIFY(waitfor::until([&g, row] { return g.row() == row; }));
}

Steps openContract(const QString &kind, const QString &button)
{
    return [kind, button](shell::MDIForm1 &, plat::ReportWindow *w) {
        listContracts(w);
        if (QTest::currentTestFailed())
            return;
        clickContract(w, kind);
        if (QTest::currentTestFailed())
            return;
        press(w, button);
    };
}

Steps pressIn(const QString &button)
{
    return [button](shell::MDIForm1 &, plat::ReportWindow *w) { press(w, button); };
}

} // namespace

void DialogOwnersTest::initTestCase()
{
    plat::Twips::setDpi(96);
    plat::Fonts::useFormFontThroughout();
    QVERIFY(m_demo.isValid());
    QVERIFY(m_demo.openForDay(QDate(2024, 6, 15)));
    registerReportWindows();
}

void DialogOwnersTest::cleanupTestCase()
{
    DemoDatabase::close();
    shell::ReportRegistry::clear();
}

void DialogOwnersTest::cleanup()
{
    plat::Modal::setHandler({});
    shell::ProgramEnd::setHandler({});
    shell::Forms::destroyAll();
}

void DialogOwnersTest::everyDialogBelongsToTheMainWindow_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("window"); // the menu entry the user opens first, if any
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Through>("through"); // what the user does in each dialog on the way
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("owners"); // nearest first
    QTest::addColumn<bool>("fixed"); // a top-level window with a fixed dialog border

    const QString contracts = QString::fromUtf8(demo::Contracts.user);
    const QString personnel = QString::fromUtf8(demo::Personnel.user);
    const QString registerWindow = QStringLiteral("frm合同管理");
    const QStringList main { QStringLiteral("main window") };
    const Through none;

    QTest::newRow("合同付款处理") << contracts << registerWindow
                                  << openContract(QStringLiteral("付款合同"), QStringLiteral("Command7")) << none
                                  << QStringLiteral("frm合同付款处理") << main << true;
    QTest::newRow("合同收款处理") << contracts << registerWindow
                                  << openContract(QStringLiteral("收款合同"), QStringLiteral("Command7")) << none
                                  << QStringLiteral("frm合同收款处理") << main << true;
    QTest::newRow("合同履行计划") << contracts << registerWindow
                                  << openContract(QString(), QStringLiteral("Command8")) << none
                                  << QStringLiteral("frm合同履行计划") << main << true;
    QTest::newRow("财务科目 of 合同收款处理")
        << contracts << registerWindow << openContract(QStringLiteral("收款合同"), QStringLiteral("Command7"))
        << Through([](QDialog &d) {
               if (d.objectName() == QStringLiteral("frm合同收款处理"))
                   press(&d, QStringLiteral("Command5"));
           })
        << QStringLiteral("AccountChooser") << QStringList { QStringLiteral("frm合同收款处理"), main.first() }
        << false;
    QTest::newRow("print dialog of 合同收款处理")
        << contracts << registerWindow << openContract(QStringLiteral("收款合同"), QStringLiteral("Command7"))
        << Through([](QDialog &d) {
               if (d.objectName() != QStringLiteral("frm合同收款处理"))
                   return;
               press(&d, QStringLiteral("Command3"));
               press(&d, QStringLiteral("Command7"));
           })
        << QStringLiteral("QPrintDialog") << QStringList { QStringLiteral("frm合同收款处理"), main.first() } << false;
    QTest::newRow("message box of 合同信息") << contracts << registerWindow << pressIn(QStringLiteral("Command7"))
                                            << none << QStringLiteral("QMessageBox") << main << false;
    QTest::newRow("export window of 合同信息") << contracts << registerWindow
                                              << Steps([](shell::MDIForm1 &, plat::ReportWindow *w) {
                                                     listContracts(w);
                                                     if (!QTest::currentTestFailed())
                                                         press(w, QStringLiteral("Command10"));
                                                 })
                                              << none << QStringLiteral("frmToExcel") << main << false;
    QTest::newRow("column chooser of 合同收付款统计")
        << contracts << QStringLiteral("frm合同收付款统计") << pressIn(QStringLiteral("Command2")) << none
        << QStringLiteral("frmToExcel") << main << false;
    QTest::newRow("message box of the column chooser of 合同收付款统计")
        << contracts << QStringLiteral("frm合同收付款统计") << pressIn(QStringLiteral("Command2"))
        << Through([](QDialog &d) {
               if (nameOf(&d) == QStringLiteral("frmToExcel"))
                   press(&d, QStringLiteral("Command2"));
           })
        << QStringLiteral("QMessageBox") << QStringList { QStringLiteral("frmToExcel"), main.first() } << false;
    QTest::newRow("print dialog of 人事统计信息") << personnel << QStringLiteral("frm人事统计信息")
                                                << pressIn(QStringLiteral("Command3")) << none
                                                << QStringLiteral("QPrintDialog") << main << false;
    QTest::newRow("login of 注销") << contracts << QString()
                                   << Steps([](shell::MDIForm1 &m, plat::ReportWindow *) {
                                          QVERIFY(hand::chooseByPointer(m.entry(QStringLiteral("注销"))));
                                      })
                                   << none << QStringLiteral("frmLogin") << main << false;
}

void DialogOwnersTest::everyDialogBelongsToTheMainWindow()
{
    QFETCH(QString, login);
    QFETCH(QString, window);
    QFETCH(Steps, steps);
    QFETCH(Through, through);
    QFETCH(QString, dialog);
    QFETCH(QStringList, owners);
    QFETCH(bool, fixed);

    for (const demo::Login *l : { &demo::Residential, &demo::Commercial, &demo::Personnel, &demo::Contracts }) {
        if (QString::fromUtf8(l->user) == login)
            demo::logIn(*l);
    }
    int ends = 0;
    shell::ProgramEnd::setHandler([&ends] { ++ends; });
    shell::MDIForm1 main;
    main.setGeometry(QRect(QPoint(0, 0), QSize(1024, 768)));
    main.show();
    QVERIFY(waitfor::active(&main));
    QVERIFY(waitfor::idle());

    // Each dialog as exec() shows it, modal, and as the window system shows it, active; each one asked
    // about is read, the others are gone through and closed.
    QStringList seen;
    QList<QStringList> owned;
    QString border;
    const auto readDialog = [&](QWidget *d) {
        owned << ownersOf(d, &main);
        if (fixed && border.isEmpty())
            border = notFixedDialog(d);
    };
    plat::Modal::setHandler([&](QDialog &d) {
        const bool modal = d.testAttribute(Qt::WA_ShowModal);
        d.setAttribute(Qt::WA_ShowModal, true);
        d.show();
        if (!waitfor::exposed(&d) || !waitfor::active(&d))
            seen << QStringLiteral("(not shown)");
        seen << nameOf(&d);
        if (nameOf(&d) == dialog)
            readDialog(&d);
        else if (through)
            through(d);
        d.hide();
        d.setAttribute(Qt::WA_ShowModal, modal);
        return int(QDialog::Rejected);
    });

    plat::ReportWindow *w = nullptr;
    if (!window.isEmpty()) {
        QVERIFY(hand::chooseByPointer(main.entry(window)));
        QVERIFY(waitfor::until([&] { return (w = main.activeChild()) && w->objectName() == window; }));
        QVERIFY(waitfor::idle());
    }
    steps(main, w);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(waitfor::idle());
    // A window that does not wait for its dialog (the export window).
    if (owned.isEmpty()) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && nameOf(top) == dialog) {
                readDialog(top);
                top->hide();
            }
        }
    }
    QVERIFY2(!owned.isEmpty(),
        qPrintable(QStringLiteral("no %1 came; seen: %2").arg(dialog, seen.join(QStringLiteral(", ")))));
    for (const QStringList &o : std::as_const(owned))
        QCOMPARE(o, owners);
    QVERIFY2(border.isEmpty(), qPrintable(border));
    plat::Modal::setHandler({});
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
    DialogOwnersTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialog_owners.moc"
