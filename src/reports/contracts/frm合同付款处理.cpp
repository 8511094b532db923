/*
 * Shows one contract's payment plan, its paid and payable totals and, on request, a panel with its
 * payment history, all read only. `open` builds a fresh dialog on the stack, calls `handOver` to
 * store the contract number, and runs it modal until 关闭 ends it. The constructor lays out the
 * controls and ends in `Form_Load`, which trims both grids to their header row and parks the
 * history panel over the contract frame. The first showing calls `Form_Activate`, and `PlanLoaded`
 * keeps later showings from loading again. 支付情况察看 toggles the history panel and reloads the
 * history each time it opens it; any load error reaches `report` as a message box.
 */
#include "reports/contracts/frm合同付款处理.h"

#include "platform/db/DbError.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/FloatingCover.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"
#include "platform/ui/NoCancelButton.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/ui/VbColor.h"
#include "platform/core/VbFormat.h"
#include "platform/ui/WindowBuilding.h"
#include "reports/contracts/ContractHandOver.h"
#include "reports/contracts/PaymentView.h"
#include "services/WindowServices.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using plat::TwipsPlacer;
using plat::named;
using plat::place;

namespace {

constexpr double DesignWidth = 9600;
constexpr double DesignHeight = 6240;

} // namespace

frm合同付款处理::frm合同付款处理(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm合同付款处理"));
    setWindowTitle(QStringLiteral("合同付款处理"));
    // Fixed dialog border: no minimise or maximise button, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    setFixedSize(plat::Twips::toPixels(DesignWidth), plat::Twips::toPixels(DesignHeight));
    plat::NoCancelButton::install(this);

    Frame1 = named(new QGroupBox(QStringLiteral("合同信息"), this), QStringLiteral("Frame1"));
    place(Frame1, 120, 60, 9360, 1140);
    // Puts a caption and a read-only box into `Frame1`. Captions sit 45 twips lower than their box
    // so the text lines up with the 315-twip box. Label indices are kept apart from box indices.
    // For example, box(2, …, 18, 150, 690, 1080, 1800, true) puts label 18 at (150, 735), 1080
    // wide, and box 2 at left 1230, 1800 wide and right aligned.
    auto box = [this](int index, const QString &caption, int labelIndex, double left, double top, double labelWidth,
                   double width, bool right) {
        auto *label = new QLabel(caption, Frame1);
        Label1.setElement(labelIndex, label);
        place(label, left, top + 45, labelWidth, 270);
        auto *text = new QLineEdit(Frame1);
        Text3.setElement(index, text);
        place(text, left + labelWidth, top, width, 315);
        if (right)
            text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The boxes show the contract handed over; the queries never read an edited number.
        text->setReadOnly(true);
    };
    box(0, QStringLiteral("合同编号"), 0, 150, 270, 900, 2100, false);
    box(1, QStringLiteral("合同名称"), 1, 3360, 270, 900, 4920, false);
    box(2, QStringLiteral("合同总金额"), 18, 150, 690, 1080, 1800, true);
    box(3, QStringLiteral("合同已付金额"), 19, 3180, 690, 1260, 1740, true);
    box(4, QStringLiteral("合同应付余额"), 20, 6300, 690, 1260, 1740, true);

    Frame2 = named(new QGroupBox(QStringLiteral("付款计划表"), this), QStringLiteral("Frame2"));
    place(Frame2, 120, 1260, 9360, 4260);
    MSFlexGrid1 = named(new plat::GridWidget(Frame2), QStringLiteral("MSFlexGrid1"));
    place(MSFlexGrid1, 120, 270, 9120, 3870);
    // The plan grid has one fixed header row and one fixed first column; its columns come from the
    // shared plan format string.
    plat::GridStore &plan = MSFlexGrid1->store();
    plan.setFont(font());
    plan.setFormatString(contracts::PaymentPlanFormat, plat::FontMeasurer(font()));
    plan.setFixedRows(1);
    plan.setFixedCols(1);

    Command3 = named(new QPushButton(QStringLiteral("支付情况察看"), this), QStringLiteral("Command3"));
    place(Command3, 6600, 5640, 1560, 420);
    Command2 = named(new QPushButton(QStringLiteral("关闭"), this), QStringLiteral("Command2"));
    place(Command2, 8280, 5640, 1200, 420);

    // The history panel lies over both frames and leaves the two buttons below uncovered.
    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setAutoFillBackground(true);
    // Placed at 0,0 here; `Form_Load` moves it to `Frame1`'s corner (120, 60), so it reaches down
    // to 5520 twips and stays above the buttons at 5640.
    place(Picture1, 0, 0, 9360, 5460);
    MSFlexGrid2 = named(new plat::GridWidget(Picture1), QStringLiteral("MSFlexGrid2"));
    place(MSFlexGrid2, 0, 0, 9360, 4860);
    plat::GridStore &history = MSFlexGrid2->store();
    history.setFont(font());
    history.setFormatString(contracts::PaymentHistoryFormat, plat::FontMeasurer(font()));
    history.setFixedRows(1);
    history.setFixedCols(1);
    history.setBackColor(plat::vbcolor::rgb(255, 255, 192));
    history.setBackColorBkg(plat::vbcolor::rgb(227, 247, 255));
    auto *totals = new QLabel(Picture1);
    // Label element 15 is the history totals line that `Command3_Click` writes.
    Label1.setElement(15, totals);
    place(totals, 120, 5010, 6600, 270);
    Command6 = named(new QPushButton(QStringLiteral("关闭"), Picture1), QStringLiteral("Command6"));
    place(Command6, 8040, 4950, 1200, 420);
    // While it shows, the contract boxes and the plan under it take no focus; hidden, it gives the
    // focus back to 支付情况察看.
    plat::FloatingCover::install(Picture1, Command3);

    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Runs only after every control exists, since it resizes grid columns and moves `Picture1`.
    Form_Load();
}

