#include "reports/collection_rate/ComparisonWindow.h"

#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/AppInfo.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clock.h"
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
#include "reports/collection_rate/PeriodTexts.h"
#include "services/TreeSelection.h"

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

const VbColor CurrentColour = 0x0080FF;  // red 255, green 128, blue 0
const VbColor ArrearsColour = 0x0040C0;  // red 192, green 64, blue 0
const VbColor PanelColour = rgb(244, 243, 232);
const VbColor TitleColour = rgb(93, 110, 93);
const VbColor GridLineColour = rgb(139, 153, 117);
const VbColor TickedBack = 0xFEEAC0;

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

} // namespace

ComparisonWindow::ComparisonWindow(const ComparisonDesign &design, QWidget *parent)
    : plat::ReportWindow(parent)
    , m_currentYearAmountFormat(design.currentYearAmountFormat)
{
    setObjectName(design.objectName);
    setWindowTitle(design.caption);
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    buildQueryPanel(design);
    buildChart(design);
    buildPopup();
    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    wireEvents();
    setClientSizeTwips(design.clientWidth, design.clientHeight);
}

ComparisonWindow::~ComparisonWindow() = default;

void ComparisonWindow::buildQueryPanel(const ComparisonDesign &design)
{
    Picture6 = named(new QWidget(this), QStringLiteral("Picture6"));
    fill(Picture6, rgb(215, 215, 215));
    Shape7 = named(new QFrame(Picture6), QStringLiteral("Shape7"));
    Shape7->setFrameShape(QFrame::Box);
    place(Shape7, 15, 165, 255, 765);
    Label11 = named(new ClickableLabel(Picture6), QStringLiteral("Label11"));
    Label11->setText(QStringLiteral("隐藏"));
    Label11->setWordWrap(true);
    Label11->setAlignment(Qt::AlignCenter);
    Label11->setCursor(Qt::PointingHandCursor);
    foreground(Label11, TitleColour);
    place(Label11, 30, 180, 225, 735);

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
    place(Text3, 1080, periodTop, 1500, 315);
    Text3->hide();
    Command2 = named(new QPushButton(QStringLiteral("统计"), Picture4), QStringLiteral("Command2"));
    place(Command2, 240, periodTop + 540, 1200, 420);
    Command1 = named(new QPushButton(QStringLiteral("退出"), Picture4), QStringLiteral("Command1"));
    place(Command1, 1740, periodTop + 540, 1200, 420);

    Picture8 = named(new QWidget(this), QStringLiteral("Picture8"));
    place(Picture8, design.picture8);
    m_modes = new plat::OptionGroup(this);
    auto *year = new plat::OptionButton(QStringLiteral("年收缴率比较"), Picture8);
    auto *month = new plat::OptionButton(QStringLiteral("月收缴率比较"), Picture8);
    place(year, 120, 30, 1800, 255);
    place(month, 2100, 30, 1800, 255);
    m_modes->add(year);
    m_modes->add(month);
    Option1.setElement(0, year);
    Option1.setElement(1, month);
    year->setValue(true);
}

