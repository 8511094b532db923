/*
 * Shows a department's units as a board of coloured cells, laid out in grid rows that include
 * building headers. The board can be recoloured by owner or customer attribute, given per-building
 * pie statistics in a strip below it, and used to open a card with a unit's contract and charges
 * beside a clicked cell. Combo1_Click rebuilds the board and fills UnitCells, BuildingSummaries
 * and m_rowKinds, and the recolouring, the statistics and the card all read those afterwards.
 * BoardBusy is set during a build so that option clicks do not start a second one. Controls are
 * placed in twips through TwipsPlacer. Form_Resize redocks the bars and rebuilds the board for the
 * column count that the new width allows.
 */
#include "reports/units/frm房源一览表.h"

#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/core/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/OptionGroup.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/StatusPanels.h"
#include "platform/core/Twips.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/core/VbFormat.h"
#include "platform/ui/WindowBuilding.h"
#include "reports/units/BoardQuery.h"
#include "reports/units/BuildingStatistics.h"
#include "reports/units/ClickFilter.h"
#include "reports/units/PiePanel.h"
#include "reports/units/UnitCard.h"
#include "services/DepartmentOffices.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

using plat::TwipsPlacer;
using plat::VbColor;
using plat::named;

namespace {

// The client size, in twips, that the window is laid out for before Form_Resize adapts it.
constexpr double DesignWidth = 15360;
constexpr double DesignHeight = 9000;
constexpr double GridLeft = 30;
constexpr double GridTop = 510;
constexpr double BottomBarHeight = 615; // Picture1
constexpr double StripHeight = 3735; // Picture5
constexpr double LegendPanelLeft = 5520;
constexpr double PanelWidth = 3405;
constexpr double PanelHeight = 3345;
constexpr double CardWidth = 6555;
constexpr double CardHeight = 6135;
constexpr VbColor MarkerColour = 12582912;
constexpr VbColor ValueFieldColour = 12640511;
constexpr VbColor PanelTextColour = 16576;
// The spaces in each header widen the column that the format gives it. fitChargeColumns treats the
// charge grid's widths as what each column asked for.
const QString StatisticsFormat = QStringLiteral("房源状态 |>建筑面积    |>百分比     ");
const QString ChargeFormat = QStringLiteral("<序|项目名称           |<收费时段                 |>单价  |>金额        ");

// Status swatches in legend order, with their designed colours and captions.
struct Swatch
{
    int index;
    VbColor colour;
    const char *caption;
};
// Each index is a status number from units::status, so Picture2[status] is that status's swatch.
// The board, the recolouring and the pies read their colours back from these swatches, not from
// this table.
const Swatch StatusSwatches[] = {
    { 0, 16777215, "保留用房" }, { 5, 16761024, "自用" }, { 1, 12647094, "未出租" },
    { 2, 9227773, "已出租" },    { 3, 8191225, "装修中" }, { 4, 8421631, "异常" },
};

void setBack(QWidget *w, VbColor colour)
{
    // autoFillBackground is needed before a plain QWidget or QLabel paints its palette's Window
    // colour.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, plat::vbcolor::toQColor(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

VbColor backOf(const QWidget *w)
{
    // Reads back whatever colour setBack last gave the widget, including the colours that
    // loadLegend sets from the database.
    return plat::vbcolor::fromQColor(w->palette().color(QPalette::Window));
}

void setFore(QWidget *w, VbColor colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, plat::vbcolor::toQColor(colour));
    w->setPalette(p);
}

// A caption label sized to its text.
void autoSize(QLabel *label)
{
    const plat::FontMeasurer m(label->font());
    TwipsPlacer::setWidth(label, m.textWidth(label->text()) + 15);
    TwipsPlacer::setHeight(label, m.textHeight(label->text()));
}

QLabel *caption(QWidget *parent, const QString &text, double left, double top)
{
    auto *l = new QLabel(text, parent);
    TwipsPlacer::setLeft(l, left);
    TwipsPlacer::setTop(l, top);
    autoSize(l);
    return l;
}

QString errorText(const plat::PlatformError &e)
{
    return QString::number(e.number()) + QLatin1Char(' ') + e.description();
}

// An event handler reports what it did not expect and leaves the window usable.
template <class Fn> void guarded(Fn &&fn)
{
    try {
        fn();
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(errorText(e));
    } catch (const std::exception &e) {
        plat::MsgBox::show(QString::fromLocal8Bit(e.what()));
    }
}

// Keeps BoardBusy set while a build runs and clears it on every way out.
class BusyFlag
{
public:
    // Combo1_Click leaves early in several places and by exception, and the destructor clears the
    // flag on each of those ways out.
    explicit BusyFlag(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

frm房源一览表::frm房源一览表(QWidget *parent)
    : plat::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frm房源一览表"));
    setWindowTitle(QStringLiteral("房源一览表"));
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    // Controls are built in this order so that later siblings stack above earlier ones: the marker
    // and the card, built last, lie over the board and the statistics strip.
    buildTopStrip();

    MSFlexGrid1 = named(new plat::GridWidget(this), QStringLiteral("MSFlexGrid1"));
    plat::GridStore &g = MSFlexGrid1->store();
    // The board starts empty with a single column, and Form_Resize sets the real column count from
    // the width.
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setRows(0);
    g.setCols(1);
    g.setMergeCells(plat::merge::Free);
    TwipsPlacer::setGeometryTwips(MSFlexGrid1, GridLeft, GridTop, 14200, 5000);

    buildBottomBar();
    buildStatisticsStrip();
    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    // Form_Load writes the department into panel 2, and the post and user into panel 4.
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("部门"), 600);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 2400);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("岗位"), 600);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Date, QString(), 1400);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Time, QString(), 1100);
    buildMarkerAndCard();

    // Every handler runs inside guarded, so an unexpected error shows a message and the window
    // stays open.
    connect(Combo1, &plat::ComboBox::vbClick, this, [this] { guarded([this] { Combo1_Click(); }); });
    // wire calls back once for each button with its index, so Option1_Click receives 0, 1 or 2.
    Option1.wire([this](int index, plat::OptionButton *b) {
        connect(b, &plat::OptionButton::vbClick, this,
                [this, index] { guarded([this, index] { Option1_Click(index); }); });
    });
    connect(Command9, &QPushButton::clicked, this, [this] { guarded([this] { Command9_Click(); }); });
    connect(Command8, &QPushButton::clicked, this, [this] { guarded([this] { Command8_Click(); }); });
    connect(Command7, &QPushButton::clicked, this, [this] { guarded([this] { Command7_Click(); }); });
    connect(MSFlexGrid1, &plat::GridWidget::clicked, this,
            [this](int r, int c) { guarded([this, r, c] { MSFlexGrid1_Click(r, c); }); });
    // A click on the board's ground only takes the marker and the card away.
    connect(MSFlexGrid1, &plat::GridWidget::clickedNoCell, this,
            [this] { guarded([this] { MSFlexGrid1_Click(-1, -1); }); });
    connect(MSFlexGrid1, &plat::GridWidget::scrolled, this,
            [this] { guarded([this] { MSFlexGrid1_Scroll(); }); });
    connect(FlatScrollBar1, &QScrollBar::valueChanged, this,
            [this](int v) { guarded([this, v] { FlatScrollBar1_Change(v); }); });
    // One filter serves both the marker and the label centred on it, so a click on either opens
    // the card.
    auto *markerClicks = new units::ClickFilter(this, [this] { guarded([this] { Picture3_Click(); }); });
    Picture3->installEventFilter(markerClicks);
    Label3->installEventFilter(markerClicks);

    setClientSizeTwips(DesignWidth, DesignHeight);
}

