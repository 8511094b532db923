/*
 * Builds and runs the residential collection-rate window for one year. It has a query panel with
 * office, charge-item and property-type lists, a chart of three bar series over twelve months, a
 * bar popup and an eleven-row monthly table. Each resize reads the controls into one geometry,
 * passes it through the layout function and places them back. A run checks the year, puts the
 * conditions under a RunGuard, turns the chosen items into code lists and fills the bill snapshot.
 * It then works month by month, storing figures in m_figures and drawing bars, and yields between
 * months.
 */
#include "reports/collection_rate/Frm小区收缴率.h"

#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/CheckBox.h"
#include "platform/core/Clock.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/RunGuard.h"
#include "platform/ui/ScrollingPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/ui/VbColor.h"
#include "platform/core/VbFormat.h"
#include "reports/collection_rate/ArrearsQueries.h"
#include "reports/collection_rate/BillPeriodConditions.h"
#include "reports/collection_rate/CaptionedBar.h"
#include "reports/collection_rate/ChartCaption.h"
#include "reports/collection_rate/ChartCaptionFont.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/ConditionLists.h"
#include "reports/collection_rate/ResidentialRuns.h"
#include "reports/collection_rate/SnapshotIndexes.h"
#include "services/DepartmentOffices.h"
#include "services/TreeSelection.h"
#include "services/YearBox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace collection_rate;
using plat::TwipsPlacer;
using plat::VbColor;
using plat::vbcolor::rgb;

namespace {

constexpr double DesignWidth = 14760;
constexpr double DesignHeight = 11900;
// The property-type list gives up height to the year box and the buttons down to this many rows.
constexpr int LeastPropertyTypeRows = 3;

const VbColor HeaderColour = 12312275; // red 211, green 222, blue 187
const VbColor LabelColour = 15595254; // red 246, green 246, blue 237
const std::array<VbColor, 3> SeriesColour = { rgb(255, 128, 0), rgb(192, 64, 0), rgb(255, 0, 0) };
// A clicked bar shows its rate in these; on Shape1 the text is the fill colour, so it does not show.
const std::array<VbColor, 3> BarCaptionColour = { rgb(255, 128, 0), rgb(93, 110, 93), rgb(255, 0, 255) };

// Headers for the month columns: table column c takes MonthHeaders[c-2], so January is column 2
// and December is column 13.
const QStringList MonthHeaders = {
    "  一  月  ",
    "  二  月  ",
    "  三  月  ",
    "  四  月  ",
    "  五  月  ",
    "  六  月  ",
    "  七  月  ",
    "  八  月  ",
    "  九  月  ",
    "  十  月  ",
    "  十 一 月  ",
    "  十 二 月  ",
};
// Written into both columns 0 and 1 of row 0, so the row merge shows it as one cell.
const QString TableHeader = QStringLiteral("          统   计");
// Row r takes GroupCaptions[r-1] and MeasureNames[r-1]. Equal neighbouring group captions merge
// down column 0 into three groups.
const QStringList GroupCaptions = { "  当 月  ", "  当 月  ", "  当 月  ", "  当 月  ", "  当 年  ", "  当 年  ",
    "  当 年  ", "  累 计  ", "  累 计  ", "  累 计  ", "  累 计  " };
const QStringList MeasureNames = { "预收转入", "收当月", "当月应收", "当月收缴率", "累计实收", "累计应收", "当年收缴率",
    "预收余额", "累计实收", "累计应收", "当年收缴率" };

// A caption label sized to its text.
void autoSize(QLabel *label)
{
    // Measured with the label's own font, so captions set to the chart caption font size by that
    // font.
    const plat::FontMeasurer m(label->font());
    TwipsPlacer::setWidth(label, m.textWidth(label->text()));
    TwipsPlacer::setHeight(label, m.textHeight(label->text()));
}

// Gives the selected items in list order; no selection gives an empty list.
QStringList chosenItems(const plat::ListBox *list)
{
    QStringList items;
    for (int i = 0; i < list->listCount(); ++i) {
        if (list->selected(i))
            items << list->list(i);
    }
    return items;
}

} // namespace

Frm小区收缴率::Frm小区收缴率(QWidget *parent)
    : RateChartWindow(parent, QStringLiteral("Frm小区收缴率"), QStringLiteral("收缴率统计"))
{
    buildQueryPanel();
    buildChart();
    buildPopup();
    buildTablePanel();
    StatusBar1 = buildStatusBar(this);
    // Picture1 ends at 300+5925=6225, below the table panel's top at 6150. Raising it keeps the
    // chart above the panel and the status bar where they overlap.
    Picture1->raise();
    wireEvents();
    setClientSizeTwips(DesignWidth, DesignHeight);
}

Frm小区收缴率::~Frm小区收缴率() = default;

