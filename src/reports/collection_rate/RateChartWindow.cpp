#include "reports/collection_rate/RateChartWindow.h"

#include "platform/ui/PlatformError.h"

#include <QTimer>

namespace collection_rate {

RateChartWindow::RateChartWindow(QWidget *parent)
    : plat::ReportWindow(parent)
{
}

RateChartWindow::~RateChartWindow() = default;

void RateChartWindow::Form_Unload(bool &Cancel)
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

void RateChartWindow::closeIfAsked()
{
    if (m_closeRequested)
        QTimer::singleShot(0, this, [this] { CloseForm(); });
}

} // namespace collection_rate
