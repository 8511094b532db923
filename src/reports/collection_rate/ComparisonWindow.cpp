/*
 * Shows a window that compares, office by office, the current collection rate and the arrears
 * collection rate as pairs of bars. The constructor builds the query panel, chart, popup and
 * status bar, then wires the handlers. Layout reads every element's geometry, passes it through
 * LayoutComparisonChart and writes the result back. A run validates its input, loads one set of
 * elements per ticked office, resets m_state, and then sums, stores and draws each office in turn.
 * Office i uses bars and value captions at element i−1 and office caption Label6(i); m_state's
 * TenPercentHeight is set by layout and read when bars are drawn.
 */
#include "reports/collection_rate/ComparisonWindow.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/PlatformError.h"
#include "platform/core/VbFormat.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CutCaption.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/RunGuard.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/ui/VbColor.h"
#include "reports/collection_rate/CaptionedBar.h"
#include "reports/collection_rate/ChartCaption.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/PeriodTexts.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace collection_rate {

using plat::TwipsPlacer;
using plat::VbColor;
using plat::vbcolor::rgb;

namespace {

    // The legend swatch and the bars of each series are filled with the same colour.
    const VbColor CurrentColour = 0x0080FF; // red 255, green 128, blue 0
    const VbColor ArrearsColour = 0x0040C0; // red 192, green 64, blue 0
    const VbColor TickedBack = 0xFEEAC0;

} // namespace

ComparisonWindow::ComparisonWindow(const ComparisonDesign &design, QWidget *parent)
    : RateChartWindow(parent, design.objectName, design.caption)
    , m_currentYearAmountFormat(design.currentYearAmountFormat)
    , m_officeHeading(design.officeHeading)
{
    buildQueryPanel(design);
    buildChart(design);
    buildPopup();
    StatusBar1 = buildStatusBar(this);
    wireEvents();
    // The client size is set last, once every control it could place already exists.
    setClientSizeTwips(design.clientWidth, design.clientHeight);
}

ComparisonWindow::~ComparisonWindow() = default;

