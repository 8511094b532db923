#pragma once

#include "platform/ui/FrameSettling.h"

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace plat {

// Where a main window stands on the screen: shown the first time centred in the screen's available
// area and lying whole in it, its frame included, so that its title bar, its foot and its children's
// status bars stay on the screen; kept there while the window system settles the frame it draws
// around the window (FrameSettling), until the user or the program places the window elsewhere.
class MainWindowPlacement : public QObject
{
public:
    explicit MainWindowPlacement(QWidget &window);

    // Shows the window for the first time at that size (without its frame), centred; maximised when
    // that does not fit with the window system's frame, and restored then as large as fits.
    void show(const QSize &wanted);
    // The window moved or changed size (its own move or resize event).
    void follow(const QEvent *event);
    // The window's state changed from `before` to what it is now.
    void stateChanged(Qt::WindowStates before);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window system's frame around the window, or its title bar until the window has a frame.
    QMargins frame() const;
    // That place of the window (without its frame) moved and cut down as needed so that the window,
    // frame included, lies within the screen's available area.
    QRect withinScreen(const QRect &inner) const;
    // Once the window system has had its say (posted), the window shown as it is goes within the
    // screen with the frame the window system now reports, while its place is being settled.
    void postSettle();

    QWidget &m_window;
    // Where the window is wanted when it is shown as it is, and whether that place is still to be
    // settled when the window is first restored (it opened maximised).
    QRect m_wantedAt;
    bool m_settleWhenRestored = false;
    FrameSettling m_settling;
    bool m_settlePosted = false;
    bool m_placingItself = false;
};

} // namespace plat
