/*
 * Shared behaviour of the collection-rate chart windows. Unloading either hands over to a run that
 * is still going or drops the window's bill snapshot. The window wires its run and exit buttons
 * and query boxes, and reports its own side of the chart layout in twips. It also keeps one bar
 * popup, stored by setBarPopup, which is later filled, placed and kept in front. setBarPopup must
 * come before showBarPopup, which uses the stored panel and grid directly; placeOpenBarPopup and
 * keepBarRatesInFront skip a null or hidden panel.
 */
#include "reports/collection_rate/RateChartWindow.h"

#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SelectTextOnFocus.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/CaptionedBar.h"
#include "reports/collection_rate/ChartFrameLayout.h"
#include "reports/collection_rate/ChartWindowParts.h"

#include <QLineEdit>
#include <QPushButton>

namespace collection_rate {

RateChartWindow::RateChartWindow(QWidget *parent, const QString &objectName, const QString &caption)
    : plat::ReportWindow(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
}

RateChartWindow::~RateChartWindow() = default;

void RateChartWindow::Form_Unload(bool &Cancel)
{
    // Only an idle window reaches the snapshot drop; a running one returns before touching the
    // table.
    if (m_running) {
        // The run stops at its next turn of the message loop and then closes the window.
        closeAfterRun(Cancel);
        return;
    }
    // The table is connection-local: a drop that fails has nothing left to drop, and the window closes.
    try {
        m_snapshot.DropBillSnapshot();
    } catch (const plat::PlatformError &) {
    }
}

void RateChartWindow::wireRunControls(
    QPushButton *run, std::function<void()> onRun, QPushButton *exit, std::initializer_list<QLineEdit *> boxes)
{
    // onRun is moved into the lambda. With `this` as the context object, both connections end when
    // the window is destroyed.
    connect(run, &QPushButton::clicked, this, [onRun = std::move(onRun)] { onRun(); });
    connect(exit, &QPushButton::clicked, this, [this] { CloseForm(); });
    // Each listed box gets both behaviours, text selection on focus and Enter moving on.
    for (QLineEdit *box : boxes) {
        plat::SelectTextOnFocus::install(box);
        plat::EnterAsTab::install(box);
    }
}

void RateChartWindow::readChartWindow(
    ChartWindowInput &in, bool queryPanelShown, const QWidget *queryPanel, const QWidget *toggleStrip) const
{
    using plat::TwipsPlacer;
    in.scaleWidth = scaleWidth();
    in.scaleHeight = scaleHeight();
    // The status bar's pixel height is converted to twips, like the TwipsPlacer edges read below.
    in.statusBarHeight = plat::Twips::fromPixels(StatusBar1->height());
    in.queryPanelShown = queryPanelShown;
    // A right edge is left plus width: a panel at left 120 and width 2400 gives 2520.
    in.queryPanelRight = TwipsPlacer::left(queryPanel) + TwipsPlacer::width(queryPanel);
    in.toggleStripRight = TwipsPlacer::left(toggleStrip) + TwipsPlacer::width(toggleStrip);
}

void RateChartWindow::reportRunError(const plat::PlatformError &e, const QString &title)
{
    // Status panel 1 carries the error note; the box then shows the error's number and description
    // under the given title.
    StatusBar1->setPanelText(1, QStringLiteral("存在错误！"));
    showError(e.number(), e.description(), title);
}

bool RateChartWindow::barsShow(double barWidth)
{
    // A bar at least a pixel wide returns at once; only a narrower one warns and returns false.
    if (!NarrowerThanAPixel(barWidth))
        return true;
    warn(QStringLiteral("请缩小统计范围，否则无法显示！"));
    return false;
}

void RateChartWindow::setBarPopup(QWidget *panel, plat::GridWidget *grid, const QWidget *chart, double rightMargin)
{
    m_barPopup = { panel, grid, chart, rightMargin };
}

void RateChartWindow::showBarPopup(const QList<QStringList> &rows)
{
    // The rule stored by setBarPopup decides both the grid filled and where the panel goes.
    fillBarPopup(m_barPopup.grid, rows);
    placeBarPopup(m_barPopup.panel, m_barPopup.chart, m_barPopup.rightMargin);
    m_barPopup.panel->show();
    // Raised after show so the popup sits above the chart's bars and captions.
    m_barPopup.panel->raise();
}

void RateChartWindow::placeOpenBarPopup()
{
    if (m_barPopup.panel && !m_barPopup.panel->isHidden())
        placeBarPopup(m_barPopup.panel, m_barPopup.chart, m_barPopup.rightMargin);
}

void RateChartWindow::showBarRate(CaptionedBar *bar, QWidget *valueCaption, const QString &rate)
{
    bar->setValueCaption(valueCaption);
    bar->setCaption(rate);
}

void RateChartWindow::keepBarRatesInFront(const QWidget *plotFrame)
{
    // Captions are raised first and the open popup after them, so the popup stays on top.
    CaptionedBar::raiseCaptions(plotFrame);
    if (m_barPopup.panel && !m_barPopup.panel->isHidden())
        m_barPopup.panel->raise();
}

} // namespace collection_rate
