#include "platform/ui/DatePicker.h"

namespace plat {

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

void DatePicker::setCustomFormat(const QString &format)
{
    const QDate kept = value();
    setDisplayFormat(format);
    m_monthOnly = !format.contains(QLatin1Char('d'));
    setValue(kept);
}

QDate DatePicker::value() const
{
    const QDate d = date();
    return m_monthOnly ? QDate(d.year(), d.month(), 1) : d;
}

void DatePicker::setValue(const QDate &date)
{
    setDate(m_monthOnly && date.isValid() ? QDate(date.year(), date.month(), 1) : date);
}

} // namespace plat
