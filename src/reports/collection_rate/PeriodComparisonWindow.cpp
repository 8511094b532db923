#include "reports/collection_rate/PeriodComparisonWindow.h"

#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/AppInfo.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/OptionGroup.h"
#include "platform/ui/PlatformError.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/RunGuard.h"
#include "platform/ui/SelectTextOnFocus.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbFormat.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/ComparisonSums.h"
#include "reports/collection_rate/ConditionLists.h"
#include "reports/collection_rate/PeriodSums.h"
#include "services/DepartmentOffices.h"
#include "services/TreeSelection.h"
#include "services/WindowServices.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace collection_rate {

using plat::TwipsPlacer;
using plat::VbColor;
using plat::vbcolor::rgb;

namespace {

constexpr double ToggleStripWidth = 285;
constexpr double QueryPanelWidth = 3345;

const VbColor PanelColour = 0xE8F3F4;
const VbColor TitleColour = rgb(93, 110, 93);
const VbColor GridLineColour = rgb(139, 153, 117);

void place(QWidget *w, double left, double top, double width, double height)
{
    TwipsPlacer::setGeometryTwips(w, left, top, width, height);
}

void place(QWidget *w, const TwipsRect &r) { place(w, r.left, r.top, r.width, r.height); }

void fill(QWidget *w, VbColor back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, plat::vbcolor::toQColor(back));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void foreground(QWidget *w, VbColor fore)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, plat::vbcolor::toQColor(fore));
    w->setPalette(p);
}

template <class T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

TwipsRect rectOf(const QWidget *w)
{
    return { TwipsPlacer::left(w), TwipsPlacer::top(w), TwipsPlacer::width(w), TwipsPlacer::height(w) };
}

TwipsLine lineOf(const ChartLine *l) { return { l->x1(), l->y1(), l->x2(), l->y2() }; }

// The error box of a trap: "number description", critical icon, the application's title.
void showError(int number, const QString &description, const QString &title = QString())
{
    plat::MsgBox::show(QString::number(number) + QLatin1Char(' ') + description, plat::mb::Critical, title);
}

// "全部" takes every entry of the list, otherwise the chosen entry alone.
QStringList chosenCodes(const plat::ComboBox *box)
{
    QStringList items;
    if (box->listIndex() <= 0) {
        for (int i = 1; i < box->listCount(); ++i)
            items << box->list(i);
    } else {
        items << box->list(box->listIndex());
    }
    return codeList(items);
}

} // namespace

PeriodComparisonWindow::PeriodComparisonWindow(const PeriodDesign &design, QWidget *parent)
    : plat::ReportWindow(parent)
    , m_design(design)
{
    setObjectName(design.objectName);
    setWindowTitle(design.caption);
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    buildQueryPanel();
    buildChart();
    buildPopup();
    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    wireEvents();
    setClientSizeTwips(design.clientWidth, design.clientHeight);
}

PeriodComparisonWindow::~PeriodComparisonWindow() = default;

void PeriodComparisonWindow::buildQueryPanel()
{
    const PeriodDesign &d = m_design;
    Picture6 = named(new QWidget(this), QStringLiteral("Picture6"));
    fill(Picture6, 0xD7D7D7);
    Shape7 = named(new QFrame(Picture6), QStringLiteral("Shape7"));
    Shape7->setFrameShape(QFrame::Box);
    place(Shape7, 15, 165, 255, 765);
    m_toggle = named(new ClickableLabel(Picture6), d.toggleLabel);
    m_toggle->setText(QStringLiteral("隐藏"));
    m_toggle->setWordWrap(true);
    m_toggle->setAlignment(Qt::AlignCenter);
    m_toggle->setCursor(Qt::PointingHandCursor);
    foreground(m_toggle, TitleColour);
    place(m_toggle, 30, 180, 225, 735);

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
    const double treeHeight = d.clientHeight - 315 + 100 - 390 - d.picture4Height - d.treeShortening;
    place(TreeView1, 30, 390, 3210, treeHeight);

    Picture4 = named(new QWidget(Frame2), QStringLiteral("Picture4"));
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
    place(Picture5, ToggleStripWidth + QueryPanelWidth, d.picture5Top, d.clientWidth - 3630, 345);
    m_modes = new plat::OptionGroup(this);
    auto *year = new plat::OptionButton(QStringLiteral("年收缴率比较"), Picture5);
    auto *month = new plat::OptionButton(QStringLiteral("月收缴率比较"), Picture5);
    place(year, 120, 45, 1800, 255);
    place(month, 2100, 45, 1800, 255);
    m_modes->add(year);
    m_modes->add(month);
    Option1.setElement(0, year);
    Option1.setElement(1, month);
    year->setValue(true);
}