void ComparisonWindow::buildQueryPanel(const ComparisonDesign &design)
{
    const ToggleStrip strip = buildToggleStrip(this, QStringLiteral("Label11"));
    Picture6 = strip.strip;
    Shape7 = strip.box;
    Label11 = strip.toggle;

    Picture7 = named(new QWidget(this), QStringLiteral("Picture7"));
    Frame2 = named(new QFrame(Picture7), QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    place(Frame2, 30, -90, 3285, 11355);

    auto *treeCaption = new QLabel(design.officeTreeCaption, Frame2);
    Label1.setElement(0, treeCaption);
    place(treeCaption, 60, 150, 1500, 240);
    Check1 = named(new plat::CheckBox(QStringLiteral("全选"), Frame2), QStringLiteral("Check1"));
    place(Check1, 2340, 120, 840, 270);
    TreeView1 = named(new plat::CheckTree(Frame2), QStringLiteral("TreeView1"));
    TreeView1->setCheckBoxes(true);
    place(TreeView1, design.treeView1);

    Picture4 = named(new QWidget(Frame2), QStringLiteral("Picture4"));
    place(Picture4, design.picture4);
    // The period row and the buttons sit at the bottom of the input panel.
    const double periodTop = design.picture4.height - 1215;
    Label5 = named(new QLabel(QStringLiteral("统计年份"), Picture4), QStringLiteral("Label5"));
    place(Label5, 120, periodTop + 45, 960, 270);
    Text1 = named(new QLineEdit(Picture4), QStringLiteral("Text1"));
    place(Text1, 1080, periodTop, 1500, 315);
    Text3 = named(new QLineEdit(Picture4), QStringLiteral("Text3"));
    // Text3 shares Text1's place and starts hidden; Option1_Click shows whichever one the chosen
    // mode uses.
    place(Text3, 1080, periodTop, 1500, 315);
    Text3->hide();
    Command2 = named(new QPushButton(QStringLiteral("统计"), Picture4), QStringLiteral("Command2"));
    place(Command2, 240, periodTop + 540, 1200, 420);
    Command1 = named(new QPushButton(QStringLiteral("退出"), Picture4), QStringLiteral("Command1"));
    place(Command1, 1740, periodTop + 540, 1200, 420);

    Picture8 = named(new QWidget(this), QStringLiteral("Picture8"));
    place(Picture8, design.picture8);
    m_modes = buildModeOptions(this, Picture8, Option1, QStringLiteral("年收缴率比较"), { 120, 30, 1800, 255 },
        QStringLiteral("月收缴率比较"), { 2100, 30, 1800, 255 });
}

void ComparisonWindow::buildChart(const ComparisonDesign &design)
{
    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    fill(Picture1, plat::vbcolor::White);
    place(Picture1, design.picture1);

    buildTitleBand(Picture1, Label2, { 0, 0, 6765, 420 }, { 540, 90, 5835, 315 }, font());

    Shape3 = buildLegendSwatch(Picture1, QStringLiteral("Shape3"), CurrentColour, 5445);
    Label3 = named(new QLabel(QStringLiteral("当前收缴率"), Picture1), QStringLiteral("Label3"));
    place(Label3, 5760, 90, 1050, 195);
    Shape4 = buildLegendSwatch(Picture1, QStringLiteral("Shape4"), ArrearsColour, 6750);
    Label7 = named(new QLabel(QStringLiteral("收旧欠收缴率"), Picture1), QStringLiteral("Label7"));
    place(Label7, 7065, 90, 1140, 195);

    Frame1 = named(new QFrame(Picture1), QStringLiteral("Frame1"));
    fill(Frame1, PanelColour);
    place(Frame1, 45, 315, 8160, 5370);

    Line1 = buildAxis(Frame1, QStringLiteral("Line1"), { 585, 4815, 7965, 4815 });
    Line2 = buildAxis(Frame1, QStringLiteral("Line2"), { 570, 4815, 570, 360 });
    buildGridLines(Frame1, Line3, 585, 7755, 4815, 445.5);

    // Label i stands 427.5 lower than label i−1. For example, label 2 is at 787.5 and label 11 at
    // 4635.
    for (int i = 1; i <= 11; ++i) {
        auto *label = new QLabel(RateScaleTexts[i - 1], Frame1);
        Label4.setElement(i, label);
        // Each box holds its figure: narrower ones cut the last digit of "90" and of "0".
        if (i == 1)
            place(label, 90, 360, 450, 180);
        else if (i == 11)
            place(label, 135, 4635, 150, 180);
        else
            place(label, 120, 360 + 427.5 * (i - 1), 270, 180);
    }

    // Element 0 of Label6 is the axis title. Run captions start at 1 and are loaded per office.
    auto *heading = new ChartCaption(Frame1);
    heading->setText(design.officeHeading);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6.setElement(0, heading);
    place(heading, 45, 4950, 720, 180);

    const VbColor colours[] = { CurrentColour, ArrearsColour };
    const double lefts[] = { 90, 420 };
    // s 0 builds the current series' templates Shape1(0) and text2(0), and s 1 the arrears
    // series'. Their value captions stay hidden until a run gives them a figure.
    for (int s = 0; s < 2; ++s) {
        auto *bar = new CaptionedBar(Frame1);
        fill(bar, colours[s]);
        foreground(bar, plat::vbcolor::Black);
        bar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        bar->setCursor(Qt::PointingHandCursor);
        place(bar, lefts[s], 5190, 255, 105);
        (s == 0 ? Shape1 : Shape2).setElement(0, bar);

        auto *value = new ChartCaption(Frame1);
        value->setAlignment(Qt::AlignCenter);
        place(value, 7200 + 420 * s, 120, 255, 180);
        value->hide();
        (s == 0 ? text2 : text4).setElement(0, value);
    }
}

void ComparisonWindow::buildPopup()
{
    const BarPopup popup = buildBarPopup(
        Frame1, { 4300, 10, 3705, 1710 }, QStringLiteral("Label9"), QStringLiteral("Label8"), 0, font());
    Picture3 = popup.panel;
    Label9 = popup.unit;
    Label8 = popup.close;
    MSFlexGrid1 = popup.grid;
    setBarPopup(Picture3, MSFlexGrid1, Picture1);
}

void ComparisonWindow::wireEvents()
{
    wireRunControls(Command2, [this] { RunRateComparison(); }, Command1, { Text1, Text3 });
    Option1.wire([this](int, plat::OptionButton *button) {
        connect(button, &plat::OptionButton::vbClick, this, [this] { Option1_Click(); });
    });
    connect(Check1, &plat::CheckBox::vbClick, this, [this] { SelectAllOffices(); });
    connect(TreeView1, &plat::CheckTree::nodeCheck, this, [this](const plat::TreeNode &n) { TreeView1_NodeCheck(n); });
    // Each handler captures its element's index, so a click reports which bar was hit.
    Shape1.wire([this](int index, CaptionedBar *bar) {
        connect(bar, &ClickableLabel::clicked, this, [this, index] { ShowBarDetail(ComparisonBar::Current, index); });
    });
    Shape2.wire([this](int index, CaptionedBar *bar) {
        connect(bar, &ClickableLabel::clicked, this, [this, index] { ShowBarDetail(ComparisonBar::Arrears, index); });
    });
    connect(Label8, &ClickableLabel::clicked, this, [this] { HidePanel(); });
    connect(Label11, &ClickableLabel::clicked, this, [this] { ToggleQueryPanel(); });
}

QWidget *ComparisonWindow::stretchedTree() const { return TreeView1; }

// ---- load steps ----

void ComparisonWindow::hideBarTemplates()
{
    for (CaptionedBar *bar : { Shape1[0], Shape2[0] })
        hideBarTemplate(bar, Line1);
}

void ComparisonWindow::loadOfficeTree(OfficeKind kind)
{
    collection_rate::loadOfficeTree(*TreeView1, kind);
    // Value captions are loaded up to the tree's node count. That always covers the elements
    // 0..n−1 that a run over n ticked offices draws on.
    for (int i = 1; i <= TreeView1->count(); ++i) {
        if (!text2.exists(i))
            text2.load(i);
        if (!text4.exists(i))
            text4.load(i);
    }
}

void ComparisonWindow::setPeriodTexts()
{
    const QDate today = plat::Clock::today();
    Text1->setText(plat::vb::formatDate(today, QStringLiteral("yyyy")));
    Text3->setText(plat::vb::formatDate(today, QStringLiteral("yyyymm")));
}

void ComparisonWindow::Form_Resize()
{
    // The panels are docked first, so the layout reads their new sizes.
    dockPanels(*this, StatusBar1, Picture6, Picture7);
    LayoutRateChart();
}

void ComparisonWindow::showError(int number, const QString &description, const QString &title)
{
    collection_rate::showError(number, description, title);
}

// ---- handlers ----

bool ComparisonWindow::yearMode() const { return Option1[0]->value(); }

void ComparisonWindow::Option1_Click()
{
    const bool year = yearMode();
    Label5->setText(year ? QStringLiteral("统计年份") : QStringLiteral("统计月份"));
    Text1->setVisible(year);
    Text3->setVisible(!year);
}

void ComparisonWindow::ToggleQueryPanel()
{
    toggleQueryPanel(Label11, Picture7);
    LayoutRateChart();
}

void ComparisonWindow::HidePanel() { Picture3->hide(); }

void ComparisonWindow::SelectAllOffices() { selectAllTreeNodes(*TreeView1, *Check1); }

void ComparisonWindow::TreeView1_NodeCheck(const plat::TreeNode &node)
{
    try {
        // Only group nodes, whose keys start with "*", pass their tick to children; a leaf or a
        // childless group changes nothing.
        if (!node.key().startsWith(QLatin1Char('*')) || node.childCount() == 0)
            return;
        // The children are taken as the contiguous tree indexes from the first child to its last
        // sibling.
        const int a = node.firstChild().index();
        const int b = node.firstChild().lastSibling().index();
        const bool on = node.checked();
        for (int i = a; i <= b; ++i) {
            const plat::TreeNode child = TreeView1->node(i);
            // Ticked children are greyed on a tinted background, and unticked ones go back to
            // black on white.
            child.setBackColor(on ? TickedBack : rgb(255, 255, 255));
            child.setForeColor(on ? rgb(110, 110, 110) : rgb(0, 0, 0));
            child.setChecked(on);
        }
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description(), plat::AppInfo::exeName());
    }
}

