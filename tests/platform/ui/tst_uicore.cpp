/*
 * Qt Test cases for the platform layer's dialog, layout-check and core helpers, each slot checking
 * one helper through its public calls. Data-driven slots build rows in their _data twin and read
 * them back with QFETCH, one run per row. The message-box cases use ModalWait to inspect the open
 * modal box and accept it so that MsgBox::show returns, and textfit's checks then judge what a
 * reader sees. initTestCase sets the form font first, so every box is measured in it. Clock, Twips
 * and AppInfo keep settings between calls, so their slots set those settings before they check.
 */
#include "ModalWait.h"
#include "ScreenCheck.h"
#include "TextFit.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/TextFileAnsi.h"
#include "platform/core/Twips.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PacedProgress.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <stdexcept>

class UiCoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void msgBoxTitlesAndAnswers();
    void msgBoxShowsLongRunsWithinTheScreen_data();
    void msgBoxShowsLongRunsWithinTheScreen();
    void controlOutOfReachIsFound_data();
    void controlOutOfReachIsFound();
    void captionCutIsExcusedOnlyByItsScrollBar_data();
    void captionCutIsExcusedOnlyByItsScrollBar();
    void pointerGuardRestoresOnEveryPath();
    void pacedProgressEndsOnTheLastReport();
    void clockIsSettable();
    void twipsConversions();
    void colorsKeepTheirIntegers();
    void ansiTextFiles();
    void programFileJoinsOnce();
};

void UiCoreTest::initTestCase()
{
    // Message boxes in the client's own font, as the client's start sets it.
    plat::Fonts::useFormFontThroughout();
}

void UiCoreTest::msgBoxTitlesAndAnswers()
{
    // The Yes given to the recorder is what the first show returns, and calls() lists each show in
    // order with its title and style.
    plat::MsgBoxRecorder boxes(plat::MsgResult::Yes);
    QCOMPARE(plat::MsgBox::show(QStringLiteral("是否要修改打印设置？"), plat::mb::YesNo), plat::MsgResult::Yes);
    plat::MsgBox::show(QStringLiteral("数据库连接失败!"), plat::mb::Information, QStringLiteral("连接提示"));
    QCOMPARE(boxes.calls().size(), 2);
    // With no title given, the box takes the program's executable name, the same text
    // AppInfo::exeName() returns below.
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    QCOMPARE(boxes.calls()[0].style, plat::mb::YesNo);
    QCOMPARE(boxes.calls()[1].title, QStringLiteral("连接提示"));
    // The second call passed plat::mb::Information, and its recorded style is checked as the plain
    // integer 64.
    QCOMPARE(boxes.calls()[1].style, 64);
    QCOMPARE(plat::AppInfo::exeName(), QStringLiteral("Orvandel"));
}

