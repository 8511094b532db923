/*
 * Helpers shared by the receipts window tests: control ends the whole test run through qFatal when
 * no child has the given name, and the row helpers join a grid row's cells with '|', with bodyRows
 * skipping header row 0.
 */
#pragma once

#include "platform/grid/GridStore.h"
#include "platform/tree/CheckTree.h"
#include "Wait.h"

#include <QStringList>
#include <QTest>
#include <QWidget>

// Small helpers the window tests share: controls by name, grid rows as text, ticking by key.
template <class T> T *control(QWidget *window, const char *name)
{
    T *w = window->findChild<T *>(QString::fromUtf8(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

inline QString rowText(const plat::GridStore &g, int r)
{
    QStringList cells;
    for (int c = 0; c < g.cols(); ++c)
        cells << g.textMatrix(r, c);
    return cells.join(QLatin1Char('|'));
}

inline QStringList bodyRows(const plat::GridStore &g)
{
    QStringList rows;
    for (int r = 1; r < g.rows(); ++r)
        rows << rowText(g, r);
    return rows;
}

inline void tickKeys(plat::CheckTree &tree, const QStringList &keys)
{
    // Nodes are numbered 1 to count. Any node whose key is not in keys is unticked, so each call
    // replaces the whole selection and an empty list clears every tick.
    for (int i = 1; i <= tree.count(); ++i)
        tree.node(i).setChecked(keys.contains(tree.node(i).key()));
}