void ComparisonWindow::ShowBarDetail(ComparisonBar bar, int index)
{
    const ComparisonBarDetail detail = ComparisonBarRows(m_state, bar, index, yearMode(), m_currentYearAmountFormat);
    auto &values = bar == ComparisonBar::Current ? text2 : text4;
    // A value caption that was never loaded is passed as null.
    showBarRate((bar == ComparisonBar::Current ? Shape1 : Shape2)[index],
        values.exists(index) ? values[index] : nullptr, detail.barCaption);

    showBarPopup(detail.rows);
}

// ---- layout ----

ChartFrameControls ComparisonWindow::chartFrame() const
{
    return { Picture1, Picture8, Label2, Frame1, Line1, Line2, Line3, Label4 };
}

ComparisonChartGeometry ComparisonWindow::currentGeometry() const
{
    ComparisonChartGeometry g;
    g.frame2Height = TwipsPlacer::height(Frame2);
    g.stretchedTree = rectOf(stretchedTree());
    g.picture4 = rectOf(Picture4);
    readChartFrame(chartFrame(), g.frameParts());
    g.officeHeading = rectOf(Label6[0]);
    g.officeHeadingText = Label6[0]->text();
    // Each loop stops at the first missing index, so every vector runs without gaps from element
    // 0.
    for (int i = 0; Label6.exists(i); ++i)
        g.officeCaptions.push_back(rectOf(Label6[i]));
    // Bars are read only in pairs; a Shape1 element without a matching Shape2 ends the list.
    for (int k = 0; Shape1.exists(k) && Shape2.exists(k); ++k) {
        g.currentBars.push_back(rectOf(Shape1[k]));
        g.arrearsBars.push_back(rectOf(Shape2[k]));
    }
    for (int k = 0; text2.exists(k) && text4.exists(k); ++k) {
        g.currentValues.push_back(rectOf(text2[k]));
        g.arrearsValues.push_back(rectOf(text4[k]));
    }
    g.TenPercentHeight = m_state.TenPercentHeight;
    return g;
}

