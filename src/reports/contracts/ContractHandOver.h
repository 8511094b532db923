#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace plat {
class GridStore;
} // namespace plat

namespace contracts {

// The contract of one register row, as the sub-windows receive it: the grid's cell texts.
struct ContractHandOver
{
    QString number; // column 1, 合同编号
    QString name; // column 2, 合同名称
    QString category; // column 4, 合同性质 ("付款合同" / "收款合同")
    QString amount; // column 5, 合同金额 as listed ("0.00")
    QString counterparty; // column 6, 对方单位 (the receipt window's default payer)
    QString account; // next to last column, 对应科目 (the receipt window's default account)
    QString id; // last column, 合同信息.ID
    bool operator==(const ContractHandOver &) const = default;
};

// The contract in a row of the register's grid.
ContractHandOver readHandOver(const plat::GridStore &grid, int row);

// The windows the register opens for the contract of its current row.
enum class ContractWindow
{
    // frm合同付款处理: Text3(0) number, Text3(1) name, Text3(0)'s Tag id, Text3(2) amount.
    Payment,
    // frm合同收款处理: Text3(0) number, Text3(1) name, Text3(0)'s Tag id; counterparty and account as
    // its defaults.
    Receipt,
    // frm合同履行计划: caption "合同履行情况及检查记录", Text4(0) number, Text4(1) name, window Tag "浏览".
    FulfilmentPlan,
};

// Opens one of these windows for a contract: one instance, loaded afresh, written from the contract
// and shown modal as a dialog of `owner` (the register), so it returns when the window is closed.
// Each window's own code installs its opener; until one is installed, the register's button opens
// nothing.
using ContractWindowOpener = std::function<void(const ContractHandOver &contract, QWidget *owner)>;
void setContractWindowOpener(ContractWindow window, ContractWindowOpener opener);
const ContractWindowOpener &contractWindowOpener(ContractWindow window);

} // namespace contracts
