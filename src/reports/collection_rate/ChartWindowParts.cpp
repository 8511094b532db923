/*
 * Shared pieces of the collection-rate chart windows: converters between widgets and twips
 * geometry, builders that create and place the fixed controls, and small steps that the windows'
 * event handlers call. Layout runs read, compute, place. readChartFrame and readPeriodBarChart
 * copy widget places into geometry structs, the chart layouts rewrite them, and placeChartFrame
 * and placePeriodBarChart push them back to the same widgets. fitRunCaptions runs that cycle for
 * captions only. Builders parent every widget they create to the given window, strip or panel, so
 * Qt parentage owns them; the bar popup starts hidden and the toggle word starts as "隐藏".
 */
#include "reports/collection_rate/ChartWindowParts.h"

#include "platform/core/AppInfo.h"
#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/OptionGroup.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/BarDetail.h"
#include "reports/collection_rate/CaptionedBar.h"
#include "reports/collection_rate/ChartCaption.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/collection_rate/ClickableLabel.h"
#include "reports/collection_rate/ConditionLists.h"
#include "services/TreeSelection.h"

#include <QFrame>
#include <QLabel>

namespace collection_rate {

using plat::TwipsPlacer;
using plat::VbColor;
using plat::vbcolor::rgb;

// Eleven entries for ten grid steps; list entry k-1 belongs to Label4(k).
const QStringList RateScaleTexts = { "100%", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0" };

// Converts the rect's four twips values into widget geometry through the platform placer; rectOf
// reads the same four values back.
void place(QWidget *w, const TwipsRect &r) { plat::place(w, r.left, r.top, r.width, r.height); }

// Sets the palette's window colour and turns on auto-fill; without auto-fill a plain QWidget or
// QLabel would not paint that colour.
void fill(QWidget *w, VbColor back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, plat::vbcolor::toQColor(back));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Only the text colour changes; background and auto-fill stay as they are.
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

void placeLine(ChartLine *line, const TwipsLine &at) { line->setLine(at.x1, at.y1, at.x2, at.y2); }

// Copies exactly ten lines, indices 0 to 9, so line3 must hold all ten elements.
std::array<TwipsLine, 10> gridLinesOf(const plat::ControlArray<ChartLine> &line3)
{
    std::array<TwipsLine, 10> lines {};
    for (int i = 0; i < 10; ++i)
        lines[size_t(i)] = lineOf(line3[i]);
    return lines;
}

void placeGridLines(const plat::ControlArray<ChartLine> &line3, const std::array<TwipsLine, 10> &at)
{
    for (int i = 0; i < 10; ++i)
        placeLine(line3[i], at[size_t(i)]);
}

// Assigning through the const parts writes into whatever fields the parts refer to, so callers
// pass the frameParts() of the geometry they want filled. Scale labels use indices 1 to 11, so
// slot 0 of parts.scaleLabels is never written, and only title band element 0 is read.
void readChartFrame(const ChartFrameControls &c, const ChartFrameParts &parts)
{
    parts.chart = rectOf(c.chart);
    parts.strip = rectOf(c.strip);
    parts.titleBand = rectOf(c.titleBand[0]);
    parts.plotFrame = rectOf(c.plotFrame);
    parts.xAxis = lineOf(c.xAxis);
    parts.yAxis = lineOf(c.yAxis);
    parts.gridLines = gridLinesOf(c.gridLines);
    for (int k = 1; k <= 11; ++k)
        parts.scaleLabels[size_t(k)] = rectOf(c.scaleLabels[k]);
}

// Mirrors readChartFrame with the same controls and indices, so placing parts that were just read
// leaves every control where it was.
void placeChartFrame(const ChartFrameControls &c, const ChartFrameParts &parts)
{
    place(c.chart, parts.chart);
    place(c.strip, parts.strip);
    place(c.titleBand[0], parts.titleBand);
    place(c.plotFrame, parts.plotFrame);
    placeLine(c.xAxis, parts.xAxis);
    placeLine(c.yAxis, parts.yAxis);
    placeGridLines(c.gridLines, parts.gridLines);
    for (int k = 1; k <= 11; ++k)
        place(c.scaleLabels[k], parts.scaleLabels[size_t(k)]);
}

// The three vectors are appended to, so g should start with them empty. Each array is read from
// element 0 up to its first missing element, so a gap ends the list. The tree is read only when
// the window has one.
void readPeriodBarChart(const PeriodBarChartControls &c, PeriodBarChartGeometry &g)
{
    g.frame2Height = plat::TwipsPlacer::height(c.queryFrame);
    if (c.tree)
        g.tree = rectOf(c.tree);
    readChartFrame(c.frame, g.frameParts());
    for (int k = 0; c.periodCaptions.exists(k); ++k)
        g.periodCaptions.push_back(rectOf(c.periodCaptions[k]));
    for (int k = 0; c.bars.exists(k); ++k)
        g.bars.push_back(rectOf(c.bars[k]));
    for (int k = 0; c.values.exists(k); ++k)
        g.values.push_back(rectOf(c.values[k]));
}

namespace {
    // Period caption 0 is placed but keeps its own style; from caption 1 on, and for every value
    // caption, the fitted style is set before the box is placed.
    void placeCaptions(const PeriodBarChartControls &c, const PeriodBarChartGeometry &g, const QFont &windowFont)
    {
        for (size_t k = 0; k < g.periodCaptions.size(); ++k) {
            if (k > 0)
                c.periodCaptions[int(k)]->setStyle(g.periodStyle, windowFont);
            place(c.periodCaptions[int(k)], g.periodCaptions[k]);
        }
        for (size_t k = 0; k < g.values.size(); ++k) {
            c.values[int(k)]->setStyle(g.valueStyle, windowFont);
            place(c.values[int(k)], g.values[k]);
        }
    }
} // namespace

// Bars are placed for every entry of g.bars, so g must not list more bars than the control array
// holds. The plot frame's font serves as the window font for caption styles.
void placePeriodBarChart(const PeriodBarChartControls &c, PeriodBarChartGeometry g)
{
    plat::TwipsPlacer::setHeight(c.queryFrame, g.frame2Height);
    if (c.tree)
        place(c.tree, g.tree);
    placeChartFrame(c.frame, g.frameParts());
    for (size_t k = 0; k < g.bars.size(); ++k)
        place(c.bars[int(k)], g.bars[k]);
    placeCaptions(c, g, c.frame.plotFrame->font());
}

// Texts are appended in element order up to the first gap, the same order readPeriodBarChart reads
// the boxes in, so text k belongs to box k.
void readPeriodCaptionTexts(const PeriodBarChartControls &c, PeriodBarChartInput &in, const QFont &windowFont)
{
    for (int k = 0; c.periodCaptions.exists(k); ++k)
        in.periodTexts.push_back(c.periodCaptions[k]->text());
    for (int k = 0; c.values.exists(k); ++k)
        in.valueTexts.push_back(c.values[k]->text());
    in.captionFont = windowFont;
}

// Geometry and texts are read fresh from the controls on each call, and then only the captions are
// placed back. The bars, axes and frame are read but not moved.
void fitRunCaptions(const PeriodBarChartControls &c, const PeriodCaptionRule &rule, int count, const QFont &windowFont)
{
    PeriodBarChartGeometry g;
    readPeriodBarChart(c, g);
    PeriodBarChartInput in;
    readPeriodCaptionTexts(c, in, windowFont);
    FitPeriodBarCaptions(in, rule, count, g);
    placeCaptions(c, g, windowFont);
}

// For number 5 and description "Bad call" the box shows "5 Bad call".
void showError(int number, const QString &description, const QString &title)
{
    plat::MsgBox::show(QString::number(number) + QLatin1Char(' ') + description, plat::mb::Critical, title);
}

void warn(const QString &message) { plat::MsgBox::show(message, plat::mb::OkOnly, QStringLiteral("警告")); }

// ---- builders ----

ToggleStrip buildToggleStrip(QWidget *window, const QString &toggleName, std::optional<VbColor> toggleColour)
{
    // The toggle sits inside the box, inset 15 twips on each side. The box at 15,165, sized 255 by
    // 765, gives the toggle 30,180, sized 225 by 735. Its text starts as "隐藏", which
    // toggleQueryPanel treats as the panel being shown.
    ToggleStrip t;
    t.strip = named(new QWidget(window), QStringLiteral("Picture6"));
    fill(t.strip, rgb(215, 215, 215));
    t.box = named(new QFrame(t.strip), QStringLiteral("Shape7"));
    t.box->setFrameShape(QFrame::Box);
    place(t.box, 15, 165, 255, 765);
    t.toggle = named(new ClickableLabel(t.strip), toggleName);
    t.toggle->setText(QStringLiteral("隐藏"));
    t.toggle->setWordWrap(true);
    t.toggle->setAlignment(Qt::AlignCenter);
    t.toggle->setCursor(Qt::PointingHandCursor);
    // Without a colour the label keeps the palette it inherits.
    if (toggleColour)
        foreground(t.toggle, *toggleColour);
    place(t.toggle, 30, 180, 225, 735);
    return t;
}

plat::OptionGroup *buildModeOptions(QWidget *window, QWidget *strip, plat::ControlArray<plat::OptionButton> &option1,
    const QString &first, const TwipsRect &firstAt, const QString &second, const TwipsRect &secondAt)
{
    // The group is parented to the window, while the buttons are children of the strip. Elements 0
    // and 1 of option1 receive the new buttons, and element 0 starts chosen.
    auto *group = new plat::OptionGroup(window);
    auto *a = new plat::OptionButton(first, strip);
    auto *b = new plat::OptionButton(second, strip);
    place(a, firstAt);
    place(b, secondAt);
    group->add(a);
    group->add(b);
    option1.setElement(0, a);
    option1.setElement(1, b);
    a->setValue(true);
    return group;
}

void buildTitleBand(QWidget *chart, plat::ControlArray<QLabel> &label2, const TwipsRect &band, const TwipsRect &title,
    const QFont &windowFont, VbColor titleColour)
{
    // Band and title are both children of the chart. The band is created first, so the title,
    // created later, stacks above it among the siblings.
    auto *b = new QLabel(chart);
    fill(b, PanelColour);
    label2.setElement(0, b);
    place(b, band);
    auto *t = new QLabel(QStringLiteral("收缴率统计"), chart);
    // A copy of the window font, so making it bold leaves the window font unchanged.
    QFont bold = windowFont;
    bold.setBold(true);
    t->setFont(bold);
    foreground(t, titleColour);
    label2.setElement(1, t);
    place(t, title);
}

QFrame *buildLegendSwatch(QWidget *chart, const QString &name, VbColor colour, double left)
{
    auto *s = named(new QFrame(chart), name);
    fill(s, colour);
    // Only left varies; every swatch shares top 135 and size 255 by 105.
    place(s, left, 135, 255, 105);
    return s;
}

ChartLine *buildAxis(QWidget *frame, const QString &name, const TwipsLine &at)
{
    auto *line = named(new ChartLine(frame), name);
    line->setBorderWidth(2);
    line->setLine(at.x1, at.y1, at.x2, at.y2);
    return line;
}

void buildGridLines(
    QWidget *frame, plat::ControlArray<ChartLine> &line3, double left, double right, double bottom, double step)
{
    for (int i = 0; i < 10; ++i) {
        auto *line = new ChartLine(frame);
        line->setBorderColor(rgb(192, 192, 192));
        const double y = bottom - step * (i + 1);
        line->setLine(left, y, right, y);
        line3.setElement(i, line);
    }
}

BarPopup buildBarPopupFrame(
    QWidget *parent, const BarPopupPlaces &at, const QString &unitName, const QString &closeName)
{
    BarPopup p;
    // Every part is a child of the panel, so hiding the panel at the end hides them all, and they
    // move with it.
    p.panel = named(new QWidget(parent), QStringLiteral("Picture3"));
    fill(p.panel, plat::vbcolor::White);
    place(p.panel, at.panel);
    p.unit = named(new QLabel(QStringLiteral("单位:元"), p.panel), unitName);
    place(p.unit, at.unit);
    p.close = named(new ClickableLabel(p.panel), closeName);
    p.close->setText(QStringLiteral("关闭"));
    p.close->setCursor(Qt::PointingHandCursor);
    foreground(p.close, at.closeColour);
    place(p.close, at.close);
    p.grid = named(new plat::GridWidget(p.panel), QStringLiteral("MSFlexGrid1"));
    place(p.grid, at.grid);
    p.panel->hide();
    return p;
}

BarPopup buildBarPopup(QWidget *parent, const TwipsRect &at, const QString &unitName, const QString &closeName,
    int fixedCols, const QFont &windowFont)
{
    BarPopupPlaces places;
    places.panel = at;
    // The grid starts 330 twips down, below the unit and close words (top 45, height 240), and
    // fills the rest of the panel at full width. For a panel 4000 high, the grid is 3670 high.
    places.grid = { 0, 330, at.width, at.height - 330 };
    const BarPopup p = buildBarPopupFrame(parent, places, unitName, closeName);
    plat::GridStore &g = p.grid->store();
    g.setFont(windowFont);
    g.setBackColorFixed(rgb(213, 222, 211));
    g.setBackColor(plat::vbcolor::Sys3DHighlight);
    g.setGridColor(GridLineColour);
    // Two columns of sixteen blanks, separated by '|', go through the font measurer; the widths
    // set just below are the ones that remain for columns 0 and 1.
    const QString blanks(16, QLatin1Char(' '));
    const plat::FontMeasurer measure(windowFont);
    g.setFormatString(blanks + QLatin1Char('|') + blanks, measure);
    // The design font's blank is half a character wide; the stand-in CJK font's is narrower, so the
    // columns take the width of sixteen half-width characters.
    const int column = plat::vb::cint(measure.textWidth(QString(8, QChar(0x56FD))) + plat::GridStore::FormatPadding);
    g.setColWidth(0, column);
    g.setColWidth(1, column);
    // One fixed row holds the heading pair that fillBarPopup writes as row 0; the number of fixed
    // columns comes from the caller.
    g.setFixedRows(1);
    g.setFixedCols(fixedCols);
    return p;
}

plat::StatusPanels *buildStatusBar(QWidget *window)
{
    auto *bar = named(new plat::StatusPanels(window), QStringLiteral("StatusBar1"));
    bar->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    return bar;
}

// ---- handler steps ----

void hideBarTemplate(QWidget *bar, const ChartLine *axis)
{
    // The height goes to zero first, so the top computed next equals the axis y1 and the zero-high
    // bar stands on the axis.
    TwipsPlacer::setHeight(bar, 0);
    TwipsPlacer::setTop(bar, axis->y1() - TwipsPlacer::height(bar));
    bar->hide();
}

void fillBarPopup(plat::GridWidget *grid, const QList<QStringList> &rows)
{
    plat::GridStore &g = grid->store();
    // Clearing first drops the previous bar's text, and the row count then equals rows.size(),
    // heading row included. Each row must have at least two entries.
    g.clear();
    g.setRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        g.setTextMatrix(r, 0, rows[r][0]);
        g.setTextMatrix(r, 1, rows[r][1]);
    }
}

void placeBarPopup(QWidget *panel, const QWidget *chart, double rightMargin)
{
    // The width of the panel's parent limits how far right the popup may go; BarDetailLeft
    // combines it with the chart width, panel width and margin. The top is always BarDetailTop.
    const double frame = TwipsPlacer::width(panel->parentWidget());
    TwipsPlacer::setLeft(
        panel, BarDetailLeft(TwipsPlacer::width(chart), TwipsPlacer::width(panel), frame, rightMargin));
    TwipsPlacer::setTop(panel, BarDetailTop);
}

void toggleQueryPanel(ClickableLabel *toggle, QWidget *queryPanel)
{
    // Any text other than "显示" counts as shown, so the first click after building, with the text
    // still "隐藏", hides the panel.
    if (toggle->text() != QStringLiteral("显示")) {
        toggle->setText(QStringLiteral("显示"));
        queryPanel->hide();
    } else {
        toggle->setText(QStringLiteral("隐藏"));
        queryPanel->show();
    }
}

void dockPanels(
    const plat::ReportWindow &window, plat::StatusPanels *statusBar, QWidget *toggleStrip, QWidget *queryPanel)
{
    // The status bar is sized in pixels from its size hint, and the rest in twips. inner is the
    // client height above the bar: the strip takes x 0 to 285 and the query panel x 285 to 3630,
    // both at that height.
    const int statusHeight = statusBar->sizeHint().height();
    statusBar->setGeometry(0, window.height() - statusHeight, window.width(), statusHeight);
    const double inner = window.scaleHeight() - plat::Twips::fromPixels(statusHeight);
    TwipsPlacer::setGeometryTwips(toggleStrip, 0, 0, ToggleStripWidth, inner);
    TwipsPlacer::setGeometryTwips(queryPanel, ToggleStripWidth, 0, QueryPanelWidth, inner);
}

void selectAllTreeNodes(plat::CheckTree &tree, const plat::CheckBox &box)
{
    // Only PlatformError is caught, and the box title is the executable's name.
    try {
        SelectAllNodes(tree, box.value());
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description(), plat::AppInfo::exeName());
    }
}