void UiCoreTest::msgBoxShowsLongRunsWithinTheScreen_data()
{
    QTest::addColumn<QString>("text");
    // The run without a place to break it, and whether it is a path (shortened in its middle) or not
    // (every character shown, across lines).
    QTest::addColumn<QString>("run");
    QTest::addColumn<bool>("path");
    // What must read unbroken around the run.
    QTest::addColumn<QStringList>("kept");
    // The icon (or none) beside the text.
    QTest::addColumn<int>("style");
    // Most rows share this icon; one row uses OkOnly to check the same text with no icon beside
    // it.
    const int icon = plat::mb::Information;

    // Ten digits repeated eight times make an 80-character run with no place to break it.
    const QString digits = QStringLiteral("1234567890").repeated(8);
    QTest::addRow("an 80-digit number") << QStringLiteral("合同编号 %1 不存在。").arg(digits) << digits << false
                                        << QStringList { QStringLiteral("合同编号"), QStringLiteral("不存在。") }
                                        << icon;
    QTest::addRow("an 80-digit number, no icon")
        << QStringLiteral("合同编号 %1 不存在。").arg(digits) << digits << false
        << QStringList { QStringLiteral("不存在。") } << int(plat::mb::OkOnly);
    // The same digits with no spaces, so the run's ends meet the surrounding characters directly.
    QTest::addRow("an 80-digit number in Chinese text") << QStringLiteral("合同编号%1不存在。").arg(digits) << digits
                                                        << false << QStringList { QStringLiteral("不存在。") } << icon;
    // A 17-character prefix and seven characters repeated ten times give an 87-character run of
    // letters, digits and underscores.
    const QString identifier = QStringLiteral("ORV_RECEIPT_BOOK_") + QStringLiteral("FP0104A").repeated(10);
    QTest::addRow("a long identifier") << QStringLiteral("票据簿 %1 已作废").arg(identifier) << identifier << false
                                       << QStringList { QStringLiteral("已作废") } << icon;
    const QString name
        = QStringLiteral("Tarrowmeadbridgecastellanovanderhoekfitzwilliamsonbrightwaterquintanillahollowayashcombe");
    QTest::addRow("a long name") << QStringLiteral("客户“%1”已停用").arg(name) << name << false
                                 << QStringList { QStringLiteral("客户“"), QStringLiteral("”已停用") } << icon;
    const QString numberWithSlash = QStringLiteral("HT2024/") + QStringLiteral("A0001B0002C0003").repeated(5);
    QTest::addRow("an identifier holding a slash")
        << QStringLiteral("合同 %1 不存在").arg(numberWithSlash) << numberWithSlash << false << QStringList() << icon;
    // Eight characters repeated ten times plus two make 82 characters, with a slash after every
    // seven digits.
    const QString ratios = QStringLiteral("1234567/").repeated(10) + QStringLiteral("89");
    QTest::addRow("numbers written with slashes")
        << QStringLiteral("期间 %1 有误").arg(ratios) << ratios << false << QStringList() << icon;
    const QString address = QStringLiteral("http://www.example.com/") + QStringLiteral("orvandel_contact_").repeated(5);
    QTest::addRow("an address to type") << QStringLiteral("无法打开网页") + address << address << false << QStringList()
                                        << icon;
    const QString chinese = QStringLiteral("本月收缴率统计已完成请核对各管理处的应收实收及欠款金额").repeated(5);
    QTest::addRow("a long Chinese text") << chinese << chinese << false << QStringList() << icon;

    // Fifteen characters repeated 20 times plus the extension make a 305-character file name. The
    // three rows using it are paths, so they expect it shortened in its middle rather than shown
    // whole.
    const QString file = QStringLiteral("monthly_report_").repeated(20) + QStringLiteral(".xlsx");
    QTest::addRow("a path in quotes") << QStringLiteral("无法打开文件“/tmp/orvandel/%1”：Permission denied").arg(file)
                                      << file << true
                                      << QStringList { QStringLiteral("“/tmp/orvandel/"),
                                             QStringLiteral(".xlsx”：Permission denied") }
                                      << icon;
    QTest::addRow("a Windows path") << QStringLiteral("输出到Execl失败: C:\\Users\\orv\\%1 拒绝访问").arg(file)
                                    << QStringLiteral("\\Users\\orv\\") + file << true
                                    << QStringList { QStringLiteral("C:\\Users"), QStringLiteral(".xlsx 拒绝访问") }
                                    << icon;
    QTest::addRow("a file after a folder")
        << QStringLiteral("无法写入 reports/%1").arg(file) << file << true
        << QStringList { QStringLiteral("reports/"), QStringLiteral(".xlsx") } << icon;
}

