/*
 * Drives the contract receipt window through its controls, found by object name, and checks what
 * it shows, which message boxes it raises and what it writes to the database. init() builds a
 * fresh database from the receipts fixture and opens it as the program's connection. It also fixes
 * today at 2024-06-15 and logs in user 1004 of department 0104. A recorder collects every message
 * box. Each test hands a contract to a new window, clicks, types or emits signals, then compares
 * grid rows, box texts and row counts. cleanup() deletes the window first and then clears every
 * static seam a test may set, so none leaks into the next test.
 */
#include "ControlLookup.h"
#include "EscapeAndClose.h"
#include "GridPlaces.h"
#include "PostAtRelease.h"
#include "Wait.h"
#include "WindowClick.h"
#include "DemoDatabase.h"
#include "TestDatabase.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/basDBUtility.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/print/RecordingSurface.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "reports/contracts/ContractHandOver.h"
#include "reports/contracts/ContractReceiptRecording.h"
#include "reports/contracts/frm合同收款处理.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using contracts::ContractHandOver;

namespace {

// The plan grid's store, reached through the widget named MSFlexGrid1; the tests read cells, row
// counts and colours here rather than from the widget.
plat::GridStore &plan(QWidget *w) { return control<plat::GridWidget>(w, "MSFlexGrid1")->store(); }
// Names go through UTF-8 so that names with an index in brackets, such as "Text3(0)" or
// "Label1(16)", are looked up exactly as written.
QLineEdit *box(QWidget *w, const char *name) { return control<QLineEdit>(w, QString::fromUtf8(name)); }
plat::ComboBox *combo(QWidget *w, const char *name) { return control<plat::ComboBox>(w, QString::fromUtf8(name)); }
QString label(QWidget *w, const char *name) { return control<QLabel>(w, QString::fromUtf8(name))->text(); }
QPushButton *button(QWidget *w, const char *name) { return control<QPushButton>(w, QString::fromUtf8(name)); }

// Clicks a cell of the plan grid as the user does: the cell becomes current, then the click.
void clickCell(QWidget *w, int row, int col)
{
    // The store's current row and column are set before the signal, so the window's click handler
    // sees the clicked cell as current, as it would after a real click.
    auto *g = control<plat::GridWidget>(w, "MSFlexGrid1");
    g->store().setRow(row);
    g->store().setCol(col);
    // Emitting the signal calls the window's handler at once, with no mouse event and no turn of
    // the event loop.
    emit g->clicked(row, col);
}

// Rows of the plan grid: columns 0 and 2 to the last, with the tick as "√".
QStringList planRows(frm合同收款处理 *w)
{
    // Reads the grid and the window's plan lines together; planLines() must hold at least one
    // entry per data row, or the index below runs past its end.
    const plat::GridStore &g = plan(w);
    // planLines() counts from 0 while grid row 0 is the header, so grid row r matches line r - 1.
    const std::vector<contracts::PlanLine> lines = w->planLines();
    QStringList out;
    // Row 0 is the header, so a plan with no rows (C04) gives an empty list.
    for (int r = 1; r < g.rows(); ++r) {
        // Column 1 is replaced by the tick kept in the plan line rather than the cell's text. Row
        // 1 of C01, for example, reads "1|√|2024-05-01|100.00|0.00|100.00|100.00|5102|1".
        QStringList cells { g.textMatrix(r, 0), lines[size_t(r - 1)].ticked ? "√" : "" };
        // Columns 2 to the last include column 8, which has width 0 and holds the plan row's ID
        // (1, 2, 3 for C01; 10 to 13 for C03), the ID the SQL checks use.
        for (int c = 2; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Entries are read one by one, so duplicates remain; Combo4 lists "1004 刘洋" twice and both show.
QStringList items(const plat::ComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->listCount(); ++i)
        out << c->list(i);
    return out;
}

// The same walk for a list box, as used for the free invoice numbers in List1.
QStringList listItems(const plat::ListBox *l)
{
    QStringList out;
    for (int i = 0; i < l->listCount(); ++i)
        out << l->list(i);
    return out;
}

// Builds the hand-over the window receives. Payer and account default to 蔚朔机电 and 5102; an empty
// account, as C02 is given, leaves Combo2 unchosen and Text9 empty.
ContractHandOver contract(
    const char *number, const char *name, const char *payer = "蔚朔机电", const char *account = "5102")
{
    // Every contract is handed 350.00 as the amount. C02 still shows a total of 80.00, the sum of
    // its plan amounts 40 + 10 + 30, so the label does not come from this field. The last field,
    // "1", reappears as the Tag of Text3(0).
    return { QString::fromUtf8(number), QString::fromUtf8(name), QStringLiteral("收款合同"), QStringLiteral("350.00"),
        QString::fromUtf8(payer), QString::fromUtf8(account), QStringLiteral("1") };
}

// The width of the text a closed drop-down list shows: its edit field as the style lays it out, a
// pixel in from either end.
int shownTextWidth(const QComboBox *box)
{
    // The option is filled as the box itself would fill it for painting, so the style lays out the
    // same edit field the user sees.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    // All sub-controls are set so the arrow is part of the layout and the edit field is the width
    // left beside it.
    option.subControls = QStyle::SC_All;
    // 2 is taken off the edit field's width, one pixel at each end.
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() - 2;
}

qint64 count(const char *sql) { return db::scalarInt(QString::fromUtf8(sql), QStringLiteral("count")); }

} // namespace

// Each private slot is one test function. QtTest runs them in the order declared, with init()
// before and cleanup() after each run, including each row of a _data table.
class FrmContractReceiptTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadingShowsThePlanAndTheLists();
    void loadingWarnsOfTheBudgetLine();
    void noPlanRowsNoRecording();
    void tickingAndTheEditor();
    void spreadingInTheWindow();
    void recordingFromTheWindow();
    void wheelOverBoxesWithoutTheFocusChangesNothingRecorded();
    void balanceWithFourDecimalsIsRecorded();
    void openBalancesBelowTheCentAndOverpaid();
    void unconfirmedAmountInTheEditor();
    void clicksOnNoInstalmentKeepTheTypedAmount_data();
    void clicksOnNoInstalmentKeepTheTypedAmount();
    void editorStaysOverAClickOnARowNotTaken_data();
    void editorStaysOverAClickOnARowNotTaken();
    void tickPressedTakesTheClickAcrossARowBorder_data();
    void tickPressedTakesTheClickAcrossARowBorder();
    void secondClickAndCloseDuringTheRecording();
    void enterPressedAsTheRecordingStartsActsOnNothing_data();
    void enterPressedAsTheRecordingStartsActsOnNothing();
    void databaseFailureThenRetry();
    void planChangedKeepsTheButtonDisabled();
    void anotherUsersRecordingHoldsTheLock_data();
    void anotherUsersRecordingHoldsTheLock();
    void checksInTheirOrder();
    void historyAndPrint();
    void contractBoxesFollowTheHandOver();
    void openedThroughTheRegisterSeam();
    void accountChooserFillsTheAccount();
    void bookBoxShowsTheChosenBookWhole_data();
    void bookBoxShowsTheChosenBookWhole();
    void numberListKeepsTheFocusOffWhatItCovers_data();
    void numberListKeepsTheFocusOffWhatItCovers();
    void enterAfterTheNumberListHidesRecordsNothing_data();
    void enterAfterTheNumberListHidesRecordsNothing();
    void historyPanelKeepsTheFocusOffWhatItCovers_data();
    void historyPanelKeepsTheFocusOffWhatItCovers();
    void escapeClosesNothing_data();
    void escapeClosesNothing();
    void recordingOnTheDemoCompany();

private:
    // Creates and shows a window for the contract; the window is kept in m_window so cleanup()
    // deletes it.
    frm合同收款处理 *open(const ContractHandOver &c);
    // Picks the first book and its first free number, takes 30.00 of the second instalment.
    void prepareC01Receipt();

    // Owns the per-test database built from the fixture; reset only after the connection is closed
    // in cleanup().
    std::unique_ptr<TestDatabase> m_db;
    // A QPointer, so a test that deletes its window and opens another leaves no dangling pointer;
    // cleanup() deletes whatever window is still alive, or nothing.
    QPointer<frm合同收款处理> m_window;
    // Collects each message box the window raises. Tests read it through calls() and texts() and
    // clear it between steps so later comparisons start empty.
    std::unique_ptr<plat::MsgBoxRecorder> m_boxes;
};

void FrmContractReceiptTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    // A failed check in init() fails the current test before its body runs.
    QVERIFY2(m_db->isValid(), qPrintable(m_db->lastError()));
    // The fixture path is formed at compile time from ORV_SOURCE_DIR, so the test finds it
    // whatever the working directory is.
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/contracts/fixtures/receipts.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // The whole fixture runs as one text; every count in the tests starts from its rows, for
    // example two rows in 合同收款记录 before any recording.
    QVERIFY2(m_db->exec(QString::fromUtf8(fixture.readAll())), qPrintable(m_db->lastError()));
    // Makes this database the program's connection; cleanup() closes db::DbConnection() before the
    // database object goes.
    QVERIFY(m_db->openAsDbConnection());
    // With today fixed, due-ness is stable: C02 rows dated 2024-06-15 count as today and C01's
    // 2024-07-15 row is in the future.
    plat::Clock::setToday(QDate(2024, 6, 15));
    // The login is reset to an empty record before its fields are set, so nothing from an earlier
    // test remains.
    db::CurrentLogin() = db::LoginRecord();
    // User 1004 in department 0104 is what makes Text8 show 合同管理部 with Tag 0104 and Combo4 choose
    // a "1004 刘洋" entry.
    db::CurrentLogin().UserId = QStringLiteral("1004");
    db::CurrentLogin().DepartmentCode = QStringLiteral("0104");
    db::CurrentLogin().DepartmentName = QStringLiteral("合同管理部");
    m_boxes = std::make_unique<plat::MsgBoxRecorder>();
}

