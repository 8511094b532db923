/*
 * Exercises the WindowServices helpers under QtTest. It covers centring sizes and MDI sub-windows,
 * filtering keys typed into amount boxes, reading amount text into money, and the error message
 * box. Each data-driven slot pairs a _data table with a slot that fetches its columns. A
 * plat::MsgBoxRecorder records every message box raised while it lives, so tests can compare
 * texts, styles and titles without a box appearing. The MDI test registers a client area through
 * SetMdiClientArea and resets it to null afterwards, because CenterInMdi reads it as shared state.
 */
#include "services/WindowServices.h"

#include "platform/core/Twips.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

class WindowServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void centredPosition_data();
    void centredPosition();
    void centresReportWindowInClientArea();
    void centresTopLevelWindowOnClientSizedRectangle();
    void filterNumericKey_data();
    void filterNumericKey();
    void readAmount_data();
    void readAmount();
    void badAmountBoxGetsFocusBack();
    void errorMessageShowsNumberAndProcedure();
};

// Pins the DPI that plat::Twips works with, so results do not depend on the screen of the machine
// running the tests.
void WindowServicesTest::initTestCase() { plat::Twips::setDpi(96); }

void WindowServicesTest::centredPosition_data()
{
    QTest::addColumn<QSizeF>("client");
    QTest::addColumn<QSizeF>("outer");
    QTest::addColumn<QPointF>("position");

    // Each coordinate is half the spare room: (15000 − 9585) / 2 = 2707.5 across and (9000 − 7785)
    // / 2 = 607.5 down.
    QTest::addRow("smaller window") << QSizeF(15000, 9000) << QSizeF(9585, 7785) << QPointF(2707.5, 607.5);
    // Where the window is the larger one on an axis, that coordinate becomes 0 instead of going
    // negative; each axis is decided on its own.
    QTest::addRow("wider than the area") << QSizeF(6000, 9000) << QSizeF(9585, 7785) << QPointF(0, 607.5);
    QTest::addRow("taller than the area") << QSizeF(15000, 3000) << QSizeF(9585, 7785) << QPointF(2707.5, 0);
    QTest::addRow("larger both ways") << QSizeF(6000, 3000) << QSizeF(9585, 7785) << QPointF(0, 0);
    // Equal sizes leave no spare room, which gives the origin.
    QTest::addRow("same size") << QSizeF(9585, 7785) << QSizeF(9585, 7785) << QPointF(0, 0);
}

void WindowServicesTest::centredPosition()
{
    QFETCH(QSizeF, client);
    QFETCH(QSizeF, outer);
    QFETCH(QPointF, position);
    // Compared exactly as QPointF, so the half twips must not be rounded away.
    QCOMPARE(CenteredPosition(client, outer), position);
}

void WindowServicesTest::centresReportWindowInClientArea()
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    auto *window = new QWidget;
    window->setObjectName("Frm小区收缴率比较");
    QMdiSubWindow *sub = area.addSubWindow(window);
    sub->resize(400, 300);
    sub->show();

    // Nothing to centre in while the main window has not set its client area.
    SetMdiClientArea(nullptr);
    const QPoint before = sub->pos();
    CenterInMdi(window);
    QCOMPARE(sub->pos(), before);

    SetMdiClientArea(&area);
    CenterInMdi(window);
    // The expected position is computed from the viewport's size, so this check holds only if
    // CenterInMdi centres within the viewport rather than within the whole area.
    const QSize client = area.viewport()->size();
    // Integer division: an odd spare width rounds down.
    QCOMPARE(sub->pos(), QPoint((client.width() - 400) / 2, (client.height() - 300) / 2));

    // Larger than the client area: at its top-left edge, at its own size.
    sub->resize(1000, 700);
    CenterInMdi(window);
    QCOMPARE(sub->pos(), QPoint(0, 0));
    QCOMPARE(sub->size(), QSize(1000, 700));
    // Only taller: still centred across.
    sub->resize(400, 700);
    CenterInMdi(window);
    QCOMPARE(sub->pos(), QPoint((client.width() - 400) / 2, 0));
    // Resets the shared client area so later tests start without one.
    SetMdiClientArea(nullptr);
}

void WindowServicesTest::centresTopLevelWindowOnClientSizedRectangle()
{
    QWidget exportWindow;
    exportWindow.resize(500, 400);
    // The second argument supplies the client size for a window outside any MDI area: (1200 − 500)
    // / 2 = 350 and (800 − 400) / 2 = 200.
    CenterInMdi(&exportWindow, QSize(1200, 800));
    QCOMPARE(exportWindow.pos(), QPoint(350, 200));
    // A 300-wide rectangle is narrower than the 500-wide window, so x clamps to 0 while y still
    // centres at 200.
    CenterInMdi(&exportWindow, QSize(300, 800));
    QCOMPARE(exportWindow.pos(), QPoint(0, 200));
}

