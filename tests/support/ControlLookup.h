#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// A window's control by object name; a missing one stops the test with its name rather than
// letting it go on with a null pointer.
template <class T> T *control(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// The items of a list or combo box, in the order the user sees them.
template <class Box> QStringList listItems(const Box *box)
{
    QStringList out;
    for (int i = 0; i < box->listCount(); ++i)
        out << box->list(i);
    return out;
}