void PeriodComparisonWindow::buildChart()
{
    const PeriodDesign &d = m_design;
    const double chartWidth = d.clientWidth - 3630;
    const double chartHeight = d.clientHeight - d.picture1Top - 315 - 100;
    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    fill(Picture1, plat::vbcolor::White);
    place(Picture1, ToggleStripWidth + QueryPanelWidth, d.picture1Top, chartWidth, chartHeight);

    auto *band = new QLabel(Picture1);
    fill(band, PanelColour);
    Label2.setElement(0, band);
    place(band, 0, 0, chartWidth, 480);
    auto *title = new QLabel(QStringLiteral("收缴率统计"), Picture1);
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    foreground(title, TitleColour);
    Label2.setElement(1, title);
    place(title, 540, 120, 9000, 300);

    Frame1 = named(new QFrame(Picture1), QStringLiteral("Frame1"));
    fill(Frame1, PanelColour);
    const double frameHeight = chartHeight - 480 - 100 - 480;
    place(Frame1, 60, 480, chartWidth - 160, frameHeight);

    const double base = frameHeight - 180 - 400;
    Line1 = named(new ChartLine(Frame1), QStringLiteral("Line1"));
    Line1->setBorderWidth(2);
    Line1->setLine(585, base, chartWidth - 360, base);
    Line2 = named(new ChartLine(Frame1), QStringLiteral("Line2"));
    Line2->setBorderWidth(2);
    Line2->setLine(570, base, 570, 480);
    for (int k = 0; k < 10; ++k) {
        auto *line = new ChartLine(Frame1);
        line->setBorderColor(rgb(192, 192, 192));
        const double y = base - (base - 480) / 10 * (k + 1);
        line->setLine(585, y, chartWidth - 460, y);
        Line3.setElement(k, line);
    }
    const QStringList scale = { "100%", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0" };
    for (int k = 1; k <= 11; ++k) {
        auto *label = new QLabel(scale[k - 1], Frame1);
        Label4.setElement(k, label);
        if (k == 1)
            place(label, 90, 360, 450, 180);
        else if (k == 11)
            place(label, 255, 360 + (base - 480) / 10 * 10, 180, 180);
        else
            place(label, 210, 360 + (base - 480) / 10 * (k - 1), 300, 180);
    }

    auto *periodTemplate = new QLabel(Frame1);
    periodTemplate->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6.setElement(0, periodTemplate);
    place(periodTemplate, 585, base + 200, 720, 180);
    periodTemplate->hide();

    auto *bar = new ClickableLabel(Frame1);
    fill(bar, 0x8080FF);
    bar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    bar->setCursor(Qt::PointingHandCursor);
    place(bar, 800, base - 300, 300, 300);
    Shape1.setElement(0, bar);
    auto *value = new QLabel(Frame1);
    value->setAlignment(Qt::AlignCenter);
    place(value, 800, base - 500, 400, 180);
    value->hide();
    text2.setElement(0, value);

    Picture2 = named(new QWidget(Frame1), QStringLiteral("Picture2"));
    place(Picture2, 1500, 600, 1800, 400);
    labShow = named(new QLabel(Picture2), QStringLiteral("labShow"));
    place(labShow, 0, 0, 1800, 400);
    Picture2->hide();
}

void PeriodComparisonWindow::buildPopup()
{
    Picture3 = named(new QWidget(Frame1), QStringLiteral("Picture3"));
    fill(Picture3, plat::vbcolor::White);
    place(Picture3, 4300, 10, 3705, 1710);
    Label10 = named(new QLabel(QStringLiteral("单位:元"), Picture3), QStringLiteral("Label10"));
    place(Label10, 60, 45, 1200, 240);
    Label9 = named(new ClickableLabel(Picture3), QStringLiteral("Label9"));
    Label9->setText(QStringLiteral("关闭"));
    Label9->setCursor(Qt::PointingHandCursor);
    foreground(Label9, rgb(192, 0, 0));
    place(Label9, 3150, 45, 480, 240);
    MSFlexGrid1 = named(new plat::GridWidget(Picture3), QStringLiteral("MSFlexGrid1"));
    place(MSFlexGrid1, 0, 330, 3705, 1380);
    plat::GridStore &g = MSFlexGrid1->store();
    g.setFont(font());
    g.setBackColorFixed(rgb(213, 222, 211));
    g.setBackColor(plat::vbcolor::Sys3DHighlight);
    g.setGridColor(GridLineColour);
    const QString blanks(16, QLatin1Char(' '));
    const plat::FontMeasurer measure(font());
    g.setFormatString(blanks + QLatin1Char('|') + blanks, measure);
    // Sixteen half-width characters per column: the stand-in CJK font's blank is narrower.
    const int column = plat::vb::cint(measure.textWidth(QString(8, QChar(0x56FD))) + plat::GridStore::FormatPadding);
    g.setColWidth(0, column);
    g.setColWidth(1, column);
    g.setFixedRows(1);
    g.setFixedCols(0);
    Picture3->hide();
}

void PeriodComparisonWindow::wireEvents()
{
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { CloseForm(); });
    Option1.wire([this](int, plat::OptionButton *button) {
        connect(button, &plat::OptionButton::vbClick, this, [this] { Option1_Click(); });
    });
    connect(Check1, &plat::CheckBox::vbClick, this, [this] { SelectAllOffices(); });
    for (QLineEdit *box : { Text1, Text3 }) {
        plat::SelectTextOnFocus::install(box);
        plat::EnterAsTab::install(box);
    }
    Shape1.wire([this](int index, ClickableLabel *bar) {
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
        ClickableLabel *bar = Shape1[0];
        TwipsPlacer::setHeight(bar, 0);
        TwipsPlacer::setTop(bar, Line1->y1() - TwipsPlacer::height(bar));
        bar->hide();
        loadOfficeTree();
        const PropertyTypesAndItems lists = LoadPropertyTypesAndItems();
        Combo3->clear();
        Combo3->addItem(QStringLiteral("全部"));
        Combo3->addItems(lists.propertyTypes);
        Combo3->setListIndex(0);
        Combo2->clear();
        Combo2->addItem(QStringLiteral("全部"));
        Combo2->addItems(lists.chargeItems);
        Combo2->setListIndex(0);
        const QString year = plat::vb::formatDate(plat::Clock::today(), QStringLiteral("yyyy"));
        Text1->setText(year);
        Text3->setText(year);
        txtMS->setEnabled(false);
        txtME->setEnabled(false);
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description());
    }
    Form_Resize();
}

