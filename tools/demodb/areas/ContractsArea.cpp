#include "ContractsArea.h"

#include <iterator>
#include <vector>

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {

    // An instalment: days from today to its due date, and whether it is still open.
    struct Instalment
    {
        int due;
        bool open;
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
        { "03", "0104", "履行中", "办公设备采购合同", "华信办公设备有限公司", -400, -20, 0,
            { { -10, true }, { -70, false } } },
        { "02", "0104", "履行中", "中央空调维保服务合同", "凯达机电工程有限公司", -335, 30, 0,
            { { 20, true }, { -30, false } } },
        { "04", "0104", "履行中", "地下车库改造工程合同", "宏建建筑工程公司", -150, 45, 0,
            { { 50, true }, { 120, true } } },
        { "03", "0104", "履行中", "办公设备采购续约合同", "华信办公设备有限公司", -19, 400, 0, { { 90, true } } },
        { "02", "0104", "履行中", "会议场地租用服务合同", "星河会展服务公司", -160, 200, 0,
            { { -5, true }, { 150, true } } },
        { "02", "0101", "履行中", "行政文印服务合同", "新华文印中心", -60, 300, 0, { { 40, true } } },
        { "03", "02", "履行中", "保洁用品采购合同", "洁美清洁用品公司", -300, 50, 0, { { 10, true }, { -40, false } } },
        { "04", "", "履行中", "外墙清洗工程合同", "高空作业服务公司", -90, 250, 0, {} },
        { "02", "0104", "签约中", "物业咨询服务合同", "安信管理咨询公司", 20, 385, 0, {} },
        { "03", "0104", "审批通过", "电梯配件采购合同", "迅达电梯配件公司", 15, 380, 0, {} },
        { "04", "0101", "签约完成", "大堂装修工程合同", "金艺装饰工程公司", 10, 190, 0, {} },
        { "02", "0104", "履行完成", "年度审计服务合同", "正信会计师事务所", -120, -10, 0, { { -20, false } } },
        { "03", "0104", "中止", "绿化苗木采购合同", "春华园林公司", -240, 125, -40, { { -60, false } } },
        { "02", "0104", "已中止", "网络维护服务合同", "联通信息服务公司", -60, 305, -15, {} },
        { "04", "02", "已中止", "管道更换工程合同", "建安管道工程公司", -90, 275, -25, {} },
        { "03", "0101", "履行完成", "办公家具采购合同", "美居家具有限公司", -180, -60, 0, { { -90, false } } },
    };

    const char *const signers[] = { "刘洋", "王敏", "陈静" };
    const char *const banks[] = { "中国工商银行上海分行", "中国建设银行浦东支行", "招商银行徐汇支行" };
    const char *const extraDepartments[] = { "0104", "0101", "0102", "02", "03", "04" };
    const char *const extraStatuses[]
        = { "履行中", "履行中", "履行中", "履行中", "签约中", "审批通过", "签约完成", "履行完成", "中止", "已中止" };

} // namespace

QStringList ContractsArea::tables() const
{
    return { QStringLiteral("合同付款计划表"), QStringLiteral("合同收款计划表") };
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
            if (receivable)
                receipts.row({ receiptId++, number, isoDate(today.addDays(instalment.due)), money(share), open });
            else
                payments.row({ paymentId++, number, isoDate(today.addDays(instalment.due)), money(share), open });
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
