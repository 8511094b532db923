/*
 * Drives the export window frmToExcel through Qt Test. Each test builds a source GridStore from
 * "|"-separated rows and hands it over through Config (usually via configured). It then works the
 * form's controls: the path, title and sheet boxes Text1[0..2], the column chooser Grid1, OK
 * Command2, browse Command1, 退出 Command3 and Check1. It checks the chooser, the recorded message
 * boxes, and the workbook read back through OpenpyxlProbe or xlsx::Workbook. initTestCase fixes
 * the DPI and today's date, and routes "file" URLs opened through QDesktopServices to fileOpened.
 * init and cleanup give every test a new box recorder and a freshly built window singleton.
 */
#include "services/OfferColumnsToExcel.h"
#include "services/frmToExcel.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Shell.h"

#include "../platform/excel/OpenpyxlProbe.h"
#include "EscapeAndClose.h"
#include "GridPlaces.h"
#include "Wait.h"
#include "WindowClick.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A source grid from rows of "|"-separated texts.
std::unique_ptr<plat::GridStore> sourceGrid(int fixedRows, const QStringList &rows)
{
    auto grid = std::make_unique<plat::GridStore>();
    grid->setFixedCols(0);
    // The first row alone sets the column count, and empty fields count. For example, "序|姓名|"
    // gives three columns, the last with an empty text.
    grid->setCols(int(rows.first().split(u'|').size()));
    grid->setRows(int(rows.size()));
    grid->setFixedRows(fixedRows);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c)
            grid->setTextMatrix(r, c, cells[c]);
    }
    return grid;
}

// Reads one whole row of the form's column chooser: row 0 holds the headers taken from the source
// grid's fixed rows, and row 1 holds the "√" marks.
QStringList chooserRow(const frmToExcel &form, int row)
{
    QStringList out;
    const plat::GridStore &chooser = form.Grid1->store();
    for (int c = 0; c < chooser.cols(); ++c)
        out << chooser.textMatrix(row, c);
    return out;
}

// Flattens each recorded box into "text|style|title", with the style as its number, so a whole
// sequence of boxes compares as one list.
QStringList boxTexts(const plat::MsgBoxRecorder &boxes)
{
    QStringList out;
    for (const plat::MsgBoxCall &call : boxes.calls())
        out << QStringLiteral("%1|%2|%3").arg(call.text).arg(call.style).arg(call.title);
    return out;
}

// Deletes a window that was unloaded, as the event loop would.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class TestExportWindow : public QObject
{
    Q_OBJECT

public slots:
    // Must stay a public slot named fileOpened, because initTestCase hands the handler to
    // QDesktopServices by that name. It records the local path instead of opening the file.
    void fileOpened(const QUrl &url) { m_opened << url.toLocalFile(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void configHeaders_data();
    void configHeaders();
    void secondConfigKeepsPathAndCheck();
    void clicksMarkTheColumnHit_data();
    void clicksMarkTheColumnHit();
    void okNeedsTitleAndSheet_data();
    void okNeedsTitleAndSheet();
    void okWithoutPath();
    void okWritesAndUnloads();
    void checkOpensSavedWorkbook_data();
    void checkOpensSavedWorkbook();
    void sheetNameInOtherCaseFails();
    void legacyWorkbookRefused();
    void sourceGridGoneFails();
    void sourceGridChangedSinceHandedOver_data();
    void sourceGridChangedSinceHandedOver();
    void offeredColumnsShownModal();
    void browseForFile();
    void escapeClosesNothing_data();
    void escapeClosesNothing();

private:
    // Sets the tag, hands over the grid with the title 员工档案 and the given sheet, and shows the
    // window non-modally.
    frmToExcel &configured(plat::GridStore &grid, const QString &sheet = QStringLiteral("报表"));

    // One temporary directory serves every test, so each test writes its own file name inside it.
    QTemporaryDir m_dir;
    // Paths whose opening was requested, either through the file URL handler or through a
    // replacement Shell opener; init clears it.
    QStringList m_opened;
    // Made new in init and dropped in cleanup; tests read the boxes shown during their run from
    // it.
    std::unique_ptr<plat::MsgBoxRecorder> m_boxes;
};

void TestExportWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A fixed DPI and date make widths and the printed date line "打印日期：2009年05月27日" the same on
    // every machine.
    plat::Twips::setDpi(96);
    plat::Clock::setToday(QDate(2009, 5, 27));
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "fileOpened");
}