// The message box must fit on the screen with no text cut, and every character of a non-path
// message must stay readable, whatever long run it holds.
void UiCoreTest::msgBoxShowsLongRunsWithinTheScreen()
{
    QFETCH(QString, text);
    QFETCH(QString, run);
    QFETCH(bool, path);
    QFETCH(QStringList, kept);
    QFETCH(int, style);

    // These are filled in by the callback while the box is up. If the label is not found, runWidth
    // stays 0 and the first check below fails.
    QRect box;
    QRect screen;
    QRect label;
    QString shown;
    qreal runWidth = 0;
    QStringList cut;
    // ModalWait runs this on the open modal box. Accepting the box at the end is what lets
    // MsgBox::show return.
    ModalWait<QMessageBox> wait([&](QMessageBox *b) {
        box = b->frameGeometry();
        screen = b->screen()->availableGeometry();
        // qt_msgbox_label is the object name QMessageBox gives its text label.
        if (auto *l = b->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            shown = l->text();
            // This is the label's rectangle in the box's own coordinates, used for the width
            // compared below.
            label = QRect(l->mapTo(b, QPoint(0, 0)), l->size());
            runWidth = QFontMetricsF(l->font()).horizontalAdvance(run);
        }
        // Every text of the box as a reader sees it: the label's lines within the label, the label
        // and the button within the box.
        cut = textfit::cutTexts(b, b->rect());
        b->accept();
    });
    plat::MsgBox::show(text, style);
    // If the callback never ran, why() gives the reason in the failure message.
    QVERIFY2(wait.answered(), qPrintable(wait.why()));

    // The run needs more than the label's line.
    QVERIFY2(runWidth > label.width(), qPrintable(QStringLiteral("%1 px in %2 px").arg(runWidth).arg(label.width())));
    // frameGeometry is used, so the whole box, title bar included, must lie within the screen's
    // available area.
    QVERIFY2(screen.contains(box),
        qPrintable(QStringLiteral("box %1 on a screen area %2").arg(rectText(box), rectText(screen))));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'|')));
    for (const QString &part : kept)
        QVERIFY2(shown.contains(part), qPrintable(part + QStringLiteral(" in ") + shown));
    // Lines the label breaks at a newline of the text it shows; every other character is the message's.
    QString read = shown;
    // Removing the newlines undoes the label's line breaks. For a run shown in full this must give
    // back the message exactly, for example 80 digits split over two lines reading again as one.
    read.remove(u'\n');
    if (path) {
        // A path must lose part of its run and show an ellipsis in its place, while kept checks
        // that its head and tail stay.
        QVERIFY2(!read.contains(run) && read.contains(u'…'), qPrintable(shown));
    } else {
        QVERIFY2(read == text, qPrintable(shown));
    }
}