void FrmContractReceiptTest::cleanup()
{
    // The window goes first, while the database is still open; delete on a null pointer does
    // nothing when a test has already deleted it.
    delete m_window.data();
    m_boxes.reset();
    // The modal handler, printer chooser, lock wait, window opener and clock are static, so each
    // is put back here whatever the test changed.
    plat::Modal::setHandler({});
    frm合同收款处理::setPrinterChooser({});
    // Undoes the 100 ms wait set by anotherUsersRecordingHoldsTheLock.
    frm合同收款处理::setLockWait(contracts::ContractReceiptRecording::DefaultLockWait);
    contracts::setContractWindowOpener(contracts::ContractWindow::Receipt, {});
    plat::Clock::reset();
    // The connection closes before m_db is reset, so the database is not destroyed while the
    // program still holds it.
    db::DbConnection().close();
    m_db.reset();
}

frm合同收款处理 *FrmContractReceiptTest::open(const ContractHandOver &c)
{
    m_window = new frm合同收款处理;
    // The contract is handed over before show; by the time open() returns the plan, totals and
    // lists are loaded.
    m_window->handOver(c);
    m_window->show();
    return m_window;
}

void FrmContractReceiptTest::prepareC01Receipt()
{
    // Works on whichever window open() last made; every caller opened C01 first.
    frm合同收款处理 *w = m_window;
    // Index 0 is book B01, whose first free number 0001 then fills text4 and shows the number
    // list.
    combo(w, "Combo5")->setListIndex(0);
    // A click on column 3 of row 2, a taken row, opens the editor over that row's column 6.
    clickCell(w, 2, 3);
    QVERIFY(box(w, "text2")->isVisible());
    box(w, "text2")->setText(QStringLiteral("30.00"));
    // Enter stores 30.00 in row 2, so the amount becomes 100.00 + 30.00 = 130.00.
    emit box(w, "text2")->returnPressed();
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("130.00"));
    QCOMPARE(box(w, "text4")->text(), QStringLiteral("0001"));
}

void FrmContractReceiptTest::loadingShowsThePlanAndTheLists()
{
    // C01 has three plan rows; only the two dated on or before 2024-06-15 are due.
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    QVERIFY(m_boxes->calls().isEmpty());
    // Due rows are ticked and take their full balance in column 6; row 3, due 2024-07-15, is left
    // with column 6 empty.
    QCOMPARE(planRows(w),
        QStringList({ "1|√|2024-05-01|100.00|0.00|100.00|100.00|5102|1", "2|√|2024-06-01|50.00|0.00|50.00|50.00|5102|2",
            "3||2024-07-15|200.00|0.00|200.00||5102|3" }));
    // Column 8 carries the plan row ID and is hidden by width 0.
    QCOMPARE(plan(w).colWidth(8), 0);
    // The amount is the sum of what the rows take: 100.00 + 50.00 = 150.00.
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("150.00"));
    QCOMPARE(label(w, "Label1(16)"), QStringLiteral("合同总金额：350.00   应收余额：350.00"));
    // The defaults: the login's department, the counterparty and the contract type's account.
    QCOMPARE(box(w, "Text8")->text(), QStringLiteral("合同管理部"));
    QCOMPARE(box(w, "Text8")->property("Tag").toString(), QStringLiteral("0104"));
    QCOMPARE(box(w, "Text5")->text(), QStringLiteral("蔚朔机电"));
    QCOMPARE(box(w, "Text10")->text(), QStringLiteral("5102"));
    // Combo2, Combo3 and Text9 are filled from account 5102 as the fixture defines it.
    QCOMPARE(combo(w, "Combo2")->text(), QStringLiteral("非预算"));
    QCOMPARE(combo(w, "Combo3")->text(), QStringLiteral("管理费用"));
    QCOMPARE(box(w, "Text9")->text(), QStringLiteral("服务收入"));
    // The books offered carry their number and type; none is chosen at load, which is why
    // recordings pick index 0 first.
    QCOMPARE(items(combo(w, "Combo5")), QStringList({ "B01 服务业发票", "B06 普通发票", "S01 服务业发票" }));
    QCOMPARE(combo(w, "Combo5")->listIndex(), -1);
    // Two posts of the login in the department: the second of his items is chosen.
    QCOMPARE(items(combo(w, "Combo4")), QStringList({ "1004 刘洋", "1009 吴敏", "1004 刘洋" }));
    // Index 2 is the second of the two "1004 刘洋" entries, the login's later post.
    QCOMPARE(combo(w, "Combo4")->listIndex(), 2);
    QCOMPARE(items(combo(w, "Combo1")), QStringList({ "现金", "银行-网上银行" }));
    // The payment method's item data is checked by value; it is stored with the item, not shown.
    QCOMPARE(combo(w, "Combo1")->itemData(1), 7);
    QCOMPARE(combo(w, "Combo1")->listIndex(), -1);
    // 确定 starts enabled because the plan has rows; C04, with none, starts it disabled.
    QVERIFY(button(w, "Command1")->isEnabled());
    // The number list and the history panel are both hidden until a book is chosen or 收情况察看 is
    // pressed.
    QVERIFY(!control<QWidget>(w, "List1")->isVisible());
    QVERIFY(!control<QWidget>(w, "Picture1")->isVisible());

    // Another activation does not load again and keeps what the user did.
    clickCell(w, 1, 1);
    w->Form_Activate();
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("50.00"));
    QCOMPARE(items(combo(w, "Combo4")).size(), 3);

    // Today with 10 is due, today with 0 is not, a NULL balance reads 0.00 and is never due.
    delete w;
    // C02 has an empty account, so none of the account-driven boxes is filled.
    w = open(contract("C02", "会议场地", "汀羽会展", ""));
    // Row 1 has balance 0 and row 3 a NULL balance, so only row 2, dated today with balance 10, is
    // ticked. The hidden IDs 6, 4, 5 show the rows are ordered by date rather than by ID.
    QCOMPARE(planRows(w),
        QStringList({ "1||2024-03-01|40.00|40.00|0.00|||6", "2|√|2024-06-15|10.00|0.00|10.00|10.00||4",
            "3||2024-06-15|30.00|30.00|0.00|||5" }));
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("10.00"));
    QCOMPARE(label(w, "Label1(16)"), QStringLiteral("合同总金额：80.00   应收余额：10.00"));
    // With no account, no budget line is chosen and the income name stays empty.
    QCOMPARE(combo(w, "Combo2")->listIndex(), -1);
    QCOMPARE(box(w, "Text9")->text(), QString());
}

void FrmContractReceiptTest::loadingWarnsOfTheBudgetLine()
{
    // Account 5203 raises both warnings during loading, each with the title 提示!.
    frm合同收款处理 *w = open(contract("C01", "空调维保", "蔚朔机电", "5203"));
    QCOMPARE(
        m_boxes->texts(), QStringList({ "科目是有公式项，不可使用，请更改。", "科目是提取项目，不可使用，请更改。" }));
    QCOMPARE(m_boxes->calls()[0].title, QStringLiteral("提示!"));
    QCOMPARE(m_boxes->calls()[1].title, QStringLiteral("提示!"));
    // The account still sets Combo2, and the book and method lists load after the warnings.
    QCOMPARE(combo(w, "Combo2")->text(), QStringLiteral("向公司借款"));
    QCOMPARE(items(combo(w, "Combo5")).size(), 3);
    QCOMPARE(items(combo(w, "Combo1")).size(), 2);
}

void FrmContractReceiptTest::noPlanRowsNoRecording()
{
    frm合同收款处理 *w = open(contract("C04", "无计划合同"));
    // Only the header row; the amount shows a bare "0" rather than a formatted 0.00, and 确定 is
    // disabled.
    QCOMPARE(plan(w).rows(), 1);
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("0"));
    QCOMPARE(label(w, "Label1(16)"), QStringLiteral("合同总金额：0.00   应收余额：0.00"));
    QVERIFY(!button(w, "Command1")->isEnabled());
}

void FrmContractReceiptTest::tickingAndTheEditor()
{
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    // A click on the tick of a taken row unticks it: column 6 is emptied, the cell turns back to
    // the window colour and the amount becomes 150 - 100 = 50.00.
    clickCell(w, 1, 1);
    QCOMPARE(plan(w).textMatrix(1, 6), QString());
    QCOMPARE(plan(w).cellBackColorAt(1, 1), plat::vbcolor::SysWindowBackground);
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("50.00"));
    // A second click ticks it again, refills column 6 with the balance and marks the tick cell
    // with the button-face colour.
    clickCell(w, 1, 1);
    QCOMPARE(plan(w).textMatrix(1, 6), QStringLiteral("100.00"));
    QCOMPARE(plan(w).cellBackColorAt(1, 1), plat::vbcolor::SysButtonFace);
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("150.00"));

    // A row not taken opens no editor.
    clickCell(w, 3, 2);
    QVERIFY(!box(w, "text2")->isVisible());
    // The editor opens over column 6 of a taken row and stores into that row only.
    clickCell(w, 2, 4);
    QLineEdit *editor = box(w, "text2");
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("50.00"));
    // Text set with no Enter is not stored anywhere yet.
    editor->setText(QStringLiteral("999"));
    // A row not taken leaves it open, with what was typed, for its own row.
    clickCell(w, 3, 2);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("999"));
    QCOMPARE(plan(w).textMatrix(2, 6), QStringLiteral("50.00"));
    QCOMPARE(plan(w).textMatrix(3, 6), QString());
    // Scrolled away, it is closed and Enter stores nothing.
    emit control<plat::GridWidget>(w, "MSFlexGrid1")->scrolled();
    QVERIFY(!editor->isVisible());
    emit editor->returnPressed();
    QCOMPARE(plan(w).textMatrix(2, 6), QStringLiteral("50.00"));
    QCOMPARE(plan(w).textMatrix(3, 6), QString());
    // Scrolling closes it without storing.
    clickCell(w, 2, 4);
    // The typed 7 is dropped when scrolling closes the editor; the history button stays shown
    // because nothing was stored.
    editor->setText(QStringLiteral("7"));
    emit control<plat::GridWidget>(w, "MSFlexGrid1")->scrolled();
    QVERIFY(!editor->isVisible());
    QCOMPARE(plan(w).textMatrix(2, 6), QStringLiteral("50.00"));
    QVERIFY(button(w, "Command3")->isVisible());
    // Enter stores, re-sums and hides the history button; a text that is no number stays in the editor.
    clickCell(w, 2, 4);
    // "1-2" is rejected with the number message and the editor stays open for a correction.
    editor->setText(QStringLiteral("1-2"));
    emit editor->returnPressed();
    QVERIFY(editor->isVisible());
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("请输入正确的数字"));
    // A valid number is stored as typed ("20.5"), while the amount is re-summed and formatted:
    // 100.00 + 20.5 = 120.50.
    editor->setText(QStringLiteral("20.5"));
    emit editor->returnPressed();
    QVERIFY(!editor->isVisible());
    QCOMPARE(plan(w).textMatrix(2, 6), QStringLiteral("20.5"));
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("120.50"));
    QVERIFY(!button(w, "Command3")->isVisible());
}

