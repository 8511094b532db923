/*
 * Turns an employee's current contract fields into the roster's status text. storedDate reads the
 * end date whatever type the field carries. contractStatusText compares that date with the given
 * day, then reads the approval fields to pick the state of a running contract.
 */
#include "reports/personnel/ContractStatus.h"

#include "platform/core/VbFormat.h"

namespace personnel {

namespace {

    QDate storedDate(const QVariant &value)
    {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate();
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        // Text the parser cannot read gives an invalid date, which the caller then compares by its
        // raw text.
        return plat::vb::parseDateTime(value.toString()).date();
    }

} // namespace

QString contractStatusText(const ContractFields &contract, const QDate &today)
{
    if (contract.number.isNull() || contract.end.isNull())
        return QString();
    const QString prefix = contract.number.toString() + QLatin1Char(' ');
    const QDate end = storedDate(contract.end);
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    // An end date that is no date compares by its text, as the day's text does.
    const QString endText = end.isValid() ? end.toString(QStringLiteral("yyyy-MM-dd")) : contract.end.toString();
    // Text order is date order for yyyy-MM-dd, so an end equal to today is not greater and counts
    // as expired.
    if (!(endText > todayText))
        return prefix + QStringLiteral("已到期");
    const bool submitted = !contract.submitted.isNull();
    // Approval comes before the flow state, so an approved contract is never 审批中. daysTo of 30
    // gives 即将到期 and 31 gives 履行中; an unreadable end date gives 履行中.
    if (submitted && !contract.approved.isNull() && contract.approved.toInt() == 1) {
        const bool soon = end.isValid() && today.daysTo(end) <= 30;
        return prefix + (soon ? QStringLiteral("即将到期") : QStringLiteral("履行中"));
    }
    // A contract that is submitted and not approved, but has a flow end date, falls through to
    // 未提交.
    if (submitted && contract.flowEnded.isNull())
        return prefix + QStringLiteral("审批中");
    return prefix + QStringLiteral("未提交");
}

} // namespace personnel