QSizeF Frm小区收缴率::designSize() { return QSizeF(DesignWidth, DesignHeight); }

void Frm小区收缴率::buildQueryPanel()
{
    const ToggleStrip strip = buildToggleStrip(this, QStringLiteral("Label11"));
    Picture6 = strip.strip;
    Shape7 = strip.box;
    Label11 = strip.toggle;

    Picture7 = named(new QWidget(this), QStringLiteral("Picture7"));
    Frame2 = named(new QFrame(Picture7), QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    place(Frame2, 0, -90, QueryPanelWidth, 11685);

    auto caption = [this](const QString &name, const QString &text, double top) {
        auto *l = named(new QLabel(text, Frame2), name);
        place(l, 120, top, 1200, 270);
        return l;
    };
    auto selectAll = [this](const QString &name, double top) {
        auto *c = named(new plat::CheckBox(QStringLiteral("全选"), Frame2), name);
        place(c, 2340, top, 900, 300);
        return c;
    };
    auto list = [this](const QString &name, double top, double height) {
        auto *l = named(new plat::ListBox(Frame2), name);
        l->setMultiSelect(true);
        place(l, 120, top, 3105, height);
        return l;
    };
    Label1 = caption(QStringLiteral("Label1"), QStringLiteral("管理处"), 240);
    Check2 = selectAll(QStringLiteral("Check2"), 225);
    // The lists are stacked: offices span 540–3690, charge items 4140–7800 and property types
    // 8100–10740, where Picture4 starts.
    List1 = list(QStringLiteral("List1"), 540, 3150);
    Label9 = caption(QStringLiteral("Label9"), QStringLiteral("收费项目"), 3840);
    Check3 = selectAll(QStringLiteral("Check3"), 3825);
    List2 = list(QStringLiteral("List2"), 4140, 3660);
    Label10 = caption(QStringLiteral("Label10"), QStringLiteral("房屋性质"), 7830);
    Check4 = selectAll(QStringLiteral("Check4"), 7800);
    List3 = list(QStringLiteral("List3"), 8100, 2640);

    Picture4 = named(new QWidget(Frame2), QStringLiteral("Picture4"));
    place(Picture4, 0, 10740, QueryPanelWidth, 855);
    Label5 = named(new QLabel(QStringLiteral("统计年份"), Picture4), QStringLiteral("Label5"));
    place(Label5, 120, 90, 960, 270);
    Text1 = named(new QLineEdit(Picture4), QStringLiteral("Text1"));
    place(Text1, 1080, 45, 1200, 315);
    Command2 = named(new QPushButton(QStringLiteral("统计"), Picture4), QStringLiteral("Command2"));
    place(Command2, 480, 450, 1000, 360);
    Command1 = named(new QPushButton(QStringLiteral("退出"), Picture4), QStringLiteral("Command1"));
    place(Command1, 1800, 450, 1000, 360);
    setTabOrder(List1, List2);
    setTabOrder(List2, List3);
    setTabOrder(List3, Text1);
    setTabOrder(Text1, Command2);
    setTabOrder(Command2, Command1);
    // A window too low for the lists scrolls the panel rather than losing the year box and the buttons.
    TwipsPlacer::setWidth(Picture7, QueryPanelWidth);
    m_queryView = new plat::ScrollingPanel(Picture7);

    Picture8 = named(new QWidget(this), QStringLiteral("Picture8"));
    place(Picture8, 3630, 0, 10995, 255);
    // Option1(0) is the current-rate mode and Option1(1) the arrears mode; currentMode reads
    // element 0.
    m_modes = buildModeOptions(this, Picture8, Option1, QStringLiteral("统计当前收缴率"), { 120, 0, 1900, 255 },
        QStringLiteral("统计旧欠收缴率"), { 2160, 0, 1900, 255 });
}

void Frm小区收缴率::buildChart()
{
    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    fill(Picture1, plat::vbcolor::White);
    place(Picture1, 3660, 300, 11040, 5925);

    buildTitleBand(Picture1, Label2, { 0, 0, 10935, 420 }, { 420, 120, 10395, 285 }, font());

    Shape3 = buildLegendSwatch(Picture1, QStringLiteral("Shape3"), SeriesColour[0], 4815);
    Shape4 = buildLegendSwatch(Picture1, QStringLiteral("Shape4"), SeriesColour[1], 6840);
    Shape6 = buildLegendSwatch(Picture1, QStringLiteral("Shape6"), SeriesColour[2], 8820);
    Label3 = named(new QLabel(QStringLiteral("当月收缴率"), Picture1), QStringLiteral("Label3"));
    place(Label3, 5130, 60, 1620, 285);
    auto *legend2 = new QLabel(QStringLiteral("累计收缴率[含预收]"), Picture1);
    Label6.setElement(0, legend2);
    place(legend2, 7110, 60, 1725, 285);
    auto *legend3 = new QLabel(QStringLiteral("当年累计收缴率"), Picture1);
    Label6.setElement(1, legend3);
    place(legend3, 9135, 60, 1365, 285);

    Frame1 = named(new QFrame(Picture1), QStringLiteral("Frame1"));
    fill(Frame1, PanelColour);
    place(Frame1, 0, 420, 8160, 5370);

    Line1 = buildAxis(Frame1, QStringLiteral("Line1"), { 585, 4815, 7965, 4815 });
    Line2 = buildAxis(Frame1, QStringLiteral("Line2"), { 570, 4815, 570, 360 });
    buildGridLines(Frame1, Line3, 585, 7755, 4815, 445.5);

    const QFont captions = ChartCaptionFont(font());
    // Elements 1 to 11 are the rate scale, placed top down from 360 in steps of 445.5, so element
    // 11 sits at 360+10×445.5=4815 on the x axis. Elements 12 to 23 are 1月 to 12月, 615 apart from
    // 855 below the axis.
    for (int i = 1; i <= 23; ++i) {
        const QString text = i <= 11 ? RateScaleTexts[i - 1] : QStringLiteral("%1月").arg(i - 11);
        auto *label = new QLabel(text, Frame1);
        label->setFont(captions);
        Label4.setElement(i, label);
        autoSize(label);
        if (i <= 11) {
            TwipsPlacer::setLeft(label, i == 1 ? 90 : i == 11 ? 135 : 120);
            TwipsPlacer::setTop(label, 360 + 445.5 * (i - 1));
        } else {
            TwipsPlacer::setLeft(label, 855 + 615 * (i - 12));
            TwipsPlacer::setTop(label, 4935);
        }
    }

    // Element 0 of each series: the Shape1, Shape2 and Shape5 bars are 180 apart from 855, zero
    // high on the axis and hidden. Elements 1 to 11 are loaded in Form_Load.
    for (int s = 0; s < 3; ++s) {
        auto *bar = new CaptionedBar(Frame1);
        fill(bar, SeriesColour[size_t(s)]);
        foreground(bar, BarCaptionColour[size_t(s)]);
        bar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        bar->setCursor(Qt::PointingHandCursor);
        place(bar, 855 + 180 * s, 4815, 190, 0);
        bar->hide();
        bars(s + 1).setElement(0, bar);

        auto *value = new ChartCaption(Frame1);
        value->setFont(captions);
        value->setAlignment(Qt::AlignCenter);
        // Each value caption starts 10 left of its bar and 200 above the axis (845 against 855,
        // 4615 against 4815).
        place(value, 845 + 180 * s, 4615, 240, 195);
        value->hide();
        values(s + 1).setElement(0, value);
    }

    // A text panel inside the plot frame, hidden at start. A click on labShow or on any bar hides
    // it again.
    Picture2 = named(new QWidget(Frame1), QStringLiteral("Picture2"));
    fill(Picture2, plat::vbcolor::White);
    place(Picture2, 660, 3015, 3465, 1755);
    labShow = named(new ClickableLabel(Picture2), QStringLiteral("labShow"));
    labShow->setWordWrap(true);
    place(labShow, 60, 60, 3345, 1635);
    Picture2->hide();

    ProgressBar1 = named(new QProgressBar(Picture1), QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // One step per month of a run.
    ProgressBar1->setRange(1, 12);
    ProgressBar1->setValue(1);
    place(ProgressBar1, 4815, 450, 5685, 150);
}

void Frm小区收缴率::buildPopup()
{
    const BarPopup popup = buildBarPopup(
        Picture1, { 7285, 10, 3705, 2325 }, QStringLiteral("Label7"), QStringLiteral("Label8"), 1, font());
    Picture3 = popup.panel;
    Label7 = popup.unit;
    Label8 = popup.close;
    MSFlexGrid1 = popup.grid;
    setBarPopup(Picture3, MSFlexGrid1, Picture1);
}

void Frm小区收缴率::buildTablePanel()
{
    Picture5 = named(new QWidget(this), QStringLiteral("Picture5"));
    fill(Picture5, PanelColour);
    place(Picture5, 3630, 6150, 11025, 5175);
    MSFlexGrid2 = named(new plat::GridWidget(Picture5), QStringLiteral("MSFlexGrid2"));
    place(MSFlexGrid2, 0, 0, 11015, 5165);
    plat::GridStore &g = MSFlexGrid2->store();
    g.setFont(font());
    // No fixed rows or columns: the header row and the two caption columns are ordinary cells that
    // Form_Load colours.
    g.setFixedRows(0);
    g.setFixedCols(0);
    // Two caption columns, then twelve months.
    g.setCols(14);
    g.setBackColor(plat::vbcolor::White);
    g.setGridColor(GridLineColour);
    g.setRowHeightMin(360);
}

void Frm小区收缴率::wireEvents()
{
    wireRunControls(Command2, [this] { Command2_Click(); }, Command1, { Text1 });
    Option1.wire([this](int, plat::OptionButton *button) {
        connect(button, &plat::OptionButton::vbClick, this, [this] { Option1_Click(); });
    });
    // Each select-all box passes its value to its own list: Check2 to the offices, Check3 to the
    // charge items, Check4 to the property types.
    connect(Check2, &plat::CheckBox::vbClick, this, [this] { SelectAllListItems(*List1, Check2->value()); });
    connect(Check3, &plat::CheckBox::vbClick, this, [this] { SelectAllListItems(*List2, Check3->value()); });
    connect(Check4, &plat::CheckBox::vbClick, this, [this] { SelectAllListItems(*List3, Check4->value()); });
    for (int s = 1; s <= 3; ++s) {
        // The handler captures the series and the element index, so a click tells ShowBarDetail
        // which bar it was; index 0 is January.
        bars(s).wire([this, s](int index, CaptionedBar *bar) {
            connect(bar, &ClickableLabel::clicked, this, [this, s, index] { ShowBarDetail(s, index); });
        });
    }
    connect(Label8, &ClickableLabel::clicked, this, [this] { HidePanel(); });
    connect(labShow, &ClickableLabel::clicked, this, [this] { Picture2->hide(); });
    connect(Label11, &ClickableLabel::clicked, this, [this] { ToggleQueryPanel(); });
}

plat::ControlArray<CaptionedBar> &Frm小区收缴率::bars(int series)
{
    // Series 1 is Shape1 and 2 is Shape2; any other number gives Shape5.
    return series == 1 ? Shape1 : series == 2 ? Shape2 : Shape5;
}

const plat::ControlArray<CaptionedBar> &Frm小区收缴率::bars(int series) const
{
    return series == 1 ? Shape1 : series == 2 ? Shape2 : Shape5;
}

plat::ControlArray<ChartCaption> &Frm小区收缴率::values(int series)
{
    // Paired with bars() by series: 1 is text2, 2 is Text3, and any other number is Text5.
    return series == 1 ? text2 : series == 2 ? Text3 : Text5;
}

const plat::ControlArray<ChartCaption> &Frm小区收缴率::values(int series) const
{
    return series == 1 ? text2 : series == 2 ? Text3 : Text5;
}

// ---- load, resize, unload ----

void Frm小区收缴率::Form_Load()
{
    // Elements 1 to 11 of the bars and their value captions, each array in turn.
    for (auto *array : { &Shape1, &Shape2, &Shape5 }) {
        // Elements 1 to 11 join element 0, so each array has twelve and month m uses index m-1.
        for (int i = 1; i < 12; ++i)
            array->load(i);
    }
    for (auto *array : { &text2, &Text3, &Text5 }) {
        for (int i = 1; i < 12; ++i)
            array->load(i);
    }
    // Every bar is flattened onto the x axis and hidden, so the layout reads them all as not drawn
    // until a run shows them.
    for (int m = 1; m <= 12; ++m) {
        for (int s = 1; s <= 3; ++s) {
            CaptionedBar *bar = bars(s)[m - 1];
            TwipsPlacer::setHeight(bar, 0);
            TwipsPlacer::setTop(bar, Line1->y1());
            bar->hide();
        }
    }

    // A failing list query is reported and leaves the window open with what was filled.
    try {
        // The residential offices of the current login's department.
        const QStringList offices = LoadDepartmentOffices(
            OfficeKind::Residential, db::CurrentLogin().DepartmentCode, db::CommercialSpecialRight());
        List1->clear();
        List1->addItems(offices);
        // A list with items gets its first item as current; an empty list is left without one.
        if (List1->listCount() > 0)
            List1->setListIndex(0);
        // Property types first, each list cleared before its own query runs.
        List3->clear();
        // Each list is cleared just before its own query. A failing query therefore leaves the
        // earlier lists filled and the later ones as they were.
        List3->addItems(LoadPropertyTypes());
        if (List3->listCount() > 0)
            List3->setListIndex(0);
        List2->clear();
        List2->addItems(LoadChargeItems());
        if (List2->listCount() > 0)
            List2->setListIndex(0);
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description(), plat::AppInfo::exeName());
    }

    // The year box starts at today's year, as four digits.
    Text1->setText(plat::vb::formatDate(plat::Clock::today(), QStringLiteral("yyyy")));

    plat::GridStore &g = MSFlexGrid2->store();
    // The header row plus the eleven measures.
    g.setRows(12);
    g.setTextMatrix(0, 0, TableHeader);
    g.setTextMatrix(0, 1, TableHeader);
    for (int c = 2; c < 14; ++c)
        g.setTextMatrix(0, c, MonthHeaders[c - 2]);
    for (int c = 0; c < 14; ++c) {
        g.setRow(0);
        g.setCol(c);
        g.setCellBackColor(HeaderColour);
    }
    for (int r = 1; r < 12; ++r) {
        g.setTextMatrix(r, 0, GroupCaptions[r - 1]);
        g.setTextMatrix(r, 1, MeasureNames[r - 1]);
    }
    for (int c = 0; c < 2; ++c) {
        for (int r = 1; r < 12; ++r) {
            g.setRow(r);
            g.setCol(c);
            g.setCellBackColor(LabelColour);
        }
    }
    // Merging is on only for row 0 and column 0. Equal header texts merge across the top, and
    // equal group captions merge down the first column.
    g.setMergeCells(plat::merge::RestrictAll);
    g.setMergeRow(0, true);
    g.setMergeCol(0, true);

    // Docking and layout come after the lists and table are filled, so the first paint fits the
    // window.
    dockPanels(*this, StatusBar1, Picture6, m_queryView);
    LayoutRateChart();
}

void Frm小区收缴率::Form_Resize()
{
    dockPanels(*this, StatusBar1, Picture6, m_queryView);
    LayoutRateChart();
}

// ---- chart layout and the query panel toggle ----

RateChartGeometry Frm小区收缴率::currentGeometry() const
{
    // Reads every placed control into one value. The layout function works on that copy, and
    // applyGeometry writes the result back.
    RateChartGeometry g;
    g.frame2Height = TwipsPlacer::height(Frame2);
    g.list3 = rectOf(List3);
    g.picture4 = rectOf(Picture4);
    g.chart = rectOf(Picture1);
    g.optionStrip = rectOf(Picture8);
    g.tablePanel = rectOf(Picture5);
    g.table = rectOf(MSFlexGrid2);
    g.titleBand = rectOf(Label2[0]);
    g.plotFrame = rectOf(Frame1);
    g.xAxis = lineOf(Line1);
    g.yAxis = lineOf(Line2);
    g.gridLines = gridLinesOf(Line3);
    for (int i = 1; i <= 23; ++i)
        g.captions[size_t(i)] = rectOf(Label4[i]);
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 12; ++k) {
            g.bars[size_t(s)][size_t(k)] = rectOf(bars(s + 1)[k]);
            g.values[size_t(s)][size_t(k)] = rectOf(values(s + 1)[k]);
        }
    }
    // ChartUnit travels with the geometry, so a layout can rescale it and drawMonth then sizes
    // bars with the new value.
    g.ChartUnit = ChartUnit;
    return g;
}