void FrmContractReceiptTest::spreadingInTheWindow()
{
    // C03 has four rows, all dated before today; row 2 has no balance left, so 100 + 50 + 80 =
    // 230.00 is taken.
    frm合同收款处理 *w = open(contract("C03", "文印服务"));
    // Loading takes the three open instalments, all due.
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("230.00"));
    // Command4 spreads 120 over the open rows in date order: row 1 takes its 100, row 3 takes the
    // remaining 20 and row 4 is left unticked.
    box(w, "Text1")->setText(QStringLiteral("120"));
    button(w, "Command4")->click();
    QCOMPARE(planRows(w),
        QStringList({ "1|√|2024-01-01|100.00|0.00|100.00|100.00|5102|10", "2||2024-02-01|60.00|60.00|0.00||5102|11",
            "3|√|2024-03-01|50.00|0.00|50.00|20|5102|12", "4||2024-04-01|80.00|0.00|80.00||5102|13" }));
    // The typed amount is kept as typed, not reformatted, when the spread uses it all.
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("120"));
    // 300 is more than the open 230, so every open row takes its whole balance and the amount
    // falls back to 230.00.
    box(w, "Text1")->setText(QStringLiteral("300"));
    button(w, "Command4")->click();
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("230.00"));
    QCOMPARE(plan(w).textMatrix(4, 6), QStringLiteral("80.00"));
    // A text that is no number raises the number message once and leaves the last spread in place.
    box(w, "Text1")->setText(QStringLiteral("abc"));
    button(w, "Command4")->click();
    QCOMPARE(m_boxes->texts(), QStringList({ "请输入正确的数字" }));
    QCOMPARE(plan(w).textMatrix(4, 6), QStringLiteral("80.00"));
}

void FrmContractReceiptTest::recordingFromTheWindow()
{
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    prepareC01Receipt();
    // The number list offers the free numbers of book B01; 0002 is not among them.
    QCOMPARE(listItems(control<plat::ListBox>(w, "List1")), QStringList({ "0001", "0003" }));
    QVERIFY(control<QWidget>(w, "List1")->isVisible());
    // Index 0 is 现金, which the recorded receipt must carry as its payment method.
    combo(w, "Combo1")->setListIndex(0);
    button(w, "Command1")->click();
    // An empty recorder shows the recording raised no message; on failure the texts go into the
    // report.
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    QCOMPARE(label(w, "Label2"), QStringLiteral("处理完成"));
    // The number used is dropped from the list, and 确定 stays disabled so the same receipt cannot
    // be recorded twice.
    QCOMPARE(listItems(control<plat::ListBox>(w, "List1")), QStringList({ "0003" }));
    QVERIFY(!button(w, "Command1")->isEnabled());
    QVERIFY(!w->isRecording());
    // The grid and the amount keep the loading's figures.
    QCOMPARE(plan(w).textMatrix(2, 5), QStringLiteral("50.00"));
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("130.00"));

    // One invoice line of 130, with the contract name followed by 合同款 as its summary.
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据 WHERE 票据ID = 2 AND 金额 = 130 AND 摘要 = '空调维保合同款'"), 1);
    // Invoice 2 gets today's date, the payer, the login's name as issuer and receiver, the payment
    // method and the login's department.
    QCOMPARE(count("SELECT COUNT(*) FROM 票据 WHERE ID = 2 AND 开票日期 = '2024-06-15' AND 付款人 = '蔚朔机电' AND "
                   "开票人 = '刘洋' AND 收款人 = '刘洋' AND 收款方式 = '现金' AND 开票部门编号 = '0104'"),
        1);
    // One receipt record per ticked row, each with the invoice number and the book number.
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款记录 WHERE 票据编号 = '0001' AND 入库单编号 = 'B01'"), 2);
    // Balances after the receipt: plan row 1 takes 100 of 100 and is 0; row 2 takes 30 of 50 and
    // is 20.
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款计划表 WHERE (ID = 1 AND 余额 = 0) OR (ID = 2 AND 余额 = 20)"), 2);
}

void FrmContractReceiptTest::wheelOverBoxesWithoutTheFocusChangesNothingRecorded()
{
    // The user chooses 银行-网上银行 and leaves 经办人 and 收款日期 as they load; the amount has the focus. A
    // notch of a real wheel away from the user and one towards, over 经办人, 收款方式 and 收款日期 in turn,
    // changes none of them and takes no focus, and 确定 records what the user chose.
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    // Real mouse and wheel events need the window active, so the test waits until it is.
    QApplication::setActiveWindow(w);
    QVERIFY(waitfor::active(w));
    prepareC01Receipt();
    // The number list, dropped over 经办人, closed by a double click on the number it offers.
    auto *numbers = control<plat::ListBox>(w, "List1");
    const QPoint first = numbers->visualItemRect(numbers->item(0)).center();
    hand::Click(numbers->viewport(), first).doubleClick();
    QVERIFY(waitfor::until([&] { return !numbers->isVisible(); }));
    QCOMPARE(box(w, "text4")->text(), QStringLiteral("0001"));
    plat::ComboBox *handler = combo(w, "Combo4");
    plat::ComboBox *method = combo(w, "Combo1");
    auto *day = control<plat::DatePicker>(w, "DTPicker1");
    // Index 1 is 银行-网上银行, a choice the wheel could move off if it reached the box.
    method->setListIndex(1);
    QLineEdit *amount = box(w, "Text1");
    amount->setFocus(Qt::TabFocusReason);
    QVERIFY(waitfor::until([&] { return amount->hasFocus(); }));
    // The handler, method and date as they read now, compared after every notch.
    auto chosen = [&] { return QStringList { handler->text(), method->text(), day->value().toString(Qt::ISODate) }; };
    const QStringList expected { QStringLiteral("1004 刘洋"), QStringLiteral("银行-网上银行"),
        QStringLiteral("2024-06-15") };
    QCOMPARE(chosen(), expected);
    for (QWidget *b :
        { static_cast<QWidget *>(handler), static_cast<QWidget *>(method), static_cast<QWidget *>(day) }) {
        // The wheel is aimed at the middle of each control, and the check below makes sure that
        // point belongs to it and not to something laid over it.
        const QPoint middle = b->rect().center();
        const QWidget *under = w->childAt(b->mapTo(w, middle));
        QVERIFY2(under && (under == b || b->isAncestorOf(under)), qPrintable(b->objectName()));
        // One notch each way, so a change in either direction would show.
        for (const int notch : { 1, -1 }) {
            hand::Click(b, middle).wheel(notch);
            QVERIFY(waitfor::idle());
            QCOMPARE(chosen(), expected);
            // The focus must stay in the amount: a box that took it on the wheel would fail here,
            // with the focused control's name in the report.
            QVERIFY2(amount->hasFocus(), qPrintable(focusedControlName(w)));
        }
    }
    QPushButton *ok = button(w, "Command1");
    // 确定 is pressed by a real click, so the outcome is waited for rather than read at once.
    hand::Click(ok, ok->rect().center()).click();
    QVERIFY(waitfor::until([&] { return label(w, "Label2") == QStringLiteral("处理完成"); }));
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    // The stored method is 银行-网上银行, the user's choice, not one the wheel moved to.
    QCOMPARE(count("SELECT COUNT(*) FROM 票据 WHERE ID = 2 AND 开票日期 = '2024-06-15' AND 开票人 = '刘洋' AND "
                   "收款人 = '刘洋' AND 收款方式 = '银行-网上银行'"),
        1);
}

void FrmContractReceiptTest::balanceWithFourDecimalsIsRecorded()
{
    // A balance of 50.0049 shows as 50.00 in the grid but is kept to four places in the database.
    QVERIFY(m_db->exec(QStringList { QStringLiteral("UPDATE 合同收款计划表 SET 余额 = 50.0049 WHERE ID = 2") }));
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    QCOMPARE(plan(w).textMatrix(2, 5), QStringLiteral("50.00"));
    prepareC01Receipt();
    button(w, "Command1")->click();
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    // 50.0049 - 30 = 20.0049: the stored balance keeps its fourth decimal rather than being
    // rounded through the shown 50.00.
    QCOMPARE(db::sumMoney("SELECT 余额 FROM 合同收款计划表 WHERE ID = 2", "t").toString(), QStringLiteral("20.0049"));
}

