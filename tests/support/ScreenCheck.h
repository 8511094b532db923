#pragma once

#include "Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// A rectangle as the checks' messages write it: "x,y w x h".
inline QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

namespace screencheck {

inline QImage screenOf(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage drawnOf(QWidget *window) { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Where, within rect, the screen's image differs from the drawn one: empty when it does not.
inline QString difference(const QImage &screen, const QImage &drawn, const QRect &rect)
{
    if (screen.size() != drawn.size()) {
        return QStringLiteral("the screen shows %1 x %2 where %3 x %4 is drawn")
            .arg(screen.width())
            .arg(screen.height())
            .arg(drawn.width())
            .arg(drawn.height());
    }
    const QRect within = rect & screen.rect();
    QRect differs;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (screen.pixel(x, y) != drawn.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
        }
    }
    return differs.isEmpty() ? QString()
                             : QStringLiteral("the screen differs from a fresh painting over %1").arg(rectText(differs));
}

} // namespace screencheck

// Whether the screen shows, over a rectangle of a top-level window, what the window's widgets draw
// now. The screen keeps what was last painted, so a paint left over from an earlier state (a frame
// drawn in the middle of a resize) shows there and not in a fresh rendering. The updates a step asks
// for are painted some event-loop turns later: this waits, within the bound, until the screen shows
// the fresh painting; a stale paint that stays is still there at the bound. `shown`, when given,
// receives the screen's image of the whole window, and `where` where it differs.
inline bool screenShowsWhatIsDrawn(QWidget *window, const QRect &rect, QImage *shown = nullptr, QString *where = nullptr)
{
    QImage screen;
    QImage drawn;
    // Both images are taken anew each time, and only once the loop has run dry: every update asked
    // for so far is painted then. Taken after a mere turn of the loop, the screen would lag behind
    // whatever a timer of that turn changed last (a text cursor's blink, while a slow machine takes
    // longer to grab the images than the cursor takes to blink).
    const bool same = waitfor::until([&] {
        if (!waitfor::idle())
            return false;
        screen = screencheck::screenOf(window);
        drawn = screencheck::drawnOf(window);
        return screen.size() == drawn.size() && screen.copy(rect) == drawn.copy(rect);
    });
    if (shown)
        *shown = screen;
    if (where)
        *where = same ? QString() : screencheck::difference(screen, drawn, rect);
    return same;
}

// The directory of this run that keeps the pictures of the checks that failed, made at the first
// one: the system's temporary directory holds one per run, so runs side by side keep their own.
inline QString failurePictureDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(
            QDir::temp().filePath(QCoreApplication::applicationName() + QStringLiteral("-XXXXXX")));
        dir->setAutoRemove(false);
    }
    return dir->isValid() ? dir->path() : QString();
}

// Empty when the screen shows, over rect of a top-level window, what its widgets draw now (waiting
// for it as screenShowsWhatIsDrawn does). Otherwise the failure's message: the step, where the screen
// differs, and the files the screen's picture and a fresh painting went to for the reader.
inline QString screenDiffersFromDrawn(QWidget *window, const QRect &rect, const QString &step)
{
    QImage shown;
    QString where;
    if (screenShowsWhatIsDrawn(window, rect, &shown, &where))
        return QString();
    QString name = step;
    for (QChar &c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('-');
    }
    const QString dir = failurePictureDir();
    const QString file = dir.isEmpty() ? QString() : QDir(dir).filePath(name + QStringLiteral(".png"));
    const QString fresh = dir.isEmpty() ? QString() : QDir(dir).filePath(name + QStringLiteral("-drawn.png"));
    const bool saved = !file.isEmpty() && shown.save(file) && screencheck::drawnOf(window).save(fresh);
    return QStringLiteral("%1: %2 (%3)")
        .arg(step, where,
            saved ? QStringLiteral("the screen: %1, a fresh painting: %2").arg(file, fresh)
                  : QStringLiteral("no picture saved"));
}
