/*
 * Shows the control nodes of one contract's fulfilment plan in a word-wrapping grid, read only.
 * `open` builds a stack dialog, calls `handOver` to set the caption, the number, the name and the
 * tag "浏览", then runs it modal. Each showing that the program itself causes runs `Form_Activate`,
 * which reveals the grid panel and reloads the nodes for the number in box 0. Load errors become a
 * message box, and 退出 ends the dialog.
 */
#include "reports/contracts/frm合同履行计划.h"

#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"
#include "platform/ui/NoCancelButton.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/ui/WindowBuilding.h"
#include "reports/contracts/ContractHandOver.h"
#include "reports/contracts/FulfilmentPlan.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using plat::TwipsPlacer;
using plat::named;
using plat::place;

namespace {

constexpr double DesignWidth = 9690;
constexpr double DesignHeight = 6795;

} // namespace

frm合同履行计划::frm合同履行计划(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm合同履行计划"));
    setWindowTitle(QStringLiteral("合同履行控制节点计划"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    setFixedSize(plat::Twips::toPixels(DesignWidth), plat::Twips::toPixels(DesignHeight));
    plat::NoCancelButton::install(this);

    Frame1 = named(new QGroupBox(QStringLiteral("合同信息"), this), QStringLiteral("Frame1"));
    place(Frame1, 120, 60, 9450, 780);
    // The captions are created without names or array slots; only the two boxes are kept, in
    // `Text4`.
    place(new QLabel(QStringLiteral("合同编号"), Frame1), 150, 345, 840, 270);
    auto *number = new QLineEdit(Frame1);
    Text4.setElement(0, number);
    place(number, 990, 300, 2400, 315);
    place(new QLabel(QStringLiteral("合同名称"), Frame1), 3600, 345, 840, 270);
    auto *name = new QLineEdit(Frame1);
    Text4.setElement(1, name);
    place(name, 4440, 300, 4860, 315);

    // The panel holds the grid and 退出 and starts hidden; `Form_Activate` shows it when it loads
    // the nodes.
    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    place(Picture1, 120, 900, 9450, 5775);
    Picture1->hide();
    Frame2 = named(new QGroupBox(QStringLiteral("节点完成情况检查"), Picture1), QStringLiteral("Frame2"));
    place(Frame2, 0, 0, 9450, 5175);
    MSFlexGrid2 = named(new plat::GridWidget(Frame2), QStringLiteral("MSFlexGrid2"));
    place(MSFlexGrid2, 120, 270, 9210, 4785);
    plat::GridStore &g = MSFlexGrid2->store();
    g.setFont(font());
    g.setFormatString(contracts::FulfilmentPlanFormat, plat::FontMeasurer(font()));
    g.setFixedRows(1);
    g.setFixedCols(1);
    // Word wrap lets long node texts break inside their cells.
    g.setWordWrap(true);
    Command6 = named(new QPushButton(QStringLiteral("退出"), Picture1), QStringLiteral("Command6"));
    place(Command6, 8130, 5280, 1200, 420);
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
}

frm合同履行计划::~frm合同履行计划() = default;

void frm合同履行计划::handOver(const contracts::ContractHandOver &contract)
{
    // `handOver` replaces the caption set in the constructor.
    setWindowTitle(QStringLiteral("合同履行情况及检查记录"));
    Text4[0]->setText(contract.number);
    Text4[1]->setText(contract.name);
    // `tag()` exposes this value.
    m_tag = QStringLiteral("浏览");
}

void frm合同履行计划::open(const contracts::ContractHandOver &contract, QWidget *owner)
{
    frm合同履行计划 window(owner);
    window.handOver(contract);
    plat::Modal::exec(window);
}

void frm合同履行计划::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A showing of the window, not the return from a message box over it.
    if (!event->spontaneous())
        Form_Activate();
}

void frm合同履行计划::Form_Activate()
{
    Picture1->show();
    try {
        // The number is read from box 0 at each load, so the grid follows whatever that box holds
        // then.
        contracts::LoadFulfilmentPlan(MSFlexGrid2->store(), plat::FontMeasurer(font()), Text4[0]->text());
    } catch (const plat::PlatformError &e) {
        // A `PlatformError` shows only its description here, without its number.
        plat::MsgBox::show(e.description(), plat::mb::Information, plat::AppInfo::exeName());
    } catch (const std::exception &e) {
        plat::MsgBox::show(QString::fromLocal8Bit(e.what()), plat::mb::Information, plat::AppInfo::exeName());
    }
}

// 退出 ends the modal run with Accepted.
void frm合同履行计划::Command6_Click() { done(QDialog::Accepted); }