void FrmContractReceiptTest::openBalancesBelowTheCentAndOverpaid()
{
    // Rows 10 and 11 get 50.005, row 12 an overpaid -5 and row 13 0.004, each below or around the
    // cent.
    QVERIFY(m_db->exec(QStringList { QStringLiteral("UPDATE 合同收款计划表 SET 余额 = 50.005 WHERE ID IN (10, 11)"),
        QStringLiteral("UPDATE 合同收款计划表 SET 余额 = -5 WHERE ID = 12"),
        QStringLiteral("UPDATE 合同收款计划表 SET 余额 = 0.004 WHERE ID = 13") }));
    frm合同收款处理 *w = open(contract("C03", "文印服务"));
    // Only what shows above 0 is due; the overpaid row stays in sight.
    QCOMPARE(planRows(w),
        QStringList(
            { "1|√|2024-01-01|100.00|50.00|50.01|50.01|5102|10", "2|√|2024-02-01|60.00|10.00|50.01|50.01|5102|11",
                "3||2024-03-01|50.00|55.00|-5.00||5102|12", "4||2024-04-01|80.00|80.00|0.00||5102|13" }));
    // The amount is what the rows take, so it agrees with them to the cent.
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("100.02"));
    combo(w, "Combo5")->setListIndex(0);
    button(w, "Command1")->click();
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    // Each taken row is recorded with the 50.01 it showed, and its balance is set to 0 rather than
    // to 50.005 - 50.01 = -0.005.
    QCOMPARE(
        count("SELECT COUNT(*) FROM 合同收款记录 WHERE 票据编号 = '0001' AND 合同收款计划ID IN (10, 11) AND 收款金额 = "
              "50.01"),
        2);
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款记录 WHERE 票据编号 = '0001'"), 2);
    // The rows not taken keep their balances: -5 and 0.004 are unchanged.
    QCOMPARE(
        count("SELECT COUNT(*) FROM 合同收款计划表 WHERE (ID IN (10, 11) AND 余额 = 0) OR (ID = 12 AND 余额 = -5) OR "
              "(ID = 13 AND 余额 = 0.004)"),
        4);
}

void FrmContractReceiptTest::unconfirmedAmountInTheEditor()
{
    frm合同收款处理 *w = open(contract("C03", "文印服务"));
    combo(w, "Combo5")->setListIndex(0);
    QLineEdit *editor = box(w, "text2");
    // Typed without Enter: nothing is recorded and nothing typed is lost.
    clickCell(w, 3, 2);
    editor->setText(QStringLiteral("20"));
    // 确定 refuses while the editor holds a value its cell does not; the message names row 3 with
    // the title 提示.
    button(w, "Command1")->click();
    QCOMPARE(m_boxes->texts(), QStringList({ "第3行的本次收款金额尚未确认，请按回车确认" }));
    QCOMPARE(m_boxes->calls()[0].title, QStringLiteral("提示"));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("20"));
    // The focus goes back to the editor so Enter is the user's next step.
    QCOMPARE(w->focusWidget(), editor);
    // Nothing moved: the cell still shows 50.00, the amount 230.00, and no invoice line exists.
    QCOMPARE(plan(w).textMatrix(3, 6), QStringLiteral("50.00"));
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("230.00"));
    QVERIFY(button(w, "Command1")->isEnabled());
    QCOMPARE(label(w, "Label2"), QString());
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), 0);
    // Screenshots are taken only when ORV_SCREENSHOTS names a folder.
    const QString shots = qEnvironmentVariable("ORV_SCREENSHOTS");
    if (!shots.isEmpty())
        QVERIFY(w->grab().save(shots + QStringLiteral("/receipt-unconfirmed-amount.png")));

    // Confirmed, it is recorded with the amount it made.
    emit editor->returnPressed();
    // Once Enter stores the 20: 230 - 50 + 20 = 200.00.
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("200.00"));
    // An editor holding what its cell holds is closed and the recording goes on.
    clickCell(w, 1, 2);
    QVERIFY(editor->isVisible());
    m_boxes->clear();
    button(w, "Command1")->click();
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    QVERIFY(!editor->isVisible());
    QCOMPARE(label(w, "Label2"), QStringLiteral("处理完成"));
    // Row 12 is recorded with 20 and its balance falls from 50 to 30.
    QCOMPARE(
        count("SELECT COUNT(*) FROM 合同收款记录 WHERE 票据编号 = '0001' AND 合同收款计划ID = 12 AND 收款金额 = 20"),
        1);
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款计划表 WHERE ID = 12 AND 余额 = 30"), 1);
}

void FrmContractReceiptTest::clicksOnNoInstalmentKeepTheTypedAmount_data()
{
    // Three places where a click meets no instalment: bare grid below the rows, bare grid right of
    // the columns, and the 选择 header cell.
    QTest::addColumn<QString>("where");
    QTest::addRow("ground below the rows") << "below";
    QTest::addRow("ground right of the columns") << "right";
    QTest::addRow("header 选择") << "header";
}

void FrmContractReceiptTest::clicksOnNoInstalmentKeepTheTypedAmount()
{
    // 15 typed into the first instalment, then two clicks where no instalment is: neither the ticks nor
    // 收款金额 change, and 确定 records the 15 typed.
    QFETCH(QString, where);
    frm合同收款处理 *w = open(contract("C03", "文印服务"));
    QApplication::setActiveWindow(w);
    QVERIFY(waitfor::active(w));
    combo(w, "Combo5")->setListIndex(0);
    combo(w, "Combo1")->setListIndex(0);
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    // A real click on column 2 of row 1 opens the editor with the focus.
    hand::Click(grid->viewport(), gridplace::cell(grid, 1, 2)).click();
    QLineEdit *editor = box(w, "text2");
    QVERIFY(waitfor::until([&] { return editor->isVisible() && editor->hasFocus(); }));
    // What is typed replaces the editor's text, so it holds "15" rather than having 15 appended to
    // 100.00.
    QTest::keyClicks(editor, QStringLiteral("15"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    // 15 + 50 + 80 = 145.00 over rows 1, 3 and 4.
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("145.00"));
    const QStringList typed = planRows(w);
    QCOMPARE(typed.first(), QStringLiteral("1|√|2024-01-01|100.00|0.00|100.00|15|5102|10"));

    // The click point depends on the data row; the header case uses cell (0, 1).
    const QPoint at = where == u"below" ? gridplace::groundBelow(grid)
        : where == u"right"             ? gridplace::groundRight(grid)
                                        : gridplace::cell(grid, 0, 1);
    // The point must lie in the viewport and, except for the header, on no cell, so the test
    // really clicks where no instalment is.
    QVERIFY(grid->viewport()->rect().contains(at));
    QVERIFY(where == u"header" || gridplace::isGround(grid, at));
    // Nothing lies over the viewport at that point, so the click reaches the grid.
    QCOMPARE(w->childAt(grid->viewport()->mapTo(w, at)), grid->viewport());
    // Two clicks, each followed by a check that rows and amount are unchanged.
    for (int i = 0; i < 2; ++i) {
        hand::Click(grid->viewport(), at).click();
        QVERIFY(waitfor::idle());
        QCOMPARE(planRows(w), typed);
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("145.00"));
    }

    QPushButton *ok = button(w, "Command1");
    hand::Click(ok, ok->rect().center()).click();
    QVERIFY(waitfor::until([&] { return label(w, "Label2") == QStringLiteral("处理完成"); }));
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    // The invoice line carries 145, and rows 10, 12 and 13 are recorded with 15, 50 and 80, three
    // records in all.
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据 WHERE 金额 = 145"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款记录 WHERE 票据编号 = '0001' AND ((合同收款计划ID = 10 AND 收款金额 = "
                   "15) OR (合同收款计划ID = 12 AND 收款金额 = 50) OR (合同收款计划ID = 13 AND 收款金额 = 80))"),
        3);
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款记录 WHERE 票据编号 = '0001'"), 3);
    // Row 10's balance becomes 100 - 15 = 85.
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款计划表 WHERE ID = 10 AND 余额 = 85"), 1);
}

void FrmContractReceiptTest::editorStaysOverAClickOnARowNotTaken_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("edited");
    QTest::addColumn<int>("clicked"); // a row not taken, clicked on its plan date
    QTest::addColumn<QString>("sum");
    // C03: row 4 edited, row 2 (no balance) clicked, 100 + 50 + 5 = 155.00. C01: row 1 edited, row
    // 3 (future) clicked, 5 + 50 = 55.00.
    QTest::addRow("a row above") << "C03" << 4 << 2 << "155.00";
    QTest::addRow("a row below") << "C01" << 1 << 3 << "55.00";
}

void FrmContractReceiptTest::editorStaysOverAClickOnARowNotTaken()
{
    // The editor opened on a taken row, "5" typed, then a click on another row's plan date: the row is not
    // taken, so nothing happens there and the editor stays with the 5; Enter stores it in its own row.
    QFETCH(QString, number);
    QFETCH(int, edited);
    QFETCH(int, clicked);
    QFETCH(QString, sum);
    // The contract name is irrelevant here; only the number picks the plan.
    frm合同收款处理 *w = open(contract(number.toUtf8().constData(), "合同"));
    QApplication::setActiveWindow(w);
    QVERIFY(waitfor::active(w));
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    QLineEdit *editor = box(w, "text2");
    const QStringList loaded = planRows(w);
    // The edited row must be taken and the clicked row not, or the row choice in the data table is
    // wrong.
    QVERIFY(w->planLines()[size_t(edited - 1)].ticked);
    QVERIFY(!w->planLines()[size_t(clicked - 1)].ticked);
    hand::Click(grid->viewport(), gridplace::cell(grid, edited, 2)).click();
    QVERIFY(waitfor::until([&] { return editor->isVisible() && editor->hasFocus(); }));
    // The editor's place is kept to check it did not move to the clicked row.
    const QRect over = editor->geometry();
    // The key goes to the window so it reaches whatever has the focus, as a real key would.
    QTest::keyClick(w->windowHandle(), Qt::Key_5);
    QCOMPARE(editor->text(), QStringLiteral("5"));

    hand::Click(grid->viewport(), gridplace::cell(grid, clicked, 2)).click();
    QVERIFY(waitfor::idle());
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->geometry(), over);
    QCOMPARE(editor->text(), QStringLiteral("5"));
    QCOMPARE(planRows(w), loaded);
    QVERIFY(waitfor::until([&] { return editor->hasFocus(); }));

    QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    QVERIFY(waitfor::until([&] { return !editor->isVisible(); }));
    // The expected rows are the loaded ones with split index 6 set to 5; that index is grid column
    // 6, since planRows() keeps every column.
    QStringList stored = loaded;
    QStringList row = stored[edited - 1].split(u'|');
    row[6] = QStringLiteral("5");
    stored[edited - 1] = row.join(u'|');
    QCOMPARE(planRows(w), stored);
    QCOMPARE(box(w, "Text1")->text(), sum);
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
}

