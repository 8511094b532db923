#pragma once

#include "ControlLookup.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

// Runs an office comparison window with every office ticked, for a year ("yyyy") or a month
// ("yyyymm"), and returns its current and its arrears captions in office order. A message box the
// run shows is printed, so a pin that fails says why.
inline QList<QStringList> runEveryOffice(QWidget *w, bool yearMode, const QString &period)
{
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    for (int i = 1; i <= tree->count(); ++i)
        tree->node(i).setChecked(true);
    control<plat::OptionButton>(w, yearMode ? "Option1(0)" : "Option1(1)")->setValue(true);
    control<QLineEdit>(w, yearMode ? "Text1" : "Text3")->setText(period);
    plat::MsgBoxRecorder boxes;
    control<QPushButton>(w, "Command2")->click();
    if (!boxes.texts().isEmpty())
        qWarning() << boxes.texts();
    QStringList current;
    QStringList arrears;
    for (int k = 0; k < tree->count(); ++k) {
        current << control<QLabel>(w, QStringLiteral("text2(%1)").arg(k))->text();
        arrears << control<QLabel>(w, QStringLiteral("text4(%1)").arg(k))->text();
    }
    return { current, arrears };
}
