/*
 * Records one receipt against a contract's receipt plan in a fixed-size modal dialog. `open`
 * builds the window on the stack, and `handOver` fills in the contract, the login's department,
 * the payer and the account. The first showing loads the plan, ticking the rows that are due and
 * summing their balances into 收款金额, and reads the account details, invoice books, handlers and
 * payment methods. The user ticks rows in column 1, edits a ticked row's amount through the
 * floating box `text2`, or spreads 收款金额 over the rows with 分摊. 确定 builds a `ReceiptRequest` from
 * the grid and the boxes, then checks and records it through `ContractReceiptRecording` while
 * `m_busy` blocks closing. After a success or a changed plan no further recording is possible in
 * this opening. A separate panel lists and prints the receipt history.
 */
#include "reports/contracts/frm合同收款处理.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/print/QPrinterSurface.h"
#include "platform/core/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FocusHold.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/EnterPressesButton.h"
#include "platform/ui/FloatingCover.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NoCancelButton.h"
#include "platform/ui/NumericKeyFilter.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/RunGuard.h"
#include "platform/core/Twips.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/ui/VbColor.h"
#include "platform/core/VbFormat.h"
#include "platform/ui/WindowBuilding.h"
#include "reports/contracts/AccountChooser.h"
#include "reports/contracts/ContractHandOver.h"
#include "reports/contracts/ContractReceiptQueries.h"
#include "reports/contracts/ContractReceiptRecording.h"
#include "services/PrintGrid.h"
#include "services/WindowServices.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using plat::Money;
using plat::named;
using plat::place;