void FrmContractReceiptTest::tickPressedTakesTheClickAcrossARowBorder_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<bool>("underTop"); // pressed 3 px under its top border, else 3 px over its foot
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QString>("sum");
    // Row 2 is taken: pressed near either border and released across it, only row 2 is unticked
    // and the amount drops to 100.00.
    QTest::addRow("a taken row, released on the row above") << 2 << true << QStringList { "√", "", "" } << "100.00";
    QTest::addRow("a taken row, released on the row below") << 2 << false << QStringList { "√", "", "" } << "100.00";
    // Row 3 is not taken: pressed near its top and released on row 2, only row 3 is ticked and 100
    // + 50 + 200 = 350.00.
    QTest::addRow("a row not taken, released on the row above")
        << 3 << true << QStringList { "√", "√", "√" } << "350.00";
}

void FrmContractReceiptTest::tickPressedTakesTheClickAcrossARowBorder()
{
    // 选择 pressed near a row border and released 4 px across it, as a hand slips: the row pressed is
    // ticked or unticked, no other, and 收款金额 follows.
    QFETCH(int, pressed);
    QFETCH(bool, underTop);
    QFETCH(QStringList, ticks);
    QFETCH(QString, sum);
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    QApplication::setActiveWindow(w);
    QVERIFY(waitfor::active(w));
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("150.00"));
    // The rectangle of the tick cell in viewport coordinates.
    const QRect cell = gridplace::cellInView(grid, pressed, 1);
    // 3 px inside the chosen border, and the release 4 px further on, lands 1 px beyond it.
    const QPoint at(cell.center().x(), underTop ? cell.top() + 3 : cell.bottom() - 3);
    const QPoint to = at + QPoint(0, underTop ? -4 : 4);
    int r = -1;
    // Confirms the release point lies in the neighbouring row, so a pass cannot come from a
    // release still inside the pressed row.
    QVERIFY(grid->cellAt(to, &r, nullptr));
    QCOMPARE(r, pressed + (underTop ? -1 : 1));
    hand::Click(grid->viewport(), at).press();
    hand::Click(grid->viewport(), to).release();
    QVERIFY(waitfor::idle());

    QStringList shown;
    for (const contracts::PlanLine &line : w->planLines())
        shown << (line.ticked ? QStringLiteral("√") : QString());
    QCOMPARE(shown, ticks);
    const plat::GridStore &g = plan(w);
    for (int row = 1; row < g.rows(); ++row)
        QCOMPARE(g.textMatrix(row, 6), ticks[row - 1].isEmpty() ? QString() : g.textMatrix(row, 5));
    QCOMPARE(box(w, "Text1")->text(), sum);
    // A tick click opens no editor.
    QVERIFY(!box(w, "text2")->isVisible());
}

void FrmContractReceiptTest::secondClickAndCloseDuringTheRecording()
{
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    prepareC01Receipt();
    bool sawBusy = false;
    // Runs while the recording lets the message loop run for its status text.
    QTimer::singleShot(0, w, [&] {
        sawBusy = w->isRecording();
        QVERIFY(!button(w, "Command1")->isEnabled());
        QVERIFY(!button(w, "Command2")->isEnabled());
        // Emitting clicked calls the slot even though the button is disabled, so the window itself
        // must refuse a second recording.
        emit button(w, "Command1")->clicked();
        // close() returns false while the recording runs, so the window stays.
        QVERIFY(!w->close());
    });
    button(w, "Command1")->click();
    QVERIFY(sawBusy);
    QVERIFY(w->isVisible());
    QCOMPARE(label(w, "Label2"), QStringLiteral("处理完成"));
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), 1);
    // The fixture holds two receipt records; four means the second click added none.
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款记录"), 4);
    // Closing works again once it is done.
    QVERIFY(button(w, "Command2")->isEnabled());
    // Once done, 关闭 is enabled again and hides the window.
    button(w, "Command2")->click();
    QVERIFY(!w->isVisible());
}

void FrmContractReceiptTest::enterPressedAsTheRecordingStartsActsOnNothing_data()
{
    // The refused row installs a trigger that aborts every insert into 合同收款记录.
    QTest::addColumn<bool>("refused"); // the database refuses the recording
    QTest::newRow("recorded") << false;
    QTest::newRow("refused by the database") << true;
}

void FrmContractReceiptTest::enterPressedAsTheRecordingStartsActsOnNothing()
{
    // 确定 clicked and Enter pressed at once, reaching the window as the recording lets the loop turn for
    // its status text, and once more while the recording holds the loop, delivered as it ends. Neither
    // reaches the buttons after it (收情况察看 would open the history over the window, 关闭 close it): the first
    // acts on nothing, the second on 确定, given back once the recording is over, which a receipt recorded
    // leaves disabled. The receipt is written once; refused, the second Enter records again.
    QFETCH(bool, refused);
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    prepareC01Receipt();
    combo(w, "Combo1")->setListIndex(0);
    if (refused) {
        // The trigger aborts every receipt record, so each recording attempt fails.
        QVERIFY(m_db->exec(QStringList { QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON 合同收款记录 "
                                                        "BEGIN SELECT RAISE(ABORT, 'injected'); END") }));
    }
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *ok = button(w, "Command1");
    bool pressed = false;
    bool recording = false;
    bool late = false;
    // Requeues itself while the recording runs, so its Enter is sent only after the recording has
    // ended.
    std::function<void()> afterRecording = [&] {
        if (w->isRecording()) {
            // Captured by reference, it queues itself again; it needs the event loop, which the
            // recording turns for its status text.
            QMetaObject::invokeMethod(w, afterRecording, Qt::QueuedConnection);
            return;
        }
        late = true;
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    };
    // The lambda is given to PostAtRelease on 确定; it sends the first Enter and queues the late
    // one, and records whether the recording was already under way.
    PostAtRelease enter(ok, [&] {
        pressed = true;
        recording = w->isRecording();
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        QMetaObject::invokeMethod(w, afterRecording, Qt::QueuedConnection);
    });
    hand::Click(ok, ok->rect().center()).click();
    // Waits for both Enters and for the recording to end.
    QVERIFY(waitfor::until([&] { return pressed && late && !w->isRecording(); }));
    QVERIFY2(recording, "the recording was over before the Enter");
    QVERIFY(waitfor::idle());
    QVERIFY2(w->isVisible(), "an Enter closed the window");
    QVERIFY2(!control<QWidget>(w, "Picture1")->isVisible(), "an Enter opened the history");
    // Refused, no invoice line exists and two messages were raised, one for each refused
    // recording, the second started by the late Enter on 确定.
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), refused ? 0 : 1);
    QCOMPARE(m_boxes->calls().size(), refused ? 2 : 0);
    if (refused)
        QCOMPARE(focusedControlName(w), QStringLiteral("Command1"));
}

void FrmContractReceiptTest::databaseFailureThenRetry()
{
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    prepareC01Receipt();
    // The trigger aborts only the record for plan row 2; row 1's record would be allowed.
    QVERIFY(m_db->exec(
        QStringList { QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON 合同收款记录 WHEN "
                                     "NEW.合同收款计划ID = 2 BEGIN SELECT RAISE(ABORT, 'injected'); END") }));
    button(w, "Command1")->click();
    QCOMPARE(m_boxes->calls().size(), 1);
    // The message carries the trigger's text and uses the program's title.
    QVERIFY(m_boxes->calls()[0].text.contains(QLatin1String("injected")));
    // No title of its own: the program's.
    QCOMPARE(m_boxes->calls()[0].title, plat::AppInfo::title());
    QVERIFY(button(w, "Command1")->isEnabled());
    QVERIFY(button(w, "Command2")->isEnabled());
    // The number list still offers 0001, since the receipt was not kept.
    QCOMPARE(listItems(control<plat::ListBox>(w, "List1")), QStringList({ "0001", "0003" }));
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), 0);
    // Still two receipt records and one dated invoice, as in the fixture: nothing of the failed
    // receipt remains, not even row 1's record.
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款记录"), 2);
    QCOMPARE(count("SELECT COUNT(*) FROM 票据 WHERE 开票日期 IS NOT NULL"), 1);

    QVERIFY(m_db->exec(QStringList { QStringLiteral("DROP TRIGGER t") }));
    // After the trigger is dropped the same entry records: no new message, one invoice line, two
    // more receipt records.
    button(w, "Command1")->click();
    QCOMPARE(m_boxes->calls().size(), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款记录"), 4);
    QVERIFY(!button(w, "Command1")->isEnabled());
}

void FrmContractReceiptTest::planChangedKeepsTheButtonDisabled()
{
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    prepareC01Receipt();
    // The stored balance changes after the window loaded 50, so the recording finds its plan
    // changed.
    QVERIFY(m_db->exec(QStringList { QStringLiteral("UPDATE 合同收款计划表 SET 余额 = 45 WHERE ID = 2") }));
    button(w, "Command1")->click();
    QCOMPARE(m_boxes->texts(), QStringList({ "收款计划或发票已被修改，请重新打开窗口" }));
    QCOMPARE(m_boxes->calls()[0].title, QStringLiteral("提示"));
    // 确定 stays disabled after this message; only reopening the window allows a recording.
    QVERIFY(!button(w, "Command1")->isEnabled());
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), 0);
    // Reopening reloads the plan and may record.
    delete w;
    w = open(contract("C01", "空调维保"));
    // The reopened window shows the new balance of 45.00.
    QCOMPARE(plan(w).textMatrix(2, 5), QStringLiteral("45.00"));
    QVERIFY(button(w, "Command1")->isEnabled());
}

