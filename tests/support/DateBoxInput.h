#pragma once

// Reaching a date box with the mouse as a user does: a real click at a place of its text.

#include "WindowClick.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWidget>

// A point in a line edit where a click puts the cursor at place.
inline QPoint pointBefore(QLineEdit *edit, int place)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == place) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return QPoint((first + last) / 2, edit->height() / 2);
}

// Where the arrow that opens a date box's calendar lies in the box.
inline QRect calendarArrow(const QWidget *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
}

// The box's calendar opened by a click on its arrow through the window, as a hand opens it; null if no
// calendar shows.
inline QCalendarWidget *openCalendar(QWidget *box)
{
    hand::Click(box, calendarArrow(box).center()).click();
    if (!waitfor::until([] { return QApplication::activePopupWidget(); }))
        return nullptr;
    return QApplication::activePopupWidget()->findChild<QCalendarWidget *>();
}

// A click into a box's text before the character at place (inside a field when place is within it).
inline void clickInto(QWidget *box, int place)
{
    auto *edit = box->findChild<QLineEdit *>();
    QTest::mouseClick(edit, Qt::LeftButton, {}, pointBefore(edit, place));
}