void PeriodComparisonWindow::loadOfficeTree()
{
    const QStringList offices = LoadDepartmentOffices(
        OfficeKind::Residential, db::CurrentLogin().DepartmentCode, db::CommercialSpecialRight());
    TreeView1->clear();
    for (const QString &item : offices) {
        // A department mapped twice to one office lists it once.
        const QString key = QLatin1Char('*') + plat::vb::codeOf(item);
        if (!TreeView1->containsKey(key))
            TreeView1->addRoot(key, item);
    }
}

void PeriodComparisonWindow::Form_Unload(bool &Cancel)
{
    if (m_running) {
        // The run stops at its next turn of the message loop and then closes the window.
        m_closeRequested = true;
        Cancel = true;
        return;
    }
    // The table is connection-local: a drop that fails has nothing left to drop, and the window closes.
    try {
        m_snapshot.DropBillSnapshot();
    } catch (const plat::PlatformError &) {
    }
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
    if (m_toggle->text() != QStringLiteral("显示")) {
        m_toggle->setText(QStringLiteral("显示"));
        Picture7->hide();
    } else {
        m_toggle->setText(QStringLiteral("隐藏"));
        Picture7->show();
    }
    Form_Resize();
}

void PeriodComparisonWindow::SelectAllOffices()
{
    try {
        SelectAllNodes(*TreeView1, Check1->value());
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description(), plat::AppInfo::exeName());
    }
}

void PeriodComparisonWindow::ShowBarDetail(int index)
{
    const PeriodBarDetail detail = PeriodBarRows(m_design.kind, m_state, index, yearMode());
    plat::GridStore &g = MSFlexGrid1->store();
    g.clear();
    g.setRows(int(detail.rows.size()));
    for (int r = 0; r < detail.rows.size(); ++r) {
        g.setTextMatrix(r, 0, detail.rows[r][0]);
        g.setTextMatrix(r, 1, detail.rows[r][1]);
    }
    TwipsPlacer::setLeft(Picture3, TwipsPlacer::width(Picture1) - TwipsPlacer::width(Picture3) - 50);
    TwipsPlacer::setTop(Picture3, 10);
    Picture3->show();
    Picture3->raise();
    // The rate stands in the bar only while the popup is filled.
    Shape1[index]->clear();
}