void Frm小区收缴率::applyGeometry(const RateChartGeometry &g)
{
    TwipsPlacer::setHeight(Frame2, g.frame2Height);
    place(List3, g.list3);
    place(Picture4, g.picture4);
    place(Picture1, g.chart);
    place(Picture8, g.optionStrip);
    place(Picture5, g.tablePanel);
    place(MSFlexGrid2, g.table);
    place(Label2[0], g.titleBand);
    place(Frame1, g.plotFrame);
    placeLine(Line1, g.xAxis);
    placeLine(Line2, g.yAxis);
    placeGridLines(Line3, g.gridLines);
    for (int i = 1; i <= 23; ++i)
        place(Label4[i], g.captions[size_t(i)]);
    // Only scale captions up to ZeroCaption are thinned; the month captions are left as they are.
    // With scaleEvery 2, captions 1, 3, 5 and so on show, since (i-1) must divide evenly.
    for (int i = 1; i <= RateChartGeometry::ZeroCaption; ++i)
        Label4[i]->setVisible((i - 1) % g.scaleEvery == 0);
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 12; ++k) {
            place(bars(s + 1)[k], g.bars[size_t(s)][size_t(k)]);
            values(s + 1)[k]->setStyle(g.valueStyle, ChartCaptionFont(font()));
            place(values(s + 1)[k], g.values[size_t(s)][size_t(k)]);
        }
    }
    ChartUnit = g.ChartUnit;
}

