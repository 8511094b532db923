#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "ReportWindows.h"
#include "ScreenCheck.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/Twips.h"
#include "shell/MDIForm1.h"
#include "shell/ReportRegistry.h"
#include "shell/frmAbout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

// Where the windows of the menu open in the main window, and what the main window shows of a
// maximised child after it is maximised or restored itself: in a main window of 1024 × 768 and in
// one of the size it opens at, on a desktop of 1920 × 1080, with the demo database.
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

private:
    DemoDatabase m_demo;
};

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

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
    settle();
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

} // namespace

void WindowPlacementTest::initTestCase()
{
    plat::Twips::setDpi(96);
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
        settle();
        QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
        QVERIFY(sub && !sub->isMaximized());
        save(main.grab().toImage(), QStringLiteral("placement-%1-%2").arg(name).arg(main.width()));

        const QRect view = area->viewport()->rect();
        const QRect bar = titleBar(sub);
        const QString where = QStringLiteral("%1: title bar %2,%3 %4x%5 in a view of %6x%7")
                                  .arg(name)
                                  .arg(bar.x())
                                  .arg(bar.y())
                                  .arg(bar.width())
                                  .arg(bar.height())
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
    settle();
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QMdiSubWindow *sub = board->subWindow();

    for (const char *step : { "maximised", "restored" }) {
        if (qstrcmp(step, "maximised") == 0)
            main.showMaximized();
        else
            main.showNormal();
        settle();
        QVERIFY(sub->isMaximized());
        QCOMPARE(sub->geometry(), main.mdiArea()->viewport()->rect());
        // What the screen shows of the board's top row (office box and legend, down to the board)
        // is what the windows draw now: no frame left over from the resize.
        const QRect top(board->mapTo(&main, QPoint(0, 0)),
            QSize(board->width(), control<QWidget>(board, QStringLiteral("MSFlexGrid1"))->y()));
        QImage shown;
        const bool same = screenShowsWhatIsDrawn(&main, top, &shown);
        save(shown, QStringLiteral("board-%1-%2").arg(QLatin1String(step)).arg(main.width()));
        QVERIFY2(same, step);
    }
    QVERIFY(main.closeAllChildren());
}

int main(int argc, char **argv)
{
    // A desktop of 1920 × 1080, on which the main window is maximised and restored.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("desktop.json"));
    QFile file(config);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens":[{"name":"Desktop","x":0,"y":0,"width":1920,"height":1080,)"
               R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    WindowPlacementTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_placement.moc"
