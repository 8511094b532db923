#pragma once

#include "ControlLookup.h"
#include "Wait.h"
#include "WindowClick.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace hand {

// The user ticks each of the boxes (the 全选 boxes a run needs) that is not ticked yet, by a click on
// it through the window; the boxes, or an empty list when one did not take the tick.
inline QList<QAbstractButton *> tickBoxes(QWidget *w, const QStringList &ticks)
{
    QList<QAbstractButton *> all;
    for (const QString &tick : ticks) {
        auto *box = control<QAbstractButton>(w, tick);
        if (!box->isChecked())
            Click(box, QPoint(6, box->height() / 2)).click();
        if (!waitfor::until([&] { return box->isChecked(); }))
            return {};
        all << box;
    }
    return all;
}

} // namespace hand