RateChartInput Frm小区收缴率::layoutInput() const
{
    RateChartInput in;
    // The panel counts as open while the toggle shows any text other than "显示".
    readChartWindow(in, Label11->text() != QStringLiteral("显示"), m_queryView, Picture6);
    // The panel's own width: its scroll bar, while it shows, is the layout's to add.
    in.queryPanelRight = TwipsPlacer::left(m_queryView) + QueryPanelWidth;
    in.queryPanelBar = m_queryView->barWidth();
    in.list3Least = plat::ScrollingPanel::rowsHeight(*List3, LeastPropertyTypeRows);
    in.rates = { m_figures.BarRates1, m_figures.BarRates2, m_figures.BarRates3 };
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 12; ++k) {
            // A hidden bar counts as not drawn; Form_Load and hideBarsAndCaptions hide them all.
            in.drawn[size_t(s)][size_t(k)] = !bars(s + 1)[k]->isHidden();
            in.valueTexts[size_t(s)][size_t(k)] = values(s + 1)[k]->text();
        }
    }
    in.captionFont = ChartCaptionFont(font());
    return in;
}

void Frm小区收缴率::LayoutRateChart()
{
    const RateChartGeometry g = collection_rate::LayoutRateChart(layoutInput(), currentGeometry());
    applyGeometry(g);
    // Frame2 stands 90 above the panel and ends 10 below its foot.
    const double column = TwipsPlacer::height(m_queryView);
    // When the panel scrolls, the content column is Frame2's height less 100, which is the 90
    // above plus the 10 below. Otherwise it is the view's own height.
    m_queryView->dockColumn(
        TwipsPlacer::left(m_queryView), 0, column, g.queryPanelScrolls ? g.frame2Height - 100 : column);
    // An open popup is placed again after the chart moves, so it stays with the chart.
    placeOpenBarPopup();
}

