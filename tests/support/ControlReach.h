#pragma once

#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/Twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

// Whether a user can reach every control he works with in a child window: lists, trees, grids,
// boxes, switches and buttons lie wholly inside what the main window's client area shows of them,
// or a scroll bar that shows brings them there.
namespace reach {

inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// With ORV_SCREENSHOT_DIR set, the window as drawn, saved there as "name.png" to be looked at.
inline void saveShot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The insides of a maximised main window on an 800 × 600 and a 1024 × 600 screen.
inline QList<QSize> lowScreens() { return { QSize(800, 575), QSize(1024, 575) }; }

// The rows of a test run on each low screen: the column "inside", one row per screen.
inline void addLowScreenRows()
{
    QTest::addColumn<QSize>("inside");
    for (const QSize &inside : lowScreens())
        QTest::addRow("%d × %d", inside.width(), inside.height()) << inside;
}

// The main window of a small screen: the banner and a menu bar above the client area, the whole
// inside `inside` pixels.
struct SmallScreen
{
    explicit SmallScreen(const QSize &inside)
    {
        auto *banner = new QWidget;
        // The banner's height in the program (810 twips).
        banner->setFixedHeight(plat::Twips::toPixels(810));
        main.setTopStrip(banner);
        main.addEntry(main.addTopMenu(QStringLiteral("系统管理")), QStringLiteral("退出"));
        main.resize(inside);
        main.show();
        settle();
    }
    QWidget *area() const { return main.mdiArea()->viewport(); }

    plat::MdiMainWindow main;
};

// A control a user works with: not a part inside another one (the editor of a date box, the viewport
// of a list).
inline bool worksWith(const QWidget *w)
{
    if (qobject_cast<const QScrollArea *>(w))
        return false;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QAbstractScrollArea *>(w);
}

inline bool insideControl(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (worksWith(p))
            return true;
    }
    return false;
}

inline QString pathOf(const QWidget *w, const QWidget *window)
{
    QStringList names;
    for (; w && w != window; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(w->objectName());
    }
    return names.join(QLatin1Char('/'));
}

// The part of w the area shows, in the area's coordinates: w cut by each of its containers.
inline QRect shownPart(const QWidget *w, const QWidget *area)
{
    QRect shown(w->mapTo(area, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        shown &= QRect(p->mapTo(area, QPoint(0, 0)), p->size());
        if (p == area)
            break;
    }
    return shown;
}

// A pixel cut off at an edge leaves the control in reach.
inline bool wholeInView(const QWidget *w, const QWidget *area)
{
    const QRect whole(w->mapTo(area, QPoint(0, 0)), w->size());
    return shownPart(w, area).contains(whole.adjusted(1, 1, -1, -1));
}

// The scroll bar's value that shows [from, from + length) in a view `page` long, nearest to now.
inline int valueShowing(const QScrollBar *bar, int from, int length, int page)
{
    int v = bar->value();
    if (from + length > v + page)
        v = from + length - page;
    if (from < v)
        v = from;
    return v;
}

// Whether the nearest scrolling view round w brings it wholly into view, moving only scroll bars that
// show. The view is left as it was.
inline bool scrolledIntoView(QWidget *w, const QWidget *area)
{
    QScrollArea *view = nullptr;
    for (QWidget *p = w->parentWidget(); p && p != area && !view; p = p->parentWidget())
        view = qobject_cast<QScrollArea *>(p);
    if (!view || !wholeInView(view, area))
        return false;
    QScrollBar *bars[] = { view->horizontalScrollBar(), view->verticalScrollBar() };
    const int before[] = { bars[0]->value(), bars[1]->value() };
    const QRect r(w->mapTo(view->widget(), QPoint(0, 0)), w->size());
    bars[0]->setValue(valueShowing(bars[0], r.x(), r.width(), view->viewport()->width()));
    bars[1]->setValue(valueShowing(bars[1], r.y(), r.height(), view->viewport()->height()));
    settle();
    bool reached = wholeInView(w, area);
    for (int i = 0; i < 2; ++i) {
        if (bars[i]->value() != before[i] && !bars[i]->isVisible())
            reached = false;
        bars[i]->setValue(before[i]);
    }
    settle();
    return reached;
}

// One line for every control under window that the user works with and cannot reach: "path x,y w×h"
// in the area's coordinates.
inline QStringList outOfReach(QWidget *window, const QWidget *area)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || !worksWith(w) || insideControl(w, window))
            continue;
        if (wholeInView(w, area) || scrolledIntoView(w, area))
            continue;
        const QRect r(w->mapTo(area, QPoint(0, 0)), w->size());
        out << QStringLiteral("%1 at %2,%3 %4x%5, the area %6x%7")
                   .arg(pathOf(w, window))
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .arg(area->width())
                   .arg(area->height());
    }
    return out;
}

// How many whole rows of its items a list or tree shows.
inline int wholeRows(const QAbstractItemView &list)
{
    const int row = list.model() && list.model()->rowCount() > 0 ? list.sizeHintForRow(0) : 0;
    return row > 0 ? list.viewport()->height() / row : 0;
}

} // namespace reach
