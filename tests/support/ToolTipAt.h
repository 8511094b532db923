#pragma once

#include "Wait.h"
#include "WindowClick.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

// What the user reads as the tool tip when the pointer rests at `at` on `surface` (a viewport, as the
// widget gets the event): its text, or empty when none shows. A tip left from before is gone first,
// so it cannot pass for the answer.
inline QString toolTipAt(QWidget *surface, const QPoint &at)
{
    QToolTip::hideText();
    if (!waitfor::until([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(an earlier tip stays)");
    QHelpEvent help(QEvent::ToolTip, at, surface->mapToGlobal(at));
    QApplication::sendEvent(surface, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// What the user reads as the tool tip once the pointer, brought through the window system onto `at` of
// `widget` as a hand brings it, rests there until the tip shows: its text, or empty when none shows
// within the wait.
inline QString hoveredToolTip(QWidget *widget, const QPoint &at)
{
    QToolTip::hideText();
    if (!waitfor::until([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(an earlier tip stays)");
    hand::Click(widget, at).glide();
    if (!waitfor::until([] { return QToolTip::isVisible(); }))
        return QString();
    return QToolTip::text();
}

// The same over the middle of the part of an item that the view shows; "(not shown)" when none shows.
inline QString itemToolTip(QAbstractItemView *view, const QModelIndex &index)
{
    const QRect shown = view->visualRect(index) & view->viewport()->rect();
    if (shown.isEmpty())
        return QStringLiteral("(not shown)");
    return toolTipAt(view->viewport(), shown.center());
}

// The same over the node of a tree (plat::CheckTree) with the key.
template <class Tree> QString nodeToolTip(Tree *tree, const QString &key)
{
    const QString text = tree->nodeByKey(key).text();
    return itemToolTip(
        tree, tree->indexFromItem(tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0)));
}