// Re-fits only the value captions; the rest of the geometry read here is not written back.
void Frm小区收缴率::fitValueCaptions()
{
    RateChartGeometry g = currentGeometry();
    FitRateValueCaptions(layoutInput(), true, g);
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 12; ++k) {
            values(s + 1)[k]->setStyle(g.valueStyle, ChartCaptionFont(font()));
            place(values(s + 1)[k], g.values[size_t(s)][size_t(k)]);
        }
    }
}

void Frm小区收缴率::ToggleQueryPanel()
{
    toggleQueryPanel(Label11, Picture7);
    // The layout input reads whether the panel shows, so the chart is laid out again after each
    // toggle.
    LayoutRateChart();
}

// ---- mode, popup ----

bool Frm小区收缴率::currentMode() const { return Option1[0]->value(); }

void Frm小区收缴率::setLegend(bool current)
{
    // Each legend caption follows the mode: current rates in one case, the three old-arrears
    // series in the other.
    Label3->setText(current ? QStringLiteral("当月收缴率") : QStringLiteral("1年内旧欠累计收缴"));
    Label6[0]->setText(current ? QStringLiteral("累计收缴率[含预收]") : QStringLiteral("1年前旧欠累计收缴"));
    Label6[1]->setText(current ? QStringLiteral("当年累计收缴率") : QStringLiteral("旧欠累计收缴"));
}

