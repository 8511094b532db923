/*
 * Runs the monthly combined report in one window. `buildControls` lays every control out in twips,
 * `Form_Load` fills the office list, charge-item tree and saved table numbers, and `Form_Resize`
 * and the two switch labels rearrange the grid around the left panel and the lower condition
 * frame. `conditionInput` reads the condition controls into a snapshot that `checkConditions`
 * turns into `m_lists`, from which the row-list and bill statements are built. `Command1_Click`
 * fills the report grid with one row per entry and hands it to a `MonthlyFigureEngine` kept in
 * `m_run`; the drill-down button and the workbook request later read that engine's context. While
 * a run or drill-down is under way `m_running` is set, the switches ignore clicks, and closing
 * waits for it to end.
 */
#include "reports/monthly/frm综合月报表B.h"

#include "reports/monthly/DrillDownList.h"
#include "reports/monthly/DrillDownStatements.h"
#include "reports/monthly/EngineFeedback.h"
#include "reports/monthly/MonthlyFigureEngine.h"
#include "reports/monthly/MonthlyReportHeader.h"
#include "reports/monthly/MonthlyStatements.h"
#include "reports/monthly/MonthlyTotalRow.h"
#include "reports/monthly/ReportNumberFile.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/tree/TreeNode.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/CheckBox.h"
#include "platform/core/Clock.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/OptionGroup.h"
#include "platform/ui/PacedProgress.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/RunGuard.h"
#include "platform/ui/Shell.h"
#include "platform/ui/StatusPanels.h"
#include "platform/core/Twips.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/ui/VbColor.h"
#include "platform/core/VbFormat.h"
#include "services/ChargeItemTree.h"
#include "services/DepartmentOffices.h"
#include "services/OfferColumnsToExcel.h"
#include "services/PanelFocus.h"
#include "services/ToggleConditionPanel.h"
#include "services/TreeSelection.h"
#include "services/WindowServices.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using plat::TwipsPlacer;

namespace {

// Client size the controls are designed against, in twips; `Form_Resize` then lays out against the
// window's real size.
constexpr double DesignWidth = 11400;
constexpr double DesignHeight = 9495;
constexpr double StripWidth = 315; // Picture3
constexpr double PanelWidth = 3675; // Picture6
constexpr double BarHeight = 585; // Picture5
constexpr double StatusHeight = 285; // StatusBar1
// Top of the report grid, of the detail panel and of the building picker, leaving room above for
// the report title.
constexpr double GridTop = 450;
constexpr double LowerFrameHeight = 2955; // Frame7
// `Form_Resize` later sizes the office list from its actual top, so moving it here also moves the
// bottom of its computed height.
constexpr double OfficeListTop = 300; // Combo1 within Frame5
const QString Title = QStringLiteral("综合月报表");

// Gives the widget an object name and hands it back, so each control is created, named and
// assigned in one expression.
template <class T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// Builds the name of one element of an indexed control set, e.g. `element("Option1", 2)` gives
// "Option1(2)", so each element has its own object name.
QString element(const char *name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

// All positions and sizes in this file are twips, converted to pixels by `TwipsPlacer`.
void place(QWidget *w, double left, double top, double width, double height)
{
    TwipsPlacer::setGeometryTwips(w, left, top, width, height);
}

// A captioned frame: the caption sits on its border.
QGroupBox *groupFrame(QWidget *parent, const QString &name, const QString &caption)
{
    return named(new QGroupBox(caption, parent), name);
}

// Labels share one height of 255 twips; only position and width vary.
QLabel *label(QWidget *parent, const QString &name, const QString &text, double left, double top, double width)
{
    auto *l = named(new QLabel(text, parent), name);
    place(l, left, top, width, 255);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, double left, double top,
    double width = 900, double height = 375)
{
    auto *b = named(new QPushButton(text, parent), name);
    place(b, left, top, width, height);
    return b;
}

// The button joins its group before it is placed, so the group's one-of-many choice covers it from
// the start; every option is 270 twips high.
plat::OptionButton *option(QWidget *parent, const QString &name, const QString &text, plat::OptionGroup *group,
    double left, double top, double width)
{
    auto *o = named(new plat::OptionButton(text, parent), name);
    group->add(o);
    place(o, left, top, width, 270);
    return o;
}

plat::CheckBox *checkBox(
    QWidget *parent, const QString &name, const QString &text, double left, double top, double width)
{
    auto *c = named(new plat::CheckBox(text, parent), name);
    place(c, left, top, width, 270);
    return c;
}

// A caption-less option button laid on a frame's title (both in one parent): the title's text gets as
// many leading blanks as take it past the button's circle in the frame's font.
void clearTitleOfCircle(QGroupBox *frame, const QAbstractButton *mark)
{
    QStyleOptionButton button;
    button.initFrom(mark);
    const QRect circle = mark->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &button, mark);
    // Right edge of the circle in the frame's coordinates: the button's x plus the circle's right
    // within it, minus the frame's x. This is valid only because both widgets share one parent.
    const int circleRight = mark->x() + circle.right() - frame->x();
    QStyleOptionGroupBox box;
    box.initFrom(frame);
    // The title is trimmed first, so captions that already start with blanks (as the two range
    // frames do) get only the computed count, and the label's left is measured for the bare text.
    box.text = frame->title().trimmed();
    box.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const int titleLeft
        = frame->style()->subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxLabel, frame).left();
    // The blank's width is clamped to at least one pixel, so the division below can never divide
    // by zero.
    const int blank = std::max(1, frame->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    // A pixel clear of the circle's edge; at least one blank.
    const int room = circleRight + 2 - titleLeft;
    // Rounds up: with 17 pixels of room and 6-pixel blanks, (17 + 5) / 6 gives 3 blanks, i.e. 18
    // pixels, which clears the circle.
    const int blanks = std::max(1, (room + blank - 1) / blank);
    frame->setTitle(QString(blanks, QLatin1Char(' ')) + box.text);
}

// The switches' look: grey back, dark green text.
void switchLook(QLabel *l)
{
    // Without automatic fill the label would not paint the palette's `Window` colour as its
    // background.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(215, 215, 215));
    p.setColor(QPalette::WindowText, QColor(93, 110, 93));
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setCursor(Qt::PointingHandCursor);
}

// A handler's error box: the number and the handler's name; the pointer is back by then.
template <class Fn> void trapped(const char *handler, Fn &&fn)
{
    try {
        fn();
    } catch (const plat::PlatformError &e) {
        ShowErrorMessage(e.number(), QString::fromUtf8(handler), QString());
    } catch (const std::exception &) {
        ShowErrorMessage(plat::err::InvalidProperty, QString::fromUtf8(handler), QString());
    }
}

// The run's feedback: status panel 2, the progress bar and the window's guarded message loop. The
// engine reports every bill; the bar is drawn at most every few tens of milliseconds, before the
// message loop runs and when the run or list ends, so a wide window does not make a run slower.
class WindowFeedback final : public monthly::EngineFeedback
{
public:
    WindowFeedback(plat::StatusPanels *status, QProgressBar *progress, std::function<bool()> breathe)
        : m_status(status)
        , m_progress(progress)
        , m_breathe(std::move(breathe))
    {
    }

    void status(const QString &text) override { m_status->setPanelText(2, text); }
    void progress(int minimum, int maximum, int value) override { m_progress.report(minimum, maximum, value); }
    // Draws the paced bar before yielding, so the latest value is on screen while events run. The
    // result is the window's `breathe()`: false once the window is gone or is closing after the
    // run.
    bool breathe() override
    {
        m_progress.draw();
        return m_breathe();
    }
    // Puts the last value reported on the bar.
    void drawProgress() { m_progress.draw(); }

private:
    plat::StatusPanels *m_status;
    // Keeps the last value reported and draws it only when `draw` is called, which is how
    // `progress` stays cheap when called for every bill.
    plat::PacedProgress m_progress;
    std::function<bool()> m_breathe;
};

// Shows the error number, a blank and the description in a critical box titled with the program's
// name.
void showNumbered(const plat::PlatformError &e)
{
    plat::MsgBox::show(
        QString::number(e.number()) + QLatin1Char(' ') + e.description(), plat::mb::Critical, plat::AppInfo::exeName());
}

} // namespace

// One run's feedback and engine. The engine is built from the feedback, and members are destroyed
// in reverse order, so the engine always goes before the feedback it was given.
struct frm综合月报表BRun
{
    std::unique_ptr<WindowFeedback> feedback;
    std::unique_ptr<monthly::MonthlyFigureEngine> engine;
};

// Builds and wires the controls, then sizes the client area; the data is loaded later by
// `Form_Load`, not here.
frm综合月报表B::frm综合月报表B(QWidget *parent)
    : plat::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frm综合月报表B"));
    setWindowTitle(Title);
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    buildControls();
    wireHandlers();
    setClientSizeTwips(DesignWidth, DesignHeight);
}

frm综合月报表B::~frm综合月报表B() = default;

QSizeF frm综合月报表B::designSize() { return { DesignWidth, DesignHeight }; }

// The report grid's cell store; the header, the rows, the figures and the drill-down all read and
// write the report through it.
plat::GridStore &frm综合月报表B::reportGrid() { return MSFlexGrid1->store(); }

