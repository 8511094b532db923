#pragma once

#include "WindowClick.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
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
