#pragma once

#include "platform/ui/ControlArray.h"

#include <QDialog>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace plat {
class GridWidget;
} // namespace plat

namespace contracts {
struct ContractHandOver;
} // namespace contracts

// 合同履行计划: the control nodes of one contract's fulfilment plan, read only. Opened modal by the
// contract register with the contract of its current row.
class frm合同履行计划 : public QDialog
{
public:
    explicit frm合同履行计划(QWidget *parent = nullptr);
    ~frm合同履行计划() override;

    // What the register writes before showing the window: caption, number, name and the Tag "浏览".
    void handOver(const contracts::ContractHandOver &contract);
    // Loads a fresh window for the contract and shows it modal, a dialog of the window it comes from;
    // returns when it is closed.
    static void open(const contracts::ContractHandOver &contract, QWidget *owner);

    const QString &tag() const { return m_tag; }

    // Loads the nodes of the contract in Text4(0); every showing of the window does.
    void Form_Activate();
    void Command6_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *Frame1 = nullptr;
    plat::ControlArray<QLineEdit> Text4 { QStringLiteral("Text4") };
    QFrame *Picture1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    plat::GridWidget *MSFlexGrid2 = nullptr;
    QPushButton *Command6 = nullptr;
    QString m_tag;
};
