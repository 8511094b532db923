#pragma once

#include <QImage>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

// Whether the screen shows, over a rectangle of a top-level window, what the window's widgets draw
// now. The screen keeps what was last painted, so a paint left over from an earlier state (a frame
// drawn in the middle of a resize) shows there and not in a fresh rendering. `shown`, when given,
// receives the screen's image of the whole window.
inline bool screenShowsWhatIsDrawn(QWidget *window, const QRect &rect, QImage *shown = nullptr)
{
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown)
        *shown = screen;
    return screen.size() == drawn.size() && screen.copy(rect) == drawn.copy(rect);
}

// A rectangle as the checks' messages write it: "x,y w x h".
inline QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
