#include "reports/collection_rate/TrendWindow.h"

#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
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
#include "platform/ui/WindowBuilding.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/PeriodSums.h"
#include "reports/collection_rate/PeriodTexts.h"
#include "services/WindowServices.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace collection_rate {

using plat::named;
using plat::place;
using plat::TwipsPlacer;
using plat::VbColor;
using plat::vbcolor::rgb;

namespace {

    constexpr double ToggleStripWidth = 285;
    constexpr double QueryPanelWidth = 3345;
    constexpr double ChartTop = 450;
    constexpr double TitleBandHeight = 420;

    const VbColor ChartColour = rgb(244, 243, 232);
    const VbColor BarColour = rgb(255, 128, 0);

    void place(QWidget *w, const TwipsRect &r) { plat::place(w, r.left, r.top, r.width, r.height); }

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

    TwipsRect rectOf(const QWidget *w)
    {
        return { TwipsPlacer::left(w), TwipsPlacer::top(w), TwipsPlacer::width(w), TwipsPlacer::height(w) };
    }

    TwipsLine lineOf(const ChartLine *l) { return { l->x1(), l->y1(), l->x2(), l->y2() }; }

} // namespace

TrendWindow::TrendWindow(const TrendDesign &design, QWidget *parent)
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

TrendWindow::~TrendWindow() = default;

