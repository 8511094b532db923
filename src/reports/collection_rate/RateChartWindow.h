#pragma once

#include "platform/ui/ReportWindow.h"
#include "reports/collection_rate/BillSnapshot.h"

namespace collection_rate {

// The base of the collection-rate chart windows: one run at a time over the window's own bill
// snapshot. Closing while a run goes on waits for the run; the snapshot table goes with the window.
class RateChartWindow : public plat::ReportWindow
{
public:
    ~RateChartWindow() override;

    bool isRunning() const { return m_running; }
    const BillSnapshot &snapshot() const { return m_snapshot; }

protected:
    explicit RateChartWindow(QWidget *parent);

    void Form_Unload(bool &Cancel) override;
    // Called once a run has let the window go: a close that waited for the run goes on now.
    void closeIfAsked();

    BillSnapshot m_snapshot;
    bool m_running = false;
    bool m_closeRequested = false;
};

} // namespace collection_rate
