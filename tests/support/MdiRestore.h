#pragma once

#include <QAction>
#include <QLatin1String>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// Restores a maximised child as a user does: by the buttons a maximised child puts at the right of the
// main window's menu bar (minimise, restore, close), or by its system menu's first entry. False when
// the way asked for is not there.
inline bool restoreMaximisedChild(QMainWindow &main, QMdiSubWindow *sub, bool byMenuBarButton)
{
    if (byMenuBarButton) {
        QWidget *buttons = nullptr;
        for (QWidget *c : main.menuBar()->findChildren<QWidget *>()) {
            if (QLatin1String(c->metaObject()->className()) == QLatin1String("QMdi::ControllerWidget")
                && c->isVisible())
                buttons = c;
        }
        if (!buttons)
            return false;
        QTest::mouseClick(buttons, Qt::LeftButton, {}, buttons->rect().center());
        return true;
    }
    QAction *restoreEntry = sub->systemMenu()->actions().value(0);
    if (!restoreEntry || !restoreEntry->isEnabled())
        return false;
    restoreEntry->trigger();
    return true;
}
