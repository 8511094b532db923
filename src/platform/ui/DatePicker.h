#pragma once

#include <QDateEdit>

namespace plat {

// A date box with a drop-down calendar. The default format is "yyyy-MM-dd"; a custom format uses the
// letters yyyy, MM and dd as written ("yyyyMM", "yyyy年MM月"). A format without a day shows a month:
// the box then holds, and reads back, the first day of that month.
//
// The box takes typed text digit by digit at fixed places, with or without separators ("yyyyMM",
// "yyyy-MM-dd"): typing over a selection replaces it, the separators stand fixed (a digit typed where
// one stands goes past it, as does the separator itself, so "20200115" and "2020-01-15" both give
// 2020-01-15), the value changes once every field is complete, and a keystroke that can no longer
// lead to a real date is refused. Text left incomplete goes back to the value when the box is left
// or Enter is pressed.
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
    void keyPressEvent(QKeyEvent *event) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    QDateTime dateTimeFromText(const QString &text) const override;

private:
    bool typeInPlace(QKeyEvent *event);

    bool m_monthOnly = false;
};

} // namespace plat
