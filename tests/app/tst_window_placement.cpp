#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "ReportWindows.h"
#include "platform/db/Session.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/Twips.h"
#include "shell/Forms.h"
#include "shell/MDIForm1.h"
#include "shell/Permissions.h"
#include "shell/ReportRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTest>

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void explore();

private:
    DemoDatabase m_demo;
};

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void logIn()
{
    db::LoginRecord r;
    r.UserId = QStringLiteral("1001");
    r.DepartmentCode = QStringLiteral("02");
    r.DepartmentName = QStringLiteral("住宅物业部");
    r.PostCode = QStringLiteral("G07");
    r.PostName = QStringLiteral("住宅物业部经理");
    db::CurrentLogin() = r;
    shell::LoadCommercialSpecialRight();
}

void shot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
        w->screen()->grabWindow(w->winId()).save(QDir(dir).filePath(name + QStringLiteral("-screen.png")));
    }
}

struct Spy : QObject
{
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        if (e->type() == QEvent::Paint || e->type() == QEvent::WindowStateChange || e->type() == QEvent::Resize
            || e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
            qInfo() << o->metaObject()->className() << e->type() << w->windowState() << w->geometry()
                    << w->contentsMargins() << (e->type() == QEvent::Paint ? static_cast<QPaintEvent *>(e)->rect() : QRect());
        if (e->type() == QEvent::Paint && qobject_cast<QMdiSubWindow *>(o) && !w->isMaximized())
            breakHere();
        return false;
    }
    Q_NEVER_INLINE void breakHere() { qInfo() << "not maximised"; }
};

} // namespace

void WindowPlacementTest::initTestCase()
{
    plat::Twips::setDpi(96);
    QVERIFY(m_demo.isValid());
    QVERIFY(m_demo.openForDay(QDate(2024, 6, 15)));
    registerReportWindows();
    logIn();
}

void WindowPlacementTest::cleanupTestCase()
{
    DemoDatabase::close();
    shell::ReportRegistry::clear();
}

void WindowPlacementTest::cleanup() { }

void WindowPlacementTest::explore()
{
    plat::MsgBoxRecorder boxes;
    shell::MDIForm1 main;
    main.setGeometry(0, 0, 1024, 768);
    main.show();
    settle();
    QMdiArea *area = main.mdiArea();
    for (const char *n : { "frm综合月报表B", "Frm小区收缴率", "Frm小区收缴率比较", "frm房源一览表", "Frm小区收缴率同期比较" }) {
        plat::ReportWindow *w = main.openReport(QString::fromUtf8(n));
        settle();
        qInfo() << n << w->subWindow()->geometry() << area->viewport()->size() << w->subWindow()->isMaximized();
        shot(&main, QStringLiteral("explore-") + QString::fromUtf8(n));
    }
    qInfo() << boxes.texts();
    main.closeAllChildren();
    settle();
    db::LoginRecord r = db::CurrentLogin();
    r.UserId = QStringLiteral("1002");
    r.DepartmentCode = QStringLiteral("03");
    r.PostCode = QStringLiteral("G09");
    db::CurrentLogin() = r;
    main.setGeometry(100, 100, 1400, 850);
    settle();
    plat::ReportWindow *w = main.openReport(QStringLiteral("frm房源一览表"));
    settle();
    auto *combo = control<plat::ComboBox>(w, QStringLiteral("Combo1"));
    qInfo() << listItems(combo);
    combo->setListIndex(0);
    settle();
    shot(&main, QStringLiteral("board-normal"));
    qInfo() << "normal" << w->subWindow()->geometry() << w->geometry() << area->viewport()->size() << w->subWindow()->windowState();
    Spy spy;
    w->subWindow()->installEventFilter(&spy);
    main.installEventFilter(&spy);
    qInfo() << "---- maximise";
    main.showMaximized();
    settle();
    qInfo() << "---- settled";
    qInfo() << "max" << main.geometry() << w->subWindow()->geometry() << w->geometry() << area->viewport()->size();
    shot(&main, QStringLiteral("board-max"));
    main.showNormal();
    settle();
    qInfo() << "restored" << main.geometry() << w->subWindow()->geometry() << w->geometry() << area->viewport()->size();
    shot(&main, QStringLiteral("board-restored"));
    main.closeAllChildren();
}

int main(int argc, char **argv)
{
    // A desktop of 1920 x 1080, on which the main window can be maximised and restored.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"screens":[{"name":"Desktop","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    WindowPlacementTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_window_placement.moc"