void UiCoreTest::controlOutOfReachIsFound_data()
{
    QTest::addColumn<QString>("parent"); // the window, its panel or the content of its scrolling panel
    QTest::addColumn<QRect>("at");
    QTest::addColumn<bool>("list"); // a list instead of a check box
    QTest::addColumn<bool>("barOff"); // the scrolling panel shows no scroll bar
    QTest::addColumn<QString>("cover"); // what lies over the control, made after it: see coverOver()
    QTest::addColumn<QString>("coverIn"); // the window or the scrolling panel's content
    QTest::addColumn<QRect>("coverAt");
    QTest::addColumn<QString>("why"); // empty: within reach
    const QString none;
    QTest::addRow("in view") << "window" << QRect(10, 155, 60, 20) << false << false << none << none << QRect()
                             << QString();
    // 260 + 60 = 320 runs past the window's width of 300.
    QTest::addRow("past the window's edge") << "window" << QRect(260, 155, 60, 20) << false << false << none << none
                                            << QRect() << "cut by the edge of the window";
    // Inside the panel, 140 + 20 = 160 goes past the panel's height of 150.
    QTest::addRow("cut by its panel") << "panel" << QRect(10, 140, 60, 20) << false << false << none << none
                                      << QRect() << "cut by the edge of Panel";
    // From y 170 to 190 it overlaps the status bar, which starts at 180.
    QTest::addRow("under the status bar") << "window" << QRect(10, 170, 60, 20) << false << false << none << none
                                          << QRect() << "under the status bar";
    // The content is 300 tall in a view 150 tall, so y 250 lies below the view, but the vertical
    // scroll bar reaches it.
    QTest::addRow("brought into view by a scroll bar")
        << "content" << QRect(0, 250, 60, 20) << false << false << none << none << QRect() << QString();
    QTest::addRow("below the view, no scroll bar") << "content" << QRect(0, 250, 60, 20) << false << true << none
                                                   << none << QRect() << "with no scroll bar that reaches it";
    // A list 200 tall cannot fit whole in a view 150 tall, so no scroll position shows all of it.
    QTest::addRow("taller than the view") << "content" << QRect(0, 20, 60, 200) << true << false << none << none
                                          << QRect() << "with no scroll bar that reaches it";

    // Covered: the control in the window below its panel, the cover over it wholly or in part.
    const QRect below(10, 155, 60, 20);
    // The cover spans y 152 to 178 and x 0 to 150, so it lies over the whole control, which runs
    // from y 155 to 175.
    const QRect over(0, 152, 150, 26);
    QTest::addRow("under a filled panel") << "window" << below << false << false << "filled panel" << "window" << over
                                          << "covered by Cover";
    // The panel sits at the window's origin, so the control's y 100 to 120 lies within the cover's
    // y 90 to 130.
    QTest::addRow("in a panel, under a filled panel over that panel")
        << "panel" << QRect(10, 100, 60, 20) << false << false << "filled panel" << "window" << QRect(0, 90, 150, 40)
        << "covered by Cover";
    QTest::addRow("under a list dropped over it")
        << "window" << below << false << false << "list" << "window" << over << "covered by Cover";
    QTest::addRow("under a panel filled by its painting")
        << "window" << below << false << false << "painted panel" << "window" << over << "covered by Cover";
    QTest::addRow("under a panel a style sheet fills")
        << "window" << below << false << false << "styled panel" << "window" << over << "covered by Cover";
    // Each of the two panels is 40 wide (see coverOver), one from x 0 to 40 and one from 40 to 80.
    // Together they span the control's x 10 to 70, but neither covers it alone.
    QTest::addRow("under two filled panels, each over a part of it")
        << "window" << below << false << false << "two filled panels" << "window" << QRect(0, 152, 80, 26)
        << "covered by Cover";
    // Lowered beneath the control, the panel lies behind it, so nothing is reported.
    QTest::addRow("under a filled panel stacked below it")
        << "window" << below << false << false << "filled panel below" << "window" << over << QString();
    QTest::addRow("under a frame that paints no background")
        << "window" << below << false << false << "frame" << "window" << over << QString();
    // As a filter panel laid over the top half of a button bar: the rest of each button is clicked.
    QTest::addRow("its top half under a filled panel")
        << "window" << below << false << false << "filled panel" << "window" << QRect(0, 140, 150, 25) << QString();
    // In the scrolling panel's content: a cover over the view moves away as the content scrolls; one in
    // the content scrolls with it.
    QTest::addRow("in the scrolling panel, under a filled panel a scroll brings it out of")
        << "content" << QRect(0, 100, 60, 20) << false << false << "filled panel" << "window"
        << QRect(160, 90, 140, 40) << QString();
    // This uses the same cover as the row before, but with the scroll bar off the control can
    // never be scrolled out from under it.
    QTest::addRow("in the scrolling panel, the panel showing no scroll bar")
        << "content" << QRect(0, 100, 60, 20) << false << true << "filled panel" << "window"
        << QRect(160, 90, 140, 40) << "covered by Cover";
    // The cover spans the scroll area's whole 150-pixel height, so no scroll position frees the
    // control.
    QTest::addRow("in the scrolling panel, under a filled panel over the whole view")
        << "content" << QRect(0, 100, 60, 20) << false << false << "filled panel" << "window"
        << QRect(160, 0, 140, 150) << "covered by Cover";
    // A cover inside the content scrolls along with the control. The reason names the cover by its
    // chain of object names from the scroll area down.
    QTest::addRow("in the scrolling panel, under a filled panel in its content")
        << "content" << QRect(0, 100, 60, 20) << false << false << "filled panel" << "content"
        << QRect(0, 90, 120, 40) << "covered by QScrollArea/qt_scrollarea_viewport/Content/Cover";
}