frm房源一览表::~frm房源一览表() = default;

// ---- building the controls ----

void frm房源一览表::buildTopStrip()
{
    Label1 = named(caption(this, QStringLiteral("区域"), 120, 150), QStringLiteral("Label1"));
    Combo1 = named(new plat::ComboBox(this), QStringLiteral("Combo1"));
    TwipsPlacer::setGeometryTwips(Combo1, 600, 90, 4200, 315);

    // Element 5 is the legend's title, and the swatch captions take 0 to 4 and 7.
    Label2.setElement(5, caption(this, QStringLiteral("图例："), 5010, 150));
    double left = LegendPanelLeft;
    for (const Swatch &s : StatusSwatches) {
        auto *swatch = new QFrame(this);
        swatch->setFrameShape(QFrame::Box);
        setBack(swatch, s.colour);
        TwipsPlacer::setGeometryTwips(swatch, left, 105, 330, 225);
        Picture2.setElement(s.index, swatch);
        // The caption of the "自用" swatch takes a free index: 5 is the legend's title.
        auto *label = caption(this, QString::fromUtf8(s.caption), left + 330 + 55, 150);
        Label2.setElement(s.index == 5 ? 7 : s.index, label);
        // The next swatch starts 120 twips past this caption's right edge, so the spacing follows
        // each caption's width.
        left = TwipsPlacer::left(label) + TwipsPlacer::width(label) + 120;
    }

    // Builds a hidden legend panel over the status legend, at the same left. Its element 0 is a 无
    // entry, and loadLegend chains the loaded entries after it. Option1_Click shows the panel for
    // its mode.
    auto legendPanel = [this](const QString &name, plat::ControlArray<QWidget> &swatches,
                              plat::ControlArray<QLabel> &labels) {
        auto *panel = named(new QWidget(this), name);
        setBack(panel, plat::vbcolor::SysButtonFace);
        TwipsPlacer::setGeometryTwips(panel, LegendPanelLeft, 0, DesignWidth - LegendPanelLeft - 30, 435);
        auto *swatch = new QFrame(panel);
        swatch->setFrameShape(QFrame::Box);
        setBack(swatch, plat::vbcolor::SysWindowBackground);
        TwipsPlacer::setGeometryTwips(swatch, 0, 105, 330, 225);
        swatches.setElement(0, swatch);
        labels.setElement(0, caption(panel, QStringLiteral("无"), 385, 150));
        panel->hide();
        return panel;
    };
    Picture8 = legendPanel(QStringLiteral("Picture8"), Picture9, Label7);
    Picture10 = legendPanel(QStringLiteral("Picture10"), Picture11, Label8);
}

