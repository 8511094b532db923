/*
 * Builds and runs the shared period comparison window from a PeriodDesign: query panel, office
 * tree, range and condition boxes, chart frame with axes, grid and templates, bar popup and status
 * bar. Form_Load fills the tree, the condition boxes and the year boxes. Command2_Click checks the
 * range, fills a bill snapshot and draws one bar per period, and Form_Resize redoes the layout
 * through LayoutPeriodChart. m_state joins these steps: the run stores rates and figures, the
 * layout keeps TenPercentHeight in it, a resize recomputes bar heights from the stored rates, and
 * a bar click reads the figures back.
 */
#include "reports/collection_rate/PeriodComparisonWindow.h"

#include "platform/core/Clock.h"
#include "platform/core/PlatformError.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/basDBUtility.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/RunGuard.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/VbColor.h"
#include "reports/collection_rate/ChartCaption.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/CaptionedBar.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/ComparisonSums.h"
#include "reports/collection_rate/PeriodSums.h"
#include "services/DepartmentOffices.h"
#include "services/WindowServices.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace collection_rate {

using plat::VbColor;

PeriodComparisonWindow::PeriodComparisonWindow(const PeriodDesign &design, QWidget *parent)
    : RateChartWindow(parent, design.objectName, design.caption)
    , m_design(design)
{
    // The popup is built inside Frame1, so the chart comes first; events are wired last, once
    // every control they connect exists.
    buildQueryPanel();
    buildChart();
    buildPopup();
    StatusBar1 = buildStatusBar(this);
    wireEvents();
    setClientSizeTwips(design.clientWidth, design.clientHeight);
}

PeriodComparisonWindow::~PeriodComparisonWindow() = default;

void PeriodComparisonWindow::buildQueryPanel()
{
    const PeriodDesign &d = m_design;
    const ToggleStrip strip = buildToggleStrip(this, d.toggleLabel);
    Picture6 = strip.strip;
    Shape7 = strip.box;
    m_toggle = strip.toggle;

    Picture7 = named(new QWidget(this), QStringLiteral("Picture7"));
    Frame2 = named(new QFrame(Picture7), QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    place(Frame2, 30, d.frame2Top, 3285, d.clientHeight - 315 + 100);
    m_heading = named(new QLabel(QStringLiteral("管理处"), Frame2), d.headingLabel);
    place(m_heading, 60, 150, 1500, 240);
    Check1 = named(new plat::CheckBox(QStringLiteral("全选"), Frame2), QStringLiteral("Check1"));
    place(Check1, 2340, 120, 840, 270);
    TreeView1 = named(new plat::CheckTree(Frame2), QStringLiteral("TreeView1"));
    TreeView1->setCheckBoxes(true);
    // The tree fills the frame from its top at 390, leaving room for the condition box and
    // treeShortening; for the arrears design that is clientHeight − 3480.
    const double treeHeight = d.clientHeight - 315 + 100 - 390 - d.picture4Height - d.treeShortening;
    place(TreeView1, 30, 390, 3210, treeHeight);

    Picture4 = named(new QWidget(Frame2), QStringLiteral("Picture4"));
    // The condition box starts conditionGap below the tree's bottom.
    place(Picture4, 30, 390 + treeHeight + d.conditionGap, 3195, d.picture4Height);
    auto label = [this](const QString &name, const QString &text, double left, double top, double width) {
        auto *l = named(new QLabel(text, Picture4), name);
        place(l, left, top, width, 240);
        return l;
    };
    auto box = [this](const QString &name, double left, double top) {
        auto *t = named(new QLineEdit(Picture4), name);
        place(t, left, top, 1050, 300);
        return t;
    };
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("查询范围:"), 120, 90, 1200);
    Label11 = label(QStringLiteral("Label11"), QStringLiteral("年份"), 120, 480, 480);
    Text1 = box(QStringLiteral("Text1"), 660, 450);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("至"), 1800, 480, 240);
    Text3 = box(QStringLiteral("Text3"), 2070, 450);
    Label8 = label(QStringLiteral("Label8"), QStringLiteral("月份"), 120, 900, 480);
    txtMS = box(QStringLiteral("txtMS"), 660, 870);
    Label7 = label(QStringLiteral("Label7"), QStringLiteral("至"), 1800, 900, 240);
    txtME = box(QStringLiteral("txtME"), 2070, 870);
    auto *itemCaption = new QLabel(QStringLiteral("收费项目"), Picture4);
    Label1.setElement(1, itemCaption);
    place(itemCaption, 120, 1320, 960, 240);
    Combo2 = named(new plat::ComboBox(Picture4), QStringLiteral("Combo2"));
    place(Combo2, 1080, 1275, 2040, 315);
    auto *typeCaption = new QLabel(QStringLiteral("房屋性质"), Picture4);
    Label1.setElement(2, typeCaption);
    place(typeCaption, 120, 1740, 960, 240);
    Combo3 = named(new plat::ComboBox(Picture4), QStringLiteral("Combo3"));
    place(Combo3, 1080, 1695, 2040, 315);
    Command2 = named(new QPushButton(QStringLiteral("统计"), Picture4), QStringLiteral("Command2"));
    place(Command2, 240, 2190, 1200, 420);
    Command1 = named(new QPushButton(QStringLiteral("退出"), Picture4), QStringLiteral("Command1"));
    place(Command1, 1740, 2190, 1200, 420);
    setTabOrder(TreeView1, Text1);
    setTabOrder(Text1, Text3);
    setTabOrder(Text3, txtMS);
    setTabOrder(txtMS, txtME);
    setTabOrder(txtME, Combo2);
    setTabOrder(Combo2, Combo3);
    setTabOrder(Combo3, Command2);
    setTabOrder(Command2, Command1);

    Picture5 = named(new QWidget(this), QStringLiteral("Picture5"));
    // The mode strip and the chart start beside the toggle strip and the query panel; for the
    // arrears design, 14550 − 3630 leaves them 10920 wide.
    place(Picture5, ToggleStripWidth + QueryPanelWidth, d.picture5Top, d.clientWidth - 3630, 345);
    m_modes = buildModeOptions(this, Picture5, Option1, QStringLiteral("年收缴率比较"), { 120, 45, 1800, 255 },
        QStringLiteral("月收缴率比较"), { 2100, 45, 1800, 255 });
}