namespace {

constexpr double ClientWidth = 9585;
constexpr double ClientHeight = 7785;

// Each caption sits 45 twips below its box's top and is 840 twips wide.
QLabel *caption(QWidget *parent, const QString &text, double left, double top)
{
    auto *l = new QLabel(text, parent);
    place(l, left, top + 45, 840, 255);
    return l;
}

// Neither auto-default nor default, so Enter in a box cannot fall through to a button.
QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = named(new QPushButton(text, parent), name);
    // Enter in a box moves on or stores; it never presses a button of this window.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Space kept between the book box and the caption to its right.
constexpr int BookBoxGap = 8;

// Every amount in this window is shown with two decimals.
QString money00(Money value) { return plat::vb::format(value, QStringLiteral("0.00")); }

// The red tick of a taken instalment, 8 × 14 pixels.
QImage tickPicture()
{
    QImage image(8, 14, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(QPointF(1, 8), QPointF(3, 12));
    p.drawLine(QPointF(3, 12), QPointF(7, 2));
    return image;
}

// One chooser is shared by all windows of this class; when it is empty, printing goes through this
// window instead.
frm合同收款处理::PrinterChooser &printerChooser()
{
    static frm合同收款处理::PrinterChooser chooser;
    return chooser;
}

// Shared by all windows; `setLockWait` changes it for every recording started afterwards.
std::chrono::milliseconds &lockWait()
{
    static std::chrono::milliseconds wait = contracts::ContractReceiptRecording::DefaultLockWait;
    return wait;
}

// These three failures clear the status label after 确定; a failure found by the check keeps the
// checking text.
bool isDatabaseStop(contracts::ReceiptFailure failure)
{
    using F = contracts::ReceiptFailure;
    return failure == F::LockConflict || failure == F::Database || failure == F::PlanChanged;
}

// The format string has eight captions and a trailing separator, which gives nine columns. The
// last one, at zero width, holds the plan row id, and column 6 is 本次收款金额.
constexpr int PlanCols = 9;
constexpr int TakenCol = 6;

} // namespace

frm合同收款处理::frm合同收款处理(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm合同收款处理"));
    setWindowTitle(QStringLiteral("合同收款处理"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    setFixedSize(plat::Twips::toPixels(ClientWidth), plat::Twips::toPixels(ClientHeight));
    // Set before the plan block is built, because `setTaken` and `isTaken` compare against it.
    Image1[0] = tickPicture();
    plat::EnterPressesButton::install();
    plat::NoCancelButton::install(this);
    // The blocks are built before `wireEvents` and `Form_Load`, which use their controls. The
    // history panel comes last so that, as the latest sibling, it stacks over the plan and entry
    // frames.
    buildContractBlock();
    buildPlanBlock();
    buildEntryBlock();
    buildHistoryPanel();
    wireEvents();
    Form_Load();
}

frm合同收款处理::~frm合同收款处理() = default;

void frm合同收款处理::buildContractBlock()
{
    Frame1 = new QGroupBox(QStringLiteral("合同信息"), this);
    place(Frame1, 120, 60, 9345, 675);
    caption(Frame1, QStringLiteral("合同编号"), 120, 270);
    Text3[0] = named(new QLineEdit(Frame1), QStringLiteral("Text3(0)"));
    place(Text3[0], 960, 270, 2400, 300);
    caption(Frame1, QStringLiteral("合同名称"), 3600, 270);
    Text3[1] = named(new QLineEdit(Frame1), QStringLiteral("Text3(1)"));
    place(Text3[1], 4440, 270, 4725, 300);
    // They show the contract handed over; another number typed here would mix two contracts.
    for (QLineEdit *box : Text3)
        box->setReadOnly(true);
}

void frm合同收款处理::buildPlanBlock()
{
    Frame2 = new QGroupBox(QStringLiteral("收款计划表"), this);
    place(Frame2, 120, 780, 9345, 3000);
    MSFlexGrid1 = named(new plat::GridWidget(Frame2), QStringLiteral("MSFlexGrid1"));
    place(MSFlexGrid1, 120, 240, 9105, 2340);
    // The plan totals line, written by `loadPlan`.
    Label1_16 = named(new QLabel(Frame2), QStringLiteral("Label1(16)"));
    Label1_16->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label1_16, 120, 2640, 9105, 255);
    // The amount editor is a child of the plan frame, so the grid's position plus the cell
    // rectangle places it over a cell.
    text2 = named(new QLineEdit(Frame2), QStringLiteral("text2"));
    text2->hide();

    plat::GridStore &g = MSFlexGrid1->store();
    g.setFont(font());
    g.setFormatString(
        QStringLiteral("序|选择|计划收款日期|计划收款金额|已收金额     |余额        |本次收款金额|科目代号|"),
        plat::FontMeasurer(font()));
    // Only the header row until `loadPlan` appends the plan.
    g.setRows(1);
}

void frm合同收款处理::buildEntryBlock()
{
    Frame3 = new QGroupBox(QStringLiteral("本次付款信息"), this);
    place(Frame3, 120, 3840, 9345, 3180);
    // Three label and box columns and five row tops, in twips inside the entry frame.
    const double label[] = { 120, 3240, 6360 };
    const double box[] = { 960, 4080, 7200 };
    const double row[] = { 300, 780, 1260, 1740, 2220 };
    constexpr double BoxWidth = 2025;
    constexpr double BoxHeight = 300;

    caption(Frame3, QStringLiteral("收款金额"), label[0], row[0]);
    Text1 = named(new QLineEdit(Frame3), QStringLiteral("Text1"));
    place(Text1, box[0], row[0], 1305, BoxHeight);
    Command4 = button(Frame3, QStringLiteral("Command4"), QStringLiteral("分摊"));
    place(Command4, box[0] + 1365, row[0] - 15, 660, 330);
    caption(Frame3, QStringLiteral("收款方式"), label[1], row[0]);
    Combo1 = named(new plat::ComboBox(Frame3), QStringLiteral("Combo1"));
    place(Combo1, box[1], row[0], BoxWidth, BoxHeight);
    caption(Frame3, QStringLiteral("收款日期"), label[2], row[0]);
    DTPicker1 = named(new plat::DatePicker(Frame3), QStringLiteral("DTPicker1"));
    place(DTPicker1, box[2], row[0], BoxWidth, BoxHeight);

    caption(Frame3, QStringLiteral("性质"), label[0], row[1]);
    Combo2 = named(new plat::ComboBox(Frame3), QStringLiteral("Combo2"));
    Combo2->addItems({ QStringLiteral("预算"), QStringLiteral("非预算"), QStringLiteral("冲成本"),
        QStringLiteral("向公司借款"), QStringLiteral("其他") });
    place(Combo2, box[0], row[1], BoxWidth, BoxHeight);
    caption(Frame3, QStringLiteral("类别"), label[1], row[1]);
    Combo3 = named(new plat::ComboBox(Frame3), QStringLiteral("Combo3"));
    Combo3->addItems({ QStringLiteral("管理费用"), QStringLiteral("代收代付"), QStringLiteral("物资费用"),
        QStringLiteral("人事费用"), QStringLiteral("其他") });
    place(Combo3, box[1], row[1], BoxWidth, BoxHeight);
    caption(Frame3, QStringLiteral("经办部门"), label[2], row[1]);
    Text8 = named(new QLineEdit(Frame3), QStringLiteral("Text8"));
    place(Text8, box[2], row[1], BoxWidth, BoxHeight);

    caption(Frame3, QStringLiteral("科目代号"), label[0], row[2]);
    Text10 = named(new QLineEdit(Frame3), QStringLiteral("Text10"));
    place(Text10, box[0], row[2], BoxWidth - 300, BoxHeight);
    Command5 = named(new QToolButton(Frame3), QStringLiteral("Command5"));
    Command5->setText(QStringLiteral("…"));
    place(Command5, box[0] + BoxWidth - 300, row[2], 300, BoxHeight);
    caption(Frame3, QStringLiteral("科目名称"), label[1], row[2]);
    Text9 = named(new QLineEdit(Frame3), QStringLiteral("Text9"));
    place(Text9, box[1], row[2], BoxWidth, BoxHeight);
    caption(Frame3, QStringLiteral("经办人"), label[2], row[2]);
    Combo4 = named(new plat::ComboBox(Frame3), QStringLiteral("Combo4"));
    place(Combo4, box[2], row[2], BoxWidth, BoxHeight);

    caption(Frame3, QStringLiteral("付款单位"), label[0], row[3]);
    Text5 = named(new QLineEdit(Frame3), QStringLiteral("Text5"));
    // The payer box spans two columns: 4080 + 2025 − 960 = 5145 twips.
    place(Text5, box[0], row[3], box[1] + BoxWidth - box[0], BoxHeight);

    caption(Frame3, QStringLiteral("票据簿"), label[0], row[4]);
    Combo5 = named(new plat::ComboBox(Frame3), QStringLiteral("Combo5"));
    place(Combo5, box[0], row[4], BoxWidth, BoxHeight);
    // A book's number and type read whole: the box grows for its books, never below its design width.
    Combo5->setMinimumWidth(Combo5->width());
    // The number stands in the last column, so that the books have the room 付款单位 has above them.
    m_numberCaption = caption(Frame3, QStringLiteral("发票编号"), label[2], row[4]);
    // The invoice number box is shorter by the 300-twip width of its "…" button.
    text4 = named(new QLineEdit(Frame3), QStringLiteral("text4"));
    place(text4, box[2], row[4], BoxWidth - 300, BoxHeight);
    Command8 = named(new QToolButton(Frame3), QStringLiteral("Command8"));
    Command8->setText(QStringLiteral("…"));
    place(Command8, box[2] + BoxWidth - 300, row[4], 300, BoxHeight);
    // Floats just above the number box, over the boxes above it; while it shows, those take no focus.
    // Hidden, it gives the focus back to the number box as a drop-down list does: left to Qt, the
    // focus would move on to 确定 and the next Enter would record.
    List1 = named(new plat::ListBox(Frame3), QStringLiteral("List1"));
    // The list's top is 2220 − 1500 = 720 twips, so it covers the third column from just under the
    // first row down to the number box.
    place(List1, box[2], row[4] - 1500, BoxWidth, 1500);
    List1->hide();
    plat::FloatingCover::install(List1, text4);

    Label2 = named(new QLabel(this), QStringLiteral("Label2"));
    place(Label2, 120, 7260, 4800, 300);
    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("确定"));
    place(Command1, 5160, 7170, 1215, 435);
    Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("收情况察看"));
    place(Command3, 6495, 7170, 1500, 435);
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("关闭"));
    place(Command2, 8115, 7170, 1215, 435);

    // 收款金额 takes numeric keys only, and Enter there is swallowed and acts as Tab.
    plat::NumericKeyFilter::install(Text1);
    plat::EnterAsTab::install(Text1, plat::EnterAsTab::EnterKey::Swallow);
    plat::NumericKeyFilter::install(text2);
}