void frm综合月报表B::buildControls()
{
    // Left strip with the left panel's switch.
    Picture3 = named(new QFrame(this), QStringLiteral("Picture3"));
    Shape1 = named(new QFrame(Picture3), QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    // One character a line: the four lines need 930 twips (825 would cut the first and the last).
    place(Shape1, 30, 1470, 255, 990);
    Label6 = named(new QLabel(QStringLiteral("隐藏条件"), Picture3), QStringLiteral("Label6"));
    switchLook(Label6);
    place(Label6, 60, 1500, 195, 930);

    // Left condition panel: offices over charge items.
    Picture6 = named(new QWidget(this), QStringLiteral("Picture6"));
    // The panel's height leaves the bottom bar and the status bar below it free.
    place(Picture6, StripWidth, 0, PanelWidth, DesignHeight - StatusHeight - BarHeight);
    // `Form_Resize` shows the panel on each layout, so it appears only once the window is laid
    // out.
    Picture6->hide();
    Frame5 = groupFrame(Picture6, QStringLiteral("Frame5"), QStringLiteral("请选择区域"));
    place(Frame5, 30, 40, 3600, 4000);
    Check3 = checkBox(Frame5, QStringLiteral("Check3"), QStringLiteral("全部"), 2700, 0, 800);
    Combo1 = named(new plat::ListBox(Frame5), QStringLiteral("Combo1"));
    Combo1->setMultiSelect(true);
    place(Combo1, 60, OfficeListTop, 3480, 3600);
    Frame4 = groupFrame(Picture6, QStringLiteral("Frame4"), QStringLiteral("请选择收费项目"));
    place(Frame4, 30, 4100, 3600, 4000);
    Check6 = checkBox(Frame4, QStringLiteral("Check6"), QStringLiteral("全部"), 2700, 0, 800);
    TreeView2 = named(new plat::CheckTree(Frame4), QStringLiteral("TreeView2"));
    TreeView2->setCheckBoxes(true);
    plat::ImageList ImageList1;
    // Image index 1 marks charge items and 2 categories, as the tree loader expects.
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_FileIcon)); // 1: charge item
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_DirIcon)); // 2: category
    TreeView2->setImageList(ImageList1);
    place(TreeView2, 60, 250, 3480, 3700);

    // Report title and grid.
    Label1[0] = named(new QLabel(QStringLiteral("请选择管理处（小区）"), this), element("Label1", 0));
    QFont titleFont = plat::Fonts::font(QStringLiteral("黑体"), 10.5);
    titleFont.setUnderline(true);
    Label1[0]->setFont(titleFont);
    Label1[0]->setAlignment(Qt::AlignCenter);
    place(Label1[0], StripWidth + PanelWidth, 90, 4000, 300);
    MSFlexGrid1 = named(new plat::GridWidget(this), QStringLiteral("MSFlexGrid1"));
    // The font is set on the store as well as the widget, because header layout and column fitting
    // measure text with the store's font.
    MSFlexGrid1->setFont(font());
    MSFlexGrid1->store().setFont(font());
    place(MSFlexGrid1, StripWidth + PanelWidth, GridTop, DesignWidth - StripWidth - PanelWidth, 7000);
    Command10 = named(new QPushButton(this), QStringLiteral("Command10"));
    // Drill-down button, placed later over the clicked detail cell; only its width is fixed here,
    // its height follows the cell.
    place(Command10, 0, 0, monthly::DrillButtonWidth, 225);
    QPixmap mark(9, 18);
    mark.fill(QColor(121, 75, 0));
    // Its icon is a plain 9 × 18 pixel block in one colour, sized to the pixmap so it is not
    // scaled.
    Command10->setIcon(QIcon(mark));
    Command10->setIconSize(mark.size());
    Command10->hide();

    // Detail panel, dragged with the mouse.
    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setAutoFillBackground(true);
    place(Picture1, StripWidth + PanelWidth, GridTop, DesignWidth - StripWidth - PanelWidth, 5000);
    Label1[1] = label(Picture1, element("Label1", 1), QStringLiteral("统计详细信息"), 60, 80, 2000);
    Option5Group = new plat::OptionGroup(this);
    Option5[0] = option(Picture1, element("Option5", 0), QStringLiteral("按年月排序"), Option5Group, 2300, 60, 1400);
    Option5[1] = option(Picture1, element("Option5", 1), QStringLiteral("按项目排序"), Option5Group, 3750, 60, 1400);
    // Sorting by item is the default; `Command10_Click` reads the first option as "by month".
    Option5[1]->setValue(true);
    Command11 = button(Picture1, QStringLiteral("Command11"), QStringLiteral("输出Excel"), 5300, 30, 1000, 360);
    Command12 = button(Picture1, QStringLiteral("Command12"), QStringLiteral("关闭"), 6350, 30, 900, 360);
    MSFlexGrid2 = named(new plat::GridWidget(Picture1), QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setFont(font());
    MSFlexGrid2->store().setFont(font());
    place(MSFlexGrid2, 50, 450, DesignWidth - StripWidth - PanelWidth - 100, 5000 - 550);
    // The window filters this panel's mouse events to drag it around.
    Picture1->installEventFilter(this);
    Picture1->hide();

    // Excel frame.
    Frame3 = groupFrame(this, QStringLiteral("Frame3"), QStringLiteral("输出至Excel"));
    Frame3->setAutoFillBackground(true);
    // A first position only: `Command13_Click` centres the frame over the grid each time it is
    // opened.
    place(Frame3, 4500, 2500, 5400, 2400);
    Label1[3] = label(Frame3, element("Label1", 3), QStringLiteral("输出Excel路径文件名"), 120, 300, 2200);
    Text2 = named(new QLineEdit(Frame3), QStringLiteral("Text2"));
    place(Text2, 120, 600, 4200, 300);
    Command3 = button(Frame3, QStringLiteral("Command3"), QStringLiteral("浏览"), 4400, 570, 850, 360);
    Label1[4] = label(Frame3, element("Label1", 4), QStringLiteral("用户名（标题）"), 120, 1000, 2200);
    Text3[0] = named(new QLineEdit(Frame3), element("Text3", 0));
    place(Text3[0], 120, 1300, 5100, 300);
    Check1 = checkBox(Frame3, QStringLiteral("Check1"), QStringLiteral("启动Excel"), 120, 1850, 1400);
    Command8 = button(Frame3, QStringLiteral("Command8"), QStringLiteral("确定"), 3000, 1800, 1000);
    Command7 = button(Frame3, QStringLiteral("Command7"), QStringLiteral("取消"), 4150, 1800, 1000);
    Frame3->hide();

    // Lower condition frame.
    Frame7 = named(new QFrame(this), QStringLiteral("Frame7"));
    Frame7->setFrameShape(QFrame::Box);
    Frame7->setAutoFillBackground(true);
    place(Frame7, StripWidth + PanelWidth, DesignHeight - StatusHeight - BarHeight - LowerFrameHeight,
        DesignWidth - StripWidth - PanelWidth, LowerFrameHeight);
    Label1[2] = label(Frame7, element("Label1", 2), QStringLiteral("统计年月"), 120, 180, 840);
    Text1 = named(new QLineEdit(Frame7), QStringLiteral("Text1"));
    // Six characters, the yyyyMM form `Form_Load` writes into it.
    Text1->setMaxLength(6);
    place(Text1, 960, 120, 900, 300);

    Frame10 = named(new QFrame(Frame7), QStringLiteral("Frame10"));
    place(Frame10, 2000, 30, 5350, 510);
    Label1[5] = label(Frame10, element("Label1", 5), QStringLiteral("应收表编号"), 60, 150, 900);
    // The same defaults as `ReportNumbers`; `Form_Load` passes both boxes' texts as the defaults
    // the file may override.
    Text3[1] = named(new QLineEdit(QStringLiteral("统01-1表"), Frame10), element("Text3", 1));
    place(Text3[1], 960, 90, 1000, 300);
    Label1[6] = label(Frame10, element("Label1", 6), QStringLiteral("实收表编号"), 2040, 150, 900);
    Text3[2] = named(new QLineEdit(QStringLiteral("统01-2表"), Frame10), element("Text3", 2));
    place(Text3[2], 2940, 90, 1000, 300);
    Command2 = button(Frame10, QStringLiteral("Command2"), QStringLiteral("保存编号"), 4020, 60, 1000, 360);

    // The leading blanks of this caption are replaced by `clearTitleOfCircle` once the kind button
    // is laid on the border.
    Frame1 = groupFrame(Frame7, QStringLiteral("Frame1"), QStringLiteral("   日常收费统计范围设置"));
    place(Frame1, 60, 600, 3000, 2280);
    Option1Group = new plat::OptionGroup(this);
    const char *const groupings[]
        = { "按管理处(小区)统计", "按街坊(业委会)统计", "按楼(门牌号)统计", "按单元(室)统计" };
    // The option index is the grouping: `conditionInput` casts it to `Grouping`, and `headerMode`,
    // `groupingCaption` and `enableBuildingChoice` index their tables by it, so the order must
    // stay the same in all of them.
    for (int i = 0; i < 4; ++i)
        Option1[size_t(i)] = option(
            Frame1, element("Option1", i), QString::fromUtf8(groupings[i]), Option1Group, 100, 260 + i * 300, 2800);
    Picture2 = named(new QFrame(Frame1), QStringLiteral("Picture2"));
    Picture2->setFrameShape(QFrame::Box);
    place(Picture2, 60, 1480, 2900, 330);
    Option6Group = new plat::OptionGroup(this);
    // Each option as wide as its caption needs, with a few pixels before the next one's circle.
    const char *const splits[] = { "按管理处", "按性质", "按项目" };
    // Each left is the previous left plus its width plus a gap, e.g. 30 + 1035 = 1065, and the
    // next starts at 1125 (60 twips later); 1125 + 855 = 1980, next at 2025.
    const double splitLefts[] = { 30, 1125, 2025 };
    const double splitWidths[] = { 1035, 855, 840 };
    for (int i = 0; i < 3; ++i)
        Option6[size_t(i)] = option(Picture2, element("Option6", i), QString::fromUtf8(splits[i]), Option6Group,
            splitLefts[i], 30, splitWidths[i]);
    Option6[0]->setValue(true);
    // Shown only while grouping by office (`Option1_Click` with index 0).
    Picture2->hide();
    Check4 = checkBox(Frame1, QStringLiteral("Check4"), QStringLiteral("有选择统计"), 100, 1900, 1300);
    Command5 = button(Frame1, QStringLiteral("Command5"), QStringLiteral("门牌号/室选择"), 1450, 1850, 1450, 360);
    // An empty tag means no building or room has been picked since the grouping last changed.
    // `Command5_Click` then clears old selections, and `TreeView1_NodeCheck` sets it to "OK".
    Command5->setProperty("Tag", QString());

    Frame8 = groupFrame(Frame7, QStringLiteral("Frame8"), QStringLiteral("   停车收费统计范围设置"));
    place(Frame8, 3120, 600, 2700, 2280);
    // The parking frame stays disabled until the parking kind is chosen in `Option3_Click`.
    Frame8->setEnabled(false);
    Option4Group = new plat::OptionGroup(this);
    Option4[0]
        = option(Frame8, element("Option4", 0), QStringLiteral("按管理处(小区)统计"), Option4Group, 100, 260, 2500);
    Option4[1] = option(Frame8, element("Option4", 1), QStringLiteral("按小区车库统计"), Option4Group, 100, 560, 1590);
    Option4[2]
        = option(Frame8, element("Option4", 2), QStringLiteral("按车主及车位产权人统计"), Option4Group, 100, 860, 2500);
    Option4[0]->setValue(true);
    Command9 = button(Frame8, QStringLiteral("Command9"), QStringLiteral("选择车库"), 1700, 530, 900, 330);
    // Only choosing "by owner" (`Option4_Click` with index 2) enables the garage choice.
    Command9->setEnabled(false);
    Frame9 = groupFrame(Frame8, QStringLiteral("Frame9"), QStringLiteral("统计方式"));
    place(Frame9, 60, 1180, 2580, 1050);
    Option2Group = new plat::OptionGroup(this);
    const char *const whose[] = { "按车位业主和租用户统计", "按车位业主统计", "按租用户统计" };
    // The option index becomes `ParkingBills` in `conditionInput`, so this order matches that
    // enumeration.
    for (int i = 0; i < 3; ++i)
        Option2[size_t(i)]
            = option(Frame9, element("Option2", i), QString::fromUtf8(whose[i]), Option2Group, 80, 230 + i * 260, 2450);
    Option2[0]->setValue(true);

    // The kind buttons sit on the range frames' captions.
    Option3Group = new plat::OptionGroup(this);
    // Each kind button sits just left of its frame's edge (45 against 60, 3105 against 3120) and
    // is raised above the frame, so its circle sits on the frame's caption line.
    Option3[0] = option(Frame7, element("Option3", 0), QString(), Option3Group, 45, 600, 225);
    Option3[1] = option(Frame7, element("Option3", 1), QString(), Option3Group, 3105, 600, 225);
    Option3[0]->setValue(true);
    Option3[0]->raise();
    Option3[1]->raise();
    // This must run after both the frame and the button have their final positions, since it
    // measures from them.
    clearTitleOfCircle(Frame1, Option3[0]);
    clearTitleOfCircle(Frame8, Option3[1]);

    List3 = named(new plat::ListBox(Frame7), QStringLiteral("List3"));
    List3->setMultiSelect(true);
    // Hidden until `Command9_Click` opens it; Check5 ticks all of its rows.
    place(List3, 5880, 600, 1500, 1900);
    List3->hide();
    Check5 = checkBox(Frame7, QStringLiteral("Check5"), QStringLiteral("全部"), 5880, 2540, 900);
    Check5->hide();
    Frame7->hide();

    // Building picker.
    Frame2 = groupFrame(this, QStringLiteral("Frame2"), QStringLiteral("门牌号选择"));
    Frame2->setAutoFillBackground(true);
    // Holds "2" while the picker shows the building list and "3" while it shows the room tree;
    // `Check8_Click` reads it to know what to tick.
    Frame2->setProperty("Tag", QString());
    place(Frame2, StripWidth + PanelWidth, GridTop, 3750, 7095);
    Check8 = checkBox(Frame2, QStringLiteral("Check8"), QStringLiteral("全部"), 120, 250, 800);
    List2 = named(new plat::ListBox(Frame2), QStringLiteral("List2"));
    List2->setMultiSelect(true);
    place(List2, 60, 560, 3630, 5900);
    // The list and the tree share one rectangle; `Command5_Click` raises the one the current
    // grouping uses.
    TreeView1 = named(new plat::CheckTree(Frame2), QStringLiteral("TreeView1"));
    TreeView1->setCheckBoxes(true);
    place(TreeView1, 60, 560, 3630, 5900);
    Command6[0] = button(Frame2, element("Command6", 0), QStringLiteral("确定"), 1200, 6560, 1000);
    Command6[1] = button(Frame2, element("Command6", 1), QStringLiteral("取消"), 2400, 6560, 1000);
    Frame2->hide();

    // Bottom bar.
    Picture5 = named(new QFrame(this), QStringLiteral("Picture5"));
    Shape2 = named(new QFrame(Picture5), QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::Box);
    place(Shape2, 30, 40, 1560, 400);
    Label2 = named(new QLabel(QStringLiteral("显示选择条件"), Picture5), QStringLiteral("Label2"));
    switchLook(Label2);
    place(Label2, 60, 70, 1500, 340);
    Command1 = button(Picture5, QStringLiteral("Command1"), QStringLiteral("统计"), 8300, 40);
    Command13 = button(Picture5, QStringLiteral("Command13"), QStringLiteral("输出"), 9300, 40);
    Command4 = button(Picture5, QStringLiteral("Command4"), QStringLiteral("退出"), 10300, 40);
    ProgressBar1 = named(new QProgressBar(Picture5), QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    // The bar spans the full design width under the buttons, and `Form_Resize` stretches it to the
    // window.
    place(ProgressBar1, 0, 480, DesignWidth, 145);

    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    // Four panels: a fixed one, a stretching text panel that receives the run's status text, then
    // the date and the time.
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 1500);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Date, QString(), 1400);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Time, QString(), 1000);

    // Design state of the conditions: daily charges by building, every run control enabled.
    Option1[2]->setValue(true);
}

