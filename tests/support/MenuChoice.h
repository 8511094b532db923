#pragma once

#include "Wait.h"
#include "WindowClick.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QRect>
#include <QWindow>

#include <utility>

namespace hand {

// Chooses a menu entry as the user does with the pointer: the menu's title in the menu bar, then each
// submenu's entry on the way, then the entry, each clicked through its window once it shows. False when
// a menu on the way did not show.
inline bool chooseByPointer(QAction *entry)
{
    if (!entry)
        return false;
    // From the entry up to the menu bar: each container and the action clicked in it.
    QList<std::pair<QWidget *, QAction *>> path;
    for (QAction *a = entry; a;) {
        // A menu's title stands in the menu bar, also when the bar's overflow menu listed it once, while
        // the bar was narrow.
        QWidget *container = nullptr;
        for (QObject *o : a->associatedObjects()) {
            if (auto *bar = qobject_cast<QMenuBar *>(o)) {
                container = bar;
                break;
            }
            if (auto *menu = qobject_cast<QMenu *>(o); menu && !container)
                container = menu;
        }
        if (!container)
            return false;
        path.prepend({ container, a });
        auto *menu = qobject_cast<QMenu *>(container);
        a = menu ? menu->menuAction() : nullptr;
    }
    for (const auto &[container, a] : path) {
        if (!waitfor::until([c = container] { return c->isVisible() && c->window()->windowHandle()
                                                   && c->window()->windowHandle()->isExposed(); }))
            return false;
        QRect at;
        if (auto *bar = qobject_cast<QMenuBar *>(container))
            at = bar->actionGeometry(a);
        else
            at = static_cast<QMenu *>(container)->actionGeometry(a);
        hand::Click(container, at.center()).click();
    }
    return true;
}

} // namespace hand