void frm房源一览表::buildBottomBar()
{
    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    Label2.setElement(6, caption(Picture1, QStringLiteral("显示按"), 120, 210));
    // Option1 holds the same three buttons by index: 0 for 房源状态, 1 for 业主属性, 2 for 租户属性.
    m_modes = new plat::OptionGroup(this);
    const char *const modes[] = { "房源状态", "业主属性", "租户属性" };
    for (int i = 0; i < 3; ++i) {
        auto *b = new plat::OptionButton(QString::fromUtf8(modes[i]), Picture1);
        TwipsPlacer::setGeometryTwips(b, 840 + i * 1260, 150, 1200, 300);
        m_modes->add(b);
        Option1.setElement(i, b);
    }
    Option1[0]->setValue(true);
    Command9 = named(new QPushButton(QStringLiteral("统计信息"), Picture1), QStringLiteral("Command9"));
    TwipsPlacer::setGeometryTwips(Command9, 4800, 105, 1500, 390);
    // Stays disabled until a board build finishes without a failure.
    Command9->setEnabled(false);
    Command8 = named(new QPushButton(QStringLiteral("关闭"), Picture1), QStringLiteral("Command8"));
    // Kept right-aligned: Form_Resize moves it whenever Picture1's width changes.
    TwipsPlacer::setGeometryTwips(Command8, DesignWidth - 1215 - 120, 105, 1215, 390);
}

void frm房源一览表::buildStatisticsStrip()
{
    Picture5 = named(new QWidget(this), QStringLiteral("Picture5"));
    setBack(Picture5, plat::vbcolor::SysWindowBackground);
    auto *panel = new units::PiePanel(Picture5);
    setBack(panel, plat::vbcolor::SysWindowBackground);
    setFore(panel, PanelTextColour);
    TwipsPlacer::setGeometryTwips(panel, 60, 60, PanelWidth, PanelHeight);
    // Element 0 of the pie panels and the tables exists from the start. Command9_Click loads
    // further elements for the other buildings and unloads them again.
    Picture6.setElement(0, panel);
    auto *table = new plat::GridWidget(panel);
    table->setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    table->store().setFont(table->font());
    // The table starts 30 twips left of the panel and ends at the panel's right edge.
    TwipsPlacer::setGeometryTwips(table, -30, 1950, 3435, 1395);
    MSFlexGrid2.setElement(0, table);
    FlatScrollBar1 = named(new QScrollBar(Qt::Horizontal, Picture5), QStringLiteral("FlatScrollBar1"));
    TwipsPlacer::setGeometryTwips(FlatScrollBar1, 0, 3420, DesignWidth - 60, 255);
    // Enabled only when Command9_Click finds more panels than the strip can show.
    FlatScrollBar1->setEnabled(false);
    // Hidden until the statistics are opened.
    Picture5->hide();
}