void WindowServicesTest::filterNumericKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QStringList>("messages");

    // The kept column is what FilterNumericKey returns: the key itself when accepted, 0 when
    // swallowed.
    QTest::addRow("digit") << "12" << int('7') << int('7') << QStringList();
    // A minus is accepted anywhere, even after another minus; such texts are refused later by
    // ReadAmountText.
    QTest::addRow("minus after a minus") << "-" << 45 << 45 << QStringList();
    QTest::addRow("minus in the middle") << "12" << 45 << 45 << QStringList();
    QTest::addRow("first point") << "12" << 46 << 46 << QStringList();
    // Only a second decimal point is refused, with its own message.
    QTest::addRow("second point") << "1.2" << 46 << 0 << QStringList { "小数点已经存在" };
    QTest::addRow("backspace") << "1.2" << 8 << 8 << QStringList();
    QTest::addRow("enter") << "1.2" << 13 << 13 << QStringList();
    QTest::addRow("letter") << "12" << int('a') << 0 << QStringList { "只能输入数字和小数点" };
    QTest::addRow("comma") << "12" << int(',') << 0 << QStringList { "只能输入数字和小数点" };
    // A plus sign is refused even in an empty box.
    QTest::addRow("plus") << "" << int('+') << 0 << QStringList { "只能输入数字和小数点" };
}

void WindowServicesTest::filterNumericKey()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, kept);
    QFETCH(QStringList, messages);

    // Lives for the whole slot, so every box the filter raises is recorded.
    plat::MsgBoxRecorder boxes;
    QLineEdit box(text);
    QCOMPARE(FilterNumericKey(key, &box), kept);
    QCOMPARE(boxes.texts(), messages);
    for (const plat::MsgBoxCall &call : boxes.calls()) {
        // Each message uses style 0 and the application's fixed title.
        QCOMPARE(call.style, 0);
        QCOMPARE(call.title, QStringLiteral("Orvandel"));
    }
    // The filter only decides on the key; it leaves the box's text unchanged.
    QCOMPARE(box.text(), text);
}

void WindowServicesTest::readAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");

    // The raw value carries four decimal places: 120 becomes 1200000 and 120.55 becomes 1205500.
    QTest::addRow("plain") << "120" << true << qint64(1200000);
    QTest::addRow("decimals") << "120.55" << true << qint64(1205500);
    QTest::addRow("negative") << "-3.5" << true << qint64(-35000);
    // Surrounding blanks are ignored, so " 8 " reads as 80000.
    QTest::addRow("blanks around") << " 8 " << true << qint64(80000);
    // Empty text is a valid zero and raises no message.
    QTest::addRow("empty is zero") << "" << true << qint64(0);
    // Texts the key filter lets through but that are no number.
    QTest::addRow("minus inside") << "1-2" << false << qint64(0);
    QTest::addRow("two minus signs") << "--5" << false << qint64(0);
    QTest::addRow("minus alone") << "-" << false << qint64(0);
    QTest::addRow("point alone") << "." << false << qint64(0);
    // Pasted past the filter.
    QTest::addRow("pasted letters") << "12元" << false << qint64(0);
    // Full-width digits are refused even though Unicode classes them as digits.
    QTest::addRow("full-width digits") << "１２" << false << qint64(0);
}

void WindowServicesTest::readAmount()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);

    plat::MsgBoxRecorder boxes;
    const std::optional<plat::Money> amount = ReadAmountText(text);
    QCOMPARE(amount.has_value(), valid);
    if (valid) {
        QCOMPARE(amount->raw(), raw);
        // A valid text raises no message box at all.
        QVERIFY(boxes.calls().isEmpty());
    } else {
        // Every invalid text raises exactly one box, with the same message whatever the fault.
        QCOMPARE(boxes.texts(), QStringList { "请输入正确的数字" });
    }
}

void WindowServicesTest::badAmountBoxGetsFocusBack()
{
    QWidget window;
    auto *text1 = new QLineEdit("1-2", &window);
    auto *other = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus is put on the other box first, so the check below proves that ReadAmountBox moved
    // it back.
    other->setFocus();
    plat::MsgBoxRecorder boxes;
    // Text refused by the reader gives no value, and the box regains the focus with its whole text
    // selected for retyping.
    QVERIFY(!ReadAmountBox(text1));
    QCOMPARE(window.focusWidget(), text1);
    QCOMPARE(text1->selectedText(), QStringLiteral("1-2"));
    text1->setText("300");
    // 300 reads as 3000000 and raises no box, so the count stays at the single box from the first
    // read.
    QCOMPARE(ReadAmountBox(text1)->raw(), qint64(3000000));
    QCOMPARE(boxes.calls().size(), 1);
}

void WindowServicesTest::errorMessageShowsNumberAndProcedure()
{
    plat::MsgBoxRecorder boxes;
    // The message text is the number, one space, then the procedure name; the third argument does
    // not appear in it.
    ShowErrorMessage(91, "Form_Load", "综合月报表");
    ShowErrorMessage(-2147217900, "Combo1_Click", "综合月报表");
    QCOMPARE(boxes.texts(), (QStringList { "91 Form_Load", "-2147217900 Combo1_Click" }));
    QCOMPARE(boxes.calls()[0].style, 0);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
}

QTEST_MAIN(WindowServicesTest)
#include "tst_window_services.moc"
