#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/WindowBuilding.h"
#include "reports/collection_rate/ChartFrameLayout.h"
#include "reports/collection_rate/RateChartLayout.h"
#include "services/DepartmentOffices.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QFont;
class QFrame;
class QLabel;
class QWidget;

namespace plat {
class CheckBox;
class CheckTree;
class ComboBox;
class GridWidget;
class OptionButton;
class OptionGroup;
class ReportWindow;
class StatusPanels;
} // namespace plat

// Widgets, builders and handler steps that the collection-rate chart windows share.
namespace collection_rate {

class ChartCaption;
class ChartLine;
class CaptionedBar;
class ClickableLabel;

constexpr double ToggleStripWidth = 285;
constexpr double QueryPanelWidth = 3345;

inline const plat::VbColor PanelColour = plat::vbcolor::rgb(244, 243, 232);
inline const plat::VbColor TitleColour = plat::vbcolor::rgb(93, 110, 93);
inline const plat::VbColor GridLineColour = plat::vbcolor::rgb(139, 153, 117);

// The scale captions of the rate axis, top to bottom: Label4(1) to Label4(11).
extern const QStringList RateScaleTexts;

// ---- widget helpers ----
using plat::named;
using plat::place;
void place(QWidget *w, const TwipsRect &r);
void fill(QWidget *w, plat::VbColor back);
void foreground(QWidget *w, plat::VbColor fore);
TwipsRect rectOf(const QWidget *w);
TwipsLine lineOf(const ChartLine *l);
void placeLine(ChartLine *line, const TwipsLine &at);
// Line3(0) to Line3(9) as a chart layout reads them, and back.
std::array<TwipsLine, 10> gridLinesOf(const plat::ControlArray<ChartLine> &line3);
void placeGridLines(const plat::ControlArray<ChartLine> &line3, const std::array<TwipsLine, 10> &at);

// The controls of a chart frame that every chart window places alike (see ChartFrameParts).
struct ChartFrameControls
{
    QWidget *chart; // Picture1
    QWidget *strip; // the mode or option strip above the chart
    const plat::ControlArray<QLabel> &titleBand; // Label2
    QFrame *plotFrame; // Frame1
    ChartLine *xAxis; // Line1
    ChartLine *yAxis; // Line2
    const plat::ControlArray<ChartLine> &gridLines; // Line3
    const plat::ControlArray<QLabel> &scaleLabels; // Label4(1..11)
};
// Reads the chart frame's places into the parts' geometry, and puts them back; the caption template
// and row are the window's own.
void readChartFrame(const ChartFrameControls &c, const ChartFrameParts &parts);
void placeChartFrame(const ChartFrameControls &c, const ChartFrameParts &parts);

// The controls of a window with one bar per period (the period and the trend windows) that its
// chart layout reads and rewrites; the tree is none where the window has no stretched tree.
struct PeriodBarChartControls
{
    QFrame *queryFrame; // Frame2
    QWidget *tree; // TreeView1
    ChartFrameControls frame;
    const plat::ControlArray<ChartCaption> &periodCaptions; // Label6
    const plat::ControlArray<CaptionedBar> &bars; // Shape1
    const plat::ControlArray<ChartCaption> &values; // text2
};
// Reads the controls' places into the geometry the chart layout rewrites, and puts them back with the
// captions' paint and size.
void readPeriodBarChart(const PeriodBarChartControls &c, PeriodBarChartGeometry &g);
void placePeriodBarChart(const PeriodBarChartControls &c, PeriodBarChartGeometry g);
// The captions' texts and the window's font they are measured in.
void readPeriodCaptionTexts(const PeriodBarChartControls &c, PeriodBarChartInput &in, const QFont &windowFont);
// The run's captions of bars 1 to count, placed by the run's rule and fitted to their texts; the bars
// and everything else stay.
void fitRunCaptions(const PeriodBarChartControls &c, const PeriodCaptionRule &rule, int count, const QFont &windowFont);

// The error box of a trap: "number description", critical icon, the given title.
void showError(int number, const QString &description, const QString &title = QString());
// The warning box of a refused run.
void warn(const QString &message);

// ---- builders ----

// The grey strip at the window's left edge, with the word that hides and shows the query panel.
struct ToggleStrip
{
    QWidget *strip = nullptr; // Picture6
    QFrame *box = nullptr; // Shape7
    ClickableLabel *toggle = nullptr;
};
// The toggle word takes the colour given, or none (the window's text colour).
ToggleStrip buildToggleStrip(
    QWidget *window, const QString &toggleName, std::optional<plat::VbColor> toggleColour = TitleColour);

// The two mode options Option1(0) and Option1(1) in their strip, grouped, the first chosen.
plat::OptionGroup *buildModeOptions(QWidget *window, QWidget *strip, plat::ControlArray<plat::OptionButton> &option1,
    const QString &first, const TwipsRect &firstAt, const QString &second, const TwipsRect &secondAt);

// Label2(0), the chart's title band, and Label2(1), the bold title "收缴率统计" on it, in the colour given.
void buildTitleBand(QWidget *chart, plat::ControlArray<QLabel> &label2, const TwipsRect &band, const TwipsRect &title,
    const QFont &windowFont, plat::VbColor titleColour = TitleColour);

// A small coloured box before a legend caption.
QFrame *buildLegendSwatch(QWidget *chart, const QString &name, plat::VbColor colour, double left);

// An axis line, two pixels wide.
ChartLine *buildAxis(QWidget *frame, const QString &name, const TwipsLine &at);

// Line3(0) to Line3(9), light grey, from left to right, line i at bottom - step * (i + 1).
void buildGridLines(
    QWidget *frame, plat::ControlArray<ChartLine> &line3, double left, double right, double bottom, double step);

// The popup of a clicked bar: a white panel with "单位:元", a "关闭" word and a two-column grid of
// sixteen half-width characters a column under them, hidden.
struct BarPopup
{
    QWidget *panel = nullptr; // Picture3
    QLabel *unit = nullptr;
    ClickableLabel *close = nullptr;
    plat::GridWidget *grid = nullptr; // MSFlexGrid1
};
BarPopup buildBarPopup(QWidget *parent, const TwipsRect &at, const QString &unitName, const QString &closeName,
    int fixedCols, const QFont &windowFont);

// Where a popup's parts stand and the colour of its "关闭"; the defaults are those of buildBarPopup.
struct BarPopupPlaces
{
    TwipsRect panel;
    TwipsRect unit { 60, 45, 1200, 240 };
    TwipsRect close { 3150, 45, 480, 240 };
    plat::VbColor closeColour = plat::vbcolor::rgb(192, 0, 0);
    TwipsRect grid; // the grid's own look and columns are the caller's
};
// The popup's panel, "单位:元", "关闭" and a bare grid, placed as given, hidden.
BarPopup buildBarPopupFrame(
    QWidget *parent, const BarPopupPlaces &at, const QString &unitName, const QString &closeName);

// The window's status bar: one text panel across.
plat::StatusPanels *buildStatusBar(QWidget *window);

// ---- handler steps ----

// The elements a run loaded go, from the highest down; element 0, the template, stays.
template <class T> void unloadRunElements(plat::ControlArray<T> &array)
{
    for (int i = array.ubound(); i >= 1; --i) {
        if (array.exists(i))
            array.unload(i);
    }
}

// A bar template at height 0 standing on the axis, hidden.
void hideBarTemplate(QWidget *bar, const ChartLine *axis);

// The popup's grid takes the rows (two columns each).
void fillBarPopup(plat::GridWidget *grid, const QList<QStringList> &rows);
// The popup at the top right of the chart: its right edge `rightMargin` inside the chart's, no further
// right than the plot frame that holds it allows.
void placeBarPopup(QWidget *panel, const QWidget *chart, double rightMargin);

// The toggle word flips between "隐藏" and "显示", hiding or showing the query panel with it.
void toggleQueryPanel(ClickableLabel *toggle, QWidget *queryPanel);

// The status bar along the bottom; the toggle strip and the query panel down the left edge above it.
void dockPanels(
    const plat::ReportWindow &window, plat::StatusPanels *statusBar, QWidget *toggleStrip, QWidget *queryPanel);

// "全选" over a tree; a fault shows its error box.
void selectAllTreeNodes(plat::CheckTree &tree, const plat::CheckBox &box);

// The department's offices of a kind as root nodes keyed "*code" (an office mapped twice is listed once).
void loadOfficeTree(plat::CheckTree &tree, OfficeKind kind);
// The codes of the ticked nodes in tree order: each node's key without its "*".
QStringList tickedOffices(const plat::CheckTree &tree);

// The charge item box and the property type box: "全部" and then the lists, "全部" chosen.
void loadConditionBoxes(plat::ComboBox *chargeItems, plat::ComboBox *propertyTypes);
// The codes of a condition box: "全部" (entry 0) takes every other entry, otherwise the chosen entry alone.
QStringList chosenCodes(const plat::ComboBox *box);

} // namespace collection_rate