void TestExportWindow::cleanupTestCase()
{
    // Global hooks set in initTestCase are undone so they do not outlive this test object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    plat::Clock::reset();
}

void TestExportWindow::init()
{
    m_boxes = std::make_unique<plat::MsgBoxRecorder>();
    m_opened.clear();
}

void TestExportWindow::cleanup()
{
    // A window left loaded by a test is unloaded, and settle then runs its deferred delete, so the
    // next instance() builds a fresh window, as okWritesAndUnloads checks.
    if (frmToExcel::isLoaded())
        frmToExcel::instance().Unload();
    settle();
    // Hooks installed by single tests are reset to empty functions so later tests get the default
    // behaviour.
    plat::Modal::setHandler({});
    plat::FileDialog::setAnswerer({});
    m_boxes.reset();
}

frmToExcel &TestExportWindow::configured(plat::GridStore &grid, const QString &sheet)
{
    frmToExcel &form = frmToExcel::instance();
    // This tag comes back as the workbook's second line (A2) in okWritesAndUnloads.
    form.setTag(QStringLiteral("日期范围:2009-05-01至2009-05-31"));
    form.Config(grid, sheet, QStringLiteral("员工档案"));
    // Show without a dialog loop, so the tests can click the form directly;
    // offeredColumnsShownModal covers the modal path.
    form.Show();
    return form;
}

void TestExportWindow::configHeaders_data()
{
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QList<bool>>("hidden");
    const QString m = QStringLiteral("√");
    // With one fixed row, a column with an empty header gets no mark and zero width.
    QTest::addRow("one fixed row") << 1 << QStringList { "序|姓名|", "1|张三|x" } << QStringList { "序", "姓名", "" }
                                   << QStringList { m, m, "" } << QList<bool> { false, false, true };
    // Two header rows combine as the expectations show: A over B gives "A(B)", X over " X " gives
    // "X", A over empty gives "A()", a blank over empty stays " ", and empty over B gives "(B)".
    // Every column is marked and none is hidden.
    QTest::addRow("two fixed rows") << 2 << QStringList { "A|X|A| |", "B| X |||B", "1|2|3|4|5" }
                                    << QStringList { "A(B)", "X", "A()", " ", "(B)" } << QStringList { m, m, m, m, m }
                                    << QList<bool> { false, false, false, false, false };
    // With three fixed rows the expected headers are the first row's texts alone.
    QTest::addRow("three fixed rows") << 3 << QStringList { "A|C", "B|C", "x|y", "1|2" } << QStringList { "A", "C" }
                                      << QStringList { m, m } << QList<bool> { false, false };
}

void TestExportWindow::configHeaders()
{
    QFETCH(int, fixedRows);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, marks);
    QFETCH(QList<bool>, hidden);
    auto grid = sourceGrid(fixedRows, rows);
    frmToExcel &form = configured(*grid);
    QCOMPARE(chooserRow(form, 0), headers);
    QCOMPARE(chooserRow(form, 1), marks);
    QList<bool> zeroWidth;
    for (int c = 0; c < form.Grid1->store().cols(); ++c)
        zeroWidth << (form.Grid1->store().colWidth(c) == 0);
    QCOMPARE(zeroWidth, hidden);
    QCOMPARE(form.Text1[1]->text(), QStringLiteral("员工档案"));
    QCOMPARE(form.Text1[2]->text(), QStringLiteral("报表"));
    // The form keeps the very grid handed to it, not a copy; sourceGridChangedSinceHandedOver
    // depends on that.
    QCOMPARE(form.Grid.data(), grid.get());
    QVERIFY(form.isVisible());
    QVERIFY(!form.isModal());
}