void FrmContractReceiptTest::anotherUsersRecordingHoldsTheLock_data()
{
    QTest::addColumn<QString>("begin");
    // Another recording holds the write lock: reads go on, the writing waits.
    QTest::addRow("write lock") << "BEGIN IMMEDIATE";
    // Another program holds the whole database: the checks' reads wait as well.
    QTest::addRow("exclusive lock") << "BEGIN EXCLUSIVE";
}

void FrmContractReceiptTest::anotherUsersRecordingHoldsTheLock()
{
    QFETCH(QString, begin);
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    prepareC01Receipt();
    // Counts taken before the attempt, compared after to show the refused attempt wrote nothing.
    const QList<qint64> before = { count("SELECT COUNT(*) FROM 票据开票数据"),
        count("SELECT COUNT(*) FROM 合同收款记录"), count("SELECT COUNT(*) FROM 票据 WHERE 开票日期 IS NOT NULL") };
    // The recording waits only 100 ms for the lock.
    frm合同收款处理::setLockWait(std::chrono::milliseconds(100));
    // A second connection to the same database plays the other user.
    db::Connection other(QStringLiteral("receipt-window-other"));
    QVERIFY(m_db->openOther(other));
    QSqlQuery hold(other.database());
    // The transaction stays open, so its lock is held until COMMIT.
    QVERIFY(hold.exec(begin));
    // The other user's change to plan row 3 is written but not committed.
    QVERIFY(hold.exec(QStringLiteral("UPDATE 合同收款计划表 SET 余额 = 150 WHERE ID = 3")));

    // The window is blocked only for the recording's own short wait, not the connection's 30 s; the
    // bound is far above the 100 ms set here, so a loaded machine does not trip it.
    QElapsedTimer pressed;
    pressed.start();
    button(w, "Command1")->click();
    const qint64 waited = pressed.elapsed();
    QCOMPARE(m_boxes->texts(), QStringList({ "其他用户正在登记收款，请稍后再试" }));
    // 10 s is the upper bound on the click's blocking time, far above the 100 ms wait.
    QVERIFY2(waited < 10000, qPrintable(QStringLiteral("the message came after %1 ms").arg(waited)));
    QCOMPARE(m_boxes->calls()[0].title, QStringLiteral("提示"));
    // Usable again: nothing greyed, no hourglass, no stage left in the status.
    QCOMPARE(label(w, "Label2"), QString());
    // Every child control is enabled again after the refusal.
    for (QWidget *child : w->findChildren<QWidget *>())
        QVERIFY2(child->isEnabled(), qPrintable(child->objectName()));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!w->isRecording());
    QCOMPARE(listItems(control<plat::ListBox>(w, "List1")), QStringList({ "0001", "0003" }));
    // Committing releases the lock; row 3's balance of 150 is now stored.
    QVERIFY(hold.exec(QStringLiteral("COMMIT")));
    hold.finish();
    // Everything else waits as long as the connection always did.
    QCOMPARE(db::scalarInt("PRAGMA busy_timeout", "wait"), 30000);
    QCOMPARE(QList<qint64>({ count("SELECT COUNT(*) FROM 票据开票数据"), count("SELECT COUNT(*) FROM 合同收款记录"),
                 count("SELECT COUNT(*) FROM 票据 WHERE 开票日期 IS NOT NULL") }),
        before);

    // Once the other recording is done, the same entry is recorded.
    m_boxes->clear();
    button(w, "Command1")->click();
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    QCOMPARE(label(w, "Label2"), QStringLiteral("处理完成"));
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), 1);
    // The retry records (row 2 becomes 20) and the other user's 150 on row 3 stays.
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款计划表 WHERE (ID = 2 AND 余额 = 20) OR (ID = 3 AND 余额 = 150)"), 2);
}

void FrmContractReceiptTest::checksInTheirOrder()
{
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    // Amount 0: nothing at all.
    box(w, "Text1")->setText(QStringLiteral("0"));
    button(w, "Command1")->click();
    QVERIFY(m_boxes->calls().isEmpty());
    QCOMPARE(label(w, "Label2"), QString());
    QVERIFY(button(w, "Command1")->isEnabled());

    // Not a number: the amount box's message, the box focused, nothing else.
    box(w, "Text1")->setText(QStringLiteral("1.2.3"));
    button(w, "Command1")->click();
    QCOMPARE(m_boxes->texts(), QStringList({ "请输入正确的数字" }));
    QCOMPARE(w->focusWidget(), box(w, "Text1"));
    QCOMPARE(label(w, "Label2"), QString());
    QVERIFY(button(w, "Command1")->isEnabled());
    m_boxes->clear();

    box(w, "Text1")->setText(QStringLiteral("150.00"));
    // Payer and number both empty: only the payer's message.
    box(w, "Text5")->clear();
    button(w, "Command1")->click();
    QCOMPARE(m_boxes->texts(), QStringList({ "收款单位不能为空!" }));
    QCOMPARE(m_boxes->calls()[0].style, plat::mb::Information);
    // The status keeps the checking stage after this check fails.
    QCOMPARE(label(w, "Label2"), QStringLiteral("正在审核信息完整性 … …"));
    QVERIFY(button(w, "Command1")->isEnabled());

    box(w, "Text5")->setText(QStringLiteral("蔚朔机电"));
    m_boxes->clear();
    // With the payer back, the missing invoice number is next, and text4 gets the focus.
    button(w, "Command1")->click();
    QCOMPARE(m_boxes->texts(), QStringList({ "你未输入发票编号，请核对" }));
    QCOMPARE(w->focusWidget(), box(w, "text4"));

    // A number that is no free form of the chosen book.
    combo(w, "Combo5")->setListIndex(0);
    box(w, "text4")->setText(QStringLiteral("0002"));
    m_boxes->clear();
    button(w, "Command1")->click();
    QCOMPARE(m_boxes->texts(), QStringList({ "发票编号0002不是所选票据簿中未开的票据，请核对" }));
    QVERIFY(button(w, "Command1")->isEnabled());

    // With no handler chosen, the last check fires; no invoice line was written by any attempt.
    combo(w, "Combo4")->setListIndex(-1);
    m_boxes->clear();
    button(w, "Command1")->click();
    QCOMPARE(m_boxes->texts(), QStringList({ "请确定经办人" }));
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), 0);
}

void FrmContractReceiptTest::historyAndPrint()
{
    // C02 has one earlier receipt, which the history grid shows under its header row.
    frm合同收款处理 *w = open(contract("C02", "会议场地", "汀羽会展", ""));
    button(w, "Command3")->click();
    QVERIFY(control<QWidget>(w, "Picture1")->isVisible());
    const plat::GridStore &g = control<plat::GridWidget>(w, "MSFlexGrid2")->store();
    QCOMPARE(g.rows(), 2);
    // Columns 0 to 4: sequence, date, amount, book and invoice number.
    QCOMPARE(QStringList({ g.textMatrix(1, 0), g.textMatrix(1, 1), g.textMatrix(1, 2), g.textMatrix(1, 3),
                 g.textMatrix(1, 4) }),
        QStringList({ "1", "2024-02-10", "30.00", "B01", "0008" }));
    QCOMPARE(g.colAlignment(3), plat::align::LeftBottom);
    // The history total is the single receipt's 30.00.
    QCOMPARE(label(w, "Label1(15)"), QStringLiteral("合计收入： 30.00"));

    // The printer chooser returns a surface that keeps what was drawn, so the page text can be
    // read.
    auto surface = std::make_shared<plat::RecordingSurface>();
    frm合同收款处理::setPrinterChooser([surface](QWidget *) { return surface; });
    button(w, "Command7")->click();
    QVERIFY(surface->ended());
    // value(0) gives an empty list if no page was drawn.
    const QStringList page = surface->pageTexts().value(0);
    QVERIFY2(page.contains(QStringLiteral("合同收款清单")), qPrintable(page.join('|')));
    QVERIFY2(page.contains(QStringLiteral("合同编号C02 截至日期2024-06-15")), qPrintable(page.join('|')));
    QVERIFY(page.contains(QStringLiteral("0008")));
    // Command6 hides the history panel.
    button(w, "Command6")->click();
    QVERIFY(!control<QWidget>(w, "Picture1")->isVisible());
}

void FrmContractReceiptTest::contractBoxesFollowTheHandOver()
{
    m_window = new frm合同收款处理;
    frm合同收款处理 *w = m_window;
    // Handed over before show, so loading happens after the boxes are changed.
    w->handOver(contract("C02", "会议场地", "汀羽会展", ""));
    QLineEdit *number = box(w, "Text3(0)");
    QLineEdit *name = box(w, "Text3(1)");
    // The contract boxes are read-only to the user; the test sets them in code.
    QVERIFY(number->isReadOnly());
    QVERIFY(name->isReadOnly());
    // Whatever the boxes are made to show, the window works on the contract it was handed.
    number->setText(QStringLiteral("C03"));
    name->setText(QStringLiteral("文印服务"));
    w->show();
    // Still C02's figures: amount 10.00 and three plan rows under the header.
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("10.00"));
    QCOMPARE(plan(w).rows(), 4);

    // History and print also follow C02: invoice 0008 and the line naming C02.
    button(w, "Command3")->click();
    const plat::GridStore &g = control<plat::GridWidget>(w, "MSFlexGrid2")->store();
    QCOMPARE(g.rows(), 2);
    QCOMPARE(g.textMatrix(1, 4), QStringLiteral("0008"));
    QCOMPARE(label(w, "Label1(15)"), QStringLiteral("合计收入： 30.00"));
    auto surface = std::make_shared<plat::RecordingSurface>();
    frm合同收款处理::setPrinterChooser([surface](QWidget *) { return surface; });
    button(w, "Command7")->click();
    const QStringList page = surface->pageTexts().value(0);
    QVERIFY2(page.contains(QStringLiteral("合同编号C02 截至日期2024-06-15")), qPrintable(page.join('|')));
    button(w, "Command6")->click();

    combo(w, "Combo5")->setListIndex(0);
    // The recording uses the handed name 会议场地 for its summary and takes plan row 4's balance of 10
    // to 0.
    button(w, "Command1")->click();
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据 WHERE 摘要 = '会议场地合同款'"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款计划表 WHERE ID = 4 AND 余额 = 0"), 1);
}