void frm综合月报表B::wireHandlers()
{
    // The switches are labels, so their clicks are taken from mouse releases in `eventFilter`.
    Label2->installEventFilter(this);
    Label6->installEventFilter(this);
    // Keys typed after a panel hides must not go on into its boxes (the numbers reach the workbook).
    MoveFocusOffHiddenPanels({ Picture6, Frame7, Frame2, Frame3, Picture1 });

    connect(Combo1, &plat::ListBox::vbClick, this, [this] { Combo1_Click(); });
    connect(Check3, &plat::CheckBox::vbClick, this, [this] { trapped("Check3_Click", [this] { Check3_Click(); }); });
    connect(Check6, &plat::CheckBox::vbClick, this, [this] { trapped("Check6_Click", [this] { Check6_Click(); }); });
    connect(TreeView2, &plat::CheckTree::nodeCheck, this, [this](const plat::TreeNode &node) {
        trapped("TreeView2_NodeCheck", [this, node] { TreeView2_NodeCheck(node); });
    });
    for (int i = 0; i < 2; ++i)
        connect(Option3[size_t(i)], &plat::OptionButton::vbClick, this,
            [this, i] { trapped("Option3_Click", [this, i] { Option3_Click(i); }); });
    for (int i = 0; i < 4; ++i)
        connect(Option1[size_t(i)], &plat::OptionButton::vbClick, this,
            [this, i] { trapped("Option1_Click", [this, i] { Option1_Click(i); }); });
    for (int i = 0; i < 3; ++i)
        connect(Option4[size_t(i)], &plat::OptionButton::vbClick, this, [this, i] { Option4_Click(i); });
    connect(Check4, &plat::CheckBox::vbClick, this, [this] { trapped("Check4_Click", [this] { Check4_Click(); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { trapped("Command5_Click", [this] { Command5_Click(); }); });
    connect(Check8, &plat::CheckBox::vbClick, this, [this] { trapped("Check8_Click", [this] { Check8_Click(); }); });
    connect(TreeView1, &plat::CheckTree::nodeCheck, this, [this](const plat::TreeNode &node) {
        trapped("TreeView1_NodeCheck", [this, node] { TreeView1_NodeCheck(node); });
    });
    connect(TreeView1, &plat::CheckTree::nodeExpand, this,
        [this](const plat::TreeNode &node) { trapped("TreeView1_Expand", [this, node] { TreeView1_Expand(node); }); });
    for (int i = 0; i < 2; ++i)
        connect(Command6[size_t(i)], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
    connect(Command9, &QPushButton::clicked, this, [this] { trapped("Command9_Click", [this] { Command9_Click(); }); });
    connect(Check5, &plat::CheckBox::vbClick, this, [this] { trapped("Check5_Click", [this] { Check5_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // A click may place the drill button, and any scroll hides it, because the button does not
    // scroll with the cells.
    connect(MSFlexGrid1, &plat::GridWidget::clicked, this, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid1, &plat::GridWidget::scrolled, this, [this] { MSFlexGrid1_Scroll(); });
    // The button is laid on a cell but is not part of the grid: when the grid moves or is resized under
    // it (the switches, any resize of the window) or its columns change width, it would stand over
    // another cell than the one it lists.
    MSFlexGrid1->installEventFilter(this);
    connect(&reportGrid(), &plat::GridStore::changed, this, [this] { hideDrillButtonOffItsCell(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(MSFlexGrid2, &plat::GridWidget::clicked, this, [this] { MSFlexGrid2_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// ---------------------------------------------------------------- opening, layout, closing

void frm综合月报表B::Form_Load()
{
    try {
        Combo1->clear();
        const QStringList offices
            = LoadDepartmentOffices(OfficeKind::Commercial, db::CurrentLogin().DepartmentCode, false);
        for (const QString &office : offices)
            Combo1->addItem(office);
        LoadChargeItemTree(*TreeView2);
        // Lays out the office-grouping header before any run, so the grid has a header on opening.
        BT(QStringLiteral("按小区统计"));
        // Three rows are the header; `MSFlexGrid1_Click` treats a three-row grid as holding no
        // report.
        reportGrid().setRows(3);
        Text1->setText(plat::Clock::today().toString(QStringLiteral("yyyyMM")));
        Text3[0]->setText(QString());
        Label1[0]->setText(Title);
        // Starts from the boxes' current texts, so a missing file or line leaves that box's
        // default as it is.
        const monthly::ReportNumbers numbers = monthly::ReportNumberFile::read(
            monthly::ReportNumberFile::path(), { Text3[1]->text(), Text3[2]->text() });
        Text3[1]->setText(numbers.receivables);
        Text3[2]->setText(numbers.collections);
    } catch (const plat::PlatformError &e) {
        ShowErrorMessage(e.number(), QStringLiteral("Form_Load"), QString());
    }
    // The first layout, as the window is shown.
    Form_Resize();
}

// Widths are read from the widgets, so the layout follows whatever width the strip and the panel
// actually got.
double frm综合月报表B::LS() const { return TwipsPlacer::width(Picture3); }
double frm综合月报表B::LP() const { return TwipsPlacer::width(Picture6); }

void frm综合月报表B::Form_Resize()
{
    const double W = scaleWidth();
    const double H = scaleHeight();
    const double SB = StatusHeight;
    const double BB = BarHeight;
    // The docked strips follow the window first.
    place(StatusBar1, 0, H - SB, W, SB);
    place(Picture5, 0, H - SB - BB, W, BB);
    place(Picture3, 0, 0, StripWidth, H - SB - BB);

    // Each step on its own: a refused size skips that step only.
    TwipsPlacer::setTop(Frame5, TwipsPlacer::top(Picture6) + 40);
    TwipsPlacer::setHeight(Frame5, (H - SB - BB) / 2);
    TwipsPlacer::setHeight(Combo1, TwipsPlacer::height(Frame5) - TwipsPlacer::top(Combo1) - 50);
    TwipsPlacer::setTop(Frame4, H - SB - BB - TwipsPlacer::height(Frame5) + 100);
    TwipsPlacer::setHeight(Frame4, H - SB - BB - TwipsPlacer::height(Frame5) - 100);
    TwipsPlacer::setHeight(TreeView2, TwipsPlacer::height(Frame4) - 300);
    TwipsPlacer::setTop(Picture6, 0);
    // The lower frame is realigned only when the panel's new height was accepted.
    if (TwipsPlacer::setHeight(Picture6, H - BB - SB))
        Picture6_Resize();
    TwipsPlacer::setLeft(Picture6, TwipsPlacer::left(Picture3) + LS());
    // Each resize shows the left panel and hides the lower frame, whatever the switches showed
    // before.
    Picture6->show();
    TwipsPlacer::setLeft(Frame7, 0 + LS());
    Frame7->hide();
    TwipsPlacer::setLeft(ProgressBar1, 0);
    TwipsPlacer::setWidth(ProgressBar1, W);
    TwipsPlacer::setHeight(ProgressBar1, 145);
    TwipsPlacer::setLeft(MSFlexGrid1, LP() + LS());
    TwipsPlacer::setWidth(MSFlexGrid1, W - LS() - LP());
    // The grid fills the free height except 400 twips at the top for the report title.
    TwipsPlacer::setHeight(MSFlexGrid1, H - SB - BB - 400);
    TwipsPlacer::setLeft(Label1[0],
        TwipsPlacer::left(MSFlexGrid1) + (TwipsPlacer::width(MSFlexGrid1) - TwipsPlacer::width(Label1[0])) / 2);
    TwipsPlacer::setLeft(Picture1, TwipsPlacer::left(MSFlexGrid1));
    TwipsPlacer::setWidth(Picture1, TwipsPlacer::width(MSFlexGrid1));
}

void frm综合月报表B::Picture6_Resize()
{
    const double W = scaleWidth();
    // Places the lower frame right of the left panel when the panel shows, otherwise right of the
    // strip, spanning the rest of the width.
    if (!Picture6->isHidden()) {
        TwipsPlacer::setLeft(Frame7, LS() + LP());
        TwipsPlacer::setWidth(Frame7, W - LS() - LP());
    } else {
        TwipsPlacer::setLeft(Frame7, LS());
        TwipsPlacer::setWidth(Frame7, W - LS());
    }
}

void frm综合月报表B::Label2_Click()
{
    const double W = scaleWidth();
    const double H = scaleHeight();
    // Height between the window's top and the bottom bar.
    const double free = H - StatusHeight - BarHeight;
    // Shown where it stands in the stack, not brought forward: the detail panel or the Excel frame the
    // window brought to the front stays over it.
    ToggleConditionPanelByVisibility(*Label2, *Frame7, [&](bool shown) {
        if (shown) {
            const bool panel = !Picture6->isHidden();
            TwipsPlacer::setLeft(Frame7, panel ? LS() + LP() : LS());
            TwipsPlacer::setWidth(Frame7, panel ? W - LS() - LP() : W - LS());
            // The frame is stacked on the bar and the grid shrinks by the frame's height: with
            // 8625 free and a 2955 frame, the frame's top is 5670 and the grid is 8625 − 2955 −
            // 400 = 5270 high.
            TwipsPlacer::setTop(Frame7, free - TwipsPlacer::height(Frame7));
            TwipsPlacer::setHeight(MSFlexGrid1, free - TwipsPlacer::height(Frame7) - 400);
        } else {
            TwipsPlacer::setHeight(MSFlexGrid1, free - 400);
        }
    });
}

void frm综合月报表B::Label6_Click()
{
    const double W = scaleWidth();
    ToggleConditionPanelByVisibility(*Label6, *Picture6, [&](bool shown) {
        if (shown) {
            // The building picker is closed whenever the left panel comes back.
            Frame2->hide();
            TwipsPlacer::setLeft(MSFlexGrid1, LP() + LS());
            TwipsPlacer::setWidth(MSFlexGrid1, W - LS() - LP());
        } else {
            TwipsPlacer::setLeft(MSFlexGrid1, LS());
            TwipsPlacer::setWidth(MSFlexGrid1, W - LS());
        }
        const double left = TwipsPlacer::left(MSFlexGrid1);
        const double width = TwipsPlacer::width(MSFlexGrid1);
        // The title, the lower frame and the detail panel follow the grid's new left and width, so
        // they keep standing over it.
        for (QWidget *w :
            { static_cast<QWidget *>(Label1[0]), static_cast<QWidget *>(Frame7), static_cast<QWidget *>(Picture1) }) {
            TwipsPlacer::setLeft(w, left);
            TwipsPlacer::setWidth(w, width);
        }
        // Re-enables the condition frames that `Command10_Click` disabled once a list was made.
        Frame4->setEnabled(true);
        Frame5->setEnabled(true);
        Frame7->setEnabled(true);
    });
}

bool frm综合月报表B::eventFilter(QObject *watched, QEvent *event)
{
    // The button is not in the grid, so any move or resize of the grid can leave it over another
    // cell.
    if (watched == MSFlexGrid1 && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Command10->hide();
    if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
        // The grid moves its current cell (and scrolls to it) after this filter; the button follows then.
        const plat::GridStore &g = reportGrid();
        // The current cell is read before the grid handles the key. The zero-delay call runs after
        // the grid has moved, so `followKeyboardMove` can tell whether the cell changed.
        QTimer::singleShot(0, this, [this, row = g.row(), col = g.col()] { followKeyboardMove(row, col); });
    }
    // A switch counts a left release inside its own rectangle as a click, and ignores every click
    // while a run or drill-down is under way.
    if ((watched == Label2 || watched == Label6) && event->type() == QEvent::MouseButtonRelease && !m_running) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton
            && static_cast<QWidget *>(watched)->rect().contains(me->position().toPoint())) {
            if (watched == Label2)
                Label2_Click();
            else
                Label6_Click();
            // The release is consumed, so the label does nothing more with it.
            return true;
        }
    }
    if (watched == Picture1) {
        auto *me = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            PanelDragging = true;
            // The press point is kept in twips inside the panel. As the panel follows the pointer,
            // the offset stays relative: pressed at 300, a move to 450 shifts the panel 150 right,
            // after which the pointer is again at 300 within it.
            DragStartX = int(std::lround(plat::Twips::fromPixels(me->position().x())));
            DragStartY = int(std::lround(plat::Twips::fromPixels(me->position().y())));
            return true;
        case QEvent::MouseMove:
            if (PanelDragging) {
                const double x = plat::Twips::fromPixels(me->position().x());
                const double y = plat::Twips::fromPixels(me->position().y());
                TwipsPlacer::setLeft(Picture1, TwipsPlacer::left(Picture1) + x - DragStartX);
                TwipsPlacer::setTop(Picture1, TwipsPlacer::top(Picture1) + y - DragStartY);
            }
            return true;
        case QEvent::MouseButtonRelease:
            // Every mouse press, move and release on the panel is consumed, so none of them
            // reaches its own frame.
            PanelDragging = false;
            return true;
        default:
            break;
        }
    }
    return plat::ReportWindow::eventFilter(watched, event);
}

void frm综合月报表B::Command4_Click() { CloseForm(); }

void frm综合月报表B::Form_Unload(bool &Cancel)
{
    if (m_running) {
        // The run or drill-down stops at its next step, then closes the window.
        closeAfterRun(Cancel);
        return;
    }
    // The bill snapshot and opening-balance scratch tables of this run; the first failure ends the drops,
    // the window closes all the same.
    const db::SqlDialect &d = db::DbConnection().dialect();
    // Scratch tables are named by prefix plus this session's run token, one drop for each prefix.
    for (const QString &prefix : { QStringLiteral("Danju"), QStringLiteral("QCB") }) {
        try {
            db::executeDirect(db::SqlText(d.dropScratchOnClose(prefix + db::RunToken())), QStringLiteral("删除临时表"));
        } catch (const plat::PlatformError &e) {
            plat::MsgBox::show(QString::number(e.number()) + QLatin1Char(' ') + e.description(), plat::mb::Critical,
                plat::AppInfo::exeName());
            break;
        }
    }
}

// ---------------------------------------------------------------- conditions

int frm综合月报表B::chosenOfficeCount() const
{
    // Number of selected office rows; `Combo1_Click` branches on none, one or many.
    int n = 0;
    for (int i = 0; i < Combo1->listCount(); ++i)
        n += Combo1->selected(i) ? 1 : 0;
    return n;
}

QString frm综合月报表B::firstChosenOffice() const
{
    QString office;
    // The loop stops at the first selected row whose code is not empty, so an empty result means
    // no office with a code is selected.
    for (int i = 0; i < Combo1->listCount() && office.isEmpty(); ++i) {
        if (Combo1->selected(i))
            office = plat::vb::codeOf(Combo1->list(i));
    }
    return office;
}

void frm综合月报表B::enableBuildingChoice(int grouping)
{
    // The index is the daily grouping. Office and neighbourhood have no building choice, by
    // building makes the picker optional behind Check4, and by room always needs the picker. Any
    // other index, such as −1 for none, leaves the controls as they are.
    switch (grouping) {
    case 0:
    case 1:
        Check4->setEnabled(false);
        Command5->setEnabled(false);
        break;
    case 2:
        Check4->setEnabled(true);
        Command5->setEnabled(Check4->value() == 1);
        break;
    case 3:
        Check4->setEnabled(false);
        Command5->setEnabled(true);
        break;
    default:
        break;
    }
}

void frm综合月报表B::Combo1_Click()
{
    Frame1->setEnabled(true);
    // Busy pointer for the handler; it is released before an error box so the box shows the normal
    // pointer.
    plat::PointerGuard pointer;
    try {
        const int n = chosenOfficeCount();
        // With no office nothing can run, so the run button and every grouping except "by office"
        // are disabled.
        if (n == 0) {
            List2->clear();
            Option1[0]->setValue(false);
            for (int i = 1; i <= 3; ++i)
                Option1[size_t(i)]->setEnabled(false);
            Check4->setEnabled(false);
            Command5->setEnabled(false);
            Option4[0]->setValue(false);
            Option4[1]->setEnabled(false);
            Option4[2]->setValue(false);
            Command1->setEnabled(false);
        } else if (n == 1) {
            // Only a single office lists its buildings; the building and room choices need exactly
            // one.
            fillBuildings(firstChosenOffice());
            for (int i = 1; i <= 3; ++i)
                Option1[size_t(i)]->setEnabled(true);
            enableBuildingChoice(Option1Group->chosenIndex());
            Option4[0]->setValue(true);
            Option4[1]->setEnabled(true);
            Option4[2]->setEnabled(true);
            Command1->setEnabled(true);
        } else {
            List2->clear();
            // With several offices only office grouping is possible, so it is forced and the
            // others disabled.
            Option1[0]->setValue(true);
            for (int i = 1; i <= 3; ++i)
                Option1[size_t(i)]->setEnabled(false);
            Check4->setEnabled(false);
            Command5->setEnabled(false);
            Option4[0]->setValue(true);
            Option4[1]->setEnabled(false);
            Option4[2]->setEnabled(false);
            Command1->setEnabled(true);
        }
    } catch (const plat::PlatformError &e) {
        pointer.release();
        ShowErrorMessage(e.number(), QStringLiteral("Combo1_Click"), QString());
    }
}

void frm综合月报表B::fillBuildings(const QString &office)
{
    List2->clear();
    TreeView1->clear();
    // The list, the tree and the set of loaded buildings are cleared together, so room loading
    // starts afresh for the new office.
    m_roomsLoaded.clear();
    db::Query q(monthly::buildingListStatement(office, db::DbConnection().dialect()), QStringLiteral("读取门牌号"));
    while (q.next()) {
        const qint64 id = q.integer(QStringLiteral("L_ID"));
        const QString dz = q.text(QStringLiteral("DZ"));
        List2->addItem(dz);
        // Each building's id is kept as item data; `conditionInput` collects it from there.
        List2->setItemData(List2->listCount() - 1, id);
        // Each root is keyed "L" plus the id, and shows an expand mark before its rooms are read,
        // so expanding or ticking it can load them on demand.
        TreeView1->forceExpandIndicator(TreeView1->addRoot(QStringLiteral("L%1").arg(id), dz));
    }
}

void frm综合月报表B::Check3_Click()
{
    SelectAllListItems(*Combo1, Check3->value());
    Frame2->hide();
    // Selecting every office means several offices, so office grouping is forced as in
    // `Combo1_Click`. Clearing the tick leaves none selected, so the run is disabled.
    if (Check3->value() == 1) {
        Option1[0]->setValue(true);
        for (int i = 1; i <= 3; ++i)
            Option1[size_t(i)]->setEnabled(false);
        Check4->setEnabled(false);
        Command1->setEnabled(true);
        Command5->setEnabled(false);
    } else {
        Command1->setEnabled(false);
        List2->clear();
        Command5->setEnabled(false);
        Option1[0]->setValue(false);
        for (int i = 1; i <= 3; ++i)
            Option1[size_t(i)]->setEnabled(false);
        Check4->setEnabled(false);
    }
}

void frm综合月报表B::Check6_Click() { SelectAllNodes(*TreeView2, Check6->value()); }

void frm综合月报表B::TreeView2_NodeCheck(const plat::TreeNode &Node)
{
    // Only nodes keyed "S" pass their tick down, and only to direct children keyed "X" — the nodes
    // `conditionInput` reads as charge items.
    if (!Node.key().startsWith(QLatin1Char('S')))
        return;
    for (plat::TreeNode child = Node.childCount() ? Node.firstChild() : plat::TreeNode(); child; child = child.next()) {
        if (child.key().startsWith(QLatin1Char('X')))
            child.setChecked(Node.checked());
    }
}

void frm综合月报表B::Option3_Click(int Index)
{
    // Choosing a kind enables only its range frame; `conditionInput` reads the second button as
    // the parking kind.
    Frame1->setEnabled(Index == 0);
    Frame8->setEnabled(Index == 1);
}

void frm综合月报表B::Option1_Click(int Index)
{
    // A new grouping forgets the last building or room choice, so the next opening of the picker
    // starts clear.
    Command5->setProperty("Tag", QString());
    Picture2->hide();
    enableBuildingChoice(Index);
    // The split options apply only to office grouping.
    if (Index == 0)
        Picture2->show();
}

void frm综合月报表B::Check4_Click() { Command5->setEnabled(Check4->value() == 1); }

void frm综合月报表B::Command5_Click()
{
    // True when nothing has been picked since the tag was last reset; old selections are then
    // cleared before the picker opens.
    const bool unchosen = Command5->property("Tag").toString().isEmpty();
    // Grouping by building picks from the flat building list, any other grouping from the room
    // tree.
    if (Option1[2]->value()) {
        if (unchosen) {
            for (int i = 0; i < List2->listCount(); ++i)
                List2->setSelected(i, false);
        }
        // Unticking runs its handler with the previous opening's mode.
        Check8->setValue(0);
        List2->raise();
        Frame2->setProperty("Tag", QStringLiteral("2"));
    } else {
        if (unchosen) {
            for (int i = 1; i <= TreeView1->count(); ++i)
                TreeView1->node(i).setSelected(false);
        }
        Check8->setValue(0);
        TreeView1->raise();
        Frame2->setProperty("Tag", QStringLiteral("3"));
    }
    // The picker opens at the lower frame's left.
    TwipsPlacer::setLeft(Frame2, TwipsPlacer::left(Frame7));
    Frame2->show();
    Frame2->raise();
}

void frm综合月报表B::LoadBuildingRooms(const QString &key)
{
    // Each building's rooms are read once. The key is added to the set only after the read
    // completes, so a failed read is tried again next time.
    if (m_roomsLoaded.contains(key))
        return;
    plat::PointerGuard pointer;
    try {
        const plat::TreeNode building = TreeView1->nodeByKey(key);
        // The key is "L" followed by the building id; `mid(1)` takes the id.
        db::Query q(monthly::buildingRoomsStatement(key.mid(1).toLongLong(), db::DbConnection().dialect()),
            QStringLiteral("读取室号"));
        while (q.next()) {
            const QString roomKey = QStringLiteral("S") + q.text(QStringLiteral("S_ID"));
            // Rooms read before a failure are already there.
            if (!TreeView1->containsKey(roomKey))
                TreeView1->addChild(building, roomKey, q.text(QStringLiteral("室")));
        }
        m_roomsLoaded.insert(key);
        // A building without rooms loses its expand mark, so it no longer offers to load anything.
        if (building.childCount() == 0)
            TreeView1->forceExpandIndicator(building, false);
    } catch (const plat::PlatformError &e) {
        pointer.release();
        ShowErrorMessage(e.number(), QStringLiteral("LoadBuildingRooms"), QString());
    }
}

void frm综合月报表B::tickChildren(const plat::TreeNode &node)
{
    // Only direct children take the node's tick.
    for (plat::TreeNode child = node.childCount() ? node.firstChild() : plat::TreeNode(); child; child = child.next())
        child.setChecked(node.checked());
}

void frm综合月报表B::TreeView1_NodeCheck(const plat::TreeNode &Node)
{
    if (Node.key().startsWith(QLatin1Char('L'))) {
        // Rooms are loaded before ticking, so rooms just read take the building's tick too.
        if (Node.childCount() == 0)
            LoadBuildingRooms(Node.key());
        tickChildren(Node);
    }
    // Marks that a choice has been made, so the next `Command5_Click` keeps it.
    Command5->setProperty("Tag", QStringLiteral("OK"));
}

void frm综合月报表B::TreeView1_Expand(const plat::TreeNode &Node)
{
    if (Node.key().startsWith(QLatin1Char('L')) && Node.childCount() == 0)
        LoadBuildingRooms(Node.key());
}

void frm综合月报表B::Check8_Click()
{
    // In building-list mode the tick selects or clears every building row.
    if (Frame2->property("Tag").toString() == QLatin1String("2")) {
        SelectAllListItems(*List2, Check8->value());
        return;
    }
    const bool tick = Check8->value() == 1;
    // The count is taken once, so rooms loaded during the loop are ticked inside it rather than by
    // the loop itself.
    const int count = TreeView1->count();
    for (int i = 1; i <= count; ++i) {
        const plat::TreeNode node = TreeView1->node(i);
        if (tick) {
            if (node.key().startsWith(QLatin1Char('L')) && node.childCount() == 0) {
                LoadBuildingRooms(node.key());
                for (plat::TreeNode room = node.childCount() ? node.firstChild() : plat::TreeNode(); room;
                     room = room.next())
                    room.setChecked(true);
            }
            node.setChecked(true);
        } else {
            node.setChecked(false);
        }
    }
}

void frm综合月报表B::Command6_Click(int Index)
{
    // OK and cancel both only close the picker; selections stay as they are, and are read when the
    // report runs.
    Q_UNUSED(Index);
    Frame2->hide();
}

void frm综合月报表B::Option4_Click(int Index)
{
    // Only "by owner" needs garages: any other choice disables and keeps the garage button.
    if (Index != 2) {
        Command9->setEnabled(false);
        return;
    }
    Command9->setEnabled(true);
    plat::PointerGuard pointer;
    try {
        const QString office = firstChosenOffice();
        List3->clear();
        db::Query q(monthly::garageListStatement(office), QStringLiteral("读取车库"));
        while (q.next())
            List3->addItem(q.text(QStringLiteral("车库编号")) + QLatin1Char(' ') + q.text(QStringLiteral("车库名")));
    } catch (const plat::PlatformError &e) {
        pointer.release();
        ShowErrorMessage(e.number(), QStringLiteral("Option4_Click"), QString());
    }
}

void frm综合月报表B::Command9_Click()
{
    // Toggles the garage list; the button's caption names what the next click does.
    List3->setVisible(List3->isHidden());
    Check5->setVisible(!List3->isHidden());
    Command9->setText(List3->isHidden() ? QStringLiteral("选择车库") : QStringLiteral("选择确定"));
    if (!List3->isHidden()) {
        List3->raise();
        Check5->raise();
    }
}

void frm综合月报表B::Check5_Click() { SelectAllListItems(*List3, Check5->value()); }

// ---------------------------------------------------------------- header, statements, run

void frm综合月报表B::BT(const QString &TjType)
{
    // Header layout measures captions with the report grid's own font.
    monthly::BT(reportGrid(), TjType, plat::FontMeasurer(reportGrid().font()));
}

QString frm综合月报表B::headerMode() const
{
    if (Option3[1]->value()) {
        const char *const modes[] = { "按小区统计_车位", "按车库_车位", "按车主_车位" };
        const int i = Option4Group->chosenIndex();
        // Parking modes take the first one when no option is chosen. Daily modes give an empty
        // mode, and `Command1_Click` then keeps the current header.
        return QString::fromUtf8(modes[i < 0 ? 0 : i]);
    }
    const char *const modes[] = { "按小区统计", "按街坊统计", "按门牌统计", "按室号统计" };
    const int i = Option1Group->chosenIndex();
    return i < 0 ? QString() : QString::fromUtf8(modes[i]);
}

monthly::MonthlyConditionInput frm综合月报表B::conditionInput() const
{
    using namespace monthly;
    // Reads every condition control, both kinds alike, and leaves to `checkConditions` what counts
    // for the chosen kind.
    MonthlyConditionInput in;
    for (int i = 0; i < Combo1->listCount(); ++i) {
        if (Combo1->selected(i))
            in.offices << plat::vb::codeOf(Combo1->list(i));
    }
    for (int i = 1; i <= TreeView2->count(); ++i) {
        const plat::TreeNode node = TreeView2->node(i);
        if (node.key().startsWith(QLatin1Char('X')) && node.checked())
            in.items.append({ node.key().mid(1), node.text() });
    }
    in.monthText = Text1->text();
    in.kind = Option3[1]->value() ? ReportKind::Parking : ReportKind::Daily;
    const int grouping = Option1Group->chosenIndex();
    // With no grouping chosen the input keeps its default grouping; the other choices fall back to
    // their first value via `std::max(0, …)`.
    if (grouping >= 0)
        in.grouping = Grouping(grouping);
    in.officeSplit = OfficeSplit(std::max(0, Option6Group->chosenIndex()));
    in.chosenBuildingsOnly = Check4->value() == 1;
    for (int i = 0; i < List2->listCount(); ++i) {
        // All listed building ids go in as well as the selected ones, so the check can tell a
        // partial choice from none.
        in.listedBuildings << List2->itemData(i);
        if (List2->selected(i))
            in.chosenBuildings << List2->itemData(i);
    }
    for (int i = 1; i <= TreeView1->count(); ++i) {
        const plat::TreeNode node = TreeView1->node(i);
        if (node.key().startsWith(QLatin1Char('S')) && node.checked())
            in.tickedRooms << node.key().mid(1).toLongLong();
    }
    in.parkingGrouping = ParkingGrouping(std::max(0, Option4Group->chosenIndex()));
    in.parkingBills = ParkingBills(std::max(0, Option2Group->chosenIndex()));
    for (int i = 0; i < List3->listCount(); ++i) {
        if (List3->selected(i))
            in.chosenGarages << plat::vb::codeOf(List3->list(i));
    }
    return in;
}

bool frm综合月报表B::checkConditionsShowing()
{
    // `checkConditions` fills `m_lists`, which both statement builders below read; the message is
    // shown for whatever fault it found.
    const monthly::ConditionFault fault = monthly::checkConditions(conditionInput(), m_lists);
    monthly::showConditionMessage(fault);
    return fault == monthly::ConditionFault::None;
}

db::SqlText frm综合月报表B::查询语句A()
{
    // An empty statement tells `Command1_Click` to stop.
    if (!checkConditionsShowing())
        return {};
    return monthly::rowListStatement(m_lists, db::DbConnection().dialect());
}

db::SqlText frm综合月报表B::查询语句()
{
    if (!checkConditionsShowing())
        return {};
    const db::SqlDialect &d = db::DbConnection().dialect();
    // Parking runs that include owners also keep an owner statement in `OwnerParkingSql`;
    // renter-only runs do not.
    if (m_lists.kind == monthly::ReportKind::Parking && m_lists.parkingBills != monthly::ParkingBills::Renters)
        OwnerParkingSql = monthly::ownerParkingStatement(m_lists, d);
    return monthly::billStatement(m_lists, d);
}

bool frm综合月报表B::breathe()
{
    // Processing events can close and delete the window, so the pointer is checked after it;
    // closing after the run also ends it.
    const QPointer<frm综合月报表B> self(this);
    plat::DoEvents();
    return self && !isClosingAfterRun();
}

QList<QWidget *> frm综合月报表B::runControls() const
{
    // The controls handed to `RunGuard` for the length of a run or a drill-down.
    return { Command1, Command13, Command10, Command11, Label2, Label6, Frame4, Frame5, Frame7, Frame2 };
}

void frm综合月报表B::closeIfAsked()
{
    // Closing waited for the run; it goes on once the run has let the window go.
    if (!m_running)
        plat::ReportWindow::closeIfAsked();
}

void frm综合月报表B::Command1_Click()
{
    if (m_running)
        return;
    const QPointer<frm综合月报表B> self(this);
    // The guard lives inside this lambda, so it is released before `closeIfAsked`, which acts only
    // once `m_running` is clear.
    [&] {
        const plat::RunGuard guard(this, m_running, runControls());
        Command10->hide();
        // Stops at once if the window went while events were processed.
        if (!breathe())
            return;
        plat::GridStore &g = reportGrid();
        // A run replaces the report, and with it the engine the drill-down reads.
        m_run.reset();
        std::optional<plat::PointerGuard> pointer;
        try {
            const QString mode = headerMode();
            if (!mode.isEmpty())
                BT(mode);
            g.setRows(3);
            // A failed condition check ends the run with the header shown and no rows.
            if (查询语句A().sql.isEmpty())
                return;
            pointer.emplace();
            const QList<monthly::ReportRowEntry> rows = monthly::readRowList(m_lists, db::DbConnection());
            for (const monthly::ReportRowEntry &e : rows) {
                const int r = g.rows();
                g.setRows(r + 1);
                g.setRow(r);
                // Rows are numbered from one: the first added row is index 3, and 3 − 2 gives 1.
                g.setTextMatrix(r, 0, QString::number(r - 2));
                g.setTextMatrix(r, 1, e.caption + QLatin1Char(' ') + e.counterparty);
                // The key column holds the row's key, which the engine fills figures by and the
                // drill-down reads back.
                g.setTextMatrix(r, monthly::MonthlyFigureEngine::KeyColumn, e.key);
            }
            // The rows were rebuilt, so no row is highlighted any more.
            HighlightedRow = 0;
            if (查询语句().sql.isEmpty())
                return;
            {
                // The grid stays out of sight while the figures go in, and comes back on every path.
                const plat::FillGuard fill(*MSFlexGrid1);
                // The run keeps its context as its snapshot; the engine stays for the drill-down.
                m_run = std::make_unique<frm综合月报表BRun>();
                m_run->feedback
                    = std::make_unique<WindowFeedback>(StatusBar1, ProgressBar1, [this] { return breathe(); });
                m_run->engine
                    = std::make_unique<monthly::MonthlyFigureEngine>(g, m_lists, *m_run->feedback, db::DbConnection());
                // The bar shows the last pass's value on every way out, an error's too.
                const auto drawn = qScopeGuard([this] { m_run->feedback->drawProgress(); });
                for (const db::SqlText &bills : monthly::runBillStatements(m_lists, db::DbConnection().dialect()))
                    m_run->engine->统计New(bills);
                m_run->engine->期初统计();
                // The total row's index is passed on, so the rates are computed against it.
                const int total = monthly::appendTotalRow(g);
                m_run->engine->率计算(total);
                monthly::fitFigureColumns(g, plat::FontMeasurer(g.font()));
            }
            // Each switch is toggled once after the run, as if clicked, changing the panels'
            // visibility around the filled grid.
            Label6_Click();
            Label2_Click();
            StatusBar1->setPanelText(2, QStringLiteral("统计完成"));
        } catch (const plat::PlatformError &e) {
            // The busy pointer is dropped before the message box.
            pointer.reset();
            plat::MsgBox::show(e.description());
        }
    }();
    if (self)
        closeIfAsked();
}

// ---------------------------------------------------------------- drill-down

void frm综合月报表B::MSFlexGrid1_Click()
{
    plat::GridStore &g = reportGrid();
    // Three rows is the bare header, with no report to click.
    if (g.rows() == 3)
        return;
    const int row = g.row();
    const int col = g.col();
    // Header rows and the last row, the total, are never highlighted and never show the button.
    if (row == g.rows() - 1 || row < g.fixedRows()) {
        Command10->hide();
        return;
    }
    {
        // Repaints are held while the row is painted; the grid stays shown, so the keyboard focus the
        // click gave it stays there too.
        const plat::FillGuard fill(g);
        // Colours the figure columns 2 to cols − 2. The previous row goes back to the window
        // colour if it still exists, then the clicked row takes the highlight.
        for (int c = 2; c <= g.cols() - 2; ++c) {
            g.setCol(c);
            if (HighlightedRow > 0 && HighlightedRow < g.rows()) {
                g.setRow(HighlightedRow);
                g.setCellBackColor(plat::vbcolor::SysWindowBackground);
            }
            g.setRow(row);
            g.setCellBackColor(0xFFC0C0);
        }
        HighlightedRow = row;
        g.setRow(row);
    }
    // Painting moved the current column, so the clicked one is restored before the button is
    // placed.
    g.setCol(col);
    placeDrillButton(row, col);
}

void frm综合月报表B::placeDrillButton(int row, int col)
{
    // The button appears only on columns with detail behind them.
    if (!monthly::isDetailColumn(col)) {
        Command10->hide();
        return;
    }
    const QRectF cell = MSFlexGrid1->cellRectTwips(row, col);
    // The cell's rectangle is relative to the grid, so the grid's position is added; the button
    // takes the cell's height and keeps its own width.
    TwipsPlacer::setLeft(Command10, TwipsPlacer::left(MSFlexGrid1) + cell.left());
    TwipsPlacer::setTop(Command10, TwipsPlacer::top(MSFlexGrid1) + cell.top());
    TwipsPlacer::setHeight(Command10, cell.height());
    m_buttonRow = row;
    m_buttonCol = col;
    // Remembers the cell and its rectangle, so `hideDrillButtonOffItsCell` can tell when the grid
    // has changed under the button.
    m_buttonCell = cell;
    Command10->show();
    Command10->raise();
}

void frm综合月报表B::followKeyboardMove(int fromRow, int fromCol)
{
    const plat::GridStore &g = reportGrid();
    const int row = g.row();
    const int col = g.col();
    if (m_running || (row == fromRow && col == fromCol))
        return;
    // The button lists the current cell: it goes where a click on that cell would show it, and only
    // where such a click could reach the cell (a report row's figure in view, no panel over it).
    const bool reportRow = g.rows() > 3 && row >= g.fixedRows() && row < g.rows() - 1;
    if (!reportRow || !monthly::isDetailColumn(col)) {
        Command10->hide();
        return;
    }
    const QRect cell = plat::Twips::toPixels(MSFlexGrid1->cellRectTwips(row, col)).toRect();
    // The test point lies in the cell, half a button width from its left and halfway down.
    // `childAt` gives the topmost widget there, so a panel over the cell hides the button.
    const QPoint spot = MSFlexGrid1->mapTo(this, cell.topLeft() + QPoint(Command10->width() / 2, cell.height() / 2));
    QWidget *hit = childAt(spot);
    if (!hit || (hit != MSFlexGrid1 && hit != Command10 && !MSFlexGrid1->isAncestorOf(hit))) {
        Command10->hide();
        return;
    }
    placeDrillButton(row, col);
}

void frm综合月报表B::MSFlexGrid1_Scroll() { Command10->hide(); }

void frm综合月报表B::hideDrillButtonOffItsCell()
{
    if (Command10->isHidden())
        return;
    const plat::GridStore &g = reportGrid();
    // Hides the button when its row or column no longer exists, or its cell's rectangle has moved
    // or changed size.
    if (m_buttonRow >= g.rows() || m_buttonCol >= g.cols()
        || MSFlexGrid1->cellRectTwips(m_buttonRow, m_buttonCol) != m_buttonCell)
        Command10->hide();
}

void frm综合月报表B::Command10_Click()
{
    // The drill-down reads the engine of the last run, so nothing happens before a run or during
    // one.
    if (m_running || !m_run)
        return;
    const plat::GridStore &g = reportGrid();
    const int row = g.row();
    const int col = g.col();
    if (row < monthly::MonthlyFigureEngine::FirstDataRow || row >= g.rows())
        return;
    monthly::DrillDownTarget target;
    target.key = g.textMatrix(row, monthly::MonthlyFigureEngine::KeyColumn);
    target.caption = g.textMatrix(row, 1);
    target.column = col;
    // The sort order is read when the button is clicked.
    target.byMonth = Option5[0]->value();

    const QPointer<frm综合月报表B> self(this);
    bool listed = false;
    [&] {
        const plat::RunGuard guard(this, m_running, runControls());
        std::optional<plat::PointerGuard> pointer;
        try {
            monthly::MonthlyFigureEngine &engine = *m_run->engine;
            WindowFeedback &feedback = *m_run->feedback;
            // The bar shows the last bill counted on every way out, unless the window went meanwhile.
            const auto drawn = qScopeGuard([&] {
                if (self)
                    feedback.drawProgress();
            });
            const monthly::MonthlyRunContext &context = engine.context();
            const db::SqlText statement = monthly::drillDownStatement(context, target, db::DbConnection().dialect());
            StatusBar1->setPanelText(2, QStringLiteral("正在从数据库获得数据,稍等..."));
            if (!breathe())
                return;
            pointer.emplace();
            // Buffered mode gives the record count up front, used as the bar's maximum.
            db::Query q(statement, QStringLiteral("Command10_Click"), db::Query::Mode::Buffered);
            const int count = q.recordCount();
            if (count > 0)
                feedback.progress(0, count, 0);
            StatusBar1->setPanelText(2, QStringLiteral("正在列表从数据库获得的数据,稍等..."));
            if (!breathe())
                return;
            monthly::DrillDownList::Sums sums {};
            plat::GridStore &detail = MSFlexGrid2->store();
            const plat::FontMeasurer measurer(detail.font());
            const bool daily = context.kind == monthly::ReportKind::Daily;
            {
                const plat::FillGuard fill(*MSFlexGrid2);
                monthly::DrillDownList::reset(detail, measurer);
                int value = 0;
                while (q.next()) {
                    feedback.progress(0, count, ++value);
                    monthly::DrillDownList::appendBill(detail, q, daily, sums, measurer);
                }
                if (daily)
                    engine.期初详细(sums[0], row, col, detail);
                // The window may have closed while bills were read; the total is then not added.
                if (!self || isClosingAfterRun())
                    return;
                monthly::DrillDownList::appendTotal(detail, sums, measurer);
            }
            // The panel opens over the whole grid, and the detail grid is sized inside it with the
            // same margins as in `buildControls`.
            TwipsPlacer::setGeometryTwips(Picture1, TwipsPlacer::left(MSFlexGrid1), TwipsPlacer::top(MSFlexGrid1),
                TwipsPlacer::width(MSFlexGrid1), TwipsPlacer::height(MSFlexGrid1));
            TwipsPlacer::setWidth(MSFlexGrid2, TwipsPlacer::width(Picture1) - 100);
            TwipsPlacer::setHeight(MSFlexGrid2, TwipsPlacer::height(Picture1) - 550);
            Picture1->show();
            Picture1->raise();
            listed = true;
        } catch (const plat::PlatformError &e) {
            pointer.reset();
            if (self)
                plat::MsgBox::show(e.description());
        }
    }();
    if (!self)
        return;
    // The conditions stay as the list was made until the left panel's switch or a run.
    if (listed) {
        // Disabled only when the list was shown.
        Frame4->setEnabled(false);
        Frame5->setEnabled(false);
        Frame7->setEnabled(false);
    }
    // Keys pressed while the list was made moved the current cell without the button; it catches up
    // now, as after a key, so that it never lists a cell other than the one it stands on.
    followKeyboardMove(m_buttonRow, m_buttonCol);
    closeIfAsked();
}

void frm综合月报表B::MSFlexGrid2_Click()
{
    plat::GridStore &d = MSFlexGrid2->store();
    // Selects the whole current row, from column 0 to the last.
    d.setCol(0);
    d.setColSel(d.cols() - 1);
}

void frm综合月报表B::Command12_Click()
{
    // The keys go back to the report the list stood over, so the arrows move its cell at once.
    MSFlexGrid1->setFocus(Qt::OtherFocusReason);
    Picture1->hide();
}

void frm综合月报表B::Command11_Click()
{
    // Offers the detail grid's columns to Excel, titled as a detail list and dated today.
    OfferColumnsToExcel(MSFlexGrid2->store(), QStringLiteral("详细列表"), QStringLiteral(" 详细列表"),
        QStringLiteral("统计日期：") + plat::vb::formatDate(plat::Clock::today(), QStringLiteral("YYYY-MM-DD")));
}

// ---------------------------------------------------------------- workbook and numbers

void frm综合月报表B::Command13_Click()
{
    // Centres the workbook frame over the grid.
    TwipsPlacer::setLeft(
        Frame3, TwipsPlacer::left(MSFlexGrid1) + (TwipsPlacer::width(MSFlexGrid1) - TwipsPlacer::width(Frame3)) / 2);
    TwipsPlacer::setTop(
        Frame3, TwipsPlacer::top(MSFlexGrid1) + (TwipsPlacer::height(MSFlexGrid1) - TwipsPlacer::height(Frame3)) / 2);
    Frame3->show();
    Frame3->raise();
}

void frm综合月报表B::Command7_Click() { Frame3->hide(); }

void frm综合月报表B::Command3_Click()
{
    // The save dialog starts in the program folder and offers only .xlsx files.
    const QString name = plat::FileDialog::getSaveFileName(
        this, QString(), plat::AppInfo::programDir(), QStringLiteral("Excel文件 (*.xlsx)"));
    if (!name.isEmpty())
        Text2->setText(name);
}

QString frm综合月报表B::groupingCaption(const monthly::MonthlyRunContext *run) const
{
    using namespace monthly;
    const char *const daily[] = { "小区（项目）", "街坊（业委会）", "门牌号", "室号" };
    const char *const parking[] = { "小区（项目）", "车库", "车库/车位/车主（产权人）/牌照号" };
    // With a run, the caption comes from its context, so the workbook describes the report as it
    // was run, not the options changed since. The tables follow the order of the grouping options.
    if (run) {
        return run->kind == ReportKind::Daily ? QString::fromUtf8(daily[int(run->grouping)])
                                              : QString::fromUtf8(parking[int(run->parkingGrouping)]);
    }
    const int i = Option3[0]->value() ? Option1Group->chosenIndex() : Option4Group->chosenIndex();
    if (i < 0)
        return QString();
    return QString::fromUtf8(Option3[0]->value() ? daily[i] : parking[i]);
}

monthly::MonthlyWorkbookRequest frm综合月报表B::workbookRequest() const
{
    // Without a run, the month and the item names come from the boxes and from the last checked
    // `m_lists`.
    const monthly::MonthlyRunContext *run = m_run && m_run->engine ? &m_run->engine->context() : nullptr;
    monthly::MonthlyWorkbookRequest r;
    r.path = Text2->text();
    r.title = Text3[0]->text();
    // The workbook carries the collections table number only.
    r.tableNumber = Text3[2]->text();
    r.reportMonth = run ? run->reportMonth : Text1->text();
    r.itemNames = (run ? run->itemNames : m_lists.itemNames).join(QStringLiteral("、"));
    r.groupingCaption = groupingCaption(run);
    return r;
}

void frm综合月报表B::Command8_Click()
{
    if (m_running)
        return;
    // A path is required before writing.
    if (Text2->text().isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请输入输出文件名"), plat::mb::OkOnly, plat::AppInfo::exeName());
        return;
    }
    const monthly::MonthlyWorkbookRequest request = workbookRequest();
    {
        plat::PointerGuard pointer;
        try {
            monthly::MonthlyWorkbook::write(reportGrid(), request);
        } catch (const plat::PlatformError &e) {
            // The pointer is released before the message; on failure the frame stays open so the
            // path can be changed.
            pointer.release();
            showNumbered(e);
            return;
        }
    }
    if (Check1->value() == 1)
        plat::Shell::openWrittenWorkbook(request.path, plat::mb::Critical, plat::AppInfo::exeName());
    Frame3->hide();
}

void frm综合月报表B::Command2_Click()
{
    QString error;
    // Saves both numbers as they stand; a failure shows the file error with the message that names
    // the file.
    if (!monthly::ReportNumberFile::write(
            monthly::ReportNumberFile::path(), { Text3[1]->text(), Text3[2]->text() }, &error))
        showNumbered(plat::PlatformError(plat::err::FileError, error));
}