// What the control covers (see controlOutOfReachIsFound_data), laid over it in holder at `at`.
static void coverOver(const QString &cover, QWidget *holder, const QRect &at)
{
    // Rows with no cover pass an empty name and add nothing.
    if (cover.isEmpty())
        return;
    QWidget *made = nullptr;
    if (cover == QLatin1String("list")) {
        made = new QListWidget(holder);
    } else if (cover == QLatin1String("frame")) {
        auto *frame = new QFrame(holder);
        frame->setFrameShape(QFrame::Box);
        made = frame;
    } else if (cover == QLatin1String("styled panel")) {
        made = new QFrame(holder);
        made->setStyleSheet(QStringLiteral("background: white"));
    } else if (cover == QLatin1String("painted panel")) {
        made = new QWidget(holder);
        // This widget claims to paint all of itself with no background fill, and the test still
        // expects it to count as covering.
        made->setAttribute(Qt::WA_OpaquePaintEvent);
    } else {
        // Every other name, such as filled panel, two filled panels and filled panel below, gets a
        // panel that fills its background.
        auto *panel = new QFrame(holder);
        panel->setFrameShape(QFrame::Panel);
        panel->setAutoFillBackground(true);
        made = panel;
    }
    // The expected reasons name Cover, so every cover carries this object name.
    made->setObjectName(QStringLiteral("Cover"));
    made->setGeometry(at);
    // The cover is split into two halves. With at (0, 152, 80, 26), half is 40, so the first keeps
    // x 0 to 40 and Cover2 takes x 40 to 80.
    if (cover == QLatin1String("two filled panels")) {
        const int half = at.width() / 2;
        made->setGeometry(at.adjusted(0, 0, -half, 0));
        auto *other = new QFrame(holder);
        other->setObjectName(QStringLiteral("Cover2"));
        other->setAutoFillBackground(true);
        other->setGeometry(at.adjusted(at.width() - half, 0, 0, 0));
    }
    // Made after the control, the cover lies in front of it. Lowering it puts it behind every
    // sibling, the control included.
    if (cover.endsWith(QLatin1String(" below")))
        made->lower();
}

// One control is placed as the row says. textfit::outOfReach must then report it once with the
// expected reason, or report nothing.
void UiCoreTest::controlOutOfReachIsFound()
{
    // A window of 300 x 200 with a status bar at its foot, a panel at its left and a panel at its
    // right that scrolls a content twice its height.
    QFETCH(QString, parent);
    QFETCH(QRect, at);
    QFETCH(bool, list);
    QFETCH(bool, barOff);
    QFETCH(QString, cover);
    QFETCH(QString, coverIn);
    QFETCH(QRect, coverAt);
    QFETCH(QString, why);
    QWidget window;
    window.resize(300, 200);
    (new QStatusBar(&window))->setGeometry(0, 180, 300, 20);
    auto *panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setGeometry(0, 0, 150, 150);
    auto *scroll = new QScrollArea(&window);
    scroll->setGeometry(160, 0, 140, 150);
    scroll->setVerticalScrollBarPolicy(barOff ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("Content"));
    content->resize(120, 300);
    // Content 300 tall in a view 150 tall gives the vertical bar something to scroll.
    scroll->setWidget(content);
    // Any parent value other than panel or content puts the control straight into the window.
    QWidget *holder = parent == QLatin1String("panel") ? panel : parent == QLatin1String("content") ? content : &window;
    QWidget *control = list ? static_cast<QWidget *>(new QListWidget(holder)) : new QCheckBox(QStringLiteral("全选"), holder);
    control->setGeometry(at);
    coverOver(cover, coverIn == QLatin1String("content") ? content : &window, coverAt);
    window.show();
    // This waits until the window is exposed, so the check runs on shown widgets with their
    // settled geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList out = textfit::outOfReach(&window);
    if (why.isEmpty()) {
        QVERIFY2(out.isEmpty(), qPrintable(out.join(QLatin1Char('\n'))));
    } else {
        // The control is the only expected finding, so there must be exactly one line, and it must
        // hold the expected reason.
        QVERIFY2(out.size() == 1, qPrintable(out.join(QLatin1Char('\n'))));
        QVERIFY2(out.first().contains(why), qPrintable(out.first()));
    }
}

