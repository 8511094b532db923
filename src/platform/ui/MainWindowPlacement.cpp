#include "platform/ui/MainWindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace plat {

MainWindowPlacement::MainWindowPlacement(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
}

void MainWindowPlacement::show(const QSize &wanted)
{
    const QScreen *screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        m_window.resize(wanted);
        m_window.show();
        return;
    }
    m_wantedAt = QRect(QPoint(0, 0), wanted);
    m_wantedAt.moveCenter(screen->availableGeometry().center());
    const QRect normal = withinScreen(m_wantedAt);
    m_window.setGeometry(normal);
    // The window system's frame is known only some time after the window shows as it is: from then
    // on, or from its first restoring if it opens maximised, the place is settled with that frame.
    const bool fits = normal.size() == wanted;
    m_settleWhenRestored = !fits;
    if (fits)
        m_settling.start(m_wantedAt, frame());
    m_window.winId();
    if (QWindow *window = m_window.windowHandle())
        window->installEventFilter(this);
    if (fits)
        m_window.show();
    else
        m_window.showMaximized();
}

QMargins MainWindowPlacement::frame() const
{
    if (const QWindow *window = m_window.windowHandle()) {
        const QMargins known = window->frameMargins();
        if (!known.isNull())
            return known;
    }
    // Not framed yet: the window system adds at least a title bar above the window.
    return QMargins(0, m_window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &m_window), 0, 0);
}

QRect MainWindowPlacement::withinScreen(const QRect &inner) const
{
    const QScreen *screen = m_window.screen();
    if (!screen)
        return inner;
    return placeWithin(inner, frame(), screen->availableGeometry());
}

void MainWindowPlacement::postSettle()
{
    if (!m_settling.active() || m_settlePosted)
        return;
    m_settlePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_settlePosted = false;
            if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
                return;
            const QScreen *screen = m_window.screen();
            const QWindow *window = m_window.windowHandle();
            // Not shown yet: no frame to settle with.
            if (!screen || !window || !window->isVisible())
                return;
            if (const std::optional<QRect> placed
                = m_settling.placeFor(frame(), screen->availableGeometry(), m_window.geometry());
                placed && *placed != m_window.geometry()) {
                m_placingItself = true;
                m_window.setGeometry(*placed);
                m_placingItself = false;
            }
        },
        Qt::QueuedConnection);
}

void MainWindowPlacement::follow(const QEvent *event)
{
    // The window system's moves and resizes come from outside; one the program makes itself on a
    // shown window (other than the settling's own) places the window where the program wants it.
    if (!event->spontaneous() && !m_placingItself && m_window.isVisible())
        m_settling.stop();
    postSettle();
}

void MainWindowPlacement::stateChanged(Qt::WindowStates before)
{
    const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    if (m_window.windowState() & sized) {
        m_settling.stop();
    } else if ((before & Qt::WindowMaximized) && m_settleWhenRestored) {
        // Restored for the first time, the window goes to the place it was given as it opened, with
        // the frame the window system draws around a window shown as it is. The window system reports
        // that frame only after its own restoring, often after this change.
        m_settleWhenRestored = false;
        m_settling.start(m_wantedAt, frame());
        postSettle();
    }
}

bool MainWindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // The window system shows the window anew, often with the frame it now draws around it.
    if (watched == m_window.windowHandle() && event->type() == QEvent::Expose)
        postSettle();
    return false;
}

} // namespace plat