void TestExportWindow::secondConfigKeepsPathAndCheck()
{
    auto first = sourceGrid(1, { "甲|乙|丙", "1|2|3" });
    auto second = sourceGrid(1, { "丁|戊", "4|5" });
    frmToExcel &form = configured(*first);
    form.Text1[0]->setText(m_dir.filePath(QStringLiteral("keep.xlsx")));
    form.Check1->setChecked(true);
    // A second Config on the same loaded window replaces the chooser, title, sheet and source
    // grid. It leaves the path and the check box as the user set them.
    form.Config(*second, QStringLiteral("第二"), QStringLiteral("第二个标题"));
    QCOMPARE(&frmToExcel::instance(), &form);
    QCOMPARE(chooserRow(form, 0), QStringList({ "丁", "戊" }));
    QCOMPARE(form.Text1[0]->text(), m_dir.filePath(QStringLiteral("keep.xlsx")));
    QVERIFY(form.Check1->isChecked());
    QCOMPARE(form.Text1[1]->text(), QStringLiteral("第二个标题"));
    QCOMPARE(form.Text1[2]->text(), QStringLiteral("第二"));
    QCOMPARE(form.Grid.data(), second.get());
    // The status bar hint is expected to be in place after a repeated Config too.
    QCOMPARE(form.StatusBar1->currentMessage(), QStringLiteral("提示: 打“√”表示要输出的列，双击可取消选择。"));
}

void TestExportWindow::clicksMarkTheColumnHit_data()
{
    QTest::addColumn<QStringList>("gestures"); // "click" or "double", on a cell "r,c" or on the ground "below"
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QStringList>("exported"); // the workbook's column headings
    // The marks after 姓名's column is cleared; the workbook then lacks 姓名.
    const QStringList taken { "√", "", "√" };
    const QStringList withoutName { "序号", "部门" };
    QTest::addRow("a double click clears its column") << QStringList { "double 1,1" } << taken << withoutName;
    // Clicks or double clicks on the empty ground below the rows change no mark.
    QTest::addRow("then a click on the ground below")
        << QStringList { "double 1,1", "click below" } << taken << withoutName;
    QTest::addRow("then a double click on the ground below")
        << QStringList { "double 1,1", "click 1,2", "double below" } << taken << withoutName;
    // A single click on a header cell marks its column again.
    QTest::addRow("a header's click marks its column")
        << QStringList { "double 1,1", "click 0,1" } << QStringList { "√", "√", "√" }
        << QStringList { "序号", "姓名", "部门" };
    QTest::addRow("a header's double click clears its column")
        << QStringList { "double 0,1" } << taken << withoutName;
    // A hand slipping onto the next column between press and release means the column it pressed.
    const QStringList onlyName { "", "√", "" };
    // These rows first clear every mark, so the one mark left afterwards shows which column the
    // press or release counted for.
    QTest::addRow("a cleared mark pressed and released on the next column marks the pressed column")
        << QStringList { "double 1,0", "double 1,1", "double 1,2", "drag 1,1 1,2" } << onlyName
        << QStringList { "姓名" };
    QTest::addRow("a cleared mark pressed 3 px from its edge and released past it marks the pressed column")
        << QStringList { "double 1,0", "double 1,1", "double 1,2", "slip 1,1" } << onlyName << QStringList { "姓名" };
    QTest::addRow("a header pressed and released on the next header marks the pressed column")
        << QStringList { "double 1,0", "double 1,1", "double 1,2", "drag 0,1 0,2" } << onlyName
        << QStringList { "姓名" };
    // A press on the ground must not count for the cell where the mouse is released.
    QTest::addRow("the ground pressed and released on a cleared mark marks nothing")
        << QStringList { "double 1,1", "drag below 1,1" } << taken << withoutName;
}