void loadOfficeTree(plat::CheckTree &tree, OfficeKind kind)
{
    const QStringList offices
        = LoadDepartmentOffices(kind, db::CurrentLogin().DepartmentCode, db::CommercialSpecialRight());
    tree.clear();
    for (const QString &item : offices) {
        // A department mapped twice to one office lists it once.
        const QString key = QLatin1Char('*') + plat::vb::codeOf(item);
        if (!tree.containsKey(key))
            tree.addRoot(key, item);
    }
}

QStringList tickedOffices(const plat::CheckTree &tree)
{
    QStringList codes;
    // Tree nodes are numbered from 1 to count.
    for (int i = 1; i <= tree.count(); ++i) {
        const plat::TreeNode node = tree.node(i);
        if (node.checked())
            codes << node.key().mid(1);
    }
    return codes;
}

void loadConditionBoxes(plat::ComboBox *chargeItems, plat::ComboBox *propertyTypes)
{
    // Property types first; each box is cleared and shows "全部" before its own query runs, so a failing
    // query leaves the boxes before it filled and its own holding "全部" only.
    const auto fill = [](plat::ComboBox *box, QStringList (*load)()) {
        box->clear();
        box->addItem(QStringLiteral("全部"));
        box->setListIndex(0);
        box->addItems(load());
    };
    fill(propertyTypes, &LoadPropertyTypes);
    fill(chargeItems, &LoadChargeItems);
}

QStringList chosenCodes(const plat::ComboBox *box)
{
    QStringList items;
    // listIndex <= 0 covers both "全部" at entry 0 and no choice at -1, and entries from 1 skip
    // "全部". With entries 全部, A, B and index 0, the items are A and B; with index 2, only B.
    if (box->listIndex() <= 0) {
        for (int i = 1; i < box->listCount(); ++i)
            items << box->list(i);
    } else {
        items << box->list(box->listIndex());
    }
    return codeList(items);
}

} // namespace collection_rate