void frm房源一览表::buildMarkerAndCard()
{
    Picture3 = named(new QFrame(this), QStringLiteral("Picture3"));
    setBack(Picture3, MarkerColour);
    Label3 = named(new QLabel(Picture3), QStringLiteral("Label3"));
    setFore(Label3, plat::vbcolor::White);
    Label3->setAlignment(Qt::AlignCenter);
    Picture3->hide();

    Picture4 = named(new QFrame(this), QStringLiteral("Picture4"));
    Picture4->setFrameShape(QFrame::Panel);
    Picture4->setFrameShadow(QFrame::Raised);
    setBack(Picture4, plat::vbcolor::SysButtonFace);
    TwipsPlacer::setGeometryTwips(Picture4, 0, 0, CardWidth, CardHeight);
    // A field becomes Label4[index]. Fields taller than 400 twips wrap, so the 540-twip customer
    // and remark fields take two lines.
    auto field = [this](int index, double left, double top, double width, double height, bool right) {
        auto *l = new QLabel(Picture4);
        setBack(l, ValueFieldColour);
        l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        l->setWordWrap(height > 400);
        TwipsPlacer::setGeometryTwips(l, left, top, width, height);
        Label4.setElement(index, l);
    };
    caption(Picture4, QStringLiteral("单元"), 120, 165);
    field(7, 600, 120, 1200, 300, true);
    caption(Picture4, QStringLiteral("租赁面积："), 1920, 165);
    field(0, 2880, 120, 1080, 300, true);
    caption(Picture4, QStringLiteral("M"), 3990, 165);
    // Raised just past the M's right edge, not over it.
    auto *square = caption(Picture4, QStringLiteral("2"), 4140, 75);
    square->setFont(plat::Fonts::font(QStringLiteral("宋体"), 6));
    autoSize(square);
    caption(Picture4, QStringLiteral("层次："), 4440, 165);
    field(2, 5040, 120, 1380, 300, true);
    caption(Picture4, QStringLiteral("客户"), 120, 600);
    field(1, 600, 540, 5820, 540, false);
    field(5, 120, 1170, 6300, 300, false);
    field(3, 120, 1560, 3090, 300, false);
    field(4, 3330, 1560, 3090, 300, false);
    caption(Picture4, QStringLiteral("备注"), 120, 2010);
    field(11, 600, 1950, 5820, 540, false);
    caption(Picture4, QStringLiteral("业主"), 120, 2625);
    field(6, 600, 2580, 5820, 300, false);
    caption(Picture4, QStringLiteral("合同编号"), 120, 3015);
    field(8, 960, 2970, 2040, 300, false);
    caption(Picture4, QStringLiteral("合同起止日期"), 3090, 3015);
    field(10, 4200, 2970, 2220, 300, false);
    caption(Picture4, QStringLiteral("合同名称"), 120, 3405);
    field(9, 960, 3360, 5460, 300, false);
    auto *heading = caption(Picture4, QStringLiteral("合同收费项目信息"), 0, 3780);
    heading->setFont(plat::Fonts::font(QStringLiteral("黑体"), 9));
    autoSize(heading);
    // Centred across the card after autoSize has given the heading its width in the bold font.
    TwipsPlacer::setLeft(heading, (CardWidth - TwipsPlacer::width(heading)) / 2);

    MSFlexGrid3 = named(new plat::GridWidget(Picture4), QStringLiteral("MSFlexGrid3"));
    TwipsPlacer::setGeometryTwips(MSFlexGrid3, 60, 4080, CardWidth - 150, 1440);
    plat::GridStore &g = MSFlexGrid3->store();
    g.setFont(font());
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setFormatString(ChargeFormat);
    // Fitted once while the grid still holds only its header row, so the columns are sized before
    // the first card opens.
    fitChargeGrid();
    Command7 = named(new QPushButton(QStringLiteral("关闭"), Picture4), QStringLiteral("Command7"));
    TwipsPlacer::setGeometryTwips(Command7, CardWidth - 1200 - 150, CardHeight - 390 - 150, 1200, 390);
    Picture4->hide();
}

// ---- load, activate, resize ----

void frm房源一览表::Form_Load()
{
    const db::LoginRecord &login = db::CurrentLogin();
    StatusBar1->setPanelText(2, QStringLiteral(" ") + login.DepartmentName);
    StatusBar1->setPanelText(4, QStringLiteral(" ") + login.PostName + QStringLiteral(" ") + login.UserName);

    // Each list loads on its own: a failure is reported and the window keeps what loaded.
    try {
        Combo1->clear();
        Combo1->addItems(LoadDepartmentOffices(OfficeKind::Commercial, login.DepartmentCode, false));
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(errorText(e));
    }
    loadLegend(QStringLiteral("业主属性"), Picture9, Label7);
    loadLegend(QStringLiteral("客户属性"), Picture11, Label8);
    // The window may have taken its size before it loaded.
    Form_Resize();
}

void frm房源一览表::loadLegend(const QString &table, plat::ControlArray<QWidget> &swatches,
                               plat::ControlArray<QLabel> &labels)
{
    try {
        db::Query q(units::legendQuery(table), QStringLiteral("读取") + table);
        // k starts at 1, after the 无 entry, and skipped rows do not advance it, so the loaded
        // entries stay consecutive.
        int k = 1;
        while (q.next()) {
            // A row without code, name or colour cannot make an entry; the others still do.
            if (q.isNull(QStringLiteral("编号")) || q.isNull(QStringLiteral("性质")) || q.isNull(QStringLiteral("颜色")))
                continue;
            QWidget *swatch = swatches.load(k);
            QLabel *label = labels.load(k);
            setBack(swatch, VbColor(quint32(q.integer(QStringLiteral("颜色")))));
            // Tag keeps the code, which legendOf reads back to match units to colours.
            swatch->setProperty("Tag", q.text(QStringLiteral("编号")));
            label->setText(q.text(QStringLiteral("性质")));
            autoSize(label);
            QLabel *previous = labels[k - 1];
            // Each entry is chained after the previous label. With a previous label at left 385
            // and width 300, the swatch goes to 805 and, with a 330-wide swatch, its label to 805
            // + 330 + 55 = 1190.
            TwipsPlacer::setLeft(swatch, TwipsPlacer::left(previous) + TwipsPlacer::width(previous) + 120);
            TwipsPlacer::setLeft(label, TwipsPlacer::left(swatch) + TwipsPlacer::width(swatch) + 55);
            swatch->show();
            label->show();
            ++k;
        }
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(errorText(e));
    }
}

void frm房源一览表::Form_Activate()
{
    maximize();
}

double frm房源一览表::bottomBandHeight(bool withStrip) const
{
    // The band below the board: the status bar's height converted from pixels, the bottom bar, and
    // the statistics strip when it is open.
    return plat::Twips::fromPixels(StatusBar1->sizeHint().height()) + BottomBarHeight
        + (withStrip ? StripHeight : 0.0);
}