void TestExportWindow::clicksMarkTheColumnHit()
{
    QFETCH(QStringList, gestures);
    QFETCH(QStringList, marks);
    QFETCH(QStringList, exported);
    auto grid = sourceGrid(1, { "序号|姓名|部门", "1|张三|财务" });
    frmToExcel &form = configured(*grid);
    // Waits until the window is painted, so gridplace points map to real cells and mouse events
    // reach the viewport.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    plat::GridWidget *chooser = form.Grid1;
    // Turns "below" into a point on the ground under the last row, and "r,c" into a point inside
    // cell r,c.
    const auto placeOf = [chooser](const QString &place) {
        return place == u"below"
            ? gridplace::groundBelow(chooser)
            : gridplace::cell(chooser, place.section(u',', 0, 0).toInt(), place.section(u',', 1).toInt());
    };
    for (const QString &gesture : gestures) {
        // The second word is the gesture's first place; a drag takes its release place from the
        // third word.
        const QString place = gesture.section(u' ', 1, 1);
        const QPoint at = placeOf(place);
        // Guards the data: a "below" point that hit a cell would turn the case into a cell click.
        QVERIFY(place != u"below" || gridplace::isGround(chooser, at));
        const hand::Click hand(chooser->viewport(), at);
        if (gesture.startsWith(u"double")) {
            hand.doubleClick();
        } else if (gesture.startsWith(u"drag")) {
            // pressed at the first place, released at the second
            hand.press();
            hand::Click(chooser->viewport(), placeOf(gesture.section(u' ', 2, 2))).release();
        } else if (gesture.startsWith(u"slip")) {
            // pressed 3 px inside the cell's right edge, released 4 px further right, on the next column
            const QRect cell
                = gridplace::cellInView(chooser, place.section(u',', 0, 0).toInt(), place.section(u',', 1).toInt());
            const QPoint from(cell.right() - 3, cell.center().y());
            int c = -1;
            // Proves the release point of a slip really lies in the next column; otherwise the
            // case would test an ordinary click.
            QVERIFY(chooser->cellAt(from + QPoint(4, 0), nullptr, &c));
            QCOMPARE(c, place.section(u',', 1).toInt() + 1);
            hand::Click(chooser->viewport(), from).press();
            hand::Click(chooser->viewport(), from + QPoint(4, 0)).release();
        } else {
            hand.click();
        }
        // Lets each gesture's events be handled before the next gesture starts.
        QVERIFY(waitfor::idle());
    }
    QCOMPARE(chooserRow(form, 1), marks);
    QCOMPARE(chooser->store().colAlignment(1), 4);

    const QString path = m_dir.filePath(QStringLiteral("chosen.xlsx"));
    form.Text1[0]->setText(path);
    // A real mouse click on OK. The test then waits for the unload rather than assuming the click
    // finished at once.
    hand::Click(form.Command2, form.Command2->rect().center()).click();
    QVERIFY(waitfor::until([] { return !frmToExcel::isLoaded(); }));
    QVERIFY(m_boxes->calls().isEmpty());
    const QJsonObject cells
        = OpenpyxlProbe::cells(OpenpyxlProbe::read(path, { QStringLiteral("报表") }), QStringLiteral("报表"));
    QStringList headings;
    // Headings sit on row 4, below the title, tag and date lines. D4 is read too, so an unexpected
    // extra column would show up.
    for (const char *a1 : { "A4", "B4", "C4", "D4" }) {
        if (cells.contains(QLatin1String(a1)))
            headings << cells.value(QLatin1String(a1)).toObject().value(QStringLiteral("value")).toString();
    }
    QCOMPARE(headings, exported);
}

void TestExportWindow::okNeedsTitleAndSheet_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sheet");
    // A missing title or a missing sheet name gives the same single box. Nothing is written and
    // the window stays loaded.
    QTest::addRow("no title") << ""
                              << "报表";
    QTest::addRow("no sheet name") << "标题"
                                   << "";
}

void TestExportWindow::okNeedsTitleAndSheet()
{
    QFETCH(QString, title);
    QFETCH(QString, sheet);
    auto grid = sourceGrid(1, { "甲", "1" });
    frmToExcel &form = configured(*grid);
    const QString path = m_dir.filePath(QStringLiteral("never.xlsx"));
    form.Text1[0]->setText(path);
    form.Text1[1]->setText(title);
    form.Text1[2]->setText(sheet);
    form.Command2->click();
    QCOMPARE(boxTexts(*m_boxes), QStringList { "请输入标题内容|0|" + plat::AppInfo::title() });
    QVERIFY(!QFile::exists(path));
    QVERIFY(frmToExcel::isLoaded());
}

void TestExportWindow::okWithoutPath()
{
    auto grid = sourceGrid(1, { "甲", "1" });
    frmToExcel &form = configured(*grid);
    form.Command2->click();
    // Without a path, two boxes appear: the first is titled with the program's file name, and the
    // second is a failure box with an empty reason.
    QCOMPARE(boxTexts(*m_boxes),
        QStringList(
            { "请确定输出的文件名|0|" + plat::AppInfo::exeName(), "输出到Execl失败: |64|" + plat::AppInfo::title() }));
    QVERIFY(frmToExcel::isLoaded());
}