void TrendWindow::buildQueryPanel()
{
    const TrendDesign &d = m_design;
    Picture6 = named(new QWidget(this), QStringLiteral("Picture6"));
    fill(Picture6, rgb(215, 215, 215));
    place(Picture6, 0, 0, ToggleStripWidth, d.panelHeight);
    Shape7 = named(new QFrame(Picture6), QStringLiteral("Shape7"));
    Shape7->setFrameShape(QFrame::Box);
    place(Shape7, 15, 165, 255, 765);
    Label11 = named(new ClickableLabel(Picture6), QStringLiteral("Label11"));
    Label11->setText(QStringLiteral("隐藏"));
    Label11->setWordWrap(true);
    Label11->setAlignment(Qt::AlignCenter);
    Label11->setCursor(Qt::PointingHandCursor);
    place(Label11, 30, 180, 225, 735);

    Picture4 = named(new QWidget(this), QStringLiteral("Picture4"));
    place(Picture4, ToggleStripWidth, 0, QueryPanelWidth, d.panelHeight);
    Frame2 = named(new QFrame(Picture4), QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    fill(Frame2, plat::vbcolor::White);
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
    place(Picture7, ToggleStripWidth + QueryPanelWidth, 0, d.clientWidth - 3630, 435);
    m_modes = new plat::OptionGroup(this);
    auto *year = new plat::OptionButton(QStringLiteral("年收缴率比较"), Picture7);
    auto *month = new plat::OptionButton(QStringLiteral("月收缴率比较"), Picture7);
    place(year, 180, 60, 1410, 285);
    place(month, 1635, 60, 1455, 285);
    m_modes->add(year);
    m_modes->add(month);
    Option1.setElement(0, year);
    Option1.setElement(1, month);
    year->setValue(true);
}

void TrendWindow::buildChart()
{
    const double chartWidth = m_design.clientWidth - 3630;
    const double chartHeight = m_design.clientHeight - ChartTop - 315 - 100;
    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    fill(Picture1, plat::vbcolor::White);
    place(Picture1, ToggleStripWidth + QueryPanelWidth, ChartTop, chartWidth, chartHeight);

    auto *band = new QLabel(Picture1);
    QFont bold = font();
    bold.setBold(true);
    band->setFont(bold);
    band->setAlignment(Qt::AlignCenter);
    fill(band, ChartColour);
    Label2.setElement(0, band);
    place(band, 0, 0, chartWidth, TitleBandHeight);
    auto *title = new QLabel(QStringLiteral("收缴率统计"), Picture1);
    title->setFont(bold);
    foreground(title, rgb(0, 128, 0));
    Label2.setElement(1, title);
    place(title, 540, 90, 12000, 300);

    Frame1 = named(new QFrame(Picture1), QStringLiteral("Frame1"));
    fill(Frame1, ChartColour);
    const double frameHeight = chartHeight - TitleBandHeight - 100;
    place(Frame1, 60, TitleBandHeight, chartWidth - 160, frameHeight);

    const double base = frameHeight - 180 - 400;
    Line1 = named(new ChartLine(Frame1), QStringLiteral("Line1"));
    Line1->setBorderWidth(2);
    Line1->setLine(585, base, chartWidth - 360, base);
    Line2 = named(new ChartLine(Frame1), QStringLiteral("Line2"));
    Line2->setBorderWidth(2);
    Line2->setLine(570, base, 570, TitleBandHeight);
    const double step = (base - TitleBandHeight) / 10;
    for (int k = 0; k < 10; ++k) {
        auto *line = new ChartLine(Frame1);
        line->setBorderColor(rgb(192, 192, 192));
        const double y = base - step * (k + 1);
        line->setLine(585, y, chartWidth - 460, y);
        Line3.setElement(k, line);
    }
    const QStringList scale = { "100%", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0" };
    for (int k = 1; k <= 11; ++k) {
        auto *label = new QLabel(scale[k - 1], Frame1);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        Label4.setElement(k, label);
        place(label, 60, 360 + step * (k - 1), 450, 180);
    }

    auto *periodTemplate = new QLabel(QStringLiteral("01"), Frame1);
    periodTemplate->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6.setElement(0, periodTemplate);
    place(periodTemplate, 585, base + 200, 720, 180);
    periodTemplate->hide();

    auto *bar = new ClickableLabel(Frame1);
    fill(bar, BarColour);
    bar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    bar->setCursor(Qt::PointingHandCursor);
    place(bar, 785, base - 300, 1000, 300);
    Shape1.setElement(0, bar);
    auto *value = new QLabel(Frame1);
    value->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(value, 785, base - 500, 1100, 180);
    value->hide();
    text2.setElement(0, value);
}

void TrendWindow::buildPopup()
{
    Picture3 = named(new QWidget(Frame1), QStringLiteral("Picture3"));
    fill(Picture3, plat::vbcolor::White);
    place(Picture3, 4300, 10, 3705, 2325);
    Label10 = named(new QLabel(QStringLiteral("单位:元"), Picture3), QStringLiteral("Label10"));
    place(Label10, 90, 60, 1200, 240);
    Label9 = named(new ClickableLabel(Picture3), QStringLiteral("Label9"));
    Label9->setText(QStringLiteral("关闭"));
    Label9->setCursor(Qt::PointingHandCursor);
    foreground(Label9, rgb(255, 0, 0));
    place(Label9, 3270, 60, 420, 240);
    MSFlexGrid1 = named(new plat::GridWidget(Picture3), QStringLiteral("MSFlexGrid1"));
    place(MSFlexGrid1, 0, 300, 3675, 1995);
    plat::GridStore &g = MSFlexGrid1->store();
    g.setFont(font());
    const plat::FontMeasurer measure(font());
    // Sixteen and fifteen half-width characters: the stand-in CJK font's blank is narrower.
    g.setColWidth(0, plat::vb::cint(measure.textWidth(QString(8, QChar(0x56FD))) + plat::GridStore::FormatPadding));
    g.setColWidth(1, plat::vb::cint(measure.textWidth(QString(15, QLatin1Char('0'))) + plat::GridStore::FormatPadding));
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    Picture3->hide();
}

void TrendWindow::wireEvents()
{
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { CloseForm(); });
    Option1.wire([this](int index, plat::OptionButton *button) {
        connect(button, &plat::OptionButton::vbClick, this, [this, index] { Option1_Click(index); });
    });
    for (QLineEdit *box : { Text1, Text3 }) {
        plat::SelectTextOnFocus::install(box);
        plat::EnterAsTab::install(box);
    }
    Shape1.wire([this](int index, ClickableLabel *bar) {
        connect(bar, &ClickableLabel::clicked, this, [this, index] { Shape1_Click(index); });
    });
    connect(Label9, &ClickableLabel::clicked, this, [this] { Picture3->hide(); });
    connect(Label11, &ClickableLabel::clicked, this, [this] { Label11_Click(); });
}

void TrendWindow::showError(int number, const QString &description, int style, const QString &title)
{
    plat::MsgBox::show(QString::number(number) + QLatin1Char(' ') + description, style, title);
}

void TrendWindow::warn(const QString &message) const
{
    plat::MsgBox::show(message, plat::mb::OkOnly, QStringLiteral("警告"));
}

// ---- loading and closing ----

void TrendWindow::Form_Load()
{
    CenterInMdi(this);
    // A failing step is reported and skips the rest; what was filled stays.
    try {
        ClickableLabel *bar = Shape1[0];
        TwipsPlacer::setHeight(bar, 0);
        TwipsPlacer::setTop(bar, Line1->y1() - TwipsPlacer::height(bar));
        bar->hide();
        const QStringList offices = LoadDepartmentOffices(
            m_design.officeKind, db::CurrentLogin().DepartmentCode, db::CommercialSpecialRight());
        Combo1->clear();
        Combo1->addItems(offices);
        loadConditions();
        const QString year = plat::vb::formatDate(plat::Clock::today(), QStringLiteral("yyyy"));
        Text1->setText(year);
        Text3->setText(year);
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description(), plat::mb::Critical);
    }
    Form_Resize();
}