double frm房源一览表::boardHeight(bool withStrip) const
{
    // Leaves a 30-twip margin. The result is negative on a very small window, and every caller
    // checks for that.
    return scaleHeight() - GridTop - bottomBandHeight(withStrip) - 30;
}

void frm房源一览表::dockBottom()
{
    const int statusPx = StatusBar1->sizeHint().height();
    // The status bar is placed in pixels, across the full width at the bottom.
    StatusBar1->setGeometry(0, height() - statusPx, width(), statusPx);
    const double w = scaleWidth();
    const double barTop = scaleHeight() - plat::Twips::fromPixels(statusPx) - BottomBarHeight;
    TwipsPlacer::setGeometryTwips(Picture1, 0, barTop, w, BottomBarHeight);
    // The statistics strip sits directly above the bottom bar, whether it is shown or not.
    TwipsPlacer::setGeometryTwips(Picture5, 0, barTop - StripHeight, w, StripHeight);
    TwipsPlacer::setWidth(FlatScrollBar1, w - TwipsPlacer::left(FlatScrollBar1) - 60);
}

void frm房源一览表::Form_Resize()
{
    // The strip, the marker and the card were placed for the old size, so they close whenever the
    // window resizes.
    Picture5->hide();
    Picture3->hide();
    Picture4->hide();
    dockBottom();

    const double gridWidth = scaleWidth() - GridLeft - 30;
    const double gridHeight = boardHeight(false);
    TwipsPlacer::setWidth(MSFlexGrid1, gridWidth);
    // A minimised or tiny window keeps its board as it is until it has room again.
    if (gridHeight < 0)
        Command9->setText(QStringLiteral("统计信息"));
    if (gridHeight >= 0) {
        TwipsPlacer::setHeight(MSFlexGrid1, gridHeight);
        // Columns are 700 twips wide. A 14200-twip board gives (14200 - 200) / 700 = 20 columns,
        // and anything narrower than 900 twips still gets one.
        m_cols = qMax(1, int(plat::vb::roundHalfEven(gridWidth - 200)) / 700);
        plat::GridStore &g = MSFlexGrid1->store();
        if (g.cols() != m_cols)
            g.setCols(m_cols);
        for (int c = 0; c < m_cols; ++c)
            g.setColWidth(c, 700);
    }
    TwipsPlacer::setLeft(Command8, TwipsPlacer::width(Picture1) - TwipsPlacer::width(Command8) - 120);
    MSFlexGrid1->refresh();
    // The board is rebuilt because the column count changes where units fall in the grid. That
    // happens only when a department is chosen and there is room. guarded reports a failure
    // without stopping the rest of the resize.
    if (gridHeight >= 0 && Combo1->listIndex() >= 0)
        guarded([this] { Combo1_Click(); });
    // The attribute legends follow the window's width.
    for (QWidget *panel : { Picture8, Picture10 })
        TwipsPlacer::setGeometryTwips(panel, LegendPanelLeft, 0, scaleWidth() - LegendPanelLeft - 30, 435);
}

// ---- the board ----

std::array<VbColor, 6> frm房源一览表::statusColours() const
{
    // The colours come from the swatches' palettes, in status-index order, for the board walk to
    // paint with.
    std::array<VbColor, 6> colours {};
    for (int i = 0; i < 6; ++i)
        colours[size_t(i)] = backOf(Picture2[i]);
    return colours;
}

void frm房源一览表::reportError(int number, const QString &description) const
{
    plat::MsgBox::show(QString::number(number) + QStringLiteral("错误，错误为：") + description);
}

void frm房源一览表::Combo1_Click()
{
    Picture3->hide();
    Picture5->hide();
    Command9->setText(QStringLiteral("统计信息"));
    // The marked cell is forgotten, since the rows it pointed at are about to be replaced.
    m_markedRow = m_markedCol = -1;
    // Set before the mode is reset below. If that reset raises Option1's click, Option1_Click sees
    // BoardBusy and returns rather than starting a second build.
    BusyFlag busy(BoardBusy);
    try {
        Option1[0]->setValue(true);
        Picture8->hide();
        Picture10->hide();
        const double height = boardHeight(false);
        if (height < 0)
            return;
        TwipsPlacer::setHeight(MSFlexGrid1, height);
        plat::GridStore &g = MSFlexGrid1->store();
        // Clearing the rows and the row kinds together keeps m_rowKinds matching the grid rows,
        // which MSFlexGrid1_Click checks.
        g.setRows(0);
        m_rowKinds.clear();
        // One empty summary stays at index 0 even with no department chosen, because statistics
        // element 0 always reads BuildingSummaries[0].
        BuildingSummaries.assign(1, units::BuildingSummary());
        if (Combo1->listIndex() < 0)
            return;

        UnitCells.assign(1, units::UnitCell());
        // The walk needs the column count to place units across rows and the current status
        // colours to paint them.
        units::BoardWalk walk(g.cols(), statusColours());
        std::optional<plat::PlatformError> failure;
        {
            plat::FillGuard hidden(*MSFlexGrid1);
            try {
                // A failure of the query is held rather than thrown, so the rows built before it
                // still reach the grid and the arrays.
                units::runBoardQuery(plat::vb::codeOf(Combo1->text()), plat::Clock::now(), walk);
            } catch (const plat::PlatformError &e) {
                failure = e;
            }
            // What was built stays on show, also after a failure.
            units::renderBoardRows(g, walk.rows());
            for (const units::BoardGridRow &row : walk.rows())
                m_rowKinds.push_back(row.kind);
            UnitCells = walk.unitCells();
            BuildingSummaries = walk.buildingSummaries();
        }
        MSFlexGrid1->refresh();
        if (failure) {
            reportError(failure->number(), failure->description());
            return;
        }
        // Reached only when the build finished without a failure.
        Command9->setEnabled(true);
    } catch (const plat::PlatformError &e) {
        // Reached by failures outside the query itself. The board is shown again before the
        // message appears.
        MSFlexGrid1->show();
        reportError(e.number(), e.description());
    }
}

