#include "platform/ui/ReportWindow.h"

#include "platform/core/AppInfo.h"
#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"
#include "platform/ui/EnterPressesButton.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <exception>

namespace plat {

namespace {
    // Hooks run from the event loop, which no exception may cross: an error a window did not trap
    // itself is shown as the windows' traps show theirs.
    template <class Hook> void guarded(Hook &&hook)
    {
        try {
            hook();
        } catch (const PlatformError &e) {
            MsgBox::show(
                QString::number(e.number()) + QLatin1Char(' ') + e.description(), mb::Information, AppInfo::exeName());
        } catch (const std::exception &e) {
            MsgBox::show(QString::fromLocal8Bit(e.what()), mb::Information, AppInfo::exeName());
        }
    }
} // namespace

ReportWindow::ReportWindow(QWidget *parent)
    : QWidget(parent)
{
    EnterPressesButton::install();
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    guarded([this] { Form_Load(); });
}

bool ReportWindow::CloseForm() { return frame()->close(); }

void ReportWindow::closeAfterRun(bool &Cancel)
{
    m_closeAfterRun = true;
    Cancel = true;
}

void ReportWindow::closeIfAsked()
{
    if (m_closeAfterRun)
        QTimer::singleShot(0, this, [this] { CloseForm(); });
}

double ReportWindow::scaleWidth() const { return Twips::fromPixels(width()); }

double ReportWindow::scaleHeight() const { return Twips::fromPixels(height()); }

void ReportWindow::setClientSizeTwips(double width, double height)
{
    const QSize inner(Twips::toPixels(width), Twips::toPixels(height));
    QMdiSubWindow *sub = subWindow();
    if (!sub) {
        resize(inner);
        return;
    }
    // The sub-window's frame and title bar are its contents margins.
    QMargins m = sub->contentsMargins();
    if (sub->layout())
        m += sub->layout()->contentsMargins();
    sub->resize(inner.width() + m.left() + m.right(), inner.height() + m.top() + m.bottom());
}

QMdiSubWindow *ReportWindow::subWindow() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }

QWidget *ReportWindow::frame() const
{
    if (QMdiSubWindow *sub = subWindow())
        return sub;
    return const_cast<ReportWindow *>(this);
}

void ReportWindow::maximize() { frame()->setWindowState(frame()->windowState() | Qt::WindowMaximized); }

void ReportWindow::activated()
{
    if (m_loaded && !m_unloaded)
        guarded([this] { Form_Activate(); });
}

void ReportWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_loaded || m_unloaded)
        return;
    guarded([this] { Form_Resize(); });
    // The hook runs while the frame is still being resized: a maximised frame has dropped its
    // maximised state until its own resize handling puts it back. A paint the hook forces then
    // (a grid's Refresh, DoEvents) draws the frame's title bar across the top of the window, and
    // nothing repaints it afterwards. Paint the whole frame again once it has settled.
    if (QMdiSubWindow *sub = subWindow())
        sub->update();
}

void ReportWindow::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        bool cancel = false;
        guarded([&] { Form_Unload(cancel); });
        if (cancel) {
            event->ignore();
            return;
        }
        m_unloaded = true;
        emit unloaded();
    }
    event->accept();
}

void ReportWindow::showEvent(QShowEvent *event)
{
    load();
    QWidget::showEvent(event);
}

bool ReportWindow::event(QEvent *event)
{
    // A top-level window activates through the window system; a child through the main window.
    if (event->type() == QEvent::WindowActivate && isWindow())
        activated();
    return QWidget::event(event);
}

} // namespace plat