void TrendWindow::Form_Unload(bool &Cancel)
{
    if (m_running) {
        // A box of the run is up: the window closes once the run has ended.
        m_closeRequested = true;
        Cancel = true;
        return;
    }
    // The table is this window's own: a drop that fails leaves nothing another window needs.
    try {
        m_snapshot.DropBillSnapshot();
    } catch (const plat::PlatformError &) {
    }
}

void TrendWindow::closeIfAsked()
{
    if (m_closeRequested)
        QTimer::singleShot(0, this, [this] { CloseForm(); });
}

// ---- small handlers ----

bool TrendWindow::yearMode() const { return Option1[0]->value(); }

void TrendWindow::Option1_Click(int index)
{
    const bool toYears = index == 0;
    for (QLineEdit *box : { Text1, Text3 })
        box->setText(TrendModeSwitchText(box->text(), toYears, plat::Clock::today()));
}

void TrendWindow::Label11_Click()
{
    if (Label11->text() != QStringLiteral("显示")) {
        Label11->setText(QStringLiteral("显示"));
        Picture4->hide();
    } else {
        Label11->setText(QStringLiteral("隐藏"));
        Picture4->show();
    }
    Form_Resize();
}

void TrendWindow::Shape1_Click(int index)
{
    const PeriodBarDetail detail = TrendBarRows(m_state, index, yearMode());
    Shape1[index]->setText(detail.barCaption);
    plat::GridStore &g = MSFlexGrid1->store();
    g.clear();
    g.setRows(int(detail.rows.size()));
    for (int r = 0; r < detail.rows.size(); ++r) {
        g.setTextMatrix(r, 0, detail.rows[r][0]);
        g.setTextMatrix(r, 1, detail.rows[r][1]);
    }
    TwipsPlacer::setLeft(Picture3, TwipsPlacer::width(Picture1) - TwipsPlacer::width(Picture3) - 160);
    TwipsPlacer::setTop(Picture3, 10);
    Picture3->show();
    Picture3->raise();
}

// ---- layout ----

void TrendWindow::Form_Resize()
{
    dockPanels();
    TrendChartInput in;
    in.scaleWidth = scaleWidth();
    in.scaleHeight = scaleHeight();
    in.statusBarHeight = plat::Twips::fromPixels(StatusBar1->height());
    in.queryPanelShown = Label11->text() == QStringLiteral("隐藏");
    in.queryPanelRight = TwipsPlacer::left(Picture4) + TwipsPlacer::width(Picture4);
    in.toggleStripRight = TwipsPlacer::left(Picture6) + TwipsPlacer::width(Picture6);
    in.hasTree = stretchedTree() != nullptr;
    in.barsShown = !Shape1[0]->isHidden();
    in.periodCount = m_state.periodCount();
    in.rates = m_state.PeriodRate;
    applyGeometry(LayoutTrendChart(in, currentGeometry()));
}

