/*
 * Builds the window shared by both trend kinds and runs its statistics. The constructor creates
 * the query panel, the chart, the popup and the status bar, and wires them last. Form_Resize reads
 * the current widget rectangles, passes them through LayoutTrendChart and writes them back.
 * Command2_Click loads one bar, value caption and period caption per period and stores each
 * period's result in m_state, which Shape1_Click later reads for the popup. m_scaleStep is set by
 * each layout and read by drawPeriod, so bars drawn during a run match a later resize.
 */
#include "reports/collection_rate/TrendWindow.h"

#include "platform/core/Clock.h"
#include "platform/core/PlatformError.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Fonts.h"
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
#include "reports/collection_rate/PeriodSums.h"
#include "reports/collection_rate/PeriodTexts.h"
#include "services/WindowServices.h"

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

    // The chart starts below the mode strip, which is 435 high.
    constexpr double ChartTop = 450;
    constexpr double TitleBandHeight = 420;

    const VbColor BarColour = rgb(255, 128, 0);

} // namespace

TrendWindow::TrendWindow(const TrendDesign &design, QWidget *parent)
    : RateChartWindow(parent, design.objectName, design.caption)
    , m_design(design)
{
    // The popup is built inside Frame1, so buildChart must come before buildPopup, and wireEvents
    // needs every widget to exist already.
    buildQueryPanel();
    buildChart();
    buildPopup();
    StatusBar1 = buildStatusBar(this);
    wireEvents();
    setClientSizeTwips(design.clientWidth, design.clientHeight);
}

TrendWindow::~TrendWindow() = default;

