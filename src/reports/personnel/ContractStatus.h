#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace personnel {

// The current contract of an employee as the roster reads it (NULL fields stay NULL).
struct ContractFields
{
    QVariant number; // 合同编号
    QVariant end; // 合同终止日期
    QVariant submitted; // 提交日期
    QVariant approved; // 通过
    QVariant flowEnded; // 流转结束日期
};

// 合同编号 + " " + the state of the contract on the given day; empty without a number or an end date.
// A running contract (ending after today) is "即将到期" (approved, at most 30 days left), "履行中"
// (approved), "审批中" (submitted, flow not ended) or "未提交"; one ending today or earlier "已到期".
QString contractStatusText(const ContractFields &contract, const QDate &today);

} // namespace personnel