void FrmContractReceiptTest::openedThroughTheRegisterSeam()
{
    // Registers the window's opener for ContractWindow::Receipt, which cleanup() clears.
    frm合同收款处理::installOpener();
    QStringList seen;
    // The handler stands in for the modal run: it reads the dialog's boxes and returns Rejected
    // without a modal loop.
    plat::Modal::setHandler([&](QDialog &d) {
        seen << d.objectName() << d.windowTitle() << control<QLineEdit>(&d, "Text3(0)")->text()
             << control<QLineEdit>(&d, "Text3(0)")->property("Tag").toString()
             << control<QLineEdit>(&d, "Text3(1)")->text() << control<QLineEdit>(&d, "Text5")->text();
        return int(QDialog::Rejected);
    });
    const contracts::ContractWindowOpener &opener = contracts::contractWindowOpener(contracts::ContractWindow::Receipt);
    QVERIFY(bool(opener));
    // No parent is given; the opener builds the window, fills it from the hand-over and shows it
    // through Modal.
    opener(contract("C01", "空调维保"), nullptr);
    // Object name, title, contract number, its Tag "1", name and payer, in that order.
    QCOMPARE(seen, QStringList({ "frm合同收款处理", "合同收款处理", "C01", "1", "空调维保", "蔚朔机电" }));
}

void FrmContractReceiptTest::accountChooserFillsTheAccount()
{
    frm合同收款处理 *w = open(contract("C02", "会议场地", "汀羽会展", ""));
    // Choosing 其他 narrows the accounts the chooser offers.
    combo(w, "Combo2")->setListIndex(combo(w, "Combo2")->findText(QStringLiteral("其他")));
    QStringList offered;
    // Picks the last account offered and accepts.
    plat::Modal::setHandler([&](QDialog &d) {
        auto *accounts = control<plat::ListBox>(&d, "List1");
        offered = listItems(accounts);
        accounts->setListIndex(offered.size() - 1);
        return int(QDialog::Accepted);
    });
    control<QToolButton>(w, "Command5")->click();
    // Narrowed to the nature chosen; the pick fills the code and name and reruns the details.
    QCOMPARE(offered, QStringList({ "5202 提取科目" }));
    QCOMPARE(box(w, "Text10")->text(), QStringLiteral("5202"));
    QCOMPARE(box(w, "Text9")->text(), QStringLiteral("提取科目"));
    QCOMPARE(combo(w, "Combo3")->text(), QStringLiteral("人事费用"));
    // The new account's warning appears just as at loading.
    QCOMPARE(m_boxes->texts(), QStringList({ "科目是提取项目，不可使用，请更改。" }));
    // The loading does not run again: the plan keeps what it showed.
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("10.00"));
}

void FrmContractReceiptTest::bookBoxShowsTheChosenBookWhole_data()
{
    // An empty type adds no book.
    QTest::addColumn<QString>("type"); // the voucher type of one more book of the department, if any
    QTest::addColumn<bool>("whole"); // every book reads whole in the closed box
    // The fixture's three books, a long demo-style name, and a name no box can show whole.
    QTest::addRow("the fixture's short books") << QString() << true;
    QTest::addRow("a book as the demo names it") << QStringLiteral("服务业统一发票") << true;
    QTest::addRow("a book too long for any box")
        << QStringLiteral("服务业统一发票（电子普通发票、增值税专用发票及机动车销售统一发票）") << false;
}

void FrmContractReceiptTest::bookBoxShowsTheChosenBookWhole()
{
    QFETCH(QString, type);
    QFETCH(bool, whole);
    if (!type.isEmpty()) {
        // A new type, its stock record FP0104A and an issue record with no write-off or return
        // date together add a fourth book to the list.
        QVERIFY2(m_db->exec(QStringList {
                     QStringLiteral("INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 类别, 摘要, 项目, 单价, 数量) "
                                    "VALUES ('T9', '%1', 0, '发票', 1, 1, 1, 1)")
                         .arg(type),
                     QStringLiteral("INSERT INTO 票据入库单 (入库单编号, 票据类型编号) VALUES ('FP0104A', 'T9')"),
                     QStringLiteral("INSERT INTO 票据领用清单 (领用记录编号, 入库单编号, 核销日期, 归还日期) "
                                    "VALUES ('R1', 'FP0104A', NULL, NULL)") }),
            qPrintable(m_db->lastError()));
    }
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    plat::ComboBox *books = combo(w, "Combo5");
    QCOMPARE(books->listCount(), type.isEmpty() ? 3 : 4);
    QLabel *numberCaption = nullptr;
    // The caption 发票编号 is found among the box's siblings by its text.
    for (QLabel *l : books->parentWidget()->findChildren<QLabel *>()) {
        if (l->text() == QStringLiteral("发票编号"))
            numberCaption = l;
    }
    QVERIFY(numberCaption);
    const QString where = QStringLiteral("box %1 px wide to %2, the number's caption from %3")
                              .arg(books->width())
                              .arg(books->geometry().right())
                              .arg(numberCaption->x());
    // Never over the number's caption, never below its design width.
    QVERIFY2(books->geometry().right() < numberCaption->x(), qPrintable(where));
    QVERIFY(books->width() >= plat::Twips::toPixels(2025));

    const QFontMetrics metrics(books->font());
    bool allWhole = true;
    for (int i = 0; i < books->listCount(); ++i) {
        books->setListIndex(i);
        const QString book = books->list(i);
        // A book reads whole when its text fits the edit field's width.
        const bool whole = metrics.horizontalAdvance(book) <= shownTextWidth(books);
        allWhole = allWhole && whole;
        // Cut in the box, the book reads whole in its tool tip; read whole, there is no tip.
        QCOMPARE(books->toolTip(), whole ? QString() : book);
    }
    QCOMPARE(allWhole, whole);
    // The box cuts a book only where it reaches as far as the caption lets it.
    if (!allWhole)
        QVERIFY2(books->geometry().right() >= numberCaption->x() - 12, qPrintable(where));
    if (!type.isEmpty()) {
        // Wider than its design width, which cuts "FP0104A 服务业统一发票".
        QVERIFY2(books->width() > plat::Twips::toPixels(2025), qPrintable(where));
    }
}

void FrmContractReceiptTest::numberListKeepsTheFocusOffWhatItCovers_data()
{
    // Tab direction, and whether the list is shown by the book or by "…".
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Tab, list shown by the book") << false << false;
    QTest::newRow("Shift+Tab, list shown by the book") << true << false;
    QTest::newRow("Tab, list shown by …") << false << true;
    QTest::newRow("Shift+Tab, list shown by …") << true << true;
}

void FrmContractReceiptTest::numberListKeepsTheFocusOffWhatItCovers()
{
    QFETCH(bool, back);
    QFETCH(bool, byButton);
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *list = control<plat::ListBox>(w, "List1");
    auto *more = control<QToolButton>(w, "Command8");

    // The focused control's object name.
    auto focused = [w] { return focusedControlName(w); };
    // One round of the window's tab order by keys, from 收款金额 back to it.
    auto round = [&] {
        // Starts from the amount box and tabs round until the focus comes back.
        QTest::mouseClick(box(w, "Text1"), Qt::LeftButton);
        QStringList stops;
        // At most 60 steps, so a tab order that never returns to Text1 still ends.
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            if (focused() == u"Text1")
                break;
            stops << focused();
        }
        return stops;
    };
    // Whether a round of the tab order meets 经办部门 and 经办人.
    auto meetsBoth = [&] {
        const QStringList stops = round();
        return stops.contains(QStringLiteral("Text8")) && stops.contains(QStringLiteral("Combo4"));
    };
    // The named controls that take the focus and lie under the shown list, by their places.
    auto underTheList = [&] {
        // Shrunk by 1 px so controls merely touching the list's edge do not count as covered.
        const QRect area = QRect(list->mapTo(w, QPoint(0, 0)), list->size()).adjusted(1, 1, -1, -1);
        QStringList names;
        for (const char *name : { "Text8", "Combo4", "Text9", "Text5", "DTPicker1", "text4", "Command8", "Combo5" }) {
            auto *c = control<QWidget>(w, QString::fromUtf8(name));
            if (area.intersects(QRect(c->mapTo(w, QPoint(0, 0)), c->size())))
                names << QString::fromUtf8(name);
        }
        return names;
    };
    // The second time by "…", as after a double click the user has no other way.
    auto showList = [&](int pass) {
        // The second pass always uses "…", since the double click of the first pass leaves the
        // book already chosen.
        if (byButton || pass > 0)
            QTest::mouseClick(more, Qt::LeftButton);
        else
            combo(w, "Combo5")->setListIndex(0);
        QVERIFY(list->isVisible());
    };

    // Before the list shows, a round reaches both 经办部门 and 经办人.
    QVERIFY(meetsBoth());
    if (byButton) {
        // The book shows the list; "…" hides it, and shows it again below.
        combo(w, "Combo5")->setListIndex(0);
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(list->isHidden());
    }
    for (int pass = 0; pass < 2; ++pass) {
        showList(pass);
        const QStringList covered = underTheList();
        // The list covers exactly Text8 and Combo4.
        QCOMPARE(covered, QStringList({ "Text8", "Combo4" }));
        const QStringList stops = round();
        for (const QString &name : covered)
            QVERIFY2(!stops.contains(name), qPrintable(stops.join(QLatin1Char(' '))));
        // The list itself and the controls around it are on the way.
        for (const char *name : { "List1", "text4", "Command8", "Text9", "Text5", "DTPicker1" })
            QVERIFY2(stops.contains(QString::fromUtf8(name)), qPrintable(stops.join(QLatin1Char(' '))));
        // A click where a covered control lies lands in the list.
        for (const QString &name : covered) {
            auto *c = control<QWidget>(w, name);
            const QPoint spot = c->mapTo(w, c->rect().center());
            QWidget *hit = w->childAt(spot);
            QVERIFY(hit);
            // The click goes to whatever lies on top at the covered control's middle, which must
            // not give that control the focus.
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(w, spot));
            QVERIFY2(focused() != name, qPrintable(focused()));
        }

        // Hidden (by a double click on a number the first time, by "…" the second), they are reached again.
        if (pass == 0) {
            // A click then a double click on the first number hides the list.
            const QRect item = list->visualItemRect(list->item(0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
        } else {
            QTest::mouseClick(more, Qt::LeftButton);
        }
        QVERIFY(list->isHidden());
        // Once hidden, both covered controls are in the tab order again and Text8 takes a click.
        QVERIFY(meetsBoth());
        QTest::mouseClick(box(w, "Text8"), Qt::LeftButton);
        QCOMPARE(focused(), QStringLiteral("Text8"));
    }
}