void PeriodComparisonWindow::buildChart()
{
    const PeriodDesign &d = m_design;
    const double chartWidth = d.clientWidth - 3630;
    const double chartHeight = d.clientHeight - d.picture1Top - 315 - 100;
    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    fill(Picture1, plat::vbcolor::White);
    place(Picture1, ToggleStripWidth + QueryPanelWidth, d.picture1Top, chartWidth, chartHeight);

    buildTitleBand(Picture1, Label2, { 0, 0, chartWidth, 480 }, { 540, 120, 9000, 300 }, font());

    Frame1 = named(new QFrame(Picture1), QStringLiteral("Frame1"));
    fill(Frame1, PanelColour);
    const double frameHeight = chartHeight - 480 - 100 - 480;
    place(Frame1, 60, 480, chartWidth - 160, frameHeight);

    // The x axis lies 580 above the frame's bottom and the y axis rises from it to 480; the ten
    // grid steps divide that height.
    const double base = frameHeight - 180 - 400;
    Line1 = buildAxis(Frame1, QStringLiteral("Line1"), { 585, base, chartWidth - 360, base });
    Line2 = buildAxis(Frame1, QStringLiteral("Line2"), { 570, base, 570, 480 });
    buildGridLines(Frame1, Line3, 585, chartWidth - 460, base, (base - 480) / 10);
    // Label k's top is 360 plus k − 1 steps, so label 11 lands at base − 120.
    for (int k = 1; k <= 11; ++k) {
        auto *label = new QLabel(RateScaleTexts[k - 1], Frame1);
        Label4.setElement(k, label);
        if (k == 1)
            place(label, 90, 360, 450, 180);
        else if (k == 11)
            place(label, 255, 360 + (base - 480) / 10 * 10, 180, 180);
        else
            place(label, 210, 360 + (base - 480) / 10 * (k - 1), 300, 180);
    }

    // Label6 element 0 is a hidden template; a run loads period captions 1..n and addresses them
    // by period p.
    auto *periodTemplate = new ChartCaption(Frame1);
    periodTemplate->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6.setElement(0, periodTemplate);
    place(periodTemplate, 585, base + 200, 720, 180);
    periodTemplate->hide();

    // Bars and value captions are addressed by p − 1, so period 1 draws into element 0 itself.
    // Whether that element is hidden tells the layout if a run has drawn bars.
    auto *bar = new CaptionedBar(Frame1);
    fill(bar, 0x8080FF);
    bar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    bar->setCursor(Qt::PointingHandCursor);
    place(bar, 800, base - 300, 300, 300);
    Shape1.setElement(0, bar);
    auto *value = new ChartCaption(Frame1);
    value->setAlignment(Qt::AlignCenter);
    place(value, 800, base - 500, 400, 180);
    value->hide();
    text2.setElement(0, value);

    Picture2 = named(new QWidget(Frame1), QStringLiteral("Picture2"));
    place(Picture2, 1500, 600, 1800, 400);
    labShow = named(new QLabel(Picture2), QStringLiteral("labShow"));
    place(labShow, 0, 0, 1800, 400);
    // Picture2 starts hidden; a run also lowers it under Picture1.
    Picture2->hide();
}