void frm合同收款处理::buildHistoryPanel()
{
    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setAutoFillBackground(true);
    // The panel runs from 780 to 7665 twips, over the plan and entry frames and over the bottom
    // buttons, which end at 7605.
    place(Picture1, 120, 780, 9345, 6885);
    MSFlexGrid2 = named(new plat::GridWidget(Picture1), QStringLiteral("MSFlexGrid2"));
    place(MSFlexGrid2, 120, 120, 9105, 6060);
    Label1_15 = named(new QLabel(QStringLiteral("合计支付："), Picture1), QStringLiteral("Label1(15)"));
    place(Label1_15, 120, 6330, 4800, 300);
    Command7 = button(Picture1, QStringLiteral("Command7"), QStringLiteral("打印清单"));
    place(Command7, 5880, 6270, 1500, 435);
    Command6 = button(Picture1, QStringLiteral("Command6"), QStringLiteral("关闭"));
    place(Command6, 7710, 6270, 1500, 435);
    Picture1->hide();
    // While it shows, the plan, the entry and the buttons under it take no focus: no Tab nor key
    // reaches 收款金额 or 确定 unseen. Hidden, it gives the focus back to 收情况察看.
    plat::FloatingCover::install(Picture1, Command3);

    plat::GridStore &g = MSFlexGrid2->store();
    g.setFont(font());
    // The history grid has five columns; `Command3_Click` fills it.
    g.setFormatString(
        QStringLiteral("序 |收款日期   |收款金额|票据簿         |票据编号    "), plat::FontMeasurer(font()));
    g.setRows(1);
}

