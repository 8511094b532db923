#pragma once

#include "platform/core/Money.h"
#include "reports/contracts/ReceiptAllocation.h"

#include <QDialog>
#include <QImage>
#include <QVariant>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace plat {
class ComboBox;
class DatePicker;
class GridWidget;
class ListBox;
class PrinterSurface;
} // namespace plat

namespace contracts {
struct ContractHandOver;
struct ReceiptRequest;
} // namespace contracts

// 合同收款处理: records a receipt of money against a receivable contract. Shows the contract's receipt
// plan with the due open instalments taken, lets the user set what each instalment receives, and issues
// one invoice form of a book for the whole amount. The only window that writes the company's tables.
class frm合同收款处理 : public QDialog
{
public:
    explicit frm合同收款处理(QWidget *parent = nullptr);
    ~frm合同收款处理() override;

    // The register's opening: a fresh window for the contract, shown modal, a dialog of the window it
    // comes from.
    static void open(const contracts::ContractHandOver &contract, QWidget *owner);
    // Installs open() behind the register's receipt button.
    static void installOpener();

    // Writes the contract into the window, with the defaults nothing else fills: the login's
    // department as handling department, the counterparty as payer and the contract type's account.
    void handOver(const contracts::ContractHandOver &contract);

    // The loading; it runs once per opening, on the first showing.
    void Form_Activate();

    bool isRecording() const { return m_busy; }

    // Where the history list is printed; the print dialog unless a test sets another surface.
    using PrinterChooser = std::function<std::shared_ptr<plat::PrinterSurface>(QWidget *parent)>;
    static void setPrinterChooser(PrinterChooser chooser);
    // How long 确定 waits for another user's recording; a few seconds unless a test sets another.
    static void setLockWait(std::chrono::milliseconds wait);

    // The instalments of the plan grid as the allocation sees them (rows 1 .. Rows − 1).
    std::vector<contracts::PlanLine> planLines() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildContractBlock();
    void buildPlanBlock();
    void buildEntryBlock();
    void buildHistoryPanel();
    void wireEvents();

    void Form_Load();
    void loadPlan();
    void loadAccountDetails(bool warnBudget);
    void Combo5_Click();
    // The book box as wide as its widest book needs, as far as the number's caption; the chosen book
    // whole in its tool tip when the box still cannot show it.
    void fitBookBox();
    void showWholeBook();
    void List1_Click();
    void List1_DblClick();
    void Command8_Click();
    void Command1_Click();
    void Command4_Click();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_Scroll();
    void text2_Enter();
    void Command3_Click();
    void Command6_Click();
    void Command7_Click();
    void Command2_Click();
    void Command5_Click();

    contracts::ReceiptRequest readRequest() const;
    bool isTaken(int row) const;
    void setTaken(int row, bool taken);
    void sumIntoText1();
    void hideEditor();
    void updateCommand1();
    // An amount typed into the editor and not stored with Enter: the recording would not see it.
    bool editorHoldsUnstoredAmount();
    // Runs a handler; a failure it raises is shown and leaves the window usable.
    void trapped(const std::function<void()> &handler);

    // Contract block.
    QGroupBox *Frame1 = nullptr;
    std::array<QLineEdit *, 2> Text3 {};
    // Plan block.
    QGroupBox *Frame2 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;
    QLabel *Label1_16 = nullptr;
    QLineEdit *text2 = nullptr;
    // Entry block.
    QGroupBox *Frame3 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command4 = nullptr;
    plat::ComboBox *Combo1 = nullptr;
    plat::ComboBox *Combo2 = nullptr;
    plat::ComboBox *Combo3 = nullptr;
    QLineEdit *Text9 = nullptr;
    QLineEdit *Text10 = nullptr;
    QToolButton *Command5 = nullptr;
    QLineEdit *Text8 = nullptr;
    plat::ComboBox *Combo4 = nullptr;
    QLineEdit *Text5 = nullptr;
    plat::ComboBox *Combo5 = nullptr;
    QLineEdit *text4 = nullptr;
    QToolButton *Command8 = nullptr;
    plat::DatePicker *DTPicker1 = nullptr;
    plat::ListBox *List1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *m_numberCaption = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;
    // History panel.
    QFrame *Picture1 = nullptr;
    plat::GridWidget *MSFlexGrid2 = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command6 = nullptr;
    QLabel *Label1_15 = nullptr;
    // The tick and the empty picture of the 选择 cells.
    std::array<QImage, 2> Image1;

    bool m_activated = false;
    bool m_busy = false;
    // Command1 stays disabled: no plan rows, a recording done, or the plan changed under the window.
    bool m_noPlan = false;
    bool m_closedForRecording = false;
    int m_editRow = -1;
    // The contract handed over: the plan, the history, the printed list and the recording use it,
    // whatever the boxes show.
    QString m_contractNumber;
    QString m_contractName;
    // The balance of each plan row exactly as the database gave it: the recording replaces only
    // that balance.
    std::map<qint64, QVariant> m_storedBalances;
};
