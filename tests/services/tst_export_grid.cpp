/*
 * Checks that ExportGridToExcel hands its grid and texts to the single frmToExcel window and shows
 * it modeless. The window survives between calls, so a second export reuses it, and cleanup
 * unloads it and waits for idle after each test.
 */
#include "services/ExportGridToExcel.h"
#include "services/frmToExcel.h"
#include "Wait.h"

#include "platform/core/Twips.h"
#include "platform/grid/GridStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

class ExportGridTest : public QObject
{
    Q_OBJECT

private slots:
    // A fixed 96 DPI keeps twip conversions the same on every machine.
    void initTestCase() { plat::Twips::setDpi(96); }
    void cleanup()
    {
        if (frmToExcel::isLoaded())
            frmToExcel::instance().Unload();
        QVERIFY(waitfor::idle());
    }
    void configuresAndShowsModeless();
    void subtitleOnlyWhenGiven();
};

void ExportGridTest::configuresAndShowsModeless()
{
    plat::GridStore first;
    first.setFormatString(QStringLiteral("^序 |<票据簿编号|>收款金额"));
    first.setRows(1);
    ExportGridToExcel(first, QStringLiteral("收款日报表"), QStringLiteral("(一号商场) 收款日报表"),
        QStringLiteral("日期范围:2026年12月01日至2026年12月12日"));
    frmToExcel &form = frmToExcel::instance();
    QVERIFY(form.isVisible());
    QVERIFY(!form.isModal());
    QCOMPARE(form.Grid.data(), &first);
    // The third argument goes to Text1[1], the second to Text1[2] and the fourth to the form's
    // tag.
    QCOMPARE(form.Text1[1]->text(), QStringLiteral("(一号商场) 收款日报表"));
    QCOMPARE(form.Text1[2]->text(), QStringLiteral("收款日报表"));
    QCOMPARE(form.tag(), QStringLiteral("日期范围:2026年12月01日至2026年12月12日"));

    // A second export reuses the one window with the new grid and texts.
    plat::GridStore second;
    second.setFormatString(QStringLiteral("<甲|<乙"));
    second.setRows(1);
    ExportGridToExcel(second, QStringLiteral("第二"), QStringLiteral("第二个"), QStringLiteral("副标题"));
    QCOMPARE(&frmToExcel::instance(), &form);
    QCOMPARE(form.Grid.data(), &second);
    QCOMPARE(form.Text1[2]->text(), QStringLiteral("第二"));
    QCOMPARE(form.tag(), QStringLiteral("副标题"));
}

void ExportGridTest::subtitleOnlyWhenGiven()
{
    plat::GridStore grid;
    grid.setFormatString(QStringLiteral("<甲"));
    grid.setRows(1);
    frmToExcel::instance().setTag(QStringLiteral("earlier"));
    ExportGridToExcel(grid, QStringLiteral("表"), QStringLiteral("标题"));
    QCOMPARE(frmToExcel::instance().tag(), QStringLiteral("earlier"));
    QVERIFY(frmToExcel::instance().isVisible());
}

QTEST_MAIN(ExportGridTest)
#include "tst_export_grid.moc"