// ---- layout ----

void PeriodComparisonWindow::Form_Resize()
{
    dockPanels();
    LayoutRateChart();
}

void PeriodComparisonWindow::dockPanels()
{
    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
    const double inner = scaleHeight() - plat::Twips::fromPixels(statusHeight);
    TwipsPlacer::setGeometryTwips(Picture6, 0, 0, ToggleStripWidth, inner);
    TwipsPlacer::setGeometryTwips(Picture7, ToggleStripWidth, 0, QueryPanelWidth, inner);
}

PeriodChartGeometry PeriodComparisonWindow::currentGeometry() const
{
    PeriodChartGeometry g;
    g.frame2Height = TwipsPlacer::height(Frame2);
    g.tree = rectOf(TreeView1);
    g.conditions = rectOf(Picture4);
    g.chart = rectOf(Picture1);
    g.modeStrip = rectOf(Picture5);
    g.titleBand = rectOf(Label2[0]);
    g.plotFrame = rectOf(Frame1);
    g.xAxis = lineOf(Line1);
    g.yAxis = lineOf(Line2);
    for (int k = 0; k < 10; ++k)
        g.gridLines[size_t(k)] = lineOf(Line3[k]);
    for (int k = 1; k <= 11; ++k)
        g.scaleLabels[size_t(k)] = rectOf(Label4[k]);
    for (int k = 0; Label6.exists(k); ++k)
        g.periodCaptions.push_back(rectOf(Label6[k]));
    for (int k = 0; Shape1.exists(k); ++k)
        g.bars.push_back(rectOf(Shape1[k]));
    for (int k = 0; text2.exists(k); ++k)
        g.values.push_back(rectOf(text2[k]));
    g.TenPercentHeight = m_state.TenPercentHeight;
    return g;
}

void PeriodComparisonWindow::applyGeometry(const PeriodChartGeometry &g)
{
    TwipsPlacer::setHeight(Frame2, g.frame2Height);
    place(TreeView1, g.tree);
    place(Picture4, g.conditions);
    place(Picture1, g.chart);
    place(Picture5, g.modeStrip);
    place(Label2[0], g.titleBand);
    place(Frame1, g.plotFrame);
    Line1->setLine(g.xAxis.x1, g.xAxis.y1, g.xAxis.x2, g.xAxis.y2);
    Line2->setLine(g.yAxis.x1, g.yAxis.y1, g.yAxis.x2, g.yAxis.y2);
    for (int k = 0; k < 10; ++k) {
        const TwipsLine &l = g.gridLines[size_t(k)];
        Line3[k]->setLine(l.x1, l.y1, l.x2, l.y2);
    }
    for (int k = 1; k <= 11; ++k)
        place(Label4[k], g.scaleLabels[size_t(k)]);
    for (size_t k = 0; k < g.periodCaptions.size(); ++k)
        place(Label6[int(k)], g.periodCaptions[k]);
    for (size_t k = 0; k < g.bars.size(); ++k)
        place(Shape1[int(k)], g.bars[k]);
    for (size_t k = 0; k < g.values.size(); ++k)
        place(text2[int(k)], g.values[k]);
    m_state.TenPercentHeight = g.TenPercentHeight;
}

void PeriodComparisonWindow::LayoutRateChart()
{
    PeriodChartInput in;
    in.scaleWidth = scaleWidth();
    in.scaleHeight = scaleHeight();
    in.statusBarHeight = plat::Twips::fromPixels(StatusBar1->height());
    in.queryPanelShown = m_toggle->text() == QStringLiteral("隐藏");
    in.queryPanelRight = TwipsPlacer::left(Picture7) + TwipsPlacer::width(Picture7);
    in.toggleStripRight = TwipsPlacer::left(Picture6) + TwipsPlacer::width(Picture6);
    in.treeShortening = m_design.treeShortening;
    in.conditionGap = m_design.conditionGap;
    in.barsShown = !Shape1[0]->isHidden();
    in.periodCount = m_state.periodCount();
    in.rates = m_state.PeriodRate;
    applyGeometry(LayoutPeriodChart(in, currentGeometry()));
}

// ---- the run ----

PeriodBoxes PeriodComparisonWindow::boxes() const
{
    return { yearMode(), Text1->text(), Text3->text(), txtMS->text(), txtME->text() };
}

QStringList PeriodComparisonWindow::tickedOffices() const
{
    QStringList codes;
    for (int i = 1; i <= TreeView1->count(); ++i) {
        const plat::TreeNode node = TreeView1->node(i);
        if (node.checked())
            codes << node.key().mid(1);
    }
    return codes;
}

