#include "ContractsArea.h"

#include <iterator>
#include <vector>

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoError.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {

    // An instalment: days from today to its due date, whether it is still open, and for a settled
    // receipt instalment the form of book FP0104A it was received on.
    struct Instalment
    {
        int due;
        bool open;
        int form = 0;
    };

    // One register contract. Dates are days from today; an end or stop of 0 is none.
    struct Register
    {
        const char *type; // 02 service (receipt), 03 purchase, 04 works (payment)
        const char *department;
        const char *status;
        const char *name;
        const char *counterparty;
        int effective;
        int end;
        int stopped;
        std::vector<Instalment> plan;
    };

    // Each status and each listing of the register has contracts; the plans hold overdue, near and
    // later instalments, open and settled.
    const Register registers[] = {
        { "03", "0104", "履行中", "办公设备采购合同", "梧汀办公设备有限公司", -400, -20, 0,
            { { -10, true }, { -70, false } } },
        { "02", "0104", "履行中", "中央空调维保服务合同", "蔚朔机电工程有限公司", -335, 30, 0,
            { { 20, true }, { -30, false, 5 } } },
        { "04", "0104", "履行中", "地下车库改造工程合同", "峤岭建筑工程公司", -150, 45, 0,
            { { 50, true }, { 120, true } } },
        { "03", "0104", "履行中", "办公设备采购续约合同", "梧汀办公设备有限公司", -19, 400, 0, { { 90, true } } },
        { "02", "0104", "履行中", "会议场地租用服务合同", "汀羽会展服务公司", -160, 200, 0,
            { { -5, true }, { 150, true } } },
        { "02", "0101", "履行中", "行政文印服务合同", "新禾文印中心", -60, 300, 0, { { 40, true } } },
        { "03", "02", "履行中", "保洁用品采购合同", "沅素清洁用品公司", -300, 50, 0, { { 10, true }, { -40, false } } },
        { "04", "", "履行中", "外墙清洗工程合同", "高空作业服务公司", -90, 250, 0, {} },
        { "02", "0104", "签约中", "物业咨询服务合同", "衡朗管理咨询公司", 20, 385, 0, {} },
        { "03", "0104", "审批通过", "电梯配件采购合同", "岚江电梯配件公司", 15, 380, 0, {} },
        { "04", "0101", "签约完成", "大堂装修工程合同", "缃蔚装饰工程公司", 10, 190, 0, {} },
        { "02", "0104", "履行完成", "年度审计服务合同", "砚衡会计师事务所", -120, -10, 0, { { -20, false, 6 } } },
        { "03", "0104", "中止", "绿化苗木采购合同", "蘅圃园林公司", -240, 125, -40, { { -60, false } } },
        { "02", "0104", "已中止", "网络维护服务合同", "汇拓信息服务公司", -60, 305, -15, {} },
        { "04", "02", "已中止", "管道更换工程合同", "澹砌管道工程公司", -90, 275, -25, {} },
        { "03", "0101", "履行完成", "办公家具采购合同", "棠栖家具有限公司", -180, -60, 0, { { -90, false } } },
    };

    const char *const signers[] = { "刘洋", "王敏", "陈静" };
    const char *const banks[] = { "沁澜商业银行上海分行", "栖川储蓄银行浦东支行", "澄岫银行徐汇支行" };
    const char *const extraDepartments[] = { "0104", "0101", "0102", "02", "03", "04" };
    const char *const extraStatuses[]
        = { "履行中", "履行中", "履行中", "履行中", "签约中", "审批通过", "签约完成", "履行完成", "中止", "已中止" };

} // namespace

QStringList ContractsArea::tables() const
{
    return { QStringLiteral("合同付款计划表"), QStringLiteral("合同收款计划表"), QStringLiteral("合同收款记录"),
        QStringLiteral("财务科目"), QStringLiteral("预算计划"), QStringLiteral("预算详细"), QStringLiteral("合同付款记录"),
        QStringLiteral("合同履行计划表") };
}

