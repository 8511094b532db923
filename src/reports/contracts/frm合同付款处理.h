#pragma once

#include "platform/ui/ControlArray.h"

#include <QDialog>

class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class GridWidget;
} // namespace plat

namespace contracts {
struct ContractHandOver;
} // namespace contracts

// 合同付款处理: one payment contract, read only — its plan with what was paid against each instalment,
// the paid and payable totals and, on request, the list of its payments. Opened modal by the contract
// register for the contract of its current row.
class frm合同付款处理 : public QDialog
{
public:
    explicit frm合同付款处理(QWidget *parent = nullptr);
    ~frm合同付款处理() override;

    // What the register writes before showing the window: number, name, id (Text3(0)'s Tag), amount.
    void handOver(const contracts::ContractHandOver &contract);
    // Loads a fresh window for the contract and shows it modal, a dialog of the window it comes from;
    // returns when it is closed.
    static void open(const contracts::ContractHandOver &contract, QWidget *owner);

    bool planLoaded() const { return PlanLoaded; }

    // Handlers, as the buttons call them.
    void Form_Activate();
    void Command3_Click();
    void Command6_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    // Reports an error of a handler as number and description; the window stays as it was left.
    void report(const std::exception &e);

    QGroupBox *Frame1 = nullptr;
    plat::ControlArray<QLineEdit> Text3 { QStringLiteral("Text3") };
    plat::ControlArray<QLabel> Label1 { QStringLiteral("Label1") };
    QGroupBox *Frame2 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;
    QFrame *Picture1 = nullptr;
    plat::GridWidget *MSFlexGrid2 = nullptr;
    QPushButton *Command6 = nullptr;

    bool PlanLoaded = false;
    // The contract handed over: the queries read it, whatever the boxes show.
    QString m_contractNumber;
};