void PeriodComparisonWindow::buildPopup()
{
    const BarPopup popup = buildBarPopup(
        Frame1, { 4300, 10, 3705, 1710 }, QStringLiteral("Label10"), QStringLiteral("Label9"), 0, font());
    Picture3 = popup.panel;
    Label10 = popup.unit;
    Label9 = popup.close;
    MSFlexGrid1 = popup.grid;
    setBarPopup(Picture3, MSFlexGrid1, Picture1);
}

void PeriodComparisonWindow::wireEvents()
{
    wireRunControls(Command2, [this] { Command2_Click(); }, Command1, { Text1, Text3 });
    Option1.wire([this](int, plat::OptionButton *button) {
        connect(button, &plat::OptionButton::vbClick, this, [this] { Option1_Click(); });
    });
    connect(Check1, &plat::CheckBox::vbClick, this, [this] { SelectAllOffices(); });
    // Each bar passes its own element index, which ShowBarDetail maps to period index + 1.
    Shape1.wire([this](int index, CaptionedBar *bar) {
        connect(bar, &ClickableLabel::clicked, this, [this, index] { ShowBarDetail(index); });
    });
    connect(Label9, &ClickableLabel::clicked, this, [this] { Picture3->hide(); });
    connect(m_toggle, &ClickableLabel::clicked, this, [this] { ToggleQueryPanel(); });
}

// ---- loading ----

void PeriodComparisonWindow::Form_Load()
{
    CenterInMdi(this);
    // A failing step is reported and skips the rest; the window stays open with what was filled.
    try {
        // The first bar stays hidden until a run draws it, so no bars are laid out before then.
        hideBarTemplate(Shape1[0], Line1);
        loadOfficeTree(*TreeView1, OfficeKind::Residential);
        loadConditionBoxes(Combo2, Combo3);
        // Both year boxes start at today's year, so an unchanged first run covers this year alone.
        const QString year = plat::vb::formatDate(plat::Clock::today(), QStringLiteral("yyyy"));
        Text1->setText(year);
        Text3->setText(year);
        // The month boxes stay disabled until Option1_Click sees month mode.
        txtMS->setEnabled(false);
        txtME->setEnabled(false);
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description());
    }
    // This runs even after a failed step, laying out whatever was built.
    Form_Resize();
}

// ---- handlers ----

bool PeriodComparisonWindow::yearMode() const { return Option1[0]->value(); }

void PeriodComparisonWindow::Option1_Click()
{
    const bool month = !yearMode();
    txtMS->setEnabled(month);
    txtME->setEnabled(month);
}

void PeriodComparisonWindow::ToggleQueryPanel()
{
    toggleQueryPanel(m_toggle, Picture7);
    // The chart area depends on whether the panel shows, so the layout is redone at once.
    Form_Resize();
}

void PeriodComparisonWindow::SelectAllOffices() { selectAllTreeNodes(*TreeView1, *Check1); }

void PeriodComparisonWindow::ShowBarDetail(int index)
{
    // The popup uses the mode option as it stands now, not the mode of the run.
    const PeriodBarDetail detail = PeriodBarRows(m_design.kind, m_state, index, yearMode());
    showBarPopup(detail.rows);
    // The rate stands in the bar only while the popup is filled.
    Shape1[index]->clear();
}

