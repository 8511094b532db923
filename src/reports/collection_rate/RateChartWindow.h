#pragma once

#include "platform/ui/ReportWindow.h"
#include "reports/collection_rate/BarDetail.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/RateChartLayout.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QLineEdit;
class QPushButton;

namespace plat {
class GridWidget;
class PlatformError;
class StatusPanels;
} // namespace plat

namespace collection_rate {

class CaptionedBar;

// The base of the collection-rate chart windows: one run at a time over the window's own bill
// snapshot. Closing while a run goes on waits for the run; the snapshot table goes with the window.
class RateChartWindow : public plat::ReportWindow
{
public:
    ~RateChartWindow() override;

    bool isRunning() const { return m_running; }
    const BillSnapshot &snapshot() const { return m_snapshot; }

protected:
    // Names and captions the window and gives it the charts' 宋体 9.
    RateChartWindow(QWidget *parent, const QString &objectName, const QString &caption);

    void Form_Unload(bool &Cancel) override;
    // The run and exit buttons, and the query boxes that select their text on focus and move on with
    // Enter.
    void wireRunControls(QPushButton *run, std::function<void()> onRun, QPushButton *exit,
        std::initializer_list<QLineEdit *> boxes);
    // The window's side of its chart layout: the inner area, the status bar and the right edges of
    // the query panel and the toggle strip.
    void readChartWindow(ChartWindowInput &in, bool queryPanelShown, const QWidget *queryPanel,
        const QWidget *toggleStrip) const;
    // A run's trap: the status bar says so and the error box tells what failed.
    void reportRunError(const plat::PlatformError &e, const QString &title = QString());
    // Whether a run's bars of this width show on the screen, at least a pixel wide. When they would
    // not, the user is asked to narrow the run down, and the run is refused before it changes anything.
    bool barsShow(double barWidth);

    // The window's bar popup and the rule it opens by: at the top right of the chart, its right edge
    // `rightMargin` inside the chart's and no further right than the plot frame holding it allows.
    void setBarPopup(
        QWidget *panel, plat::GridWidget *grid, const QWidget *chart, double rightMargin = BarDetailRightMargin);
    // The popup's grid takes the rows (two columns each) and the popup opens, over the chart.
    void showBarPopup(const QList<QStringList> &rows);
    // Each chart layout ends with this: an open popup stands again where its rule puts it in the chart
    // as now laid out, so that a chart made smaller does not cut it.
    void placeOpenBarPopup();

    // A click writes the bar's rate onto it; a rate too tall for a low bar stands on `valueCaption`
    // (none: on the axis).
    void showBarRate(CaptionedBar *bar, QWidget *valueCaption, const QString &rate);
    // Bars and captions drawn after a click were raised over the rates written since: the rates come
    // to the front again, under an open popup.
    void keepBarRatesInFront(const QWidget *plotFrame);

    BillSnapshot m_snapshot;
    bool m_running = false;
    plat::StatusPanels *StatusBar1 = nullptr;

private:
    struct BarPopupRule
    {
        QWidget *panel = nullptr;
        plat::GridWidget *grid = nullptr;
        const QWidget *chart = nullptr;
        double rightMargin = BarDetailRightMargin;
    };
    BarPopupRule m_barPopup;
};

} // namespace collection_rate