void TrendWindow::buildQueryPanel()
{
    const TrendDesign &d = m_design;
    // The trend windows' toggle word keeps the window's text colour.
    const ToggleStrip strip = buildToggleStrip(this, QStringLiteral("Label11"), std::nullopt);
    Picture6 = strip.strip;
    Shape7 = strip.box;
    Label11 = strip.toggle;
    place(Picture6, 0, 0, ToggleStripWidth, d.panelHeight);

    Picture4 = named(new QWidget(this), QStringLiteral("Picture4"));
    place(Picture4, ToggleStripWidth, 0, QueryPanelWidth, d.panelHeight);
    Frame2 = named(new QFrame(Picture4), QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    fill(Frame2, plat::vbcolor::White);
    // Placed 60 above Picture4's top and 60 taller, so the frame's upper 60 lie outside the panel.
    place(Frame2, 0, -60, QueryPanelWidth, d.panelHeight + 60);
    auto *officeCaption = new QLabel(d.officeCaption, Frame2);
    Label1.setElement(0, officeCaption);
    place(officeCaption, 150, 180, d.officeCaptionWidth, 240);
    Combo1 = named(new plat::ComboBox(Frame2), QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    place(Combo1, 150, 510, d.officeBoxWidth, 300);

    Picture5 = named(new QWidget(Frame2), QStringLiteral("Picture5"));
    place(Picture5, 30, d.rangeBoxTop, 3255, 1635);
    Label5 = named(new QLabel(d.rangeCaption, Picture5), QStringLiteral("Label5"));
    fill(Label5, plat::vbcolor::White);
    place(Label5, 180, 240, 735, 195);
    Text1 = named(new QLineEdit(Picture5), QStringLiteral("Text1"));
    place(Text1, 165, 630, 1380, 330);
    Label3 = named(new QLabel(QStringLiteral("至"), Picture5), QStringLiteral("Label3"));
    place(Label3, 1620, 690, 195, 225);
    Text3 = named(new QLineEdit(Picture5), QStringLiteral("Text3"));
    place(Text3, 1860, 630, 1230, 300);
    Command2 = named(new QPushButton(QStringLiteral("统计"), Picture5), QStringLiteral("Command2"));
    place(Command2, 450, 1110, 915, 360);
    Command1 = named(new QPushButton(QStringLiteral("退出"), Picture5), QStringLiteral("Command1"));
    place(Command1, 1920, 1110, 915, 360);

    Picture7 = named(new QWidget(this), QStringLiteral("Picture7"));
    fill(Picture7, rgb(246, 246, 237));
    // Picture7 spans the same width as the chart below it, the client width less 3630.
    place(Picture7, ToggleStripWidth + QueryPanelWidth, 0, d.clientWidth - 3630, 435);
    // Option 0 is year mode (yearMode reads Option1[0]) and option 1 is month mode.
    m_modes = buildModeOptions(this, Picture7, Option1, QStringLiteral("年收缴率比较"), { 180, 60, 1410, 285 },
        QStringLiteral("月收缴率比较"), { 1635, 60, 1455, 285 });
}

void TrendWindow::buildChart()
{
    const double chartWidth = m_design.clientWidth - 3630;
    // With the default 11580 this gives 10715. The frame is then 10195 high, the axis base is at
    // 9615 and each of the ten scale steps is 919.5.
    const double chartHeight = m_design.clientHeight - ChartTop - 315 - 100;
    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    fill(Picture1, plat::vbcolor::White);
    place(Picture1, ToggleStripWidth + QueryPanelWidth, ChartTop, chartWidth, chartHeight);

    buildTitleBand(
        Picture1, Label2, { 0, 0, chartWidth, TitleBandHeight }, { 540, 90, 12000, 300 }, font(), rgb(0, 128, 0));
    // The trend windows' band is bold and centred too.
    QFont bold = font();
    bold.setBold(true);
    Label2[0]->setFont(bold);
    Label2[0]->setAlignment(Qt::AlignCenter);

    Frame1 = named(new QFrame(Picture1), QStringLiteral("Frame1"));
    fill(Frame1, PanelColour);
    const double frameHeight = chartHeight - TitleBandHeight - 100;
    place(Frame1, 60, TitleBandHeight, chartWidth - 160, frameHeight);

    const double base = frameHeight - 180 - 400;
    // Line1 is the x axis that every bar width and left is computed from.
    Line1 = buildAxis(Frame1, QStringLiteral("Line1"), { 585, base, chartWidth - 360, base });
    Line2 = buildAxis(Frame1, QStringLiteral("Line2"), { 570, base, 570, TitleBandHeight });
    const double step = (base - TitleBandHeight) / 10;
    buildGridLines(Frame1, Line3, 585, chartWidth - 460, base, step);
    // Eleven scale labels mark the ten intervals, one per step from the top.
    for (int k = 1; k <= 11; ++k) {
        auto *label = new QLabel(RateScaleTexts[k - 1], Frame1);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        Label4.setElement(k, label);
        place(label, 60, 360 + step * (k - 1), 450, 180);
    }

    auto *periodTemplate = new ChartCaption(Frame1);
    periodTemplate->setText(QStringLiteral("01"));
    periodTemplate->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6.setElement(0, periodTemplate);
    // Element 0 is a hidden template 200 below the axis, and a run loads copies from element 1 on.
    place(periodTemplate, 585, base + 200, 720, 180);
    periodTemplate->hide();

    auto *bar = new CaptionedBar(Frame1);
    fill(bar, BarColour);
    bar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    bar->setCursor(Qt::PointingHandCursor);
    // The bar is 1000 wide, the most TrendBarWidth ever gives, and its value caption sits 200
    // above it and 100 wider.
    place(bar, 785, base - 300, 1000, 300);
    Shape1.setElement(0, bar);
    auto *value = new ChartCaption(Frame1);
    value->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(value, 785, base - 500, 1100, 180);
    value->hide();
    text2.setElement(0, value);
}

void TrendWindow::buildPopup()
{
    BarPopupPlaces at;
    at.panel = { 4300, 10, 3705, 2325 };
    at.unit = { 90, 60, 1200, 240 };
    at.close = { 3270, 60, 420, 240 };
    at.closeColour = rgb(255, 0, 0);
    at.grid = { 0, 300, 3675, 1995 };
    const BarPopup popup = buildBarPopupFrame(Frame1, at, QStringLiteral("Label10"), QStringLiteral("Label9"));
    Picture3 = popup.panel;
    Label10 = popup.unit;
    Label9 = popup.close;
    MSFlexGrid1 = popup.grid;
    plat::GridStore &g = MSFlexGrid1->store();
    g.setFont(font());
    const plat::FontMeasurer measure(font());
    // Sixteen and fifteen half-width characters: the stand-in CJK font's blank is narrower.
    g.setColWidth(0, plat::vb::cint(measure.textWidth(QString(8, QChar(0x56FD))) + plat::GridStore::FormatPadding));
    g.setColWidth(1, plat::vb::cint(measure.textWidth(QString(15, QLatin1Char('0'))) + plat::GridStore::FormatPadding));
    // One heading row and one data row, with the first column fixed.
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    // The popup's right edge stands on the plot frame's, 160 inside the chart's.
    setBarPopup(Picture3, MSFlexGrid1, Picture1, 160);
}

void TrendWindow::wireEvents()
{
    wireRunControls(Command2, [this] { Command2_Click(); }, Command1, { Text1, Text3 });
    Option1.wire([this](int index, plat::OptionButton *button) {
        // Each option's own index is captured, so Option1_Click knows which mode was chosen.
        connect(button, &plat::OptionButton::vbClick, this, [this, index] { Option1_Click(index); });
    });
    Shape1.wire([this](int index, CaptionedBar *bar) {
        connect(bar, &ClickableLabel::clicked, this, [this, index] { Shape1_Click(index); });
    });
    // Clicking the popup's close label only hides it; its rows stay until the next click fills
    // them.
    connect(Label9, &ClickableLabel::clicked, this, [this] { Picture3->hide(); });
    connect(Label11, &ClickableLabel::clicked, this, [this] { Label11_Click(); });
}

// ---- loading ----

void TrendWindow::Form_Load()
{
    CenterInMdi(this);
    // A failing step is reported and skips the rest; what was filled stays.
    try {
        hideBarTemplate(Shape1[0], Line1);
        const QStringList offices = LoadDepartmentOffices(
            m_design.officeKind, db::CurrentLogin().DepartmentCode, db::CommercialSpecialRight());
        Combo1->clear();
        Combo1->addItems(offices);
        loadConditions();
        // Both range boxes start at the current year.
        const QString year = plat::vb::formatDate(plat::Clock::today(), QStringLiteral("yyyy"));
        Text1->setText(year);
        Text3->setText(year);
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description());
    }
    // Runs after the try block as well, so the window is laid out even when loading failed.
    Form_Resize();
}

// ---- small handlers ----

bool TrendWindow::yearMode() const { return Option1[0]->value(); }

void TrendWindow::Option1_Click(int index)
{
    // Each box's text is converted to the other mode's form with today's date.
    const bool toYears = index == 0;
    for (QLineEdit *box : { Text1, Text3 })
        box->setText(TrendModeSwitchText(box->text(), toYears, plat::Clock::today()));
}

void TrendWindow::Label11_Click()
{
    // Showing or hiding the panel changes the chart's room, so the layout is redone at once.
    toggleQueryPanel(Label11, Picture4);
    Form_Resize();
}

void TrendWindow::Shape1_Click(int index)
{
    // The rows come from m_state for the clicked bar's index, and the current mode decides how
    // they read.
    const PeriodBarDetail detail = TrendBarRows(m_state, index, yearMode());
    // The value caption is passed only when that element is loaded.
    showBarRate(Shape1[index], text2.exists(index) ? text2[index] : nullptr, detail.barCaption);
    showBarPopup(detail.rows);
}

// ---- layout ----

void TrendWindow::Form_Resize()
{
    // The panels are docked first, so the sizes read below are the new ones.
    dockPanels(*this, StatusBar1, Picture6, Picture4);
    TrendChartInput in;
    readChartWindow(in, Label11->text() == QStringLiteral("隐藏"), Picture4, Picture6);
    in.hasTree = stretchedTree() != nullptr;
    // Shape1[0] is visible only after a run has drawn period 1, so bars are laid out only then.
    in.barsShown = !Shape1[0]->isHidden();
    in.periodCount = m_state.periodCount();
    in.rates = m_state.PeriodRate;
    readPeriodCaptionTexts(chartControls(), in, font());
    // The geometry makes a round trip: read from the widgets, laid out again and applied back.
    applyGeometry(LayoutTrendChart(in, currentGeometry()));
    placeOpenBarPopup();
}

PeriodBarChartControls TrendWindow::chartControls() const
{
    return { Frame2, stretchedTree(), { Picture1, Picture7, Label2, Frame1, Line1, Line2, Line3, Label4 }, Label6,
        Shape1, text2 };
}

TrendChartGeometry TrendWindow::currentGeometry() const
{
    TrendChartGeometry g;
    readPeriodBarChart(chartControls(), g);
    g.rangeBox = rectOf(Picture5);
    // The stored step goes in and comes back as the frame layout's new step in applyGeometry.
    g.ScaleStep = m_scaleStep;
    return g;
}

void TrendWindow::applyGeometry(const TrendChartGeometry &g)
{
    placePeriodBarChart(chartControls(), g);
    place(Picture5, g.rangeBox);
    m_scaleStep = g.ScaleStep;
}

// ---- the run ----

TrendBoxes TrendWindow::boxes() const { return { yearMode(), Text1->text(), Text3->text() }; }

void TrendWindow::resetChart()
{
    // Elements loaded by the last run are unloaded, and the element 0 templates are hidden and
    // blanked below.
    unloadRunElements(Label6);
    unloadRunElements(text2);
    unloadRunElements(Shape1);
    // A hidden Shape1[0] keeps Form_Resize from laying out bars until period 1 is drawn again.
    Shape1[0]->hide();
    Shape1[0]->setCaption(QString());
    text2[0]->hide();
    text2[0]->clear();
    // The popup's rows name no period: left open they would read as those of the new bars.
    Picture3->hide();
}

void TrendWindow::drawPeriod(int i, int n, const PeriodResult &r, const QString &caption)
{
    // Bars and value captions are 0-based, so period 1 uses Shape1[0] and text2[0], while period
    // captions start at Label6[1].
    const int k = i - 1;
    const TrendBarPlacement at
        = PlaceTrendBar(lineOf(Line1), n, i, r.rate, m_scaleStep, rectOf(text2[k]), rectOf(Label6[i]));
    CaptionedBar *bar = Shape1[k];
    place(bar, at.bar);
    bar->show();
    // Raised so the bar and its caption sit above the grid lines.
    bar->raise();
    place(Label6[i], at.periodCaption);
    Label6[i]->show();
    QLabel *value = text2[k];
    value->setText(caption);
    place(value, at.value);
    value->show();
    value->raise();
}

void TrendWindow::Command2_Click()
{
    // A second click during a run is ignored, since m_running stays set while the guard below is
    // held.
    if (m_running)
        return;
    // The office comes from the chosen item only: typed text leaves no choice and ends here.
    const int office = Combo1->listIndex();
    if (office < 0)
        return;
    // The chart is brought to the front before it is redrawn.
    Picture1->raise();

    const TrendBoxes range = boxes();
    const TrendCheck check = CheckTrendRange(range);
    if (!check.ok()) {
        warn(check.message);
        (check.focus == TrendBox::End ? Text3 : Text1)->setFocus();
        return;
    }
    const int n = TrendPeriodCount(range);
    const QString officeText = Combo1->list(office);
    // The office code is taken from the chosen item's text; the kind returns nothing after showing
    // its own message.
    const std::optional<BillSource> source = readSource(plat::vb::codeOf(officeText));
    if (!source)
        return;
    // Too many periods for the axis are refused before anything changes.
    if (n > 0 && !barsShow(TrendBarWidth(lineOf(Line1), n)))
        return;
    const bool year = range.yearMode;
    const QStringList keys = TrendPeriodKeys(range);

    // The window may be gone once the run returns, so `self` is checked before it is touched.
    const QPointer<QWidget> self(this);
    {
        QList<QWidget *> controls = conditionControls();
        // The office box, the range boxes, the run button and both mode options are held as well
        // as the kind's own conditions.
        controls << Combo1 << Text1 << Text3 << Command2 << Option1[0] << Option1[1];
        const plat::RunGuard guard(this, m_running, controls);
        resetChart();
        StatusBar1->setPanelText(1, QStringLiteral("正在统计..."));
        // Elements 1..n are loaded before the state is reset, and each period caption gets its
        // period's key.
        for (int i = 1; i <= n; ++i) {
            Label6.load(i)->setText(keys[i - 1]);
            text2.load(i);
            Shape1.load(i);
        }
        m_state.reset(keys);
        plat::PointerGuard pointer(this);
        try {
            m_snapshot.drop();
            m_snapshot.fill(*source);
            // The snapshot is dropped, refilled from the source and indexed for the mode before
            // any period is summed.
            IndexPeriodSnapshot(m_snapshot, PeriodRateKind::Current, year);
            PeriodComputation computation(
                PeriodRateKind::Current, m_snapshot.connection().dialect(), m_snapshot.ref(), QString());
            CaptionAverage average;
            for (int i = 1; i <= n; ++i) {
                StatusBar1->setPanelText(1,
                    QStringLiteral("正在统计第") + QString::number(i)
                        + (year ? QStringLiteral("年的数据") : QStringLiteral("月的数据")));
                // Repainted at once so that each period's status shows while this loop is running.
                StatusBar1->repaint();
                // A future period gets no bar, no stored result and no share in the average.
                if (PeriodIsFuture(keys[i - 1], year))
                    continue;
                const PeriodResult result = PeriodRateOf(computation.sum(year, keys[i - 1]));
                // The result is stored before drawing, so a click on the bar finds its rows.
                m_state.store(i, result);
                const QString caption = TrendValueCaption(result.rate, result.hasBase, year);
                drawPeriod(i, n, result, caption);
                // Captions are fitted up to period i, so the chart reads correctly while the run
                // goes on.
                fitRunCaptions(chartControls(), TrendCaptionPlaces(true), i, font());
                average.add(caption);
            }
            // The title gets the average of the value captions drawn in this run.
            Label2[1]->setText(TrendChartTitle(officeText, range, average.text()));
            StatusBar1->setPanelText(1, QStringLiteral("统计结束！"));
        } catch (const plat::PlatformError &e) {
            // The busy pointer is dropped before the error is reported.
            pointer.release();
            if (self)
                reportRunError(e);
        }
    }
    // Called after the guard's block has ended.
    if (self)
        closeIfAsked();
}

} // namespace collection_rate