// Only the legend changes; the bars of the last run stay until the next run redraws them.
void Frm小区收缴率::Option1_Click() { setLegend(currentMode()); }

void Frm小区收缴率::ShowBarDetail(int series, int index)
{
    // Element index 0 is January, so index 4 gives month 5.
    const int month = index + 1;
    Picture2->hide();
    labShow->clear();
    const BarDetail detail = collection_rate::ShowBarDetail(
        m_figures, series, month, currentMode() ? RateMode::Current : RateMode::Arrears);
    // The rate is written onto the clicked bar before its popup rows are shown.
    showBarRate(bars(series)[index], values(series)[index], detail.barCaption);

    showBarPopup(detail.rows);
}

void Frm小区收缴率::HidePanel() { Picture3->hide(); }

// ---- the runs ----

void Frm小区收缴率::SJLGridFit(plat::GridStore &grid, const QWidget &window)
{
    // Measures with the window's font, then uses the measurer overload.
    SJLGridFit(grid, plat::FontMeasurer(window.font()));
}

void Frm小区收缴率::SJLGridFit(plat::GridStore &grid, const plat::TextMeasurer &window)
{
    for (int c = 0; c < grid.cols(); ++c) {
        double width = 0;
        for (int r = 0; r < grid.rows(); ++r) {
            // Each column gets its widest text plus 250. For example, texts 900 and 1400 wide give
            // a width of 1650.
            const double w = window.textWidth(grid.textMatrix(r, c)) + 250;
            if (w > width)
                width = w;
        }
        // Rounded to whole twips through cint.
        grid.setColWidth(c, plat::vb::cint(width));
    }
}

Frm小区收缴率::RunInputs Frm小区收缴率::readInputs() const
{
    // The year and the three choices are read once, so every month of a run uses the same
    // conditions.
    return { Text1->text(), chosenItems(List1), chosenItems(List2), chosenItems(List3) };
}

void Frm小区收缴率::Command2_Click()
{
    // The year is checked while its box can still take the focus, before the run changes anything.
    if (m_running || !CheckYearBox(*Text1))
        return;
    // QPointer becomes null if the window is destroyed during an event yield; the checks below use
    // this to stop touching it.
    const QPointer<QWidget> self(this);
    // The listed controls, the mode options included, stay under the guard for the whole run.
    // m_running is handed to it, and the check above returns while a run is flagged.
    const plat::RunGuard guard(
        this, m_running, { Command2, List1, List2, List3, Check2, Check3, Check4, Text1, Option1[0], Option1[1] });
    // Lets the guarded state paint before the long run. The window may close during this yield,
    // hence the self check.
    plat::DoEvents();
    if (!self)
        return;
    // If a close was asked during that yield, nothing runs and closeIfAsked finishes the close.
    if (!isClosingAfterRun()) {
        // The mode is read after the yield, once, and decides the whole run.
        const bool current = currentMode();
        Picture1->raise();
        const RunInputs inputs = readInputs();
        if (current)
            runCurrent(inputs);
        else
            runArrears(inputs);
    }
    if (self)
        closeIfAsked();
}

