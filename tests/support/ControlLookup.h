#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>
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

// The name of the window's control that has the keyboard focus: the nearest named widget from the
// focus up (a box's inner editor counts as the box); "(none)" when the focus is outside the window.
inline QString focusedControlName(const QWidget *window)
{
    for (const QWidget *f = QApplication::focusWidget(); f && f != window; f = f->parentWidget()) {
        if (!f->objectName().isEmpty())
            return f->objectName();
    }
    return QStringLiteral("(none)");
}

// The controls the focus stops at, one per press of Tab (of Shift+Tab when back), from where it is.
inline QStringList tabStops(const QWidget *window, int presses, bool back = false)
{
    QStringList stops;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        stops << focusedControlName(window);
    }
    return stops;
}
