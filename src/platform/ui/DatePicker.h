#pragma once

#include "platform/ui/DateTyping.h"

#include <QDateEdit>

#include <optional>

namespace plat {

// A date box with a drop-down calendar. The default format is "yyyy-MM-dd"; a custom format uses the
// letters yyyy, MM and dd as written ("yyyyMM", "yyyy年MM月"). A format without a day shows a month:
// the box then holds, and reads back, the first day of that month.
//
// The box takes typed text digit by digit at fixed places (see DateTyping), however the keyboard
// reached it: by Tab (its first field selected), by a click (the cursor placed) or over a selection.
// The value changes once every field is complete; text left incomplete goes back to the value when
// the box is left or Enter is pressed. Up, Down, PgUp and PgDn step the field the cursor is in; Tab
// leaves the box. A pasted date fills the fixed places.
class DatePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget *parent = nullptr);

    void setCustomFormat(const QString &format);
    QString customFormat() const { return displayFormat(); }

    QDate value() const;
    void setValue(const QDate &date);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    QDateTime dateTimeFromText(const QString &text) const override;

private:
    std::optional<DateTyping> typing() const;
    bool typeInPlace(const DateTyping &typing, QKeyEvent *event);
    void pasteInPlace(const QString &pasted);
    void makeSectionAtCursorCurrent(const DateTyping &typing);
    void showTyped(const DateTyping::Result &result);

    bool m_monthOnly = false;
    bool m_menuOpening = false;
};

} // namespace plat