void Frm小区收缴率::统计非旧欠()
{
    // Same checks and guard as Command2_Click, but with no yield first, and always the
    // current-charges run.
    if (m_running || !CheckYearBox(*Text1))
        return;
    const QPointer<QWidget> self(this);
    const plat::RunGuard guard(
        this, m_running, { Command2, List1, List2, List3, Check2, Check3, Check4, Text1, Option1[0], Option1[1] });
    runCurrent(readInputs());
    if (self)
        closeIfAsked();
}

void Frm小区收缴率::统计旧欠()
{
    // Same checks and guard as Command2_Click, but with no yield first, and always the arrears
    // run.
    if (m_running || !CheckYearBox(*Text1))
        return;
    const QPointer<QWidget> self(this);
    const plat::RunGuard guard(
        this, m_running, { Command2, List1, List2, List3, Check2, Check3, Check4, Text1, Option1[0], Option1[1] });
    runArrears(readInputs());
    if (self)
        closeIfAsked();
}

void Frm小区收缴率::hideBarsAndCaptions()
{
    // A rate clicked on an earlier run's bar would read as the figure of the new bar drawn there, and
    // the popup's rows, which name no year, as those of the new bars.
    HidePanel();
    for (int s = 1; s <= 3; ++s) {
        for (int k = 0; k < 12; ++k) {
            bars(s)[k]->hide();
            // Captions are cleared as well, so a clicked rate does not come back when the bar
            // shows again.
            bars(s)[k]->setCaption(QString());
        }
    }
    for (int s = 1; s <= 3; ++s) {
        for (int k = 0; k < 12; ++k)
            values(s)[k]->hide();
    }
}

void Frm小区收缴率::drawMonth(int month, const std::array<SeriesValue, 3> &series)
{
    // Bars grow up from the x axis: top = axis − height. With the axis at 4815, a bar 1200 high
    // has its top at 3615.
    const double base = Line1->y1();
    for (int s = 0; s < 3; ++s) {
        CaptionedBar *bar = bars(s + 1)[month - 1];
        // Scaled by the ChartUnit that the last layout set.
        const double h = RunBarHeight(series[size_t(s)].rate, ChartUnit);
        TwipsPlacer::setHeight(bar, h);
        TwipsPlacer::setTop(bar, base - h);
        bar->show();
        bar->raise();
    }
    for (int s = 0; s < 3; ++s) {
        QLabel *value = values(s + 1)[month - 1];
        value->show();
        value->setText(ValueCaption(series[size_t(s)]));
        // Placed relative to its bar after the text is set, since the caption's place depends on
        // both.
        place(value, RunValueCaption(s, rectOf(bars(s + 1)[month - 1]), rectOf(value)));
        value->raise();
    }
    // Re-fits every value caption with this month's texts in place.
    fitValueCaptions();
    // A rate clicked on a bar drawn earlier in this run stays in front of the bars drawn since.
    keepBarRatesInFront(Frame1);
}

void Frm小区收缴率::writeTableColumn(int month)
{
    plat::GridStore &g = MSFlexGrid2->store();
    // Month m goes to column m+1, so January is column 2 and December is column 13.
    const QStringList texts = CurrentTableColumn(m_figures, month);
    for (int r = 1; r <= 11; ++r) {
        g.setTextMatrix(r, month + 1, texts[r - 1]);
        // Rows 4, 7 and 11, which are the three rate rows of MeasureNames, take the label colour
        // across every month column.
        if (r == 4 || r == 7 || r == 11) {
            for (int c = 2; c < g.cols(); ++c) {
                g.setRow(r);
                g.setCol(c);
                g.setCellBackColor(LabelColour);
            }
        }
    }
}

bool Frm小区收缴率::takeCodeLists(const RunInputs &in)
{
    QString message;
    // An empty choice gives a message instead of lists. The previous code lists are then kept,
    // because nothing is assigned.
    const std::optional<RunCodeLists> lists = BuildRunCodeLists(in.offices, in.chargeItems, in.propertyTypes, &message);
    if (!lists) {
        warn(message);
        return false;
    }
    OfficeCodeList = lists->offices;
    ChargeItemCodeList = lists->chargeItems;
    PropertyTypeCodeList = lists->propertyTypes;
    return true;
}