frm合同付款处理::~frm合同付款处理() = default;

void frm合同付款处理::Form_Load()
{
    CenterInMdi(this);
    plat::GridStore &plan = MSFlexGrid1->store();
    // The last plan column keeps its cells but is given zero width, so it does not show.
    plan.setColWidth(plan.cols() - 1, 0);
    // Header rows alone until a load fills them, also when the load fails before its first row.
    plan.setRows(1);
    MSFlexGrid2->store().setRows(1);
    // The history panel takes `Frame1`'s top-left corner, so it covers both frames when shown.
    TwipsPlacer::setTop(Picture1, TwipsPlacer::top(Frame1));
    TwipsPlacer::setLeft(Picture1, TwipsPlacer::left(Frame1));
    Picture1->hide();
    PlanLoaded = false;
}

void frm合同付款处理::handOver(const contracts::ContractHandOver &contract)
{
    // Both loads read this stored number, not the text in box 0.
    m_contractNumber = contract.number;
    Text3[0]->setText(contract.number);
    // The contract id rides on the number box as its dynamic "Tag" property.
    Text3[0]->setProperty("Tag", contract.id);
    Text3[1]->setText(contract.name);
    // The amount goes in as handed over; `Form_Activate` derives the payable balance from this
    // text and the paid box.
    Text3[2]->setText(contract.amount);
}

void frm合同付款处理::open(const contracts::ContractHandOver &contract, QWidget *owner)
{
    // A stack window: `Modal::exec` returns once it closes, and the window is destroyed when
    // `open` returns.
    frm合同付款处理 window(owner);
    window.handOver(contract);
    plat::Modal::exec(window);
}

void frm合同付款处理::showEvent(QShowEvent *event)
{
    // Every show event reaches `Form_Activate`; its `PlanLoaded` check lets only the first one
    // load.
    QDialog::showEvent(event);
    Form_Activate();
}

void frm合同付款处理::report(const std::exception &e)
{
    // A `PlatformError` shows its number before its description; any other exception shows its
    // `what()` text decoded from the local 8-bit encoding.
    if (const auto *error = dynamic_cast<const plat::PlatformError *>(&e))
        plat::MsgBox::show(QString::number(error->number()) + QLatin1Char(' ') + error->description(),
            plat::mb::Information, plat::AppInfo::exeName());
    else
        plat::MsgBox::show(QString::fromLocal8Bit(e.what()), plat::mb::Information, plat::AppInfo::exeName());
}

void frm合同付款处理::Form_Activate()
{
    if (PlanLoaded)
        return;
    // Set before the load, so a load that throws is not retried on the next showing.
    PlanLoaded = true;
    // Both frames stay hidden while the grid fills and are shown again on the success path and on
    // the error path.
    Frame1->hide();
    Frame2->hide();
    try {
        plat::Money paid;
        {
            // The guard lives only for the fill, so it has ended before the total boxes are
            // written.
            plat::FillGuard hidden(*MSFlexGrid1);
            paid = contracts::LoadPaymentPlan(MSFlexGrid1->store(), plat::FontMeasurer(font()), m_contractNumber);
        }
        // Written with two decimals, so a paid amount of 1234.5 reads 1234.50.
        Text3[3]->setText(plat::vb::format(paid, QStringLiteral("0.00")));
        // The balance comes from the texts of the amount box and the paid box just written, so it
        // matches what the window shows.
        Text3[4]->setText(contracts::payableBalanceText(Text3[2]->text(), Text3[3]->text()));
    } catch (const std::exception &e) {
        // The window stays usable with the rows read so far.
        Frame1->show();
        Frame2->show();
        report(e);
        return;
    }
    Frame1->show();
    Frame2->show();
}

void frm合同付款处理::Command3_Click()
{
    // A hidden panel is shown and a shown one is hidden; only the way to shown goes on to reload.
    Picture1->setVisible(Picture1->isHidden());
    if (Picture1->isHidden())
        return;
    Picture1->raise();
    MSFlexGrid2->setFocus();
    try {
        // The history is read again on every opening, and the totals line is built from the value
        // the load returns.
        plat::FillGuard held(MSFlexGrid2->store());
        Label1[15]->setText(contracts::paymentTotalsText(
            contracts::LoadPaymentHistory(MSFlexGrid2->store(), plat::FontMeasurer(font()), m_contractNumber)));
    } catch (const std::exception &e) {
        report(e);
    }
}

// Only hides the panel; the dialog stays open.
void frm合同付款处理::Command6_Click() { Picture1->hide(); }

// Ends the modal run with Accepted, which returns `open`.
void frm合同付款处理::Command2_Click() { done(QDialog::Accepted); }
