/*
 * Fills the shell's report registry. Each shell::registerReportWindow call hands over a name, a
 * lambda that returns a newly made window through std::make_unique, a caption and, where the class
 * has one, its designSize(). Between those calls the contract windows are wired together:
 * frm合同收款处理::installOpener and two contracts::setContractWindowOpener calls bind the payment and
 * fulfilment-plan views to the static open functions of frm合同付款处理 and frm合同履行计划. Those three
 * classes get no registry entry of their own here; the openers are what connect them. main calls
 * this once, after shell::setUpApplication and before shell::Forms::start.
 */
#include "ReportWindows.h"

#include "reports/collection_rate/Frm商用物业收缴率横向比.h"
#include "reports/collection_rate/Frm小区收缴率.h"
#include "reports/collection_rate/Frm小区收缴率同期比较.h"
#include "reports/collection_rate/Frm小区收缴率比较.h"
#include "reports/collection_rate/Frm小区旧欠收缴率比较.h"
#include "reports/collection_rate/Frm小区纵向收缴率比较.h"
#include "reports/collection_rate/Frm商用物业收缴率纵向比.h"
#include "reports/contracts/ContractHandOver.h"
#include "reports/contracts/frm合同付款处理.h"
#include "reports/contracts/frm合同履行计划.h"
#include "reports/contracts/frm合同收付款统计.h"
#include "reports/contracts/frm合同收款处理.h"
#include "reports/contracts/frm合同管理.h"
#include "reports/monthly/frm综合月报表B.h"
#include "reports/payroll/frm工资明细统计.h"
#include "reports/payroll/frm工资汇总表.h"
#include "reports/payroll/frm工资项目按年月统计.h"
#include "reports/personnel/frm人事统计信息.h"
#include "reports/personnel/frm员工档案.h"
#include "reports/receipts/frm收款日报表.h"
#include "reports/receipts/frm租金收缴情况.h"
#include "reports/units/Frm客户信息一览表.h"
#include "reports/units/frm房源一览表.h"
#include "shell/ReportRegistry.h"

// One line per report window, in menu order, named like the window's class, with its design size
// (the main window opens large enough for the largest), e.g.
//   shell::registerReportWindow(QStringLiteral("Frm小区收缴率"),
//                               [] { return std::make_unique<Frm小区收缴率>(); }, QStringLiteral("小区收缴率统计"),
//                               Frm小区收缴率::designSize());
void registerReportWindows()
{
    // In every sized entry the name string, the class in the lambda and the class of designSize()
    // are the same. Adding a window by copying an entry means changing all three; the caption is
    // free text.
    shell::registerReportWindow(
        QStringLiteral("Frm小区收缴率"), [] { return std::make_unique<Frm小区收缴率>(); },
        QStringLiteral("小区收缴率统计"), Frm小区收缴率::designSize());
    shell::registerReportWindow(
        QStringLiteral("Frm小区收缴率比较"), [] { return std::make_unique<Frm小区收缴率比较>(); },
        QStringLiteral("小区收缴率比较"), Frm小区收缴率比较::designSize());
    shell::registerReportWindow(
        QStringLiteral("Frm商用物业收缴率横向比"), [] { return std::make_unique<Frm商用物业收缴率横向比>(); },
        QStringLiteral("商用物业收缴率横向比较"), Frm商用物业收缴率横向比::designSize());
    shell::registerReportWindow(
        QStringLiteral("Frm小区收缴率同期比较"), [] { return std::make_unique<Frm小区收缴率同期比较>(); },
        QStringLiteral("小区收缴率同期比较"), Frm小区收缴率同期比较::designSize());
    shell::registerReportWindow(
        QStringLiteral("Frm小区旧欠收缴率比较"), [] { return std::make_unique<Frm小区旧欠收缴率比较>(); },
        QStringLiteral("小区旧欠收缴率比较"), Frm小区旧欠收缴率比较::designSize());
    shell::registerReportWindow(
        QStringLiteral("Frm小区纵向收缴率比较"), [] { return std::make_unique<Frm小区纵向收缴率比较>(); },
        QStringLiteral("小区纵向收缴率比较"), Frm小区纵向收缴率比较::designSize());
    // Maximised whenever it is activated: no design size to hold.
    shell::registerReportWindow(QStringLiteral("Frm商用物业收缴率纵向比"),
                                [] { return std::make_unique<Frm商用物业收缴率纵向比>(); },
                                QStringLiteral("商用物业收缴率纵向比"));
    // Maximised whenever it is activated: no design size to hold.
    shell::registerReportWindow(QStringLiteral("frm房源一览表"), [] { return std::make_unique<frm房源一览表>(); },
                                QStringLiteral("房源一览表"));
    // Three-argument form: no design size is passed for frm合同管理, nor for the entries that follow
    // without one.
    shell::registerReportWindow(QStringLiteral("frm合同管理"), [] { return std::make_unique<frm合同管理>(); },
                                QStringLiteral("合同信息"));
    shell::registerReportWindow(QStringLiteral("Frm客户信息一览表"),
                                [] { return std::make_unique<Frm客户信息一览表>(); }, QStringLiteral("客户信息一览表"));
    // The register's receipt button opens the receipt recording of its current contract.
    frm合同收款处理::installOpener();
    shell::registerReportWindow(QStringLiteral("frm合同收付款统计"),
                                [] { return std::make_unique<frm合同收付款统计>(); }, QStringLiteral("合同收付款统计"));
    // The register's payment view and fulfilment plan open through its hand-over.
    contracts::setContractWindowOpener(contracts::ContractWindow::Payment, &frm合同付款处理::open);
    // The address of the class's static open is passed, so this registration creates no window
    // object itself.
    contracts::setContractWindowOpener(contracts::ContractWindow::FulfilmentPlan, &frm合同履行计划::open);
    shell::registerReportWindow(QStringLiteral("frm工资汇总表"), [] { return std::make_unique<frm工资汇总表>(); },
                                QStringLiteral("工资汇总统计"));
    shell::registerReportWindow(QStringLiteral("frm工资明细统计"), [] { return std::make_unique<frm工资明细统计>(); },
                                QStringLiteral("工资明细统计"));
    shell::registerReportWindow(QStringLiteral("frm工资项目按年月统计"),
                                [] { return std::make_unique<frm工资项目按年月统计>(); },
                                QStringLiteral("工资项目按年月统计"));
    // Maximised whenever it is activated: no design size to hold.
    shell::registerReportWindow(QStringLiteral("frm员工档案"), [] { return std::make_unique<frm员工档案>(); },
                                QStringLiteral("员工档案"));
    // The class name ends in B and the caption does not. Only the first argument follows the class
    // name; the caption is free text.
    shell::registerReportWindow(
        QStringLiteral("frm综合月报表B"), [] { return std::make_unique<frm综合月报表B>(); },
        QStringLiteral("综合月报表"), frm综合月报表B::designSize());
    shell::registerReportWindow(QStringLiteral("frm人事统计信息"), [] { return std::make_unique<frm人事统计信息>(); },
                                QStringLiteral("人事统计信息"));
    // Receipts and write-off: maximised whenever activated.
    shell::registerReportWindow(QStringLiteral("frm收款日报表"), [] { return std::make_unique<frm收款日报表>(); },
                                QStringLiteral("收款日报表统计"));
    // The caption 应收帐销帐情况 differs from the class name frm租金收缴情况. The comment above frm收款日报表 covers
    // this entry as well.
    shell::registerReportWindow(QStringLiteral("frm租金收缴情况"),
                                [] { return std::make_unique<frm租金收缴情况>(); }, QStringLiteral("应收帐销帐情况"));
}