void frm房源一览表::Option1_Click(int Index)
{
    // Ignores the clicks that a build's own reset of the options may raise.
    if (BoardBusy)
        return;
    if (Index == 0) {
        Picture8->hide();
        Picture10->hide();
        // Mode 0 rebuilds the whole board to bring back the status colours.
        Combo1_Click();
    } else if (Index == 1) {
        // showBehindCard keeps an open card and its marker in front of the legend.
        showBehindCard(Picture8);
        Picture10->hide();
        显示状态(1);
    } else {
        Picture8->hide();
        showBehindCard(Picture10);
        显示状态(2);
    }
}

std::vector<units::LegendEntry> frm房源一览表::legendOf(const plat::ControlArray<QWidget> &swatches) const
{
    std::vector<units::LegendEntry> legend;
    // Unloaded elements add empty entries, so each entry's position keeps matching its swatch
    // index.
    for (int i = 0; i <= swatches.ubound(); ++i) {
        if (!swatches.exists(i)) {
            legend.push_back({});
            continue;
        }
        legend.push_back({ swatches[i]->property("Tag").toString(), backOf(swatches[i]) });
    }
    return legend;
}

void frm房源一览表::显示状态(int Index)
{
    plat::FillGuard hidden(*MSFlexGrid1);
    const bool owners = Index == 1;
    // The reserved swatch's colour is passed along with the chosen legend, since it is also the
    // default colour of every unit-row cell.
    units::repaintByAttribute(MSFlexGrid1->store(), m_rowKinds, UnitCells,
                              owners ? units::AttributeMode::Owner : units::AttributeMode::Customer,
                              legendOf(owners ? Picture9 : Picture11), backOf(Picture2[0]));
}

QString frm房源一览表::YeZhuYanse(const QString &BH) const
{
    return QString::number(units::legendColour(legendOf(Picture9), BH, backOf(Picture2[0])));
}

QString frm房源一览表::KeHuYanse(const QString &BH) const
{
    return QString::number(units::legendColour(legendOf(Picture11), BH, backOf(Picture2[0])));
}

// ---- statistics ----

void frm房源一览表::fillStatisticsTable(int k)
{
    plat::GridStore &g = MSFlexGrid2[k]->store();
    g.setFont(MSFlexGrid2[0]->font());
    // Five rows: a fixed header, which the format string fills, and four data rows.
    g.setRows(5);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setFormatString(StatisticsFormat);
    const units::BuildingSummary &b = BuildingSummaries[size_t(k)];
    const std::vector<QStringList> rows = units::statisticsRows(b);
    // Needs statisticsRows to give at least four rows of three texts each.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            g.setTextMatrix(r + 1, c, rows[size_t(r)][c]);
    }
}