void frm合同收款处理::wireEvents()
{
    connect(Combo5, &plat::ComboBox::vbClick, this, [this] {
        // The tooltip is brought up to date before the forms load, so it still reflects the chosen
        // book if the load throws.
        showWholeBook();
        trapped([this] { Combo5_Click(); });
    });
    connect(List1, &plat::ListBox::vbClick, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    connect(Command8, &QToolButton::clicked, this, [this] { Command8_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Handlers that read the database or the amounts run through `trapped`; the others run bare.
    connect(Command4, &QPushButton::clicked, this, [this] { trapped([this] { Command4_Click(); }); });
    connect(MSFlexGrid1, &plat::GridWidget::clicked, this, [this] { trapped([this] { MSFlexGrid1_Click(); }); });
    connect(MSFlexGrid1, &plat::GridWidget::scrolled, this, [this] { MSFlexGrid1_Scroll(); });
    connect(text2, &QLineEdit::returnPressed, this, [this] { trapped([this] { text2_Enter(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { trapped([this] { Command3_Click(); }); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { trapped([this] { Command7_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command5, &QToolButton::clicked, this, [this] { trapped([this] { Command5_Click(); }); });
}

// A `PlatformError` shows its description and any other `std::exception` its `what()` text;
// anything else passes through.
void frm合同收款处理::trapped(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(e.description());
    } catch (const std::exception &e) {
        plat::MsgBox::show(QString::fromLocal8Bit(e.what()));
    }
}

// ---- opening ----

void frm合同收款处理::setPrinterChooser(PrinterChooser chooser) { printerChooser() = std::move(chooser); }

void frm合同收款处理::setLockWait(std::chrono::milliseconds wait) { lockWait() = wait; }

void frm合同收款处理::open(const contracts::ContractHandOver &contract, QWidget *owner)
{
    frm合同收款处理 window(owner);
    window.handOver(contract);
    plat::Modal::exec(window);
}

// Registers `open` as the opener for the receipt contract window.
void frm合同收款处理::installOpener()
{
    contracts::setContractWindowOpener(contracts::ContractWindow::Receipt, &frm合同收款处理::open);
}

void frm合同收款处理::handOver(const contracts::ContractHandOver &contract)
{
    m_contractNumber = contract.number;
    m_contractName = contract.name;
    Text3[0]->setText(contract.number);
    Text3[0]->setProperty("Tag", contract.id);
    Text3[1]->setText(contract.name);
    const db::LoginRecord &login = db::CurrentLogin();
    Text8->setText(login.DepartmentName);
    // The department code, read back by `Form_Activate`, `loadAccountDetails` and `readRequest`.
    Text8->setProperty("Tag", login.DepartmentCode);
    Text5->setText(contract.counterparty);
    Text10->setText(contract.account);
}

void frm合同收款处理::Form_Load()
{
    CenterInMdi(this);
    // The last plan column holds the row id and is given zero width.
    MSFlexGrid1->store().setColWidth(PlanCols - 1, 0);
    DTPicker1->setValue(plat::Clock::today());
}

void frm合同收款处理::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frm合同收款处理::Form_Activate()
{
    // Once per opening: a message box or the account chooser closing must not wipe the allocation.
    if (m_activated)
        return;
    // Set first, so even a failed load is not run again when the window shows again.
    m_activated = true;
    Combo4->clear();
    try {
        // The plan loads first; it writes `Text10`'s account into column 7 of each row.
        loadPlan();
        if (!Text10->text().isEmpty())
            loadAccountDetails(true);
        Combo5->clear();
        const QString department = Text8->property("Tag").toString();
        // The books depend on both the handling department and the login's department.
        for (const QString &book : contracts::readInvoiceBooks(department, db::CurrentLogin().DepartmentCode))
            Combo5->addItem(book);
        // Runs after the books are loaded, since the width follows the widest book.
        fitBookBox();
        for (const contracts::ListItem &handler : contracts::readHandlers(department, db::CurrentLogin().UserId)) {
            Combo4->addItem(handler.text);
            // A handler flagged in its data is selected; if several are flagged, the last one
            // wins.
            if (handler.data)
                Combo4->setListIndex(Combo4->listCount() - 1);
        }
        Combo1->clear();
        for (const contracts::ListItem &method : contracts::readPaymentMethods()) {
            Combo1->addItem(method.text);
            Combo1->setItemData(Combo1->listCount() - 1, method.data);
        }
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(e.description());
    }
    // Runs even after a failed load, so 确定 follows `m_noPlan` and the other flags as they stand.
    updateCommand1();
}

void frm合同收款处理::loadPlan()
{
    plat::GridStore &g = MSFlexGrid1->store();
    const std::vector<contracts::ReceiptPlanRow> plan
        = contracts::readReceiptPlan(m_contractNumber, plat::Clock::today());
    // 收款金额 starts at 0 and only due rows raise it.
    Text1->setText(QStringLiteral("0"));
    g.setRows(1);
    m_storedBalances.clear();
    const plat::FontMeasurer measure(font());
    Money total;
    Money open;
    Money taken;
    for (const contracts::ReceiptPlanRow &p : plan) {
        // The row number is the row count before appending, so the first plan row is row 1 and
        // shows 1.
        const int r = g.rows();
        g.setRows(r + 1);
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, 2, p.dateText);
        g.setTextMatrix(r, 3, money00(p.amount));
        total += p.amount;
        // Received is amount minus balance: an amount of 1000 with a balance of 400 shows 600.00.
        g.setTextMatrix(r, 4, money00(p.amount - p.balance));
        g.setTextMatrix(r, 5, contracts::balanceText(p.balance));
        open += p.balance;
        // The stored balance of each plan row, keyed by row id, is passed back with the request.
        m_storedBalances[p.id] = p.storedBalance;
        if (p.due) {
            setTaken(r, true);
            // A due row is ticked with its whole balance text as the amount taken.
            g.setTextMatrix(r, TakenCol, g.textMatrix(r, 5));
            // What column 6 holds, so the amount agrees with the shares to the cent.
            taken += contracts::amountOf(g.textMatrix(r, TakenCol));
            Text1->setText(money00(taken));
        }
        g.setTextMatrix(r, 7, Text10->text());
        g.setTextMatrix(r, g.cols() - 1, QString::number(p.id));
        // Columns 2 to cols − 2 are widened to the text width plus 90 twips and are never
        // narrowed; 序, 选择 and the id column keep their widths.
        for (int c = 2; c <= g.cols() - 2; ++c) {
            const int width = int(measure.textWidth(g.textMatrix(r, c)) + 90);
            if (width > g.colWidth(c))
                g.setColWidth(c, width);
        }
    }
    // An empty plan keeps 确定 disabled through `updateCommand1`.
    m_noPlan = plan.empty();
    Label1_16->setText(
        QStringLiteral("合同总金额：") + money00(total) + QStringLiteral("   应收余额：") + money00(open));
}

void frm合同收款处理::loadAccountDetails(bool warnBudget)
{
    const contracts::AccountDetails details = contracts::readAccountDetails(Text10->text());
    if (details.found) {
        Combo2->setListIndex(Combo2->findText(details.nature, Qt::MatchExactly));
        Combo3->setListIndex(Combo3->findText(details.category, Qt::MatchExactly));
        Text9->setText(details.name);
    }
    // When `warnBudget` is false, the budget flags are not read.
    if (!warnBudget)
        return;
    const contracts::BudgetLineFlags flags = contracts::readBudgetLineFlags(
        Text8->property("Tag").toString(), plat::Clock::today().year(), Text10->text());
    if (flags.formula)
        plat::MsgBox::show(contracts::FormulaAccountText, plat::mb::OkOnly, QStringLiteral("提示!"));
    if (flags.extracted)
        plat::MsgBox::show(contracts::ExtractedAccountText, plat::mb::OkOnly, QStringLiteral("提示!"));
}

// 确定 is enabled only with a plan loaded, no finished or stale recording, and no recording running.
void frm合同收款处理::updateCommand1() { Command1->setEnabled(!m_noPlan && !m_closedForRecording && !m_busy); }

// ---- book and number ----

void frm合同收款处理::Combo5_Click()
{
    plat::PointerGuard pointer;
    // The free forms belong to the book part of the combo's text.
    const std::vector<contracts::ListItem> forms = contracts::readFreeForms(contracts::bookOf(Combo5->text()));
    List1->clear();
    for (const contracts::ListItem &form : forms) {
        List1->addItem(form.text);
        List1->setItemData(List1->listCount() - 1, form.data);
    }
    // The list is shown only when it has forms; the first is selected, but the number box changes
    // only on a click.
    if (List1->listCount() > 0) {
        List1->setListIndex(0);
        List1->show();
        List1->raise();
    }
}

void frm合同收款处理::fitBookBox()
{
    // The width is the widest book plus the combo's frame, capped by the room up to 发票编号 and
    // floored at the design width. With a widest book of 150 px, a frame of 24 and a room of 160,
    // the box becomes 160 px, unless the design width is larger.
    const QFontMetrics metrics(Combo5->font());
    int widest = 0;
    for (int i = 0; i < Combo5->listCount(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(Combo5->list(i)));
    // The frame is the part of the width that `textRoom` does not leave for text.
    const int frame = Combo5->width() - Combo5->textRoom(Combo5->width());
    const int room = m_numberCaption->x() - BookBoxGap - Combo5->x();
    Combo5->resize(std::max(Combo5->minimumWidth(), std::min(widest + frame, room)), Combo5->height());
    showWholeBook();
}

void frm合同收款处理::showWholeBook()
{
    const QString book = Combo5->text();
    // The tooltip carries the book only when its text does not fit the box.
    const bool cut = QFontMetrics(Combo5->font()).horizontalAdvance(book) > Combo5->textRoom(Combo5->width());
    Combo5->setToolTip(cut ? book : QString());
}

void frm合同收款处理::List1_Click()
{
    // A click copies the selected number into the number box; a double click only hides the list.
    if (List1->listIndex() >= 0)
        text4->setText(List1->list(List1->listIndex()));
}

void frm合同收款处理::List1_DblClick() { List1->hide(); }

void frm合同收款处理::Command8_Click()
{
    // The button toggles the list; a list being shown is raised and takes the focus.
    List1->setVisible(!List1->isVisible());
    if (List1->isVisible()) {
        List1->raise();
        List1->setFocus();
    }
}

// ---- the plan grid ----

bool frm合同收款处理::isTaken(int row) const
{
    // A row counts as taken only if column 1 holds the tick image itself.
    const QImage picture = MSFlexGrid1->store().cellPictureAt(row, 1);
    return !picture.isNull() && picture.cacheKey() == Image1[0].cacheKey();
}

void frm合同收款处理::setTaken(int row, bool taken)
{
    plat::GridStore &g = MSFlexGrid1->store();
    // Cell setters act on the grid's current cell, so the current row and column are saved and
    // restored around them.
    const int oldRow = g.row();
    const int oldCol = g.col();
    g.setRow(row);
    g.setCol(1);
    g.setCellPicture(taken ? Image1[0] : Image1[1]);
    g.setCellPictureAlignment(plat::align::CenterTop);
    // Taken rows get the button-face background, the others the window background.
    g.setCellBackColor(taken ? plat::vbcolor::SysButtonFace : plat::vbcolor::SysWindowBackground);
    g.setRow(oldRow);
    g.setCol(oldCol);
}

// One line per data row, in grid order. `Command4_Click` reads `spread.lines[r − 1]` for row r, so
// the count and order must match the grid.
std::vector<contracts::PlanLine> frm合同收款处理::planLines() const
{
    const plat::GridStore &g = MSFlexGrid1->store();
    std::vector<contracts::PlanLine> lines;
    for (int r = 1; r < g.rows(); ++r)
        lines.push_back({ g.textMatrix(r, 5), g.textMatrix(r, TakenCol), isTaken(r) });
    return lines;
}

void frm合同收款处理::sumIntoText1() { Text1->setText(money00(contracts::takenSum(planLines()))); }

void frm合同收款处理::hideEditor()
{
    text2->hide();
    // An `m_editRow` of −1 means no editor is open.
    m_editRow = -1;
}

void frm合同收款处理::MSFlexGrid1_Click()
{
    plat::GridStore &g = MSFlexGrid1->store();
    const int r = g.row();
    // Clicks on the header or outside the data rows do nothing.
    if (r < 1 || r >= g.rows())
        return;
    // A tick takes the row's whole balance and an untick clears its amount; 收款金额 is summed again
    // and any open editor closes.
    if (g.col() == 1) {
        const bool taken = !isTaken(r);
        setTaken(r, taken);
        g.setTextMatrix(r, TakenCol, taken ? g.textMatrix(r, 5) : QString());
        sumIntoText1();
        hideEditor();
        return;
    }
    g.setCol(1);
    if (!isTaken(r)) {
        // A row not taken opens nothing: an open editor stays with what was typed, for the row it was
        // opened for, and has the keys back, so Enter stores it there.
        if (m_editRow >= 0 && text2->isVisible())
            text2->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The editor is laid over the row's column 6 cell: the grid's position in the frame plus the
    // cell's rectangle, all in twips.
    const QRectF cell = MSFlexGrid1->cellRectTwips(r, TakenCol);
    text2->setText(g.textMatrix(r, TakenCol));
    place(text2, plat::TwipsPlacer::left(MSFlexGrid1) + cell.left(), plat::TwipsPlacer::top(MSFlexGrid1) + cell.top(),
        cell.width(), cell.height());
    m_editRow = r;
    text2->show();
    text2->raise();
    g.setCol(1);
    // The whole row is selected from column 1 to the last column while the editor is open.
    g.setColSel(g.cols() - 1);
    text2->setFocus();
    text2->selectAll();
}

// After a scroll the editor would sit over the wrong cell, so it closes.
void frm合同收款处理::MSFlexGrid1_Scroll() { hideEditor(); }

void frm合同收款处理::text2_Enter()
{
    if (m_editRow < 0 || !text2->isVisible())
        return;
    // An amount that `ReadAmountBox` rejects leaves the editor open with its text.
    if (!ReadAmountBox(text2))
        return;
    // The trimmed text is stored, so the comparison in `editorHoldsUnstoredAmount` sees the same
    // value.
    MSFlexGrid1->store().setTextMatrix(m_editRow, TakenCol, text2->text().trimmed());
    hideEditor();
    Command3->hide();
    sumIntoText1();
}

void frm合同收款处理::Command4_Click()
{
    hideEditor();
    // Only a positive amount is spread; a zero or unreadable one changes nothing.
    const std::optional<Money> amount = ReadAmountBox(Text1);
    if (!amount || *amount <= Money())
        return;
    // Each row receives its share text and tick. `spread.spread`, when set, replaces 收款金额 with the
    // amount actually spread.
    const contracts::SpreadResult spread = contracts::spreadAmount(planLines(), *amount);
    plat::GridStore &g = MSFlexGrid1->store();
    for (int r = 1; r < g.rows(); ++r) {
        const contracts::PlanLine &line = spread.lines[size_t(r - 1)];
        g.setTextMatrix(r, TakenCol, line.takenText);
        if (line.ticked != isTaken(r))
            setTaken(r, line.ticked);
    }
    if (spread.spread)
        Text1->setText(money00(*spread.spread));
}

// ---- recording ----

contracts::ReceiptRequest frm合同收款处理::readRequest() const
{
    contracts::ReceiptRequest r;
    r.contractName = m_contractName;
    r.amountText = Text1->text();
    r.paymentMethod = Combo1->text();
    r.accountName = Text9->text();
    r.accountCode = Text10->text();
    r.department = Text8->property("Tag").toString();
    // An empty handler is sent when no list entry is selected.
    r.handler = Combo4->listIndex() >= 0 ? Combo4->text() : QString();
    r.payer = Text5->text();
    r.bookItem = Combo5->text();
    r.invoiceNumber = text4->text();
    r.receiptDate = DTPicker1->value();
    r.budgetYear = plat::Clock::today().year();
    const plat::GridStore &g = MSFlexGrid1->store();
    for (int row = 1; row < g.rows(); ++row) {
        // Rows with no amount are left out, whether ticked or not. Each taken row carries its grid
        // row, its id from the last column, its stored balance (a null `QVariant` if the id is
        // unknown) and its amount text.
        if (g.textMatrix(row, TakenCol).isEmpty())
            continue;
        const qint64 id = g.textMatrix(row, g.cols() - 1).toLongLong();
        const auto stored = m_storedBalances.find(id);
        r.taken.push_back(
            { row, id, stored != m_storedBalances.end() ? stored->second : QVariant(), g.textMatrix(row, TakenCol) });
    }
    return r;
}

bool frm合同收款处理::editorHoldsUnstoredAmount()
{
    if (m_editRow < 0 || text2->isHidden())
        return false;
    // An editor still holding the stored text closes silently and does not block 确定.
    if (text2->text().trimmed() == MSFlexGrid1->store().textMatrix(m_editRow, TakenCol)) {
        hideEditor();
        return false;
    }
    // Stored now, it would also change 收款金额 unseen: the user confirms it first.
    plat::MsgBox::show(QStringLiteral("第%1行的本次收款金额尚未确认，请按回车确认").arg(m_editRow), plat::mb::OkOnly,
        QStringLiteral("提示"));
    text2->setFocus();
    return true;
}

void frm合同收款处理::Command1_Click()
{
    // A second press while one recording runs starts nothing.
    if (m_busy || !Command1->isEnabled())
        return;
    if (editorHoldsUnstoredAmount())
        return;
    // From the button's disabling to the recording's end the keys rest where they act on nothing, not on
    // the button Qt would move the focus on to; 确定 has the focus back at the end if it takes it.
    plat::FocusHold focus(this);
    focus.open();
    Command1->setEnabled(false);
    m_busy = true;
    // `m_busy` is raised only around the read. An unreadable amount puts the focus back on 收款金额
    // with its text selected; zero returns without a message.
    const std::optional<Money> amount = ReadAmountText(Text1->text());
    m_busy = false;
    if (!amount || amount->isZero()) {
        updateCommand1();
        focus.end();
        if (!amount) {
            Text1->setFocus();
            Text1->selectAll();
        }
        return;
    }
    contracts::ReceiptOutcome outcome;
    bool focusNumber = false;
    {
        // The guard spans the check and the recording; while it holds `m_busy`, `closeEvent` and
        // `reject` refuse to close.
        plat::RunGuard run(this, m_busy, { Frame1, Frame2, Frame3, Command1, Command2, Command3, Picture1 });
        hideEditor();
        // Read after the editor is hidden, from the grid as it stands.
        const contracts::ReceiptRequest request = readRequest();
        Label2->setText(QStringLiteral("正在审核信息完整性 … …"));
        // Lets the checking text paint before the check runs.
        plat::DoEvents();
        contracts::ContractReceiptRecording recording(db::DbConnection(), lockWait());
        try {
            // The check runs first; recording starts only if it passes.
            outcome = recording.check(request);
            if (outcome.ok()) {
                plat::PointerGuard pointer;
                Label2->setText(QStringLiteral("正在处理票据记录 … …"));
                plat::DoEvents();
                // Inside the transaction nothing but the status label may run.
                outcome = recording.record(request, [this](const QString &stage) {
                    Label2->setText(stage);
                    Label2->repaint();
                });
            }
        } catch (const plat::PlatformError &e) {
            // A `PlatformError` from either step becomes a database failure carrying its
            // description.
            outcome = { contracts::ReceiptFailure::Database, e.description(), plat::mb::OkOnly, QString() };
        }
        if (outcome.ok()) {
            // Every list entry equal to the recorded number is removed, walking backwards so that
            // removals do not shift the entries still to be checked.
            for (int i = List1->listCount() - 1; i >= 0; --i) {
                if (List1->list(i) == request.invoiceNumber)
                    List1->removeItem(i);
            }
            Label2->setText(QStringLiteral("处理完成"));
            // After a success, `updateCommand1` keeps 确定 disabled for the rest of this opening.
            m_closedForRecording = true;
        } else if (outcome.failure == contracts::ReceiptFailure::PlanChanged) {
            // The plan on screen is stale: only a new opening may record.
            m_closedForRecording = true;
        }
        // Stopped by the database, the recording has no stage left to show; a check's stop keeps
        // the checking text.
        if (isDatabaseStop(outcome.failure))
            Label2->clear();
        focusNumber = outcome.failure == contracts::ReceiptFailure::NoInvoiceNumber;
    }
    // Runs after the guard's scope has ended, so the button reflects the final flags.
    updateCommand1();
    focus.end();
    if (!outcome.ok())
        plat::MsgBox::show(outcome.text, outcome.style, outcome.title);
    if (focusNumber)
        text4->setFocus();
    if (outcome.ok())
        plat::DoEvents();
}

// ---- history, printing, closing ----

void frm合同收款处理::Command3_Click()
{
    // The history is read again on every click, and the grid is cut back to its header first.
    const std::vector<contracts::ReceiptHistoryRow> history = contracts::readReceiptHistory(m_contractNumber);
    plat::GridStore &g = MSFlexGrid2->store();
    g.setRows(1);
    const plat::FontMeasurer measure(font());
    Money total;
    for (const contracts::ReceiptHistoryRow &h : history) {
        const int r = g.rows();
        g.setRows(r + 1);
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, 1, h.dateText);
        g.setTextMatrix(r, 2, money00(h.amount));
        g.setTextMatrix(r, 3, h.book);
        g.setTextMatrix(r, 4, h.invoiceNumber);
        total += h.amount;
        // Every history column is widened to fit its text and is never narrowed.
        for (int c = 0; c < g.cols(); ++c) {
            const int width = int(measure.textWidth(g.textMatrix(r, c)) + 90);
            if (width > g.colWidth(c))
                g.setColWidth(c, width);
        }
    }
    for (int c : { 1, 3, 4 })
        g.setColAlignment(c, plat::align::LeftBottom);
    Label1_15->setText(QStringLiteral("合计收入： ") + money00(total));
    Picture1->show();
    Picture1->raise();
    MSFlexGrid2->setFocus();
}

void frm合同收款处理::Command6_Click() { Picture1->hide(); }

void frm合同收款处理::Command7_Click()
{
    const QString subtitle = QStringLiteral("合同编号") + m_contractNumber + QStringLiteral(" 截至日期")
        + plat::Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    const QString title = QStringLiteral("合同收款清单");
    // The window's scale mode: twips.
    constexpr int ScaleTwips = 1;
    // With a chooser set, printing happens only if it returns a surface; an empty result prints
    // nothing.
    if (printerChooser()) {
        if (const std::shared_ptr<plat::PrinterSurface> printer = printerChooser()(this))
            PrintGrid(*printer, MSFlexGrid2->store(), ScaleTwips, title, subtitle, true, 0);
        return;
    }
    PrintGrid(this, MSFlexGrid2->store(), ScaleTwips, title, subtitle, true, 0);
}

// Goes through `closeEvent`, which refuses while a recording runs.
void frm合同收款处理::Command2_Click() { close(); }

void frm合同收款处理::closeEvent(QCloseEvent *event)
{
    // The recording runs to its end first.
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frm合同收款处理::reject()
{
    // Escape reaches `reject`, which is refused too while recording.
    if (m_busy)
        return;
    QDialog::reject();
}

void frm合同收款处理::Command5_Click()
{
    AccountChooser chooser(this);
    // The chooser is filtered by the selected nature and category, or by nothing where none is
    // selected.
    chooser.list(
        Combo2->listIndex() >= 0 ? Combo2->text() : QString(), Combo3->listIndex() >= 0 ? Combo3->text() : QString());
    // A cancelled chooser or an empty code leaves the account as it was.
    if (plat::Modal::exec(chooser) != QDialog::Accepted || chooser.chosenCode().isEmpty())
        return;
    Text10->setText(chooser.chosenCode());
    Text9->setText(chooser.chosenName());
    // A newly chosen account fills nature, category and name and shows the budget warnings again.
    loadAccountDetails(true);
}