void FrmContractReceiptTest::enterAfterTheNumberListHidesRecordsNothing_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("double click on a number") << false;
    QTest::newRow("list hidden by …") << true;
}

void FrmContractReceiptTest::enterAfterTheNumberListHidesRecordsNothing()
{
    QFETCH(bool, byButton);
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    prepareC01Receipt();
    combo(w, "Combo1")->setListIndex(0);
    auto *list = control<plat::ListBox>(w, "List1");
    const QRect item = list->visualItemRect(list->item(0));
    // A click on a number moves the focus into the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(focusedControlName(w), QStringLiteral("List1"));
    if (byButton)
        QTest::mouseClick(control<QToolButton>(w, "Command8"), Qt::LeftButton);
    else
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QVERIFY(list->isHidden());
    QCOMPARE(box(w, "text4")->text(), QStringLiteral("0001"));

    // Back in the number box the list belongs to: Enter there records nothing.
    QCOMPARE(focusedControlName(w), QStringLiteral("text4"));
    const qint64 before = count("SELECT COUNT(*) FROM 合同收款记录");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款记录"), before);
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), 0);
    QCOMPARE(label(w, "Label2"), QString());
    QCOMPARE(focusedControlName(w), QStringLiteral("text4"));

    // The user's own way to 确定: past "…", then Enter records.
    QCOMPARE(tabStops(w, 2), QStringList({ "Command8", "Command1" }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    QCOMPARE(label(w, "Label2"), QStringLiteral("处理完成"));
    QCOMPARE(count("SELECT COUNT(*) FROM 合同收款记录"), before + 2);
}

void FrmContractReceiptTest::historyPanelKeepsTheFocusOffWhatItCovers_data()
{
    QTest::addColumn<bool>("back");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void FrmContractReceiptTest::historyPanelKeepsTheFocusOffWhatItCovers()
{
    QFETCH(bool, back);
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *panel = control<QWidget>(w, "Picture1");
    auto *amount = box(w, "Text1");
    const QString shown = amount->text();
    // The amount box has the focus before the panel opens.
    QTest::mouseClick(amount, Qt::LeftButton);
    QTest::mouseClick(button(w, "Command3"), Qt::LeftButton);
    QVERIFY(panel->isVisible());
    // The focus is in the panel; the keys take it round the panel and the contract block above it.
    QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
    auto *contractBlock = control<QWidget>(w, "Text3(0)")->parentWidget();
    // Eight tab stops, each inside the panel or inside the contract block above it.
    const QStringList stops = tabStops(w, 8, back);
    for (const QString &stop : stops) {
        auto *c = control<QWidget>(w, stop);
        QVERIFY2(panel->isAncestorOf(c) || contractBlock->isAncestorOf(c), qPrintable(stops.join(QLatin1Char(' '))));
    }
    // Typed keys land in the panel, so the amount keeps its text.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("777"));
    QCOMPARE(amount->text(), shown);
    // A click where 收款金额 or 确定 lies does not reach them either.
    for (const char *name : { "Text1", "Command1" }) {
        auto *c = control<QWidget>(w, QString::fromUtf8(name));
        const QPoint spot = c->mapTo(w, c->rect().center());
        QWidget *hit = w->childAt(spot);
        // The point where each control lies is covered by the panel, and a click there keeps the
        // focus in the panel.
        QVERIFY(hit && panel->isAncestorOf(hit));
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(w, spot));
        QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
    }
    // Enter in the panel records nothing and raises no message.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), 0);
    QVERIFY(m_boxes->calls().isEmpty());

    // Closed, it gives the focus back to 收情况察看, and a round of keys reaches the entry again.
    QTest::mouseClick(button(w, "Command6"), Qt::LeftButton);
    QVERIFY(panel->isHidden());
    // Closing gives the focus back to Command3, and 40 Tabs reach the entry's controls again.
    QCOMPARE(focusedControlName(w), QStringLiteral("Command3"));
    const QStringList again = tabStops(w, 40, back);
    for (const char *name : { "Text1", "Command1", "Text5", "MSFlexGrid1" })
        QVERIFY2(again.contains(QString::fromUtf8(name)), qPrintable(again.join(QLatin1Char(' '))));
}

void FrmContractReceiptTest::escapeClosesNothing_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<nocancel::CloseBy>("closeBy");
    using nocancel::CloseBy;
    QTest::newRow("付款单位, then 关闭") << "Text5" << CloseBy::Button;
    QTest::newRow("经办人, then the close box") << "Combo4" << CloseBy::WindowManager;
    QTest::newRow("收款日期, then the close box") << "DTPicker1" << CloseBy::WindowManager;
    QTest::newRow("the plan, then 关闭") << "MSFlexGrid1" << CloseBy::Button;
    QTest::newRow("确定, then the close box") << "Command1" << CloseBy::WindowManager;
}

void FrmContractReceiptTest::escapeClosesNothing()
{
    QFETCH(QString, focus);
    QFETCH(nocancel::CloseBy, closeBy);
    frm合同收款处理 *w = open(contract("C01", "空调维保"));
    QVERIFY(waitfor::active(w));
    // Counts finished() so that an Escape that closed the dialog would show.
    QSignalSpy finished(w, &QDialog::finished);
    // The two due instalments are taken; the user types his own amount over their sum.
    hand::Click(box(w, "Text1"), box(w, "Text1")->rect().center()).click();
    QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const char digit : { '1', '2', '0' })
        QTest::keyClick(w->windowHandle(), digit);
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("120"));
    const QStringList taken = planRows(w);

    // Escape is pressed with the named control focused; the window, focus, amount, plan and
    // messages must all be as before.
    QVERIFY(nocancel::escapeAt(control<QWidget>(w, focus)));
    QVERIFY(w->isVisible());
    QCOMPARE(focusedControlName(w), focus);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("120"));
    QCOMPARE(planRows(w), taken);
    QVERIFY(m_boxes->calls().isEmpty());

    // The window closes by the 关闭 button or by the window manager, finishing exactly once, with
    // nothing recorded.
    QVERIFY(nocancel::closed(w, button(w, "Command2"), closeBy));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM 票据开票数据"), 0);
}

void FrmContractReceiptTest::recordingOnTheDemoCompany()
{
    DemoDatabase demo;
    // Demo data built around 2024-06-15, over two years.
    demodb::DemoOptions options = demo.optionsFor(QDate(2024, 6, 15));
    options.years = 2;
    // The test database's connection is closed before the demo opens.
    db::DbConnection().close();
    QVERIFY(demo.open(options));

    // The contract is found by name; its number and counterparty come from the demo.
    db::Query q(db::SqlText(QStringLiteral("SELECT 合同编号, 对方单位 FROM 合同信息 WHERE 合同名称 = ?"),
                    { QStringLiteral("物业顾问服务合同") }),
        QStringLiteral("demo"));
    QVERIFY(q.next());
    // Handed over with an empty amount; the window loads the plan itself.
    ContractHandOver c { q.text(0), QStringLiteral("物业顾问服务合同"), QStringLiteral("收款合同"), QString(),
        q.text(1), QStringLiteral("5102"), QStringLiteral("1") };
    frm合同收款处理 *w = open(c);
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    // Overdue 100 and 50 and 10 due today are taken; the settled, future and NULL ones are not.
    QCOMPARE(box(w, "Text1")->text(), QStringLiteral("160.00"));
    // Eight rows: the header and seven plan rows.
    QCOMPARE(plan(w).rows(), 8);
    QCOMPARE(items(combo(w, "Combo5")), QStringList({ "FP0104A 服务业统一发票", "FP0302A 服务业统一发票" }));
    QCOMPARE(combo(w, "Combo4")->text(), QStringLiteral("1004 刘洋"));
    combo(w, "Combo5")->setListIndex(0);
    // The first free number of the first book, seven digits long.
    QCOMPARE(box(w, "text4")->text(), QStringLiteral("0000007"));
    combo(w, "Combo1")->setListIndex(0);
    button(w, "Command1")->click();
    QVERIFY2(m_boxes->calls().isEmpty(), qPrintable(m_boxes->texts().join('\n')));
    QCOMPARE(label(w, "Label2"), QStringLiteral("处理完成"));
    // One record per taken row: 100, 50 and 10, three in all.
    QCOMPARE(db::scalarInt("SELECT COUNT(*) FROM 合同收款记录 WHERE 票据编号 = '0000007'", "demo"), 3);

    // Pictures to look at, kept out of the repository.
    const QString shots = qEnvironmentVariable("ORV_SCREENSHOTS");
    if (!shots.isEmpty()) {
        QVERIFY(w->grab().save(shots + QStringLiteral("/receipt-demo-recorded.png")));
        button(w, "Command3")->click();
        QVERIFY(w->grab().save(shots + QStringLiteral("/receipt-demo-history.png")));
    }
}

// Creates the application and runs every private slot; the .moc include is needed because Q_OBJECT
// is declared in this file.
QTEST_MAIN(FrmContractReceiptTest)
#include "tst_frm_contract_receipt.moc"