void ComparisonWindow::applyGeometry(ComparisonChartGeometry g)
{
    TwipsPlacer::setHeight(Frame2, g.frame2Height);
    place(stretchedTree(), g.stretchedTree);
    place(Picture4, g.picture4);
    placeChartFrame(chartFrame(), g.frameParts());
    place(Label6[0], g.officeHeading);
    // The heading always receives the full title alongside the fitted text.
    plat::showCaption(*Label6[0], g.officeHeadingText, m_officeHeading);
    // Index 0, the heading, is skipped here because it was already placed above.
    for (size_t i = 1; i < g.officeCaptions.size(); ++i) {
        Label6[int(i)]->setStyle(g.officeStyle, font());
        place(Label6[int(i)], g.officeCaptions[i]);
    }
    for (size_t k = 0; k < g.currentBars.size(); ++k) {
        place(Shape1[int(k)], g.currentBars[k]);
        place(Shape2[int(k)], g.arrearsBars[k]);
    }
    for (size_t k = 0; k < g.currentValues.size(); ++k) {
        text2[int(k)]->setStyle(g.valueStyle, font());
        text4[int(k)]->setStyle(g.valueStyle, font());
        place(text2[int(k)], g.currentValues[k]);
        place(text4[int(k)], g.arrearsValues[k]);
    }
    // The layout's height is written back, so bars drawn later in the run use it.
    m_state.TenPercentHeight = g.TenPercentHeight;
}

ComparisonChartInput ComparisonWindow::layoutInput() const
{
    ComparisonChartInput in;
    // The chart window reads whether the toggle currently says 隐藏.
    readChartWindow(in, Label11->text() == QStringLiteral("隐藏"), Picture7, Picture6);
    // The bars count as shown when the template Shape1(0) is visible.
    in.barsShown = !Shape1[0]->isHidden();
    in.officeCount = m_state.officeCount;
    in.currentRates = m_state.CurrentRate;
    in.arrearsRates = m_state.ArrearsRate;
    // The axis title whole, however much of it shows now.
    in.officeTexts.push_back(m_officeHeading);
    for (int i = 1; Label6.exists(i); ++i)
        in.officeTexts.push_back(Label6[i]->text());
    for (int k = 0; text2.exists(k) && text4.exists(k); ++k) {
        in.currentTexts.push_back(text2[k]->text());
        in.arrearsTexts.push_back(text4[k]->text());
    }
    in.captionFont = font();
    return in;
}

void ComparisonWindow::LayoutRateChart()
{
    // Read, compute and apply run in this order, and the open popup is placed again afterwards.
    applyGeometry(LayoutComparisonChart(layoutInput(), currentGeometry()));
    placeOpenBarPopup();
}

// ---- the run ----

QStringList ComparisonWindow::tickedOffices() const { return collection_rate::tickedOffices(*TreeView1); }

void ComparisonWindow::resetChart()
{
    // Run elements are unloaded, but the templates only hidden and cleared, because office 1 draws
    // on them.
    unloadRunElements(Shape1);
    unloadRunElements(Shape2);
    unloadRunElements(Label6);
    for (CaptionedBar *bar : { Shape1[0], Shape2[0] }) {
        bar->hide();
        bar->setCaption(QString());
    }
    // Value captions are only hidden, since loadOfficeTree loads them per tree node.
    for (auto *array : { &text2, &text4 }) {
        for (int i : array->indexes())
            (*array)[i]->hide();
    }
    Picture3->hide();
}

