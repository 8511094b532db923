#include "DemoDatabase.h"
#include "ReportWindows.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/StatusPanels.h"
#include "shell/Forms.h"
#include "shell/MDIForm1.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

// From the login dialog to a clicked bar, on the demo database, as a user goes.
class RoadOfOneRequestTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginOpenRunAndClickABar();

private:
    DemoDatabase m_demo;
};

void RoadOfOneRequestTest::initTestCase()
{
    QVERIFY(m_demo.isValid());
    m_demo.prepareLoginForDay(QDate(2024, 5, 15));
    registerReportWindows();
}

void RoadOfOneRequestTest::cleanupTestCase()
{
    shell::Forms::destroyAll();
    DemoDatabase::close();
}

void RoadOfOneRequestTest::loginOpenRunAndClickABar()
{
    plat::MsgBoxRecorder boxes;
    shell::Forms::start();
    shell::frmLogin *login = shell::Forms::login();
    QVERIFY(login);
    login->findChild<QLineEdit *>(QStringLiteral("TxtUser"))->setText(QStringLiteral("1001"));
    login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("demo1001"));
    QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));

    // One post: taken at once, the main window replaces the login window.
    shell::MDIForm1 *main = shell::Forms::mainIfMade();
    QVERIFY(main);
    QTRY_VERIFY(main->isVisible());
    QCOMPARE(db::CurrentLogin().UserId, QStringLiteral("1001"));

    // The post's rights open the report menu and the window's entry.
    auto *menu = main->findChild<QAction *>(QStringLiteral("物业管理报表"));
    auto *entry = main->findChild<QAction *>(QStringLiteral("Frm小区收缴率"));
    QVERIFY(menu && entry);
    QVERIFY(menu->isEnabled());
    QVERIFY(entry->isEnabled());
    entry->trigger();
    entry->trigger(); // a second choice activates the same window
    QMdiArea *area = main->findChild<QMdiArea *>();
    QVERIFY(area);
    QCOMPARE(area->subWindowList().size(), 1);
    QWidget *window = area->subWindowList().first()->widget();

    for (const char *all : { "Check2", "Check3", "Check4" })
        window->findChild<plat::CheckBox *>(QString::fromLatin1(all))->setChecked(true);
    window->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("2023"));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(window->findChild<plat::StatusPanels *>(QStringLiteral("StatusBar1"))->panelText(1),
        QStringLiteral("统计结束!"));

    // A past year: all twelve months computed, each month's receivable and rate written.
    const plat::GridStore &table = window->findChild<plat::GridWidget *>(QStringLiteral("MSFlexGrid2"))->store();
    for (int month = 1; month <= 12; ++month) {
        QVERIFY2(table.textMatrix(3, month + 1) != QLatin1String("0"), qPrintable(QString::number(month)));
        QVERIFY(table.textMatrix(4, month + 1).endsWith(QLatin1Char('%')));
    }
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("Label2(1)"))
                ->text()
                .startsWith(QStringLiteral(" 年平均收缴率： ")));

    // A click on January's first bar shows its figures.
    QWidget *bar = window->findChild<QWidget *>(QStringLiteral("Shape1(0)"));
    QVERIFY(bar && bar->isVisible());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(window->findChild<QWidget *>(QStringLiteral("Picture3"))->isVisible());
    const plat::GridStore &popup = window->findChild<plat::GridWidget *>(QStringLiteral("MSFlexGrid1"))->store();
    QCOMPARE(popup.textMatrix(1, 0), QStringLiteral("当月收缴率[1月] "));
    QCOMPARE(popup.textMatrix(1, 1), table.textMatrix(4, 2)); // the rate, as the table shows it
    QCOMPARE(popup.textMatrix(4, 1), table.textMatrix(3, 2)); // 当月应收 in the popup and the table
    if (qEnvironmentVariableIsSet("ORV_GRAB"))
        main->grab().save(qEnvironmentVariable("ORV_GRAB"));
}

QTEST_MAIN(RoadOfOneRequestTest)
#include "tst_road_of_one_request.moc"