void frm房源一览表::Command9_Click()
{
    // The button's caption tells whether the strip is open; any caption other than 统计信息 means it
    // should close.
    if (Command9->text() != QStringLiteral("统计信息")) {
        Picture5->hide();
        // Clamped at 0 so a very small window never gets a negative board height.
        TwipsPlacer::setHeight(MSFlexGrid1, qMax(0.0, boardHeight(false)));
        Command9->setText(QStringLiteral("统计信息"));
        return;
    }
    // Unloads the panels and tables left by an earlier opening, keeping only element 0.
    while (Picture6.ubound() != 0) {
        const int i = Picture6.ubound();
        MSFlexGrid2.unload(i);
        Picture6.unload(i);
    }
    showBehindCard(Picture5);
    TwipsPlacer::setHeight(MSFlexGrid1, qMax(0.0, boardHeight(true)));
    // Every opening starts from the first position, whatever an earlier scroll left.
    units::PiePanel *first = Picture6[0];
    TwipsPlacer::setLeft(first, units::panelLeftOnOpen(0, PanelWidth));
    fillStatisticsTable(0);
    // Each further building gets its own panel and table. Panel k sits k × (3405 + 60) twips right
    // of the first, so panel 2 is 6930 twips to its right.
    for (int k = 1; k < int(BuildingSummaries.size()); ++k) {
        units::PiePanel *panel = Picture6.load(k);
        plat::GridWidget *table = MSFlexGrid2.load(k);
        // A loaded table is moved into its own panel and placed the way element 0's table is
        // placed.
        table->setParent(panel);
        TwipsPlacer::setGeometryTwips(table, -30, 1950, 3435, 1395);
        TwipsPlacer::setGeometryTwips(panel, TwipsPlacer::left(first) + k * (TwipsPlacer::width(first) + 60),
                                      TwipsPlacer::top(first), PanelWidth, PanelHeight);
        panel->show();
        fillStatisticsTable(k);
        table->show();
    }
    // Every pie is drawn, including building 0's, since the summaries come from the latest build.
    for (int i = 0; i <= Picture6.ubound(); ++i)
        绘饼图(i);
    const units::PanelScroll scroll
        = units::panelScroll(Picture6.ubound(), TwipsPlacer::width(Picture5), TwipsPlacer::width(first));
    if (scroll.enabled) {
        FlatScrollBar1->setRange(0, scroll.maximum);
        FlatScrollBar1->setPageStep(1);
        FlatScrollBar1->setValue(0);
        FlatScrollBar1->setEnabled(true);
    } else {
        FlatScrollBar1->setEnabled(false);
    }
    Command9->setText(QStringLiteral("关闭统计信息"));
}

void frm房源一览表::绘饼图(int BTI)
{
    units::PiePanel *panel = Picture6[BTI];
    const units::BuildingSummary &b = BuildingSummaries[size_t(BTI)];
    // Face colours are given in the order rented, unrented, reserved, self-use, taken from the
    // status swatches.
    const std::array<VbColor, 4> faces = { backOf(Picture2[units::status::Rented]),
                                           backOf(Picture2[units::status::Unrented]),
                                           backOf(Picture2[units::status::Reserved]),
                                           backOf(Picture2[units::status::SelfUse]) };
    panel->setPie(b.Address, units::pieAreaText(b), PanelTextColour, units::pieSlices(b, faces));
    panel->show();
}

void frm房源一览表::FlatScrollBar1_Change(int value)
{
    // Every panel shares panel 0's width, so one width positions them all.
    const double w = TwipsPlacer::width(Picture6[0]);
    for (int i = 0; i <= Picture6.ubound(); ++i) {
        // Elements that are not loaded are skipped.
        if (Picture6.exists(i))
            TwipsPlacer::setLeft(Picture6[i], units::panelLeftScrolled(i, w, value));
    }
}

// ---- marker and card ----

void frm房源一览表::MSFlexGrid1_Click(int mouseRow, int mouseCol)
{
    Picture3->hide();
    Picture4->hide();
    const plat::GridStore &g = MSFlexGrid1->store();
    // The cell used is the grid's current cell. The mouse arguments only tell whether a cell was
    // hit at all, and clickedNoCell passes -1 for them.
    const int r = g.row();
    const int c = g.col();
    // No marker appears for a click off the cells, for rows beyond what the last build recorded,
    // for header rows, or for empty cells.
    if (mouseRow < 0 || mouseCol < 0 || r >= int(m_rowKinds.size())
        || m_rowKinds[size_t(r)] == units::BoardGridRow::Kind::Header || g.textMatrix(r, c).isEmpty())
        return;
    // The cell's rectangle is given relative to the grid, so the grid's own position is added to
    // place the marker in window twips.
    const QRectF cell = MSFlexGrid1->cellRectTwips(r, c);
    TwipsPlacer::setGeometryTwips(Picture3, TwipsPlacer::left(MSFlexGrid1) + cell.left(),
                                  TwipsPlacer::top(MSFlexGrid1) + cell.top(), cell.width(), cell.height());
    Label3->setText(g.textMatrix(r, c));
    autoSize(Label3);
    TwipsPlacer::setLeft(Label3, (TwipsPlacer::width(Picture3) - TwipsPlacer::width(Label3)) / 2);
    TwipsPlacer::setTop(Label3, (TwipsPlacer::height(Picture3) - TwipsPlacer::height(Label3)) / 2);
    Picture3->show();
    // Raised so the marker lies over the board.
    Picture3->raise();
    // Kept for Picture3_Click, which finds the unit from this row and column.
    m_markedRow = r;
    m_markedCol = c;
}