// ---- layout ----

void PeriodComparisonWindow::Form_Resize()
{
    // Docking comes first because the layout reads Picture7 and Picture6 as docked.
    dockPanels(*this, StatusBar1, Picture6, Picture7);
    LayoutRateChart();
}

PeriodBarChartControls PeriodComparisonWindow::chartControls() const
{
    return { Frame2, TreeView1, { Picture1, Picture5, Label2, Frame1, Line1, Line2, Line3, Label4 }, Label6, Shape1,
        text2 };
}

PeriodChartGeometry PeriodComparisonWindow::currentGeometry() const
{
    PeriodChartGeometry g;
    // The starting geometry is read back from the widgets, so any size the layout refuses keeps
    // its current value.
    readPeriodBarChart(chartControls(), g);
    g.conditions = rectOf(Picture4);
    g.TenPercentHeight = m_state.TenPercentHeight;
    return g;
}

void PeriodComparisonWindow::applyGeometry(const PeriodChartGeometry &g)
{
    placePeriodBarChart(chartControls(), g);
    place(Picture4, g.conditions);
    // The new TenPercentHeight is kept for drawPeriod in the next run.
    m_state.TenPercentHeight = g.TenPercentHeight;
}

void PeriodComparisonWindow::LayoutRateChart()
{
    PeriodChartInput in;
    readChartWindow(in, m_toggle->text() == QStringLiteral("隐藏"), Picture7, Picture6);
    in.treeShortening = m_design.treeShortening;
    in.conditionGap = m_design.conditionGap;
    // Element 0 is visible only once a run has drawn period 1, so no bars are laid out before a
    // run or after resetChart.
    in.barsShown = !Shape1[0]->isHidden();
    in.periodCount = m_state.periodCount();
    // The rates are copied with the unused slot 0, matching the layout's lookup by period p.
    in.rates = m_state.PeriodRate;
    readPeriodCaptionTexts(chartControls(), in, font());
    applyGeometry(LayoutPeriodChart(in, currentGeometry()));
    placeOpenBarPopup();
}

// ---- the run ----

PeriodBoxes PeriodComparisonWindow::boxes() const
{
    return { yearMode(), Text1->text(), Text3->text(), txtMS->text(), txtME->text() };
}

void PeriodComparisonWindow::resetChart()
{
    // Elements loaded by the previous run are removed; element 0 of each array stays, and is
    // hidden and cleared below.
    unloadRunElements(Label6);
    unloadRunElements(text2);
    unloadRunElements(Shape1);
    Shape1[0]->hide();
    Shape1[0]->clear();
    text2[0]->hide();
    Picture3->hide();
}

void PeriodComparisonWindow::drawPeriod(int p, int n, const PeriodResult &r, const QString &caption)
{
    const int k = p - 1;
    // The placement starts from the current caption rects so their kept heights and top survive;
    // Line1 is read now, after any resize.
    const PeriodBarPlacement at
        = PlacePeriodBar(lineOf(Line1), n, p, r.rate, m_state.TenPercentHeight, rectOf(text2[k]), rectOf(Label6[p]));
    CaptionedBar *bar = Shape1[k];
    place(bar, at.bar);
    // The colour entry uses the mode at draw time and the period's key, so in month mode all bars
    // of one year share a colour.
    fill(bar, PeriodColour(m_design.kind, PeriodColourEntry(yearMode(), p, m_state.keys.value(k))));
    bar->show();
    // The bar and, below, the value caption are raised over their siblings in Frame1.
    bar->raise();
    place(Label6[p], at.periodCaption);
    Label6[p]->show();
    QLabel *value = text2[k];
    value->setText(caption);
    place(value, at.value);
    value->show();
    value->raise();
}

