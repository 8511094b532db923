#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "ReportWindows.h"
#include "MdiRestore.h"
#include "OffscreenDesktop.h"
#include "OpenChild.h"
#include "ScreenCheck.h"
#include "Wait.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Twips.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReportWindow.h"
#include "shell/BannerPicture.h"
#include "shell/MDIForm1.h"
#include "shell/Permissions.h"
#include "shell/ReportRegistry.h"
#include "shell/frmAbout.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// Where the windows of the menu open in the main window, how large, and what the main window shows
// of a maximised child after it is maximised or restored itself: in a main window of 1024 × 768 and
// in one of the size it opens at, on a desktop of 1920 × 1080, with the demo database.
class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newWindowsOpenWithTheirTitleBarInView_data();
    void newWindowsOpenWithTheirTitleBarInView();
    void maximisedBoardKeepsItsTopRowWhenTheMainWindowResizes_data();
    void maximisedBoardKeepsItsTopRowWhenTheMainWindowResizes();
    void everyWindowShowsWholeInTheClientArea_data();
    void everyWindowShowsWholeInTheClientArea();
    void selfMaximisingWindowIsMaximisedAgainWhenTheMainWindowChanges_data();
    void selfMaximisingWindowIsMaximisedAgainWhenTheMainWindowChanges();
    void payrollWindowRestoredAfterTheMainWindowShrankFits_data();
    void payrollWindowRestoredAfterTheMainWindowShrankFits();
    void restoredChildIsCutToTheAreaWhenTheMainWindowShrinks_data();
    void restoredChildIsCutToTheAreaWhenTheMainWindowShrinks();

private:
    DemoDatabase m_demo;
};

namespace {

// Shows the main window, not maximised, at the given size, or at the one it opens at, holding the
// largest report window at its design size.
void showAt(shell::MDIForm1 &main, const QPoint &at, const QSize &given)
{
    QSize size = given;
    if (size.isEmpty()) {
        const QSizeF largest = shell::ReportRegistry::largestDesignSize();
        size = main.sizeHolding(QSize(plat::Twips::toPixels(largest.width()), plat::Twips::toPixels(largest.height())))
                   .expandedTo(shell::MDIForm1::LeastSize);
    }
    main.setGeometry(QRect(at, size));
    main.show();
    QVERIFY(waitfor::idle());
}

void save(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The title bar of a child window that is not maximised, in the client area's coordinates.
QRect titleBar(const QMdiSubWindow *sub) { return QRect(sub->pos(), QSize(sub->width(), sub->widget()->y())); }

const QSize Small(1024, 768);
const QSize Design; // empty: the size the main window opens at, holding the largest window

// What of the child lies outside the visible part of the client area: its frame, its buttons and its
// status bar. Empty when it shows whole.
QStringList outOfView(const QMdiArea *area, plat::ReportWindow *w)
{
    const QRect view = area->viewport()->rect();
    const QRect frame = w->subWindow()->geometry();
    QStringList out;
    auto describe = [](const QString &what, const QRect &r) {
        return QStringLiteral("%1 at %2,%3 %4x%5").arg(what).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!view.contains(frame))
        out << describe(QStringLiteral("frame"), frame);
    QList<QWidget *> parts;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        parts << b;
    for (QStatusBar *b : w->findChildren<QStatusBar *>())
        parts << b;
    for (QWidget *part : std::as_const(parts)) {
        if (!part->isVisibleTo(w))
            continue;
        const QRect at(part->mapTo(area->viewport(), QPoint(0, 0)), part->size());
        if (!view.contains(at))
            out << describe(part->objectName() + QLatin1Char(' ') + part->property("text").toString(), at);
    }
    return out;
}

} // namespace

void WindowPlacementTest::initTestCase()
{
    plat::Twips::setDpi(96);
    // Title bars and cascade steps in the client's own font, and its icon, as the client's start sets them.
    plat::Fonts::useFormFontThroughout();
    shell::useProductIcon();
    QVERIFY(m_demo.isValid());
    QVERIFY(m_demo.openForDay(QDate(2024, 6, 15)));
    registerReportWindows();
}

void WindowPlacementTest::cleanupTestCase()
{
    DemoDatabase::close();
    shell::ReportRegistry::clear();
}

void WindowPlacementTest::newWindowsOpenWithTheirTitleBarInView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("windows");