void TestExportWindow::okWritesAndUnloads()
{
    auto grid = sourceGrid(1, { "序|金额|备注", "1|1234.50|甲", "2|—|乙" });
    grid->setColAlignment(1, 7);
    frmToExcel &form = configured(*grid);
    // The guard turns null only once the window object is really deleted, which settle brings
    // about after the unload.
    QPointer<frmToExcel> guard(&form);
    const QString path = m_dir.filePath(QStringLiteral("written.xlsx"));
    form.Text1[0]->setText(path);
    form.Grid1->store().setTextMatrix(1, 2, QString()); // 备注 not exported
    form.Command2->click();
    QVERIFY(m_boxes->calls().isEmpty());
    QVERIFY(!frmToExcel::isLoaded());
    settle();
    QVERIFY(guard.isNull());
    QVERIFY(m_opened.isEmpty()); // Check1 not ticked

    const QJsonObject cells
        = OpenpyxlProbe::cells(OpenpyxlProbe::read(path, { QStringLiteral("报表") }), QStringLiteral("报表"));
    QStringList lines;
    for (const char *a1 : { "A1", "A2", "A3", "A4", "A5", "B4", "B5", "B6" })
        lines << OpenpyxlProbe::cellLine(cells, a1);
    // The expected lines are: title at A1, tag at A2, the print date from the fixed clock at A3,
    // headings on row 4 and data below. 1234.50 reads back as 1234.5, while "—" stays as written.
    QCOMPARE(lines,
        QStringList({
            "A1=员工档案|General|18|h3|v5|-",
            "A2=日期范围:2009-05-01至2009-05-31|General|12|h3|v5|-",
            "A3=打印日期：2009年05月27日|General|10|h4|v5|-",
            "A4=序|0.00_ |10.5|h3|v5|thin", // general alignment counts as numeric
            "A5=1|0.00_ |10.5|h1|v3|thin",
            "B4=金额|0.00_ |10.5|h3|v5|thin",
            "B5=1234.5|0.00_ |10.5|h1|v3|thin",
            "B6=—|0.00_ |10.5|h1|v3|thin",
        }));
    // Clearing 备注's mark in the chooser left that column out of the workbook.
    QVERIFY(!cells.contains(QStringLiteral("C4")));

    // the next use loads a fresh window with empty boxes
    frmToExcel &fresh = frmToExcel::instance();
    QCOMPARE(fresh.Text1[0]->text(), QString());
    QCOMPARE(fresh.Text1[1]->text(), QString());
    QVERIFY(!fresh.Check1->isChecked());
}

void TestExportWindow::checkOpensSavedWorkbook_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened") << true;
    QTest::newRow("no program opens workbooks") << false;
}

void TestExportWindow::checkOpensSavedWorkbook()
{
    QFETCH(bool, opens);
    auto grid = sourceGrid(1, { "甲", "1" });
    frmToExcel &form = configured(*grid);
    const QString path = m_dir.filePath(QStringLiteral("opened.xlsx"));
    form.Text1[0]->setText(path);
    form.Check1->setChecked(true);
    if (!opens) {
        // The replacement opener records the path and reports failure, so the window should show
        // one Information box naming the path.
        plat::Shell::setFileOpener([this](const QString &file) {
            m_opened << file;
            return false;
        });
    }
    form.Command2->click();
    // Reset right after the click, before any check can return early, so the opener does not leak
    // into later tests.
    plat::Shell::setFileOpener({});
    // In the "opened" case the path arrives through fileOpened, which shows the default opener
    // going through the file URL handler.
    QCOMPARE(m_opened, QStringList { path });
    QVERIFY(QFile::exists(path));
    // Written is done: the window unloads, and says so when the workbook did not open.
    QVERIFY(!frmToExcel::isLoaded());
    if (opens) {
        QVERIFY(m_boxes->calls().isEmpty());
        return;
    }
    QCOMPARE(m_boxes->calls().size(), 1);
    QCOMPARE(m_boxes->calls().first().style, int(plat::mb::Information));
    QCOMPARE(m_boxes->calls().first().title, plat::AppInfo::title());
    QVERIFY2(m_boxes->calls().first().text.contains(path), qPrintable(m_boxes->calls().first().text));
}

