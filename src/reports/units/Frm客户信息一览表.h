#pragma once

#include "platform/ui/ReportWindow.h"
#include "services/RunConditions.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class CheckBox;
class CheckTree;
class DatePicker;
class GridWidget;
class StatusPanels;
class TreeNode;
} // namespace plat

// 客户信息一览表: the contracts of the ticked buildings started by a month, one row per charge
// standard with the change of its unit price, a filter by customer name laid over the listing, and
// the export of either list.
class Frm客户信息一览表 : public plat::ReportWindow
{
public:
    explicit Frm客户信息一览表(QWidget *parent = nullptr);
    ~Frm客户信息一览表() override;

    void Label6_Click();
    void Check2_Click();
    void TreeView2_NodeCheck(const plat::TreeNode &Node);
    // 统计: lists the contracts of the ticked buildings.
    void Command1_Click();
    void Command3_Click();
    // 筛选, 确定, 关闭: the customer filter.
    void Command7_Click();
    void Command6_Click();
    void Command4_Click();
    // 输出 of the listing and of the filter result.
    void Command2_Click();
    void Command5_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void placeGridAndTitle();
    // The filter result over the listing, in its place and size.
    void placeFilterResult();
    double statusHeight() const;
    QString filterText() const;

    // What the filter export names: the filter text and the month of the listing the rows came from.
    struct FilterConditions
    {
        QString text;
        QDate month;
    };
    RunConditions<QDate> m_listingMonth;
    RunConditions<FilterConditions> m_filterRun;

    QWidget *Picture2 = nullptr;
    QFrame *Shape1 = nullptr;
    QLabel *Label6 = nullptr;

    QWidget *Picture3 = nullptr;
    QLabel *Label1 = nullptr;
    plat::CheckBox *Check2 = nullptr;
    plat::CheckTree *TreeView2 = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *Label2 = nullptr;
    plat::DatePicker *DTPicker1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    QFrame *Picture4 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command4 = nullptr;

    QLabel *Label5 = nullptr;
    plat::GridWidget *Grid1 = nullptr;
    plat::GridWidget *Grid2 = nullptr;
    plat::StatusPanels *StatusBar1 = nullptr;
};