    // The monthly report and the collection-rate window open wherever the area puts them; the
    // comparison windows and the About box centre themselves.
    const QStringList monthlyFirst { "frm综合月报表B", "Frm小区收缴率", "Frm小区收缴率比较", "about" };
    const QStringList rateFirst { "Frm小区收缴率", "Frm小区纵向收缴率比较", "frm综合月报表B", "about" };
    QTest::addRow("monthly first 1024x768") << Small << monthlyFirst;
    QTest::addRow("monthly first design size") << Design << monthlyFirst;
    QTest::addRow("collection rate first 1024x768") << Small << rateFirst;
    QTest::addRow("collection rate first design size") << Design << rateFirst;
}

void WindowPlacementTest::newWindowsOpenWithTheirTitleBarInView()
{
    QFETCH(QSize, size);
    QFETCH(QStringList, windows);
    demo::logIn(demo::Residential);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showAt(main, QPoint(0, 0), size);
    QMdiArea *area = main.mdiArea();

    QList<QMdiSubWindow *> unplaced;
    for (const QString &name : windows) {
        QMdiSubWindow *sub = nullptr;
        if (name == QLatin1String("about")) {
            main.关于软件_Click();
            sub = qobject_cast<QMdiSubWindow *>(area->activeSubWindow());
        } else {
            plat::ReportWindow *w = main.openReport(name);
            QVERIFY2(w, qPrintable(name));
            sub = w->subWindow();
        }
        QVERIFY(waitfor::idle());
        QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
        QVERIFY(sub && !sub->isMaximized());
        save(main.grab().toImage(), QStringLiteral("placement-%1-%2").arg(name).arg(main.width()));

        const QRect view = area->viewport()->rect();
        const QRect bar = titleBar(sub);
        const QString where = QStringLiteral("%1: title bar %2 in a view of %3 x %4")
                                  .arg(name, rectText(bar))
                                  .arg(view.width())
                                  .arg(view.height());
        QVERIFY2(view.contains(bar), qPrintable(where));

        const bool placesItself = name != QLatin1String("frm综合月报表B") && name != QLatin1String("Frm小区收缴率");
        if (placesItself)
            continue;
        // Cascading from the top left: the title bars of the windows before it stay in view.
        if (unplaced.isEmpty())
            QCOMPARE(sub->pos(), QPoint(0, 0));
        for (const QMdiSubWindow *before : std::as_const(unplaced))
            QVERIFY2(!sub->geometry().contains(before->pos()), qPrintable(where));
        unplaced.append(sub);
    }
    QVERIFY(main.closeAllChildren());
}

void WindowPlacementTest::maximisedBoardKeepsItsTopRowWhenTheMainWindowResizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addRow("1024x768") << Small;
    QTest::addRow("design size") << Design;
}

void WindowPlacementTest::maximisedBoardKeepsItsTopRowWhenTheMainWindowResizes()
{
    QFETCH(QSize, size);
    demo::logIn(demo::Commercial);
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showAt(main, QPoint(40, 30), size);
    plat::ReportWindow *board = main.openReport(QStringLiteral("frm房源一览表"));
    QVERIFY(board);
    control<plat::ComboBox>(board, QStringLiteral("Combo1"))->setListIndex(0);
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QMdiSubWindow *sub = board->subWindow();

    for (const char *step : { "maximised", "restored" }) {
        if (qstrcmp(step, "maximised") == 0)
            main.showMaximized();
        else
            main.showNormal();
        QVERIFY(waitfor::idle());
        QVERIFY(sub->isMaximized());
        QCOMPARE(sub->geometry(), main.mdiArea()->viewport()->rect());
        // What the screen shows of the board's top row (office box and legend, down to the board)
        // is what the windows draw now: no frame left over from the resize.
        const QRect top(board->mapTo(&main, QPoint(0, 0)),
            QSize(board->width(), control<QWidget>(board, QStringLiteral("MSFlexGrid1"))->y()));
        QImage shown;
        QString where;
        const bool same = screenShowsWhatIsDrawn(&main, top, &shown, &where);
        save(shown, QStringLiteral("board-%1-%2").arg(QLatin1String(step)).arg(main.width()));
        QVERIFY2(same, qPrintable(QString::fromLatin1(step) + QStringLiteral(": ") + where));
    }
    QVERIFY(main.closeAllChildren());
}

void WindowPlacementTest::everyWindowShowsWholeInTheClientArea_data()
{
    QTest::addColumn<QString>("window");
    for (const shell::ReportEntry &e : shell::ReportRegistry::entries())
        QTest::addRow("%s", qPrintable(e.name)) << e.name;
    QTest::addRow("about") << QStringLiteral("about");
}