void TestExportWindow::sheetNameInOtherCaseFails()
{
    const QString path = m_dir.filePath(QStringLiteral("case.xlsx"));
    {
        // Creates a workbook that already has a sheet "Report". Its bytes are then kept, to prove
        // the failed export leaves the file untouched.
        xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
        book.addSheetLast(QStringLiteral("Report"));
        book.save();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    auto grid = sourceGrid(1, { "甲", "1" });
    frmToExcel &form = configured(*grid, QStringLiteral("report"));
    form.Text1[0]->setText(path);
    // Check1 is ticked, so an empty m_opened shows that nothing is opened after a failure.
    form.Check1->setChecked(true);
    form.Command2->click();
    QCOMPARE(boxTexts(*m_boxes),
        QStringList { "输出到Execl失败: 工作表名称“report”与已有的工作表“Report”重名（名称不区分大小写）|64|"
            + plat::AppInfo::title() });
    QVERIFY(frmToExcel::isLoaded());
    QCOMPARE(form.Text1[2]->text(), QStringLiteral("report"));
    QCOMPARE(form.Text1[0]->text(), path);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestExportWindow::legacyWorkbookRefused()
{
    auto grid = sourceGrid(1, { "甲", "1" });
    frmToExcel &form = configured(*grid);
    const QString path = m_dir.filePath(QStringLiteral("old.xls"));
    form.Text1[0]->setText(path);
    form.Command2->click();
    QCOMPARE(boxTexts(*m_boxes),
        QStringList { "输出到Execl失败: 不能写入旧版Excel文件(.xls)“" + path + "”，请改用.xlsx文件|64|"
            + plat::AppInfo::title() });
    QVERIFY(!QFile::exists(path));
}

void TestExportWindow::sourceGridGoneFails()
{
    auto grid = sourceGrid(1, { "甲", "1" });
    frmToExcel &form = configured(*grid);
    const QString path = m_dir.filePath(QStringLiteral("gone.xlsx"));
    form.Text1[0]->setText(path);
    grid.reset(); // the report window closed while the export window stayed open
    form.Command2->click();
    QCOMPARE(boxTexts(*m_boxes), QStringList { "输出到Execl失败: 要输出的表格已不存在|64|" + plat::AppInfo::title() });
    QVERIFY(!QFile::exists(path));
}

void TestExportWindow::sourceGridChangedSinceHandedOver_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("refused");
    // Changes to texts, rows or columns refuse the export, even rewriting every text unchanged
    // ("relisted"). A new cell, selection, scroll position or colours do not.
    QTest::addRow("a text") << "text" << true;
    QTest::addRow("a row more") << "rows" << true;
    QTest::addRow("more columns than the chooser") << "cols" << true;
    QTest::addRow("listed anew as it was") << "relisted" << true;
    QTest::addRow("nothing") << "" << false;
    QTest::addRow("the current cell and selection") << "cell" << false;
    QTest::addRow("scrolled") << "scrolled" << false;
    QTest::addRow("a row's colours") << "colours" << false;
}

void TestExportWindow::sourceGridChangedSinceHandedOver()
{
    QFETCH(QString, change);
    QFETCH(bool, refused);
    auto grid = sourceGrid(1, { "序|金额", "1|10", "2|20", "3|30" });
    frmToExcel &form = configured(*grid);
    // Each data row writes its own file, because m_dir is shared.
    const QString path = m_dir.filePath(QStringLiteral("changed-%1.xlsx").arg(QTest::currentDataTag()));
    form.Text1[0]->setText(path);
    // Only 序 stays chosen, so the written workbook holds one column.
    form.Grid1->store().setTextMatrix(1, 1, QString()); // 金额 not chosen
    if (change == u"text") {
        grid->setTextMatrix(2, 0, QStringLiteral("9"));
    } else if (change == u"rows") {
        grid->setRows(5);
    } else if (change == u"cols") {
        grid->setCols(4);
    } else if (change == u"relisted") {
        for (int r = 1; r < grid->rows(); ++r)
            grid->setTextMatrix(r, 0, grid->textMatrix(r, 0));
    } else if (change == u"cell") {
        grid->setRow(2);
        grid->setCol(1);
        grid->setRowSel(3);
    } else if (change == u"scrolled") {
        grid->setTopRow(2);
    } else if (change == u"colours") {
        // Colours and bolds a block of row 2 through the selection, touching no text.
        grid->setFillStyle(plat::fillstyle::Repeat);
        grid->setRow(2);
        grid->setCol(0);
        grid->setColSel(1);
        grid->setCellBackColor(0xFF0000);
        grid->setCellFontBold(true);
    }
    form.Command2->click();
    if (refused) {
        QCOMPARE(boxTexts(*m_boxes),
            QStringList { "输出到Execl失败: 报表已重新统计，请重新输出|64|" + plat::AppInfo::title() });
        QVERIFY(!QFile::exists(path));
        QVERIFY(frmToExcel::isLoaded());
        // A refusal keeps the user's choices in the chooser.
        QCOMPARE(chooserRow(form, 1), QStringList({ "√", "" }));
        // Handed over again, the grid as it now is is written.
        m_boxes->clear();
        // Handing the changed grid over again makes the same OK succeed.
        form.Config(*grid, QStringLiteral("报表"), QStringLiteral("员工档案"));
        form.Show();
        form.Command2->click();
    }
    QVERIFY(m_boxes->calls().isEmpty());
    QVERIFY(!frmToExcel::isLoaded());
    const QJsonObject cells
        = OpenpyxlProbe::cells(OpenpyxlProbe::read(path, { QStringLiteral("报表") }), QStringLiteral("报表"));
    QCOMPARE(
        cells.value(QStringLiteral("A4")).toObject().value(QStringLiteral("value")).toString(), QStringLiteral("序"));
    // A6 is source row 2 (headings at A4, row 1 at A5). The "text" case expects the new "9" there.
    // toVariant handles a value read back as a number.
    QCOMPARE(cells.value(QStringLiteral("A6")).toObject().value(QStringLiteral("value")).toVariant().toString(),
        grid->textMatrix(2, 0));
}

void TestExportWindow::offeredColumnsShownModal()
{
    auto wide = sourceGrid(1, { "序 |地址|金额|日期", "1|甲|2.5|2009-05-01" });
    wide->setColAlignment(2, 9);
    auto narrow = sourceGrid(1, { "A|B", "1|2" });
    const QString path = m_dir.filePath(QStringLiteral("offered.xlsx"));
    QStringList seen;
    // Stands in for running the form as a dialog. It records what the form shows, then answers
    // with OK or 退出, and returns 0.
    plat::Modal::setHandler([&](QDialog &dialog) {
        auto &form = static_cast<frmToExcel &>(dialog);
        seen << QStringLiteral("%1 %2 [%3] [%4] %5")
                    .arg(form.Text1[1]->text(), form.Text1[2]->text(), chooserRow(form, 0).join(u','),
                        chooserRow(form, 1).join(u','), form.tag());
        // Only the first offer's sheet name has the leading space, which tells the two offers
        // apart.
        if (form.Text1[2]->text() == u" 详细列表") {
            form.Text1[0]->setText(path);
            form.Command2->click();
        } else {
            form.Command3->click();
        }
        return 0;
    });
    OfferColumnsToExcel(
        *wide, QStringLiteral("详细列表"), QStringLiteral(" 详细列表"), QStringLiteral("统计日期：2009-05-27"));
    QVERIFY(!frmToExcel::isLoaded());
    // Deletes the first window so the second offer gets a fresh one.
    settle();
    OfferColumnsToExcel(*narrow, QStringLiteral("第二"), QStringLiteral("第二"), QString());
    QVERIFY(!frmToExcel::isLoaded());
    QCOMPARE(seen,
        QStringList(
            { "详细列表  详细列表 [序 ,地址,金额,日期] [√,√,√,√] 统计日期：2009-05-27", "第二 第二 [A,B] [√,√] " }));
    QVERIFY(m_boxes->calls().isEmpty());

    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    // The new workbook holds a default "Sheet1" with the export sheet after it, its leading space
    // kept.
    QCOMPARE(book.sheetNames(), QStringList({ "Sheet1", " 详细列表" }));
    const xlsx::Worksheet &ws = book.sheet(1);
    // The tag is on row 2, the header "序 " keeps its trailing space on row 4, and 2.5 is stored as
    // a number.
    QCOMPARE(ws.text({ 2, 1 }), QStringLiteral("统计日期：2009-05-27"));
    QCOMPARE(ws.text({ 4, 1 }), QStringLiteral("序 "));
    QCOMPARE(ws.number({ 5, 3 }), std::optional<double>(2.5));
    QCOMPARE(ws.text({ 5, 4 }), QStringLiteral("2009-05-01"));
}

void TestExportWindow::browseForFile()
{
    auto grid = sourceGrid(1, { "甲", "1" });
    frmToExcel &form = configured(*grid);
    form.Text1[0]->setText(QStringLiteral("/old/path.xlsx"));
    QList<plat::FileDialogCall> calls;
    QString answer;
    // The answerer returns whatever answer holds at the time of the call. An empty answer counts
    // as cancelled and leaves the path box alone.
    plat::FileDialog::setAnswerer([&](const plat::FileDialogCall &call) {
        calls << call;
        return answer;
    });
    form.Command1->click(); // cancelled
    QCOMPARE(form.Text1[0]->text(), QStringLiteral("/old/path.xlsx"));
    answer = m_dir.filePath(QStringLiteral("chosen.xlsx"));
    form.Command1->click();
    QCOMPARE(form.Text1[0]->text(), answer);
    QCOMPARE(calls.size(), 2);
    // The dialog is expected to open in the program's directory, with this exact filter text.
    QCOMPARE(calls[0].dir, plat::AppInfo::programDir());
    QCOMPARE(calls[0].filter, QStringLiteral("Excel Flie *.xlsx (*.xlsx);;All flie *.* (*)"));
    QVERIFY(m_boxes->calls().isEmpty());
}

void TestExportWindow::escapeClosesNothing_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<nocancel::CloseBy>("closeBy");
    using nocancel::CloseBy;
    // Each row puts the focus on one control, presses Esc there, then closes by 退出 or by the
    // window manager's close box.
    QTest::newRow("the path, then 退出") << "Text1(0)" << CloseBy::Button;
    QTest::newRow("the title, then the close box") << "Text1(1)" << CloseBy::WindowManager;
    QTest::newRow("the columns, then the close box") << "Grid1" << CloseBy::WindowManager;
    QTest::newRow("退出, then 退出") << "Command3" << CloseBy::Button;
}