void ComparisonWindow::drawOffice(int i, int n, const OfficeResult &r)
{
    // Office i draws on Shape1(i−1), Shape2(i−1), text2(i−1) and text4(i−1), but on Label6(i),
    // because Label6(0) is the axis title.
    const int k = i - 1;
    const OfficeBarPlacement p = PlaceOfficeBars(lineOf(Line1), n, i, r.currentRate, r.arrearsRate,
        m_state.TenPercentHeight, rectOf(text2[k]), rectOf(text4[k]), rectOf(Label6[i]));
    CaptionedBar *current = Shape1[k];
    CaptionedBar *arrears = Shape2[k];
    place(current, p.currentBar);
    place(arrears, p.arrearsBar);
    current->show();
    current->raise();
    arrears->show();
    arrears->raise();
    place(Label6[i], p.officeCaption);
    Label6[i]->show();

    QLabel *v1 = text2[k];
    v1->setText(ComparisonValueCaption(r.currentRate, r.hasCurrentBase));
    place(v1, p.currentValue);
    v1->show();
    v1->raise();
    QLabel *v2 = text4[k];
    v2->setText(ComparisonValueCaption(r.arrearsRate, r.hasArrearsBase));
    place(v2, p.arrearsValue);
    v2->show();
    v2->raise();

    // The captions drawn so far, fitted to their texts.
    ComparisonChartGeometry g = currentGeometry();
    // Only offices 1 to i are fitted, since later offices have no captions yet.
    FitComparisonCaptions(layoutInput(), i, g);
    applyGeometry(g);
    keepBarRatesInFront(Frame1);
}

void ComparisonWindow::RunRateComparison()
{
    // While m_running is set, which the RunGuard below is handed, a second start does nothing.
    if (m_running)
        return;
    Picture1->raise();

    // Mode, period, offices and the window's own conditions are read once, here; the checks change
    // nothing.
    const bool year = yearMode();
    const QString period = year ? Text1->text() : Text3->text();
    if (year) {
        if (!CheckYearBox(*Text1))
            return;
    } else if (!IsReportMonthText(period)) {
        warn(QStringLiteral("请输入正确的统计年月！"));
        Text3->setFocus();
        return;
    }
    const QStringList offices = tickedOffices();
    if (offices.isEmpty()) {
        warn(QStringLiteral("请选择小区！"));
        return;
    }
    if (!readRunConditions())
        return;
    const int n = int(offices.size());
    // Too many offices for the axis are refused before anything changes.
    if (!barsShow(RunBarWidth(lineOf(Line1), n)))
        return;

    // The guarded pointer becomes null if the window is deleted during DoEvents.
    const QPointer<QWidget> self(this);
    {
        const QList<QWidget *> own = runConditionControls();
        // own.value gives null for condition controls the window does not have.
        const plat::RunGuard guard(this, m_running,
            { Command2, Option1[0], Option1[1], Text1, Text3, TreeView1, Check1, own.value(0), own.value(1),
                own.value(2), own.value(3) });
        resetChart();
        // Elements are loaded and captioned with the office codes before m_state is reset to the
        // same n.
        for (int i = 1; i <= n; ++i) {
            Label6.load(i)->setText(offices[i - 1]);
            Shape1.load(i);
            Shape2.load(i);
        }
        m_state.reset(n);
        plat::PointerGuard pointer(this);
        StatusBar1->setPanelText(1, QStringLiteral("正在统计..."));
        bool stopped = false;
        try {
            fillSnapshot(offices, year);
            // For a future period the loop still steps through offices and status texts, but sums
            // nothing, so no bar is drawn.
            const bool future = PeriodIsFuture(period, year);
            for (int i = 1; i <= n; ++i) {
                StatusBar1->setPanelText(1, QStringLiteral("正在统计") + offices[i - 1] + QStringLiteral("管理处"));
                if (!future) {
                    const OfficeResult result = OfficeRates(sumOffice(year, period, offices[i - 1]));
                    m_state.store(i, result);
                    drawOffice(i, n, result);
                }
                plat::DoEvents();
                // The window may have gone, or be waiting to close: touch nothing more of it.
                if (!self || isClosingAfterRun()) {
                    stopped = true;
                    break;
                }
            }
            if (!stopped)
                StatusBar1->setPanelText(1, QStringLiteral("统计结束！"));
        } catch (const plat::PlatformError &e) {
            // The busy pointer is restored before the error is reported.
            pointer.release();
            if (self)
                reportRunError(e);
        }
    }
    // closeIfAsked is called only after the guard's scope has ended, and only if the window still
    // exists.
    if (self)
        closeIfAsked();
}

} // namespace collection_rate
