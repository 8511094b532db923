#pragma once

#include "ControlLookup.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/OptionButton.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

// Sets a trend window's conditions as the user chooses them: the office by its code, year or month
// mode, and the range boxes. The run is the caller's to start.
inline void chooseTrendConditions(
    QWidget *w, const QString &office, bool yearMode, const QString &start, const QString &end)
{
    auto *offices = control<plat::ComboBox>(w, "Combo1");
    for (int i = 0; i < offices->listCount(); ++i) {
        if (offices->list(i).startsWith(office + QLatin1Char(' ')))
            offices->setListIndex(i);
    }
    control<plat::OptionButton>(w, yearMode ? "Option1(0)" : "Option1(1)")->setValue(true);
    control<QLineEdit>(w, "Text1")->setText(start);
    control<QLineEdit>(w, "Text3")->setText(end);
}