// 退出 is no cancel button: Esc keeps the window with what was typed in it; 退出 and the close box close it.
void TestExportWindow::escapeClosesNothing()
{
    QFETCH(QString, focus);
    QFETCH(nocancel::CloseBy, closeBy);
    auto grid = sourceGrid(1, { "甲|乙", "1|2" });
    frmToExcel &form = configured(*grid);
    QPointer<frmToExcel> guard(&form);
    QVERIFY(waitfor::active(form.Text1[0]));
    form.Text1[0]->setFocus(Qt::TabFocusReason);
    QVERIFY(waitfor::until([&form] { return form.Text1[0]->hasFocus(); }));
    const QString path = m_dir.filePath(QStringLiteral("typed.xlsx"));
    // The path is typed key by key, so it is text the user entered rather than text set from code.
    for (const QChar c : path)
        QTest::keyClick(form.windowHandle(), c.toLatin1());
    QVERIFY(waitfor::until([&] { return form.Text1[0]->text() == path; }));

    // The controls carry object names such as "Text1(0)", which the data rows use to find them.
    auto *control = form.findChild<QWidget *>(focus);
    QVERIFY(control);
    // Esc at any control leaves the window loaded and visible, with the typed path and the focus
    // where they were.
    QVERIFY(nocancel::escapeAt(control));
    QVERIFY(frmToExcel::isLoaded());
    QVERIFY(form.isVisible());
    QCOMPARE(form.Text1[0]->text(), path);
    QCOMPARE(form.focusWidget(), control);

    // Closing unloads and deletes the window and writes no file, even though a path was typed.
    QVERIFY(nocancel::closed(&form, form.Command3, closeBy));
    QVERIFY(!frmToExcel::isLoaded());
    settle();
    QVERIFY(guard.isNull());
    QVERIFY(!QFile::exists(path));
    QVERIFY(m_boxes->calls().isEmpty());
}

// Builds a main that runs every private slot of the test class.
QTEST_MAIN(TestExportWindow)
#include "tst_export_window.moc"