void ComparisonWindow::buildChart(const ComparisonDesign &design)
{
    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    fill(Picture1, plat::vbcolor::White);
    place(Picture1, design.picture1);

    auto *band = new QLabel(Picture1);
    fill(band, PanelColour);
    Label2.setElement(0, band);
    place(band, 0, 0, 6765, 420);
    auto *title = new QLabel(QStringLiteral("收缴率统计"), Picture1);
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    foreground(title, TitleColour);
    Label2.setElement(1, title);
    place(title, 540, 90, 5835, 315);

    auto swatch = [this](const QString &name, VbColor colour, double left) {
        auto *s = named(new QFrame(Picture1), name);
        fill(s, colour);
        place(s, left, 135, 255, 105);
        return s;
    };
    Shape3 = swatch(QStringLiteral("Shape3"), CurrentColour, 5445);
    Label3 = named(new QLabel(QStringLiteral("当前收缴率"), Picture1), QStringLiteral("Label3"));
    place(Label3, 5760, 90, 1050, 195);
    Shape4 = swatch(QStringLiteral("Shape4"), ArrearsColour, 6750);
    Label7 = named(new QLabel(QStringLiteral("收旧欠收缴率"), Picture1), QStringLiteral("Label7"));
    place(Label7, 7065, 90, 1140, 195);

    Frame1 = named(new QFrame(Picture1), QStringLiteral("Frame1"));
    fill(Frame1, PanelColour);
    place(Frame1, 45, 315, 8160, 5370);

    Line1 = named(new ChartLine(Frame1), QStringLiteral("Line1"));
    Line1->setBorderWidth(2);
    Line1->setLine(585, 4815, 7965, 4815);
    Line2 = named(new ChartLine(Frame1), QStringLiteral("Line2"));
    Line2->setBorderWidth(2);
    Line2->setLine(570, 4815, 570, 360);
    for (int i = 0; i < 10; ++i) {
        auto *line = new ChartLine(Frame1);
        line->setBorderColor(rgb(192, 192, 192));
        const double y = 4815 - 445.5 * (i + 1);
        line->setLine(585, y, 7755, y);
        Line3.setElement(i, line);
    }

    const QStringList scale = { "100%", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0" };
    for (int i = 1; i <= 11; ++i) {
        auto *label = new QLabel(scale[i - 1], Frame1);
        Label4.setElement(i, label);
        if (i == 1)
            place(label, 90, 360, 450, 180);
        else if (i == 11)
            place(label, 135, 4635, 90, 180);
        else
            place(label, 120, 360 + 427.5 * (i - 1), 180, 180);
    }

    auto *heading = new QLabel(design.officeHeading, Frame1);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6.setElement(0, heading);
    place(heading, 45, 4950, 720, 180);

    const VbColor colours[] = { CurrentColour, ArrearsColour };
    const double lefts[] = { 90, 420 };
    for (int s = 0; s < 2; ++s) {
        auto *bar = new ClickableLabel(Frame1);
        fill(bar, colours[s]);
        foreground(bar, plat::vbcolor::Black);
        bar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        bar->setCursor(Qt::PointingHandCursor);
        place(bar, lefts[s], 5190, 255, 105);
        (s == 0 ? Shape1 : Shape2).setElement(0, bar);

        auto *value = new QLabel(Frame1);
        value->setAlignment(Qt::AlignCenter);
        place(value, 7200 + 420 * s, 120, 255, 180);
        value->hide();
        (s == 0 ? text2 : text4).setElement(0, value);
    }
}

void ComparisonWindow::buildPopup()
{
    Picture3 = named(new QWidget(Frame1), QStringLiteral("Picture3"));
    fill(Picture3, plat::vbcolor::White);
    place(Picture3, 4300, 10, 3705, 1710);
    Label9 = named(new QLabel(QStringLiteral("单位:元"), Picture3), QStringLiteral("Label9"));
    place(Label9, 60, 45, 1200, 240);
    Label8 = named(new ClickableLabel(Picture3), QStringLiteral("Label8"));
    Label8->setText(QStringLiteral("关闭"));
    Label8->setCursor(Qt::PointingHandCursor);
    foreground(Label8, rgb(192, 0, 0));
    place(Label8, 3150, 45, 480, 240);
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

void ComparisonWindow::wireEvents()
{
    connect(Command2, &QPushButton::clicked, this, [this] { RunRateComparison(); });
    connect(Command1, &QPushButton::clicked, this, [this] { CloseForm(); });
    Option1.wire([this](int, plat::OptionButton *button) {
        connect(button, &plat::OptionButton::vbClick, this, [this] { Option1_Click(); });
    });
    connect(Check1, &plat::CheckBox::vbClick, this, [this] { SelectAllOffices(); });
    connect(TreeView1, &plat::CheckTree::nodeCheck, this, [this](const plat::TreeNode &n) { TreeView1_NodeCheck(n); });
    for (QLineEdit *box : { Text1, Text3 }) {
        plat::SelectTextOnFocus::install(box);
        plat::EnterAsTab::install(box);
    }
    Shape1.wire([this](int index, ClickableLabel *bar) {
        connect(bar, &ClickableLabel::clicked, this, [this, index] { ShowBarDetail(ComparisonBar::Current, index); });
    });
    Shape2.wire([this](int index, ClickableLabel *bar) {
        connect(bar, &ClickableLabel::clicked, this, [this, index] { ShowBarDetail(ComparisonBar::Arrears, index); });
    });
    connect(Label8, &ClickableLabel::clicked, this, [this] { HidePanel(); });
    connect(Label11, &ClickableLabel::clicked, this, [this] { ToggleQueryPanel(); });
}

QWidget *ComparisonWindow::stretchedTree() const { return TreeView1; }

// ---- load steps ----

void ComparisonWindow::hideBarTemplates()
{
    for (ClickableLabel *bar : { Shape1[0], Shape2[0] }) {
        TwipsPlacer::setHeight(bar, 0);
        TwipsPlacer::setTop(bar, Line1->y1() - TwipsPlacer::height(bar));
        bar->hide();
    }
}

void ComparisonWindow::loadOfficeTree(OfficeKind kind)
{
    const QStringList offices
        = LoadDepartmentOffices(kind, db::CurrentLogin().DepartmentCode, db::CommercialSpecialRight());
    TreeView1->clear();
    for (const QString &item : offices) {
        // A department mapped twice to one office lists it once.
        const QString key = QLatin1Char('*') + plat::vb::codeOf(item);
        if (!TreeView1->containsKey(key))
            TreeView1->addRoot(key, item);
    }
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
    dockPanels();
    LayoutRateChart();
}

void ComparisonWindow::Form_Unload(bool &Cancel)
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

void ComparisonWindow::showError(int number, const QString &description, const QString &title)
{
    plat::MsgBox::show(QString::number(number) + QLatin1Char(' ') + description, plat::mb::Critical, title);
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
    if (Label11->text() != QStringLiteral("显示")) {
        Label11->setText(QStringLiteral("显示"));
        Picture7->hide();
    } else {
        Label11->setText(QStringLiteral("隐藏"));
        Picture7->show();
    }
    LayoutRateChart();
}

void ComparisonWindow::HidePanel() { Picture3->hide(); }

void ComparisonWindow::SelectAllOffices()
{
    try {
        SelectAllNodes(*TreeView1, Check1->value());
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description(), plat::AppInfo::exeName());
    }
}

void ComparisonWindow::TreeView1_NodeCheck(const plat::TreeNode &node)
{
    try {
        if (!node.key().startsWith(QLatin1Char('*')) || node.childCount() == 0)
            return;
        const int a = node.firstChild().index();
        const int b = node.firstChild().lastSibling().index();
        const bool on = node.checked();
        for (int i = a; i <= b; ++i) {
            const plat::TreeNode child = TreeView1->node(i);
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
    const ComparisonBarDetail detail
        = ComparisonBarRows(m_state, bar, index, yearMode(), m_currentYearAmountFormat);
    (bar == ComparisonBar::Current ? Shape1 : Shape2)[index]->setText(detail.barCaption);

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
}

// ---- layout ----

void ComparisonWindow::dockPanels()
{
    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
    const double inner = scaleHeight() - plat::Twips::fromPixels(statusHeight);
    TwipsPlacer::setGeometryTwips(Picture6, 0, 0, ToggleStripWidth, inner);
    TwipsPlacer::setGeometryTwips(Picture7, ToggleStripWidth, 0, QueryPanelWidth, inner);
}

ComparisonChartGeometry ComparisonWindow::currentGeometry() const
{
    ComparisonChartGeometry g;
    g.frame2Height = TwipsPlacer::height(Frame2);
    g.stretchedTree = rectOf(stretchedTree());
    g.picture4 = rectOf(Picture4);
    g.chart = rectOf(Picture1);
    g.optionStrip = rectOf(Picture8);
    g.titleBand = rectOf(Label2[0]);
    g.plotFrame = rectOf(Frame1);
    g.xAxis = lineOf(Line1);
    g.yAxis = lineOf(Line2);
    for (int i = 0; i < 10; ++i)
        g.gridLines[size_t(i)] = lineOf(Line3[i]);
    for (int i = 1; i <= 11; ++i)
        g.scaleLabels[size_t(i)] = rectOf(Label4[i]);
    g.officeHeading = rectOf(Label6[0]);
    for (int i = 0; Label6.exists(i); ++i)
        g.officeCaptions.push_back(rectOf(Label6[i]));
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

void ComparisonWindow::applyGeometry(const ComparisonChartGeometry &g)
{
    TwipsPlacer::setHeight(Frame2, g.frame2Height);
    place(stretchedTree(), g.stretchedTree);
    place(Picture4, g.picture4);
    place(Picture1, g.chart);
    place(Picture8, g.optionStrip);
    place(Label2[0], g.titleBand);
    place(Frame1, g.plotFrame);
    Line1->setLine(g.xAxis.x1, g.xAxis.y1, g.xAxis.x2, g.xAxis.y2);
    Line2->setLine(g.yAxis.x1, g.yAxis.y1, g.yAxis.x2, g.yAxis.y2);
    for (int i = 0; i < 10; ++i) {
        const TwipsLine &l = g.gridLines[size_t(i)];
        Line3[i]->setLine(l.x1, l.y1, l.x2, l.y2);
    }
    for (int i = 1; i <= 11; ++i)
        place(Label4[i], g.scaleLabels[size_t(i)]);
    place(Label6[0], g.officeHeading);
    for (size_t i = 1; i < g.officeCaptions.size(); ++i)
        place(Label6[int(i)], g.officeCaptions[i]);
    for (size_t k = 0; k < g.currentBars.size(); ++k) {
        place(Shape1[int(k)], g.currentBars[k]);
        place(Shape2[int(k)], g.arrearsBars[k]);
    }
    for (size_t k = 0; k < g.currentValues.size(); ++k) {
        place(text2[int(k)], g.currentValues[k]);
        place(text4[int(k)], g.arrearsValues[k]);
    }
    m_state.TenPercentHeight = g.TenPercentHeight;
}

void ComparisonWindow::LayoutRateChart()
{
    ComparisonChartInput in;
    in.scaleWidth = scaleWidth();
    in.scaleHeight = scaleHeight();
    in.statusBarHeight = plat::Twips::fromPixels(StatusBar1->height());
    in.queryPanelShown = Label11->text() == QStringLiteral("隐藏");
    in.queryPanelRight = TwipsPlacer::left(Picture7) + TwipsPlacer::width(Picture7);
    in.toggleStripRight = TwipsPlacer::left(Picture6) + TwipsPlacer::width(Picture6);
    in.barsShown = !Shape1[0]->isHidden();
    in.officeCount = m_state.officeCount;
    in.currentRates = m_state.CurrentRate;
    in.arrearsRates = m_state.ArrearsRate;
    applyGeometry(LayoutComparisonChart(in, currentGeometry()));
}

// ---- the run ----

QStringList ComparisonWindow::tickedOffices() const
{
    QStringList codes;
    for (int i = 1; i <= TreeView1->count(); ++i) {
        const plat::TreeNode node = TreeView1->node(i);
        if (node.checked())
            codes << node.key().mid(1);
    }
    return codes;
}

void ComparisonWindow::resetChart()
{
    for (auto *array : { &Shape1, &Shape2 }) {
        for (int i = array->ubound(); i >= 1; --i) {
            if (array->exists(i))
                array->unload(i);
        }
    }
    for (int i = Label6.ubound(); i >= 1; --i) {
        if (Label6.exists(i))
            Label6.unload(i);
    }
    for (ClickableLabel *bar : { Shape1[0], Shape2[0] }) {
        bar->hide();
        bar->clear();
    }
    for (auto *array : { &text2, &text4 }) {
        for (int i : array->indexes())
            (*array)[i]->hide();
    }
    Picture3->hide();
}

void ComparisonWindow::drawOffice(int i, int n, const OfficeResult &r)
{
    const int k = i - 1;
    const OfficeBarPlacement p = PlaceOfficeBars(lineOf(Line1), n, i, r.currentRate, r.arrearsRate,
        m_state.TenPercentHeight, rectOf(text2[k]), rectOf(text4[k]), rectOf(Label6[i]));
    ClickableLabel *current = Shape1[k];
    ClickableLabel *arrears = Shape2[k];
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
}

void ComparisonWindow::RunRateComparison()
{
    if (m_running)
        return;
    Picture1->raise();

    // Mode, period, offices and the window's own conditions are read once, here; the checks change
    // nothing.
    const bool year = yearMode();
    const QString period = year ? Text1->text() : Text3->text();
    if (year ? !IsYearText(period) : !IsReportMonthText(period)) {
        plat::MsgBox::show(year ? QStringLiteral("请输入正确的统计年份！") : QStringLiteral("请输入正确的统计年月！"),
            plat::mb::OkOnly, QStringLiteral("警告"));
        (year ? Text1 : Text3)->setFocus();
        return;
    }
    const QStringList offices = tickedOffices();
    if (offices.isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请选择小区！"), plat::mb::OkOnly, QStringLiteral("警告"));
        return;
    }
    if (!readRunConditions())
        return;
    const int n = int(offices.size());
    if (RunBarWidth(lineOf(Line1), n) < 0) {
        plat::MsgBox::show(QStringLiteral("请缩小统计范围，否则无法显示！"), plat::mb::OkOnly, QStringLiteral("警告"));
        return;
    }

    const QPointer<QWidget> self(this);
    {
        const QList<QWidget *> own = runConditionControls();
        const plat::RunGuard guard(this, m_running,
            { Command2, Option1[0], Option1[1], Text1, Text3, TreeView1, Check1, own.value(0), own.value(1),
                own.value(2), own.value(3) });
        resetChart();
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
                if (!self || m_closeRequested) {
                    stopped = true;
                    break;
                }
            }
            if (!stopped)
                StatusBar1->setPanelText(1, QStringLiteral("统计结束！"));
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

void ComparisonWindow::closeIfAsked()
{
    // Closing waited for the run; it goes on once the run has let the window go.
    if (m_closeRequested)
        QTimer::singleShot(0, this, [this] { CloseForm(); });
}

} // namespace collection_rate