void TrendWindow::dockPanels()
{
    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
    const double inner = scaleHeight() - plat::Twips::fromPixels(statusHeight);
    if (inner < 0)
        return;
    TwipsPlacer::setGeometryTwips(Picture6, 0, 0, ToggleStripWidth, inner);
    TwipsPlacer::setGeometryTwips(Picture4, ToggleStripWidth, 0, QueryPanelWidth, inner);
}

TrendChartGeometry TrendWindow::currentGeometry() const
{
    TrendChartGeometry g;
    g.frame2Height = TwipsPlacer::height(Frame2);
    if (QWidget *tree = stretchedTree())
        g.tree = rectOf(tree);
    g.rangeBox = rectOf(Picture5);
    g.chart = rectOf(Picture1);
    g.modeStrip = rectOf(Picture7);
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
    g.ScaleStep = m_scaleStep;
    return g;
}

void TrendWindow::applyGeometry(const TrendChartGeometry &g)
{
    TwipsPlacer::setHeight(Frame2, g.frame2Height);
    if (QWidget *tree = stretchedTree())
        place(tree, g.tree);
    place(Picture5, g.rangeBox);
    place(Picture1, g.chart);
    place(Picture7, g.modeStrip);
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
    m_scaleStep = g.ScaleStep;
}

// ---- the run ----

TrendBoxes TrendWindow::boxes() const { return { yearMode(), Text1->text(), Text3->text() }; }

void TrendWindow::resetChart()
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
    text2[0]->clear();
}

void TrendWindow::drawPeriod(int i, int n, const PeriodResult &r, const QString &caption)
{
    const int k = i - 1;
    const TrendBarPlacement at
        = PlaceTrendBar(lineOf(Line1), n, i, r.rate, m_scaleStep, rectOf(text2[k]), rectOf(Label6[i]));
    ClickableLabel *bar = Shape1[k];
    place(bar, at.bar);
    bar->show();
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
    if (m_running)
        return;
    // The office comes from the chosen item only: typed text leaves no choice and ends here.
    const int office = Combo1->listIndex();
    if (office < 0)
        return;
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
    const std::optional<BillSource> source = readSource(plat::vb::codeOf(officeText));
    if (!source)
        return;
    // Too many periods for the axis are refused before anything changes.
    if (n > 0 && (Line1->x2() - Line1->x1()) / n - 200 < 0) {
        warn(QStringLiteral("请缩小统计范围，否则无法显示！"));
        return;
    }
    const bool year = range.yearMode;
    const QStringList keys = TrendPeriodKeys(range);

    const QPointer<QWidget> self(this);
    {
        QList<QWidget *> controls = conditionControls();
        controls << Combo1 << Text1 << Text3 << Command2 << Option1[0] << Option1[1];
        const plat::RunGuard guard(this, m_running, controls);
        resetChart();
        StatusBar1->setPanelText(1, QStringLiteral("正在统计..."));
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
            IndexPeriodSnapshot(m_snapshot, PeriodRateKind::Current, year);
            PeriodComputation computation(
                PeriodRateKind::Current, m_snapshot.connection().dialect(), m_snapshot.ref(), QString());
            CaptionAverage average;
            for (int i = 1; i <= n; ++i) {
                StatusBar1->setPanelText(1,
                    QStringLiteral("正在统计第") + QString::number(i)
                        + (year ? QStringLiteral("年的数据") : QStringLiteral("月的数据")));
                StatusBar1->repaint();
                if (PeriodIsFuture(keys[i - 1], year))
                    continue;
                const PeriodResult result = PeriodRateOf(computation.sum(year, keys[i - 1]));
                m_state.store(i, result);
                const QString caption = TrendValueCaption(result.rate, result.hasBase, year);
                drawPeriod(i, n, result, caption);
                average.add(caption);
            }
            Label2[1]->setText(TrendChartTitle(officeText, range, average.text()));
            StatusBar1->setPanelText(1, QStringLiteral("统计结束！"));
        } catch (const plat::PlatformError &e) {
            pointer.release();
            if (self) {
                StatusBar1->setPanelText(1, QStringLiteral("存在错误！"));
                showError(e.number(), e.description(), plat::mb::Critical);
            }
        }
    }
    if (self)
        closeIfAsked();
}

} // namespace collection_rate