void Frm小区收缴率::runCurrent(const RunInputs &in)
{
    const QPointer<QWidget> self(this);
    StatusBar1->setPanelText(1, QStringLiteral("正在统计..."));
    hideBarsAndCaptions();
    plat::GridStore &table = MSFlexGrid2->store();
    // Only the month cells are cleared; the header row and the two caption columns stay.
    for (int r = 1; r < table.rows(); ++r) {
        for (int c = 2; c < table.cols(); ++c)
            table.setTextMatrix(r, c, QString());
    }
    try {
        // Dropped before the code lists are checked, so a run stopped by a missing choice leaves
        // no snapshot from the last run.
        m_snapshot.drop();
        // Collects the first series' caption text of each computed month, and gives the chart
        // title at the end.
        YearlyAverage average;
        if (!takeCodeLists(in))
            return;
        // Busy pointer for the rest of the block, early returns included.
        plat::PointerGuard pointer(this);
        m_snapshot.fill(BillSnapshot::residentialSource(OfficeCodeList, PropertyTypeCodeList, ChargeItemCodeList));
        IndexBillSnapshot(m_snapshot, SnapshotUse::CurrentCharges);
        ProgressBar1->setRange(1, 12);
        const BillPeriodConditions bills(db::DbConnection().dialect(), m_snapshot.ref());
        const QString today = plat::Clock::currentMonth();
        for (int m = 1; m <= 12; ++m) {
            ProgressBar1->setValue(m);
            StatusBar1->setPanelText(1, QStringLiteral("正在统计%1月份数据").arg(m));
            // A month that is not computed keeps its cleared column and hidden bars.
            if (MonthIsComputed(in.year, m, today)) {
                const CurrentMonthStep step = CurrentMonthRates(m, SumCurrentMonth(bills, MonthPeriod { in.year, m }));
                StoreCurrentMonth(m_figures, step);
                writeTableColumn(m);
                // Column widths are fitted again after each month, whose texts may be wider.
                SJLGridFit(table, *this);
                drawMonth(m, step.series);
                // Read after drawMonth has set this month's caption text.
                average.add(values(1)[m - 1]->text());
            }
            plat::DoEvents();
            // The window may have gone, or be waiting to close: touch nothing more of it.
            if (!self || isClosingAfterRun())
                return;
        }
        // Set only when all twelve months went through; an early return leaves the previous title.
        Label2[1]->setText(average.title());
        StatusBar1->setPanelText(1, QStringLiteral("统计结束!"));
    } catch (const plat::PlatformError &e) {
        // A failure mid-run is reported, and the months already drawn stay.
        reportRunError(e, plat::AppInfo::exeName());
    }
}

void Frm小区收缴率::runArrears(const RunInputs &in)
{
    const QPointer<QWidget> self(this);
    StatusBar1->setPanelText(1, QStringLiteral("正在统计..."));
    hideBarsAndCaptions();
    // An arrears run has no yearly average: the title goes back to the window's own, so no average of
    // an earlier current-charges run stands over the arrears bars.
    Label2[1]->setText(QStringLiteral("收缴率统计"));
    try {
        if (!takeCodeLists(in))
            return;
        plat::PointerGuard pointer(this);
        m_snapshot.CreateBillSnapshot(OfficeCodeList, PropertyTypeCodeList, ChargeItemCodeList);
        IndexBillSnapshot(m_snapshot, SnapshotUse::Arrears);
        ProgressBar1->setRange(1, 12);
        const BillPeriodConditions bills(db::DbConnection().dialect(), m_snapshot.ref());
        const ArrearsQueries queries(bills, OfficeCodeList, ChargeItemCodeList, PropertyTypeCodeList);
        const QString today = plat::Clock::currentMonth();
        // The start sums are queried once, at the first computed month, and shared by every later
        // month. If no month is computed, they are never queried.
        std::optional<ArrearsStartSums> start;
        for (int m = 1; m <= 12; ++m) {
            ProgressBar1->setValue(m);
            // Arrears months store figures and draw bars but write no table column.
            if (MonthIsComputed(in.year, m, today)) {
                if (!start)
                    start = SumArrearsStart(queries, in.year);
                const ArrearsMonthStep step
                    = ArrearsMonthRates(m, SumArrearsMonth(queries, MonthPeriod { in.year, m }, *start));
                StoreArrearsMonth(m_figures, step);
                drawMonth(m, step.series);
            }
            plat::DoEvents();
            // The window may have gone, or be waiting to close: touch nothing more of it.
            if (!self || isClosingAfterRun())
                return;
        }
        // Only reached after all twelve months; an early return leaves the status as it was.
        StatusBar1->setPanelText(1, QStringLiteral("统计结束!"));
    } catch (const plat::PlatformError &e) {
        reportRunError(e, plat::AppInfo::exeName());
    }
}
