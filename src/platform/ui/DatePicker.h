#pragma once

#include <QDateEdit>

namespace plat {

// A date box with a drop-down calendar. The default format is "yyyy-MM-dd"; a custom format uses the
// letters yyyy, MM and dd as written ("yyyyMM", "yyyy年MM月"). A format without a day shows a month:
// the box then holds, and reads back, the first day of that month.
class DatePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget *parent = nullptr);

    void setCustomFormat(const QString &format);
    QString customFormat() const { return displayFormat(); }

    QDate value() const;
    void setValue(const QDate &date);

private:
    bool m_monthOnly = false;
};

} // namespace plat
