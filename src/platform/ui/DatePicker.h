#pragma once

#include "platform/ui/DateTyping.h"

#include <QDateEdit>

#include <optional>

namespace plat {

class PopupFollow;

// A date box with a drop-down calendar. The default format is "yyyy-MM-dd"; a custom format uses the
// letters yyyy, MM and dd as written ("yyyyMM", "yyyy年MM月"). A format without a day shows a month:
// the box then holds, and reads back, the first day of that month.
//
// Typing goes field by field (see DateTyping): Tab, Shift+Tab and Ctrl+A make the first field current,
// a click the field under the pointer, Left and Right the next or previous one. Up, Down, PgUp and
// PgDn step the current field, the wheel the field under the pointer, in a box that has the focus only:
// over a box without it the wheel changes nothing and gives no focus, it goes on to what lies under the
// box (a panel that scrolls). Leaving the box (Tab, Shift+Tab,
// a click elsewhere, before what was clicked acts) or Enter completes the typing; after Enter the next
// digit starts a new date. A press that acts on nothing (a scroll bar, the ground) leaves the typing and
// its field as they stand. A refused keystroke beeps; a refusal left standing sends the box back, with a
// beep, to the value it had when the user came in. A paste that types a whole date replaces the date;
// other pasted text is refused. No click steps the date, not even one on the frame. The calendar stays
// under the box while it shows, wherever the box is moved to, and takes the keys on every opening, even
// after the box or a parent was disabled and enabled again.
//
// The calendar is for picking: its keys move the highlighted day, and only Enter or a click on a day
// puts a day in the box. Esc, Tab or a click outside close it with the box's date as it was. A
// character typed while it shows closes it and is typed into the box, as into the box itself; Tab then
// leaves the box. Its month buttons, year box and wheel only browse. The second press of a double click on
// a day acts on nothing (PopupDoubleClick).
class DatePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget *parent = nullptr);

    void setCustomFormat(const QString &format);
    QString customFormat() const { return displayFormat(); }

    QDate value() const;
    void setValue(const QDate &date);

    void stepBy(int steps) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    DateTyping *typing();
    bool typingInUse() const;
    bool typingKey(QKeyEvent *event);
    void typeText(const QString &text);
    void paste();
    void finishTyping();
    void showTyping();
    void keepCalendarForPicking(QWidget *popup);

    std::optional<DateTyping> m_typing;
    bool m_monthOnly = false;
    // Set while the box itself puts the typed value in, so that it is not taken as set from outside.
    bool m_syncing = false;
    bool m_watchingClicks = false;
    int m_wheelRest = 0;
    PopupFollow *m_calendarFollow;
};

} // namespace plat