void WindowPlacementTest::everyWindowShowsWholeInTheClientArea()
{
    // A window larger than the client area opens as large as the area allows, and so again when it
    // is restored after being maximised; its buttons and status bar are then in view.
    QFETCH(QString, window);
    if (window != QLatin1String("about"))
        QVERIFY2(demo::logInFor(window), qPrintable(window));
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showAt(main, QPoint(0, 0), Small);
    QMdiArea *area = main.mdiArea();
    plat::ReportWindow *w = openChild(main, window);
    QVERIFY(w);
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QMdiSubWindow *sub = w->subWindow();
    for (const char *step : { "opened", "maximised", "restored" }) {
        if (qstrcmp(step, "maximised") == 0)
            sub->showMaximized();
        else if (qstrcmp(step, "restored") == 0)
            sub->showNormal();
        QVERIFY(waitfor::idle());
        save(main.grab().toImage(), QStringLiteral("whole-%1-%2").arg(window, QLatin1String(step)));
        const QStringList out = outOfView(area, w);
        QVERIFY2(out.isEmpty(),
            qPrintable(QStringLiteral("%1 %2 in a view of %3x%4: %5")
                           .arg(QLatin1String(step))
                           .arg(sub->isMaximized() ? QStringLiteral("maximised") : QStringLiteral("normal"))
                           .arg(area->viewport()->width())
                           .arg(area->viewport()->height())
                           .arg(out.join(QStringLiteral("; ")))));
    }
    QVERIFY(!sub->isMaximized());
    QVERIFY(main.closeAllChildren());
}

void WindowPlacementTest::selfMaximisingWindowIsMaximisedAgainWhenTheMainWindowChanges_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("tree"); // a tree its first activation alone fills
    QTest::addRow("收款日报表") << QStringLiteral("frm收款日报表") << QString();
    QTest::addRow("客户信息一览表") << QStringLiteral("Frm客户信息一览表") << QString();
    QTest::addRow("工资汇总表") << QStringLiteral("frm工资汇总表") << QString();
    QTest::addRow("人事统计信息") << QStringLiteral("frm人事统计信息") << QString();
    QTest::addRow("合同收付款统计") << QStringLiteral("frm合同收付款统计") << QStringLiteral("TreeView1");
    QTest::addRow("员工档案") << QStringLiteral("frm员工档案") << QStringLiteral("TreeView1");
}

void WindowPlacementTest::selfMaximisingWindowIsMaximisedAgainWhenTheMainWindowChanges()
{
    QFETCH(QString, window);
    QFETCH(QString, tree);
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showAt(main, QPoint(40, 30), Small);
    plat::ReportWindow *w = main.openReport(window);
    QVERIFY(w);
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QMdiSubWindow *sub = w->subWindow();
    QVERIFY(sub->isMaximized());
    auto items = [&] { return tree.isEmpty() ? 0 : control<QTreeWidget>(w, tree)->topLevelItemCount(); };
    const int filled = items();

    // Restored by the user, then the main window maximised, restored, minimised and shown again.
    for (const char *change : { "maximised", "restored", "minimised", "shown again" }) {
        sub->showNormal();
        QVERIFY(waitfor::idle());
        QVERIFY(!sub->isMaximized());
        if (qstrcmp(change, "maximised") == 0)
            main.showMaximized();
        else if (qstrcmp(change, "minimised") == 0)
            main.showMinimized();
        else
            main.showNormal();
        QVERIFY(waitfor::idle());
        QVERIFY2(sub->isMaximized(), change);
        QCOMPARE(items(), filled);
    }
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
}

void WindowPlacementTest::payrollWindowRestoredAfterTheMainWindowShrankFits_data()
{
    QTest::addColumn<QString>("restore"); // how the user restores the child
    QTest::addRow("menu bar's restore button") << QStringLiteral("button");
    QTest::addRow("system menu") << QStringLiteral("menu");
}

