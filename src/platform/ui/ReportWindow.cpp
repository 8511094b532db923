#include "platform/ui/ReportWindow.h"

#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace plat {

ReportWindow::ReportWindow(QWidget *parent)
    : QWidget(parent)
{
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

bool ReportWindow::CloseForm()
{
    return frame()->close();
}

double ReportWindow::scaleWidth() const
{
    return Twips::fromPixels(width());
}

double ReportWindow::scaleHeight() const
{
    return Twips::fromPixels(height());
}

void ReportWindow::setClientSizeTwips(double width, double height)
{
    const QSize inner(Twips::toPixels(width), Twips::toPixels(height));
    QMdiSubWindow *sub = subWindow();
    if (!sub) {
        resize(inner);
        return;
    }
    // The sub-window's frame and title bar are the margins of its layout.
    const QMargins m = sub->layout() ? sub->layout()->contentsMargins() : sub->contentsMargins();
    sub->resize(inner.width() + m.left() + m.right(), inner.height() + m.top() + m.bottom());
}

QMdiSubWindow *ReportWindow::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

QWidget *ReportWindow::frame() const
{
    if (QMdiSubWindow *sub = subWindow())
        return sub;
    return const_cast<ReportWindow *>(this);
}

void ReportWindow::centerInMdi()
{
    const MdiMainWindow *main = MdiMainWindow::instance();
    if (!main)
        return;
    QWidget *f = frame();
    const double left = (main->scaleWidth() - Twips::fromPixels(f->frameGeometry().width())) / 2;
    const double top = (main->scaleHeight() - Twips::fromPixels(f->frameGeometry().height())) / 2;
    f->move(Twips::toPixels(left), Twips::toPixels(top));
}

void ReportWindow::maximize()
{
    frame()->setWindowState(frame()->windowState() | Qt::WindowMaximized);
}

void ReportWindow::activated()
{
    if (m_loaded && !m_unloaded)
        Form_Activate();
}

void ReportWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_loaded && !m_unloaded)
        Form_Resize();
}

void ReportWindow::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        bool cancel = false;
        Form_Unload(cancel);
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