void PeriodComparisonWindow::warn(const QString &message) const
{
    plat::MsgBox::show(message, plat::mb::OkOnly, QStringLiteral("警告"));
}

void PeriodComparisonWindow::resetChart()
{
    for (auto *array : { &Label6, &text2 }) {
        for (int i = array->ubound(); i >= 1; --i) {
            if (array->exists(i))
                array->unload(i);
        }
    }
    for (int i = Shape1.ubound(); i >= 1; --i) {
        if (Shape1.exists(i))
            Shape1.unload(i);
    }
    Shape1[0]->hide();
    Shape1[0]->clear();
    text2[0]->hide();
    Picture3->hide();
}

void PeriodComparisonWindow::drawPeriod(int p, int n, const PeriodResult &r, const QString &caption)
{
    const int k = p - 1;
    const PeriodBarPlacement at = PlacePeriodBar(
        lineOf(Line1), n, p, r.rate, m_state.TenPercentHeight, rectOf(text2[k]), rectOf(Label6[p]));
    ClickableLabel *bar = Shape1[k];
    place(bar, at.bar);
    fill(bar, PeriodColour(m_design.kind, PeriodColourEntry(yearMode(), p, m_state.keys.value(k))));
    bar->show();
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
    if (m_running)
        return;
    Picture2->lower();
    Picture1->raise();

    // Every condition is read once, here; the checks change nothing.
    const PeriodBoxes range = boxes();
    const PeriodCheck check = CheckPeriodBoxes(range);
    if (!check.ok()) {
        warn(check.message);
        QWidget *focus = check.focus == PeriodBox::EndYear ? Text3
            : check.focus == PeriodBox::StartMonth         ? txtMS
                                                           : Text1;
        focus->setFocus();
        return;
    }
    const QStringList offices = tickedOffices();
    if (offices.isEmpty()) {
        warn(QStringLiteral("请选择小区！"));
        return;
    }
    const QStringList items = chosenCodes(Combo2);
    const QStringList types = chosenCodes(Combo3);
    if (items.isEmpty() || types.isEmpty()) {
        warn(QStringLiteral("请选择收费项目！"));
        return;
    }
    const QStringList keys = PeriodKeys(range);
    const int n = int(keys.size());
    // Too many periods for the axis are refused before anything changes.
    if (PeriodBarWidth(lineOf(Line1), n) < 0) {
        warn(QStringLiteral("请缩小统计范围，否则无法显示！"));
        return;
    }
    const QString itemCode = Combo2->listIndex() <= 0 ? QString() : items.first();
    const bool year = range.yearMode;

    const QPointer<QWidget> self(this);
    {
        const plat::RunGuard guard(this, m_running,
            { Command2, Option1[0], Option1[1], Text1, Text3, txtMS, txtME, TreeView1, Check1, Combo2, Combo3 });
        resetChart();
        for (int p = 1; p <= n; ++p) {
            Label6.load(p)->setText(keys[p - 1]);
            text2.load(p);
            Shape1.load(p);
        }
        m_state.reset(keys);
        StatusBar1->setPanelText(1, QStringLiteral("正在统计..."));
        plat::PointerGuard pointer(this);
        bool stopped = false;
        try {
            m_snapshot.drop();
            m_snapshot.fill(ResidentialComparisonSource(offices, types, items));
            IndexPeriodSnapshot(m_snapshot, m_design.kind, year);
            PeriodComputation computation(
                m_design.kind, m_snapshot.connection().dialect(), m_snapshot.ref(), itemCode);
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
                    average.add(caption);
                }
                plat::DoEvents();
                // The window may have gone, or be waiting to close: touch nothing more of it.
                if (!self || m_closeRequested) {
                    stopped = true;
                    break;
                }
            }
            if (!stopped) {
                Label2[1]->setText(PeriodChartTitle(range, average.text()));
                StatusBar1->setPanelText(1, QStringLiteral("统计结束！"));
            }
        } catch (const plat::PlatformError &e) {
            pointer.release();
            if (self) {
                StatusBar1->setPanelText(1, QStringLiteral("存在错误！"));
                showError(e.number(), e.description());
            }
        }
    }
    if (self)
        closeIfAsked();
}

void PeriodComparisonWindow::closeIfAsked()
{
    // Closing waited for the run; it goes on once the run has let the window go.
    if (m_closeRequested)
        QTimer::singleShot(0, this, [this] { CloseForm(); });
}

} // namespace collection_rate