void ContractsArea::fill(DemoContext &context, DemoWriter &writer) const
{
    SplitMix64 random = context.random(name());
    const QDate &today = context.today;

    DemoInsert &contracts = writer.into(QStringLiteral("合同信息"),
        { "ID", "合同编号", "合同名称", "合同类型", "对应部门", "合同金额", "对方单位", "对方开户行", "对方帐号",
            "合同签订日期", "合同生效日期", "合同期限", "合同终止日期", "合同中止日期", "合同状态", "签约人",
            "对方签约人", "对应续约合同编号", "提交日期", "流转结束日期", "流转通过" });
    DemoInsert &payments
        = writer.into(QStringLiteral("合同付款计划表"), { "ID", "合同编号", "付款日期", "付款金额", "余额" });
    DemoInsert &receipts
        = writer.into(QStringLiteral("合同收款计划表"), { "ID", "合同编号", "收款日期", "收款金额", "余额" });
    // Payments of plan instalments; an instalment's balance is what its valid payments leave open.
    DemoInsert &paid = writer.into(QStringLiteral("合同付款记录"),
        { "ID", "合同付款计划ID", "付款日期", "付款金额", "作废", "凭证编号", "支付确认单编号" });
    int paidId = 1;
    auto pay = [&](int planId, int day, qint64 amount, int voided, bool confirmed) {
        paid.row({ paidId, planId, isoDate(today.addDays(day)), money(amount), voided,
            QStringLiteral("BX%1%2").arg(today.year()).arg(paidId, 5, 10, QLatin1Char('0')),
            confirmed ? QVariant(QStringLiteral("ZF%1%2").arg(today.year()).arg(paidId, 5, 10, QLatin1Char('0')))
                      : QVariant() });
        ++paidId;
    };

    // Receipts of settled receipt instalments: the plan row, the day, the amount in cents, the form of
    // FP0104A, the payer and the contract's name. Written after the receivables below, which keep the
    // first receipt ids.
    struct Settled
    {
        int planId;
        int day;
        qint64 amount;
        int form;
        QString payer;
        QString name;
    };
    std::vector<Settled> settledReceipts;

    int id = context.leases.empty() ? 1 : context.leases.back().id + 1;
    int paymentId = 1;
    int receiptId = 1;
    int sequence = 1;
    auto numberOf = [&](int n) { return QStringLiteral("HT%1%2").arg(today.year()).arg(n, 4, 10, QLatin1Char('0')); };
    auto addContract = [&](const QString &type, const QString &department, const QString &status, const QString &name,
                           const QString &counterparty, int effective, int end, int stopped, const QVariant &renewal) {
        const QDate effectiveDay = today.addDays(effective);
        const QDate endDay = today.addDays(end);
        const int months = qMax(1, (end - effective + 15) / 30);
        const qint64 amount = qint64(random.between(20, 2000)) * 100000;
        contracts.row({ id, numberOf(sequence), name, type, department, money(amount), counterparty,
            QString::fromUtf8(banks[random.below(3)]), QStringLiteral("6222%1").arg(random.between(10000000, 99999999)),
            isoDate(effectiveDay.addDays(-7)), isoDate(effectiveDay), months, isoDate(endDay),
            stopped ? QVariant(isoDate(today.addDays(stopped))) : QVariant(), status,
            QString::fromUtf8(signers[random.below(3)]), counterparty.left(2) + QStringLiteral("代表"), renewal,
            isoDate(effectiveDay.addDays(-20)), isoDate(effectiveDay.addDays(-10)), 1 });
        ++id;
        ++sequence;
        return amount;
    };

    // The first contract is renewed by the fourth.
    for (const Register &r : registers) {
        const QVariant renewal = &r == &registers[0] ? QVariant(numberOf(4)) : QVariant();
        const QString number = numberOf(sequence);
        const qint64 amount
            = addContract(QString::fromUtf8(r.type), QString::fromUtf8(r.department), QString::fromUtf8(r.status),
                QString::fromUtf8(r.name), QString::fromUtf8(r.counterparty), r.effective, r.end, r.stopped, renewal);
        const bool receivable = qstrcmp(r.type, "02") == 0;
        for (const Instalment &instalment : r.plan) {
            const qint64 share = amount / qint64(qMax<size_t>(2, r.plan.size()));
            const QVariant open = instalment.open ? money(share) : money(0);
            if (receivable) {
                // A settled instalment was received in full a few days before it fell due.
                if (!instalment.open) {
                    if (instalment.form == 0)
                        throw DemoError(QStringLiteral("settled receipt instalment of %1 without a form").arg(number));
                    settledReceipts.push_back({ receiptId, instalment.due - 3, share, instalment.form,
                        QString::fromUtf8(r.counterparty), QString::fromUtf8(r.name) });
                }
                receipts.row({ receiptId++, number, isoDate(today.addDays(instalment.due)), money(share), open });
            } else {
                payments.row({ paymentId, number, isoDate(today.addDays(instalment.due)), money(share), open });
                // A settled instalment was paid in full a few days before it fell due.
                if (!instalment.open)
                    pay(paymentId, instalment.due - 3, share, 0, true);
                ++paymentId;
            }
        }
    }

    // A running lease with a rent instalment due within 60 days: only the whole company's
    // receivables list it.
    for (const DemoContext::Lease &lease : context.leases) {
        if (!lease.stopped.isValid() && lease.start <= today && lease.end >= today.addDays(60)) {
            receipts.row(
                { receiptId++, lease.number, isoDate(today.addDays(25)), money(lease.rent), money(lease.rent) });
            break;
        }
    }

    // Receipt recording: a service contract of 0104 with every kind of instalment, and one whose
    // balances 100, 0, 50, 80 show the spreading. Every settled receipt instalment was received on an
    // invoice form of book FP0104A, which the receipt-forms area issues with its line.
    DemoInsert &received = writer.into(QStringLiteral("合同收款记录"),
        { "ID", "合同收款计划ID", "收款日期", "收款金额", "票据编号", "入库单编号", "科目代号", "备注" });
    int receivedId = 1;
    auto receive = [&](int planId, int day, qint64 amount, int form, const QString &payer, const QString &name) {
        const QString book = QStringLiteral("FP0104A");
        const QString account = QStringLiteral("5102");
        received.row({ receivedId++, planId, isoDate(today.addDays(day)), money(amount),
            QStringLiteral("%1").arg(form, 7, 10, QLatin1Char('0')), book, account, QVariant() });
        context.contractReceipts.push_back({ book, form, today.addDays(day), payer, amount, QStringLiteral("服务收入"),
            name + QStringLiteral("合同款"), account });
    };
    struct Planned
    {
        int due;
        qint64 amount; // cents
        qint64 balance; // cents; -1 = NULL
        int receivedOn; // days from today of its receipt; 0 = none
        int form; // of FP0104A; 0 = none
    };
    auto addReceivable = [&](const QString &name, const QString &counterparty, std::initializer_list<Planned> plan) {
        const QString number = numberOf(sequence);
        addContract(QStringLiteral("02"), QStringLiteral("0104"), QStringLiteral("履行中"), name, counterparty, -200,
            300, 0, QVariant());
        for (const Planned &p : plan) {
            const int planId = receiptId++;
            receipts.row({ planId, number, isoDate(today.addDays(p.due)), money(p.amount),
                p.balance < 0 ? QVariant() : money(p.balance) });
            if (p.receivedOn)
                receive(planId, p.receivedOn, p.amount - qMax<qint64>(0, p.balance), p.form, counterparty, name);
        }
    };
    addReceivable(QStringLiteral("物业顾问服务合同"), QStringLiteral("霁禾置业有限公司"),
        { { -40, 10000, 10000, 0, 0 }, { -10, 5000, 5000, 0, 0 }, { 0, 1000, 1000, 0, 0 }, { 0, 2000, 0, -3, 1 },
            { 30, 20000, 20000, 0, 0 }, { -70, 30000, 0, -65, 2 }, { -100, 8000, -1, 0, 0 } });
    addReceivable(QStringLiteral("停车场管理服务合同"), QStringLiteral("霁禾置业有限公司"),
        { { -90, 10000, 10000, 0, 0 }, { -60, 6000, 0, -55, 3 }, { -30, 5000, 5000, 0, 0 }, { -5, 8000, 8000, 0, 0 } });
    for (const Settled &s : settledReceipts)
        receive(s.planId, s.day, s.amount, s.form, s.payer, s.name);

    // The accounts the contract types name and a few more, one nature each; the approved budget of
    // 0104 for this year has a clean line for 5102 and two lines the recording refuses.
    DemoInsert &accounts = writer.into(QStringLiteral("财务科目"),
        { "科目代号", "科目名称", "预算", "非预算", "冲成本", "向公司借款", "其他", "支出项", "科目属性", "费用类别" });
    accounts.row({ "5101", "租赁收入", 0, 1, 0, 0, 0, 0, "收入", "管理费用" });
    accounts.row({ "5102", "服务收入", 0, 1, 0, 0, 0, 0, "收入", "管理费用" });
    accounts.row({ "5103", "代收水电费", 0, 0, 0, 0, 1, 0, "收入", "代收代付" });
    accounts.row({ "5201", "物业管理费收入", 1, 0, 0, 0, 0, 0, "收入", "管理费用" });
    accounts.row({ "5202", "停车费收入", 0, 0, 1, 0, 0, 0, "收入", "其他" });
    accounts.row({ "5301", "员工借款归还", 0, 0, 0, 1, 0, 0, "收入", "人事费用" });
    accounts.row({ "6601", "采购支出", 1, 0, 0, 0, 0, 1, "支出", "物资费用" });
    accounts.row({ "6602", "工程支出", 1, 0, 0, 0, 0, 1, "支出", "物资费用" });
    const QString budget = QStringLiteral("YS%1-0104").arg(today.year());
    writer.into(QStringLiteral("预算计划"), { "计划编号", "部门代号", "年度", "审核通过", "审核完成日期" })
        .row({ budget, "0104", QString::number(today.year()), 1, isoDate(QDate(today.year(), 1, 1)) });
    DemoInsert &lines = writer.into(QStringLiteral("预算详细"), { "计划编号", "科目代码", "公式", "数据代号" });
    lines.row({ budget, "5102", QVariant(), QVariant() });
    lines.row({ budget, "5201", "A01+A02", QVariant() });
    lines.row({ budget, "5202", QVariant(), "TC01" });
    // Payments and fulfilment plans for the payment view, the plan statistics and the fulfilment plan:
    // instalments paid by valid, voided, confirmed and unconfirmed payments, one without payments, a
    // contract paid beyond its amount, a payment and a receipt contract with nothing paid or received,
    // and instalments of the contract department due today and within 30 days.
    auto plan = [&](const QString &number, int due, qint64 amount, qint64 open) {
        payments.row({ paymentId, number, isoDate(today.addDays(due)), money(amount), money(open) });
        return paymentId++;
    };

    const QString supplies = numberOf(sequence);
    const qint64 suppliesAmount = addContract(QStringLiteral("03"), QStringLiteral("0104"), QStringLiteral("履行中"),
        QStringLiteral("办公耗材年度采购合同"), QStringLiteral("梧汀办公设备有限公司"), -200, 165, 0, QVariant());
    const qint64 quarter = suppliesAmount / 4;
    const int settled = plan(supplies, -90, quarter, 0);
    pay(settled, -88, quarter / 2, 0, true);
    pay(settled, -85, quarter - quarter / 2, 0, false);
    const int partly = plan(supplies, -30, quarter, quarter / 2);
    pay(partly, -29, quarter, 1, true); // voided, confirmed before it was
    pay(partly, -27, quarter / 2, 0, false);
    pay(partly, -26, quarter / 2 + random.between(1, 9) * 100, 1, false); // voided, never confirmed
    plan(supplies, 0, quarter, quarter);
    plan(supplies, 20, suppliesAmount - 3 * quarter, suppliesAmount - 3 * quarter);

    const QString repairs = numberOf(sequence);
    const qint64 repairsAmount = addContract(QStringLiteral("04"), QStringLiteral("0104"), QStringLiteral("履行中"),
        QStringLiteral("消防设施维修工程合同"), QStringLiteral("澈川消防工程公司"), -120, 60, 0, QVariant());
    const int firstRepair = plan(repairs, -60, repairsAmount / 2, 0);
    pay(firstRepair, -58, repairsAmount / 2, 0, true);
    const int secondRepair = plan(repairs, -10, repairsAmount - repairsAmount / 2, 0);
    pay(secondRepair, -9, repairsAmount - repairsAmount / 2, 0, true);
    pay(secondRepair, -5, repairsAmount / 10, 0, false); // beyond the contract's amount

    const QString cameras = numberOf(sequence);
    const qint64 camerasAmount = addContract(QStringLiteral("03"), QStringLiteral("0104"), QStringLiteral("履行中"),
        QStringLiteral("监控设备采购合同"), QStringLiteral("视安电子科技公司"), -40, 300, 0, QVariant());
    plan(cameras, 10, camerasAmount / 2, camerasAmount / 2);
    plan(cameras, 15, camerasAmount - camerasAmount / 2, camerasAmount - camerasAmount / 2);

    const QString parking = numberOf(sequence);
    const qint64 parkingAmount = addContract(QStringLiteral("02"), QStringLiteral("0104"), QStringLiteral("履行中"),
        QStringLiteral("停车场管理服务合同"), QStringLiteral("泊然停车管理公司"), -100, 265, 0, QVariant());
    for (int due : { 0, 25 })
        receipts.row({ receiptId++, parking, isoDate(today.addDays(due)), money(parkingAmount / 2),
            money(parkingAmount / 2) });

    struct Node
    {
        const char *stage;
        const char *requirement;
        int deadline;
        const char *done; // nullptr: not yet inspected
        const char *inspector;
    };
    DemoInsert &fulfilment = writer.into(QStringLiteral("合同履行计划表"),
        { "id", "合同编号", "阶段", "要求", "时间节点", "完成情况", "检查人", "检查日期" });
    int nodeId = 1;
    auto nodes = [&](const QString &number, std::initializer_list<Node> list) {
        for (const Node &n : list)
            fulfilment.row({ nodeId++, number, QString::fromUtf8(n.stage), QString::fromUtf8(n.requirement),
                isoDate(today.addDays(n.deadline)), n.done ? QVariant(QString::fromUtf8(n.done)) : QVariant(),
                QString::fromUtf8(n.inspector),
                n.done ? QVariant(isoDate(today.addDays(qMin(n.deadline + 3, 0)))) : QVariant() });
    };
    nodes(supplies,
        { { "签约", "签订采购合同并备案", -200, "已完成", "刘洋" },
            { "供货", "第一批耗材到货\n第二批耗材到货\n清点入库并签收", -90, "已完成", "王敏" },
            { "付款", "按季度支付货款", -30, "部分完成", "陈静" }, { "验收", "年度质量验收", 20, nullptr, "刘洋" },
            { "结算", "年度结算", 165, nullptr, "王敏" } });
    nodes(repairs,
        { { "开工", "施工方案审批", -120, "已完成", "刘洋" }, { "施工", "消防管网检修", -60, "已完成", "陈静" },
            { "验收", "消防验收合格", 30, nullptr, "王敏" } });
    nodes(numberOf(1),
        { { "签约", "签订合同", -400, "已完成", "王敏" }, { "到货", "设备到货安装", -200, "已完成", "刘洋" },
            { "验收", "设备验收", -30, "未完成", "陈静" } });

    // Extra contracts for measuring the register on a large company.
    for (int i = 0; i < context.options().contracts; ++i) {
        const int effective = -random.between(0, 1500);
        const int end = effective + random.between(90, 1500);
        const char *status = extraStatuses[random.below(int(std::size(extraStatuses)))];
        const bool stops = qstrcmp(status, "中止") == 0 || qstrcmp(status, "已中止") == 0;
        addContract(QStringLiteral("0%1").arg(random.between(2, 4)),
            QString::fromUtf8(extraDepartments[random.below(int(std::size(extraDepartments)))]),
            QString::fromUtf8(status), QStringLiteral("批量合同%1").arg(i + 1),
            QStringLiteral("供应商%1").arg(random.between(1, 500)), effective, end,
            stops ? qMin(effective + 30, -1) : 0, QVariant());
    }
}

} // namespace demodb