void WindowPlacementTest::payrollWindowRestoredAfterTheMainWindowShrankFits()
{
    // The main window at 1010 x 740, 工资项目按年月统计 opened (it maximises itself), the main window
    // made 950 x 700, then the child restored by hand; then once more after the main window shrank to
    // 900 x 650 while the child was restored (the main window's resize maximises it again).
    QFETCH(QString, restore);
    const QString window = QStringLiteral("frm工资项目按年月统计");
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showAt(main, QPoint(0, 0), QSize(1010, 740));
    plat::ReportWindow *w = main.openReport(window);
    QVERIFY(w);
    QVERIFY(waitfor::idle());
    QMdiSubWindow *sub = w->subWindow();
    QMdiArea *area = main.mdiArea();
    for (const QSize &shrunk : { QSize(950, 700), QSize(900, 650) }) {
        main.resize(shrunk);
        QVERIFY(waitfor::idle());
        QVERIFY(sub->isMaximized());
        QVERIFY(restoreMaximisedChild(main, sub, restore == QLatin1String("button")));
        QVERIFY(waitfor::idle());
        QVERIFY(!sub->isMaximized());
        const QStringList out = outOfView(area, w);
        QVERIFY2(out.isEmpty(),
            qPrintable(QStringLiteral("main %1x%2, view %3x%4: %5")
                           .arg(main.width())
                           .arg(main.height())
                           .arg(area->viewport()->width())
                           .arg(area->viewport()->height())
                           .arg(out.join(QStringLiteral("; ")))));
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
    }
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
}

void WindowPlacementTest::restoredChildIsCutToTheAreaWhenTheMainWindowShrinks_data()
{
    QTest::addColumn<QString>("window"); // a window opened at a size the shrunk area cannot hold
    QTest::addColumn<bool>("aboutOver"); // the About box opened over it, maximised, then restored
    QTest::addRow("工资项目按年月统计 behind 关于软件") << QStringLiteral("frm工资项目按年月统计") << true;
    QTest::addRow("综合月报表 behind 关于软件") << QStringLiteral("frm综合月报表B") << true;
    QTest::addRow("综合月报表 in front") << QStringLiteral("frm综合月报表B") << false;
}

void WindowPlacementTest::restoredChildIsCutToTheAreaWhenTheMainWindowShrinks()
{
    // The main window at 1024 x 768 with the window open (工资项目按年月统计 maximises itself and is
    // restored by the user; the About box opened over it is then maximised), then
    // shrunk to 800 x 560 and the front window restored: the window lies within the client area, with
    // no scroll bars; the maximised front window stayed maximised, and the active child is still the
    // one that was active.
    QFETCH(QString, window);
    QFETCH(bool, aboutOver);
    QVERIFY2(demo::logInFor(window), qPrintable(window));
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    showAt(main, QPoint(0, 0), Small);
    QMdiArea *area = main.mdiArea();
    plat::ReportWindow *w = main.openReport(window);
    QVERIFY(w);
    QVERIFY(waitfor::idle());
    QMdiSubWindow *sub = w->subWindow();
    plat::ReportWindow *front = w;
    if (aboutOver) {
        // A maximised window stays so behind another: restored first, it lies restored behind.
        sub->showNormal();
        QVERIFY(waitfor::until([&] { return !sub->isMaximized(); }));
        main.关于软件_Click();
        QVERIFY(waitfor::idle());
        front = main.activeChild();
        QVERIFY(front && front != w);
        front->subWindow()->showMaximized();
        QVERIFY(waitfor::until([&] { return front->subWindow()->isMaximized(); }));
    }
    QVERIFY(!sub->isMaximized());
    const bool frontMaximised = front->subWindow()->isMaximized();
    const QSize shrunk(800, 560);
    main.resize(shrunk);
    QVERIFY(waitfor::idle());
    QCOMPARE(main.activeChild(), front);
    QCOMPARE(front->subWindow()->isMaximized(), frontMaximised);
    // Not activated: a payroll window would have maximised itself.
    QVERIFY(!sub->isMaximized());
    if (frontMaximised) {
        front->subWindow()->showNormal();
        QVERIFY(waitfor::idle());
        QCOMPARE(main.activeChild(), front);
    }
    save(main.grab().toImage(), QStringLiteral("shrunk-%1-%2").arg(window, aboutOver ? "behind" : "front"));
    const QRect view = area->viewport()->rect();
    QVERIFY2(view.contains(sub->geometry()),
        qPrintable(QStringLiteral("%1 in a view of %2 x %3").arg(rectText(sub->geometry())).arg(view.width()).arg(view.height())));
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(main.closeAllChildren());
}

int main(int argc, char **argv)
{
    // A desktop of 1920 × 1080, on which the main window is maximised and restored.
    QTemporaryDir dir;
    if (!offscreen::useDesktop(dir, QSize(1920, 1080)))
        return 1;
    QApplication app(argc, argv);
    WindowPlacementTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_placement.moc"