void UiCoreTest::captionCutIsExcusedOnlyByItsScrollBar_data()
{
    QTest::addColumn<QSize>("content"); // the size of what the panel scrolls
    QTest::addColumn<bool>("across"); // the panel may show a scroll bar across its foot
    QTest::addColumn<bool>("down"); // the panel may show a scroll bar down its side
    QTest::addColumn<QRect>("at"); // the check box, in the content
    QTest::addColumn<bool>("cut");
    // It ends at x 210 in content seen through a panel 150 wide, so its caption is cut at the
    // right.
    const QRect right(80, 10, 130, 20);
    // It runs from y 85 to 105, past the panel's height of 100, so it is cut at the foot.
    const QRect foot(0, 85, 130, 20);
    // The content is 300 wide but only 60 tall, so only the bar across is needed, and it scrolls
    // the right edge into view.
    QTest::addRow("cut at the right, a bar across") << QSize(300, 60) << true << false << right << false;
    QTest::addRow("cut at the right, a bar down only") << QSize(300, 300) << false << true << right << true;
    // The content is 130 wide and 300 tall, so only the bar down shows, and it reaches the foot.
    QTest::addRow("cut at the foot, a bar down") << QSize(130, 300) << false << true << foot << false;
    QTest::addRow("cut at the foot, a bar across only") << QSize(300, 300) << true << false << foot << true;
    // Both bars are off, so nothing can bring the foot into view.
    QTest::addRow("cut at the foot, no bar") << QSize(130, 300) << false << false << foot << true;
}

// A caption a scrolling panel's edge cuts reads whole once the panel scrolls, but only where a scroll
// bar that runs the way it is cut shows.
void UiCoreTest::captionCutIsExcusedOnlyByItsScrollBar()
{
    QFETCH(QSize, content);
    QFETCH(bool, across);
    QFETCH(bool, down);
    QFETCH(QRect, at);
    QFETCH(bool, cut);
    QWidget window;
    window.resize(400, 300);
    auto *scroll = new QScrollArea(&window);
    scroll->setGeometry(10, 10, 150, 100);
    scroll->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    auto *inside = new QWidget;
    inside->resize(content);
    scroll->setWidget(inside);
    auto *box = new QCheckBox(QStringLiteral("全部履行中合同"), inside);
    box->setObjectName(QStringLiteral("Check1"));
    box->setGeometry(at);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // These checks make sure the bars the row expects actually show before the cut is judged.
    QCOMPARE(scroll->horizontalScrollBar()->isVisible(), across);
    QCOMPARE(scroll->verticalScrollBar()->isVisible(), down);
    QStringList cuts;
    for (const textfit::CutText &c : textfit::cutControlTexts(&window, window.rect()))
        cuts << c.describe();
    if (cut) {
        QVERIFY2(cuts.size() == 1, qPrintable(cuts.join(QLatin1Char('\n'))));
        QVERIFY2(cuts.first().contains(QStringLiteral("Check1")), qPrintable(cuts.first()));
        QVERIFY2(cuts.first().contains(QStringLiteral("cut by the edge of")), qPrintable(cuts.first()));
    } else {
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
    }
}

