#pragma once

#include "WindowClick.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>

// The window buttons (minimise, restore, close) a maximised child puts at the right of the main
// window's menu bar, while they show.
inline QWidget *menuBarButtons(QMainWindow &main)
{
    QWidget *buttons = main.menuBar()->cornerWidget(Qt::TopRightCorner);
    return buttons && buttons->isVisible() ? buttons : nullptr;
}

// One of those buttons, pressed through the window.
inline hand::Click menuBarButton(QWidget *buttons, QStyle::SubControl button)
{
    QStyleOptionComplex opt;
    opt.initFrom(buttons);
    opt.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    return hand::Click(
        buttons, buttons->style()->subControlRect(QStyle::CC_MdiControls, &opt, button, buttons).center());
}

// Restores a maximised child as a user does: by the restore button a maximised child puts at the right
// of the main window's menu bar, clicked through the window, or by its system menu's first entry. False
// when the way asked for is not there.
inline bool restoreMaximisedChild(QMainWindow &main, QMdiSubWindow *sub, bool byMenuBarButton)
{
    if (byMenuBarButton) {
        QWidget *buttons = menuBarButtons(main);
        if (!buttons)
            return false;
        menuBarButton(buttons, QStyle::SC_MdiNormalButton).click();
        return true;
    }
    QAction *restoreEntry = sub->systemMenu()->actions().value(0);
    if (!restoreEntry || !restoreEntry->isEnabled())
        return false;
    restoreEntry->trigger();
    return true;
}

// Where a part of the title bar of a child that is not maximised lies in it (a button, its caption).
inline QStyleOptionTitleBar titleBarOption(const QMdiSubWindow *sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.rect = QRect(0, 0, sub->width(), sub->contentsMargins().top());
    return opt;
}

inline QRect titleBarRect(const QMdiSubWindow *sub, QStyle::SubControl part)
{
    const QStyleOptionTitleBar opt = titleBarOption(sub);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, part, sub);
}

// A child moves the places where its title bar takes a press (its buttons, its caption, its frame's
// edges) to its new size only when a timer its last resize started fires, a fifth of a second later, or
// as it is activated or let go of sooner; a press before then lands where those places were at the old
// size, and a button pressed there does nothing. The child runs no other timer of its own: with none
// pending, its title bar is laid out for the size it has.
inline bool titleBarLaidOut(const QMdiSubWindow *sub)
{
    const QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance(sub->thread());
    return !loop || loop->registeredTimers(const_cast<QMdiSubWindow *>(sub)).isEmpty();
}

// Waits, as a hand that sees the child come to its new size, until its title bar is laid out for it.
[[nodiscard]] inline bool waitTitleBarLaidOut(const QMdiSubWindow *sub)
{
    const QPointer<const QMdiSubWindow> child(sub);
    return waitfor::until([&child] { return !child || titleBarLaidOut(child); });
}

// The point of the title bar hits that part as the child tells its parts apart, and so do the points a
// little either side of it: the icon and the buttons lie over the label's rectangle and take a press
// there first (a press on the icon opens the system menu).
inline bool hitsTitleBarPart(const QMdiSubWindow *sub, QPoint p, QStyle::SubControl part)
{
    const QStyleOptionTitleBar opt = titleBarOption(sub);
    for (int dx : { -2, 0, 2 }) {
        if (sub->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opt, p + QPoint(dx, 0), sub) != part)
            return false;
    }
    return true;
}

// What the main window tells of its children: its caption and whose window buttons show in the menu bar.
inline QString toldByMain(QMainWindow &main)
{
    QString owner = QStringLiteral("none");
    if (QWidget *buttons = menuBarButtons(main)) {
        owner = QStringLiteral("an unknown window");
        for (QMdiSubWindow *sub : main.findChild<QMdiArea *>()->subWindowList()) {
            if (sub->maximizedButtonsWidget() == buttons)
                owner = sub->windowTitle();
        }
    }
    return QStringLiteral("caption \"%1\", buttons of %2").arg(main.windowTitle(), owner);
}

// What it tells with the child of that title in front: its title and buttons while it is maximised,
// else none.
inline QString toldWith(const QString &front, bool maximised)
{
    if (!front.isEmpty() && maximised)
        return QStringLiteral("caption \"Orvandel - [%1]\", buttons of %1").arg(front);
    return QStringLiteral("caption \"Orvandel\", buttons of none");
}