void PeriodComparisonWindow::Command2_Click()
{
    // DoEvents inside the loop can deliver another click; m_running turns it away.
    if (m_running)
        return;
    Picture2->lower();
    Picture1->raise();

    // Every condition is read once, here; the checks change nothing.
    const PeriodBoxes range = boxes();
    const PeriodCheck check = CheckPeriodBoxes(range);
    if (!check.ok()) {
        warn(check.message);
        // Any focus other than EndYear or StartMonth, including StartYear, returns to Text1.
        QWidget *focus = check.focus == PeriodBox::EndYear ? Text3
            : check.focus == PeriodBox::StartMonth         ? txtMS
                                                           : Text1;
        focus->setFocus();
        return;
    }
    const QStringList offices = tickedOffices(*TreeView1);
    if (offices.isEmpty()) {
        warn(QStringLiteral("请选择小区！"));
        return;
    }
    const QStringList items = chosenCodes(Combo2);
    const QStringList types = chosenCodes(Combo3);
    // Either box being empty gets the same warning.
    if (items.isEmpty() || types.isEmpty()) {
        warn(QStringLiteral("请选择收费项目！"));
        return;
    }
    const QStringList keys = PeriodKeys(range);
    const int n = int(keys.size());
    // Too many periods for the axis are refused before anything changes.
    if (!barsShow(PeriodBarWidth(lineOf(Line1), n)))
        return;
    // A list index of 0 or below gives an empty item code for the computation; otherwise the first
    // chosen code is used.
    const QString itemCode = Combo2->listIndex() <= 0 ? QString() : items.first();
    const bool year = range.yearMode;

    // DoEvents can destroy the window; the QPointer turns null when that happens.
    const QPointer<QWidget> self(this);
    {
        // The inner block bounds the guard's lifetime, so it ends before closeIfAsked runs.
        const plat::RunGuard guard(this, m_running,
            { Command2, Option1[0], Option1[1], Text1, Text3, txtMS, txtME, TreeView1, Check1, Combo2, Combo3 });
        resetChart();
        for (int p = 1; p <= n; ++p) {
            // Elements 1..n are loaded in every array, and the period captions take the keys in
            // order.
            Label6.load(p)->setText(keys[p - 1]);
            text2.load(p);
            Shape1.load(p);
        }
        // The state is reset before computing, so periods a stopped or failed run never reached
        // read as 0.
        m_state.reset(keys);
        StatusBar1->setPanelText(1, QStringLiteral("正在统计..."));
        plat::PointerGuard pointer(this);
        bool stopped = false;
        try {
            // The previous snapshot is dropped before it is refilled with the ticked offices,
            // types and items, then indexed for the kind and the mode.
            m_snapshot.drop();
            m_snapshot.fill(ResidentialComparisonSource(offices, types, items));
            IndexPeriodSnapshot(m_snapshot, m_design.kind, year);
            PeriodComputation computation(m_design.kind, m_snapshot.connection().dialect(), m_snapshot.ref(), itemCode);
            // A future range still walks every period for the status text but draws nothing; the
            // average then stays empty, so the title shows only the range.
            const bool future = PeriodRangeIsFuture(m_design.kind, range);
            CaptionAverage average;
            for (int p = 1; p <= n; ++p) {
                StatusBar1->setPanelText(1,
                    QStringLiteral("正在统计第") + QString::number(p)
                        + (year ? QStringLiteral("年的数据") : QStringLiteral("个年月的数据")));
                if (!future) {
                    const PeriodResult result = PeriodRateOf(computation.sum(year, keys[p - 1]));
                    m_state.store(p, result);
                    const QString caption = PeriodValueCaption(result.rate, result.hasBase);
                    drawPeriod(p, n, result, caption);
                    // Captions of periods 1..p are refitted with the run widths, 100 wider than
                    // their bars.
                    fitRunCaptions(chartControls(), PeriodCaptionPlaces(true), p, font());
                    // Only drawn captions feed the title's average.
                    average.add(caption);
                }
                // Lets the window repaint and take input between periods.
                plat::DoEvents();
                // The window may have gone, or be waiting to close: touch nothing more of it.
                if (!self || isClosingAfterRun()) {
                    stopped = true;
                    break;
                }
            }
            // A stopped run keeps the old title and the last progress text.
            if (!stopped) {
                Label2[1]->setText(PeriodChartTitle(range, average.text()));
                StatusBar1->setPanelText(1, QStringLiteral("统计结束！"));
            }
        } catch (const plat::PlatformError &e) {
            // The pointer guard is released before the error is reported, and nothing is reported
            // once the window is gone.
            pointer.release();
            if (self)
                reportRunError(e);
        }
    }
    // This runs after the guard has ended, and only while the window still exists.
    if (self)
        closeIfAsked();
}

} // namespace collection_rate