void UiCoreTest::pointerGuardRestoresOnEveryPath()
{
    QWidget top;
    QWidget w(&top);
    // No cursor is set on the widget at the start, so the guard must leave it unset again, not
    // merely set it back to an arrow.
    QVERIFY(!w.testAttribute(Qt::WA_SetCursor));
    try {
        plat::PointerGuard guard(&w);
        QCOMPARE(w.cursor().shape(), Qt::WaitCursor);
        // The throw leaves the scope, so the guard's destructor must restore the cursor during
        // unwinding.
        throw std::runtime_error("fails mid-run");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!w.testAttribute(Qt::WA_SetCursor));

    w.setCursor(Qt::PointingHandCursor);
    {
        plat::PointerGuard guard(&w);
        // release() restores the cursor at once. The second release and the destructor after it
        // must not change the cursor again.
        guard.release();
        guard.release();
        QCOMPARE(w.cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(w.cursor().shape(), Qt::PointingHandCursor);

    {
        // Built with no widget, the guard sets the application's override cursor and clears it on
        // leaving.
        plat::PointerGuard screen;
        QVERIFY(QGuiApplication::overrideCursor());
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void UiCoreTest::pacedProgressEndsOnTheLastReport()
{
    // Drawn at most once an hour, so which reports reach the bar does not depend on the machine.
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(0);
    QList<int> drawn;
    // This records every value the bar is given from here on; the setValue(0) above comes before
    // the connection and is not recorded.
    connect(&bar, &QProgressBar::valueChanged, &bar, [&](int value) { drawn << value; });
    const auto shown = [&] { return QList<int>({ bar.minimum(), bar.maximum(), bar.value() }); };
    {
        plat::PacedProgress paced(&bar, 3600 * 1000);
        // report() returns true when it draws, and the first report is drawn.
        QVERIFY(paced.report(0, 5000, 1));
        // Values 2 to 4999 arrive within the hour and are held back.
        for (int value = 2; value < 5000; ++value)
            QVERIFY(!paced.report(0, 5000, value));
        QCOMPARE(shown(), QList<int>({ 0, 5000, 1 }));
        // The bar's end is drawn at once; a cycle starting over waits.
        QVERIFY(paced.report(0, 5000, 5000));
        // A drop back to 0 starts a new cycle and waits. The 7 then replaces it as the pending
        // value, so 0 never reaches the bar.
        QVERIFY(!paced.report(0, 5000, 0));
        QVERIFY(!paced.report(0, 5000, 7));
        QCOMPARE(shown(), QList<int>({ 0, 5000, 5000 }));
        // draw() puts the pending report on the bar at once.
        paced.draw();
        QCOMPARE(shown(), QList<int>({ 0, 5000, 7 }));
        // A new range waits like a value.
        QVERIFY(!paced.report(0, 500, 3));
        QCOMPARE(shown(), QList<int>({ 0, 5000, 7 }));
    }
    // Going, it leaves the last report on the bar.
    QCOMPARE(shown(), QList<int>({ 0, 500, 3 }));
    // Four values reached the bar: 1, 5000 and 7, then 3 from the destructor.
    QCOMPARE(drawn, QList<int>({ 1, 5000, 7, 3 }));
}

void UiCoreTest::clockIsSettable()
{
    // setToday fixes the date the Clock hands out until reset() returns it to the system date.
    plat::Clock::setToday(QDate(2024, 3, 15));
    QCOMPARE(plat::Clock::today(), QDate(2024, 3, 15));
    // currentMonth gives the year and month as six digits, four then two.
    QCOMPARE(plat::Clock::currentMonth(), QStringLiteral("202403"));
    plat::Clock::reset();
    QCOMPARE(plat::Clock::today(), QDate::currentDate());
}

void UiCoreTest::twipsConversions()
{
    // At 96 dots per inch, with 1440 twips to an inch, one pixel is 15 twips.
    plat::Twips::setDpi(96);
    QCOMPARE(plat::Twips::perPixel(), 15.0);
    QCOMPARE(plat::Twips::toPixels(1440), 96);
    QCOMPARE(plat::Twips::fromPixels(10), 150.0);
    // Each coordinate is divided by 15: 150 becomes 10, 300 becomes 20, 697.5 becomes 46.5 and 15
    // becomes 1, with fractions kept.
    QCOMPARE(plat::Twips::toPixels(QRectF(150, 300, 697.5, 15)), QRectF(10, 20, 46.5, 1));
}

void UiCoreTest::colorsKeepTheirIntegers()
{
    using namespace plat::vbcolor;
    // rgb puts red in the low byte: 0xBB x 65536 + 0xDE x 256 + 0xD3 = 12312275.
    QCOMPARE(rgb(0xD3, 0xDE, 0xBB), plat::VbColor(12312275));
    const QColor c = toQColor(12312275);
    QCOMPARE(c, QColor(0xD3, 0xDE, 0xBB));
    QCOMPARE(fromQColor(c), plat::VbColor(12312275));
    QVERIFY(isSystem(SysWindowBackground));
    QVERIFY(!isSystem(15595254));
    // A system colour resolves through the application palette, here to its Base colour.
    QCOMPARE(toQColor(SysWindowBackground), QApplication::palette().color(QPalette::Base));
}

void UiCoreTest::ansiTextFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("综合月报表.INI"));
    // A file that does not exist yet reads as no value, not as an empty list.
    QVERIFY(!plat::TextFileAnsi::readLines(path).has_value());
    QVERIFY(plat::TextFileAnsi::writeLines(path, { QStringLiteral(" 统01-1表 "), QString() }));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each line, the empty one too, is written in GBK and ends with CR LF.
    QCOMPARE(bytes, plat::TextFileAnsi::toGbk(QStringLiteral(" 统01-1表 ")) + "\r\n\r\n");
    // The text holds six ASCII characters and two Chinese ones. That is 10 bytes in GBK plus 4 for
    // the line ends, 14 in all, under the 12 + 4 = 16 bytes UTF-8 would take.
    QVERIFY(bytes.size() < QStringLiteral(" 统01-1表 ").toUtf8().size() + 4); // GBK, not UTF-8
    const auto lines = plat::TextFileAnsi::readLines(path);
    QVERIFY(lines.has_value());
    // The leading and trailing spaces and the final empty line come back unchanged.
    QCOMPARE(*lines, QStringList({ QStringLiteral(" 统01-1表 "), QString() }));
}

void UiCoreTest::programFileJoinsOnce()
{
    // With or without a trailing slash on the folder, exactly one slash joins it to the file name.
    plat::AppInfo::setProgramDir(QStringLiteral("/opt/orv/"));
    QCOMPARE(plat::AppInfo::programFile(QStringLiteral("MDI.BMP")), QStringLiteral("/opt/orv/MDI.BMP"));
    plat::AppInfo::setProgramDir(QStringLiteral("/opt/orv"));
    QCOMPARE(plat::AppInfo::programFile(QStringLiteral("MDI.BMP")), QStringLiteral("/opt/orv/MDI.BMP"));
    plat::AppInfo::setProgramDir(QString());
    // The first argument, the program's name, is dropped, and the rest are joined by spaces, with
    // the comma inside an argument kept.
    QCOMPARE(plat::AppInfo::commandLineText({ QStringLiteral("Orvandel"), QStringLiteral("a,b"), QStringLiteral("c") }),
             QStringLiteral("a,b c"));
}

QTEST_MAIN(UiCoreTest)
#include "tst_uicore.moc"