void frm房源一览表::Picture3_Click()
{
    plat::PointerGuard hourglass;
    const QRectF marker(TwipsPlacer::left(Picture3), TwipsPlacer::top(Picture3), TwipsPlacer::width(Picture3),
                        TwipsPlacer::height(Picture3));
    // The card's size and the window's client size are all in twips, the same units as the marker.
    const QPointF at = units::cardPosition(marker, QSizeF(CardWidth, CardHeight), QSizeF(scaleWidth(), scaleHeight()));
    TwipsPlacer::setLeft(Picture4, at.x());
    TwipsPlacer::setTop(Picture4, at.y());

    units::UnitCell u;
    // Cells are stored row × columns + column, so row 3, column 5 with 20 columns gives 65. A
    // missing mark or an index out of range leaves the default cell, and the card then shows empty
    // fields.
    const size_t i = size_t(qMax(0, m_markedRow)) * size_t(m_cols) + size_t(qMax(0, m_markedCol));
    if (m_markedRow >= 0 && i < UnitCells.size())
        u = UnitCells[i];
    Label4[0]->setText(plat::vb::strDouble(u.Area));
    Label4[1]->setText(u.CustomerName);
    Label4[5]->setText(QStringLiteral("【客户编号】  ") + u.CustomerCode);
    Label4[2]->setText(u.Floor);
    Label4[3]->setText(u.Decorating ? QStringLiteral("正在装修中") : QString());
    Label4[4]->setText(units::unitState(u));
    Label4[6]->setText(u.OwnerName);
    Label4[7]->setText(u.Room);

    // The contract fields are cleared first, so a unit without a contract does not show the
    // previous unit's contract.
    for (int k = 8; k <= 11; ++k)
        Label4[k]->clear();
    plat::GridStore &g = MSFlexGrid3->store();
    // Back to the header row alone before any standards are loaded.
    g.setRows(1);
    // A failing query is reported; the card still shows the unit's own fields.
    try {
        const units::CardContract c = units::loadCardContract(u.UnitId, plat::Clock::today());
        if (c.found) {
            Label4[8]->setText(c.number);
            Label4[9]->setText(c.name);
            Label4[10]->setText(c.dates);
            Label4[11]->setText(c.remark);
        }
        // Without a contract number there are no charges to read, so the grid keeps only its
        // header.
        if (!c.number.isEmpty()) {
            const std::vector<QStringList> rows = units::loadChargeStandards(c.number);
            g.setRows(1 + int(rows.size()));
            for (int r = 0; r < int(rows.size()); ++r) {
                g.setTextMatrix(r + 1, 0, QString::number(r + 1));
                for (int col = 0; col < 4; ++col)
                    g.setTextMatrix(r + 1, col + 1, rows[size_t(r)][col]);
            }
        }
    } catch (const plat::PlatformError &e) {
        // The busy pointer is released before the message box appears.
        hourglass.release();
        plat::MsgBox::show(errorText(e));
    }
    // Refitted for the new texts. More rows can bring in a vertical scroll bar, which narrows the
    // room for the columns.
    fitChargeGrid();
    Picture4->show();
    if (units::cardCoversMarker(marker, at, QSizeF(CardWidth, CardHeight))) {
        // Moved onto its marker by the window's edge, the card stands in front: the marker would hide
        // its fields.
        Picture3->raise();
        Picture4->raise();
    } else {
        // Otherwise the marker is raised last, so it stays visible beside the card.
        Picture4->raise();
        Picture3->raise();
    }
}

void frm房源一览表::showBehindCard(QWidget *panel)
{
    panel->show();
    // Raised first so the panel lies over the board.
    panel->raise();
    // An open card and its marker stay in front of what the board shows after them, in the order
    // the card's opening gave them.
    if (Picture4->isHidden())
        return;
    const QObjectList &stack = children();
    // children() lists the siblings from bottom to top, and raise moves a widget to the end. The
    // panel goes under whichever of the marker and the card is lower, so both stay above it.
    panel->stackUnder(stack.indexOf(Picture3) < stack.indexOf(Picture4) ? Picture3 : Picture4);
}

void frm房源一览表::fitChargeGrid()
{
    // The width inside the grid's border, less the vertical scroll bar when the rows need one.
    const plat::GridStore &g = MSFlexGrid3->store();
    // In pixels, inside the grid's border.
    int inner = MSFlexGrid3->width() - 2 * MSFlexGrid3->frameWidth();
    double rowsHeight = 0;
    for (int r = 0; r < g.rows(); ++r)
        rowsHeight += g.rowHeight(r);
    // Row heights are held in twips and are converted to pixels to compare them with the grid's
    // inner height.
    if (plat::Twips::toPixelsF(rowsHeight) > MSFlexGrid3->height() - 2 * MSFlexGrid3->frameWidth())
        inner -= MSFlexGrid3->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, MSFlexGrid3);
    // The remaining width is converted back to twips, the unit that fitChargeColumns and the
    // column widths use.
    units::fitChargeColumns(MSFlexGrid3->store(), plat::FontMeasurer(g.font()), plat::Twips::fromPixels(inner));
}

void frm房源一览表::Command7_Click()
{
    Picture4->hide();
}

void frm房源一览表::Command8_Click()
{
    CloseForm();
}

void frm房源一览表::MSFlexGrid1_Scroll()
{
    // The marker was placed for the old scroll position, so it is hidden when the board scrolls.
    Picture3->hide();
    MSFlexGrid1->refresh();
}
