/*
 * Writes the employee categories and the personnel value lists. It also writes one contract per
 * entry of the contract table, plus one for each employee past context.namedEmployees. The write
 * lambda turns a Kind into an end date, a start, submission and flow dates and an approval value,
 * all relative to context.today, and numbers each contract in call order. Extra employees also get
 * a category by an UPDATE of 员工档案, which changes nothing unless their rows were already written.
 */
#include "PersonnelArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

#include <iterator>
#include <utility>
#include <vector>

namespace demodb {

namespace {

    // The state of an employee's contract on the demo day.
    enum class Kind
    {
        EndingSoon, // approved, ends within 30 days
        Running, // approved, ends later
        InApproval, // submitted, flow not ended
        Refused, // submitted, flow ended, not approved
        NotSubmitted,
        Expired, // ended, never terminated
        NoEnd, // no 合同终止日期
        NoNumber, // no 合同编号
        NullApproval, // submitted, flow ended, 通过 NULL
    };

    struct Contract
    {
        const char *employee;
        Kind kind;
        bool terminated = false; // 合同中止日期 set: never listed
    };

    const Contract contracts[] = {
        { "1001", Kind::EndingSoon },
        { "1002", Kind::Running },
        { "1003", Kind::Running },
        { "1003", Kind::Expired, true }, // the earlier contract, terminated
        { "1004", Kind::Running },
        { "1005", Kind::Running }, // two current contracts
        { "1005", Kind::NotSubmitted },
        { "1006", Kind::Running },
        { "1007", Kind::InApproval },
        { "1008", Kind::Running },
        { "1009", Kind::EndingSoon },
        { "1010", Kind::Refused },
        { "1011", Kind::Running },
        { "1012", Kind::NotSubmitted },
        { "1013", Kind::Expired },
        { "1016", Kind::Running },
        { "901", Kind::InApproval },
        { "10017", Kind::Running },
        { "1018", Kind::Expired, true },
        { "1020", Kind::NoEnd },
        { "1021", Kind::NoNumber },
        { "1022", Kind::Running },
        { "1023", Kind::NullApproval },
        { "1024", Kind::Running },
        { "1025", Kind::EndingSoon },
        { "1026", Kind::Running },
        { "1027", Kind::InApproval },
        { "1028", Kind::Running },
        { "1029", Kind::Running },
        { "1030", Kind::NotSubmitted },
        { "1031", Kind::Running },
        { "1032", Kind::InApproval },
        { "1033", Kind::Expired },
        { "1035", Kind::Running, true },
        { "1036", Kind::Expired },
    };

    // Every value the employees use, "无" in each list, one value entered twice.
    const std::pair<const char *, std::vector<const char *>> valueLists[] = {
        { "学历", { "本科", "硕士", "大专", "中专", "无", "本科" } },
        { "职称", { "工程师", "无" } },
        { "技术能级", { "中级工", "无" } },
        { "工种", { "电工", "水暖工", "绿化工", "保洁员", "保安员", "无" } },
        { "政治面貌", { "中共党员", "群众", "无" } },
    };

} // namespace

QStringList PersonnelArea::tables() const
{
    return { QStringLiteral("员工类别"), QStringLiteral("员工合同信息"), QStringLiteral("编辑列表信息") };
}

void PersonnelArea::fill(DemoContext &context, DemoWriter &writer) const
{
    const QDate &today = context.today;
    DemoInsert &categories = writer.into(QStringLiteral("员工类别"), { "类别名称", "人事部门修改" });
    categories.row({ "正式员工", 0 });
    categories.row({ "合同制员工", 1 });
    categories.row({ "临时工", 1 });
    categories.row({ "返聘人员", 0 });

    DemoInsert &rows = writer.into(QStringLiteral("员工合同信息"),
        { "合同编号", "员工编号", "合同起始日期", "合同终止日期", "提交日期", "通过", "流转结束日期", "合同中止日期" });
    SplitMix64 random = context.random(name());
    // serial counts every write, including NoNumber contracts, so the written numbers skip where a
    // contract has none.
    int serial = 0;
    auto write = [&](const QString &employee, Kind kind, bool terminated) {
        ++serial;
        // "LD", then today's year, then the serial padded to three digits: serial 7 ends in 007.
        const QString number = QStringLiteral("LD%1%2").arg(today.year()).arg(serial, 3, 10, QLatin1Char('0'));
        QDate end;
        // The end date sets the state. EndingSoon ends 1 to 30 days ahead, Expired up to 400 days
        // back, NoEnd has none, and every other kind ends 60 to 900 days ahead.
        switch (kind) {
        case Kind::EndingSoon:
            end = today.addDays(random.between(1, 30));
            break;
        case Kind::Expired:
            end = today.addDays(-random.between(0, 400));
            break;
        case Kind::NoEnd:
            break;
        default:
            end = today.addDays(random.between(60, 900));
            break;
        }
        // A contract runs two years up to its end; without an end it starts two years before
        // today.
        const QDate start = (end.isValid() ? end : today).addYears(-2);
        // Submission lies 5 to 20 days before the start and the flow ends 1 to 4 days after it.
        // These draws happen even for the kinds that null the values below.
        const QDate submitted = start.addDays(-random.between(5, 20));
        const QDate flowEnded = submitted.addDays(random.between(1, 4));
        QVariant submittedValue = isoDate(submitted);
        QVariant approved = 1;
        QVariant flowEndedValue = isoDate(flowEnded);
        switch (kind) {
        case Kind::InApproval:
            approved = 0;
            flowEndedValue = QVariant();
            break;
        case Kind::Refused:
            approved = 0;
            break;
        case Kind::NotSubmitted:
            submittedValue = QVariant();
            approved = QVariant();
            flowEndedValue = QVariant();
            break;
        case Kind::NullApproval:
            approved = QVariant();
            break;
        default:
            break;
        }
        // The stop date is drawn only for terminated contracts: 1 to 60 days before the end, or 10
        // days before today when there is no end.
        const QVariant stopped = terminated
            ? QVariant(isoDate(end.isValid() ? end.addDays(-random.between(1, 60)) : today.addDays(-10)))
            : QVariant();
        // NoNumber keeps its serial but writes a null number.
        rows.row({ kind == Kind::NoNumber ? QVariant() : QVariant(number), employee, isoDate(start),
            end.isValid() ? QVariant(isoDate(end)) : QVariant(), submittedValue, approved, flowEndedValue, stopped });
    };
    for (const Contract &contract : contracts)
        write(QString::fromUtf8(contract.employee), contract.kind, contract.terminated);

    // The employees later areas add (--staff): a category each and a current contract, mostly running.
    const char *const staffCategories[] = { "正式员工", "合同制员工", "临时工", "返聘人员" };
    // Running fills five of the ten entries; every other kind fills one.
    const Kind staffKinds[] = { Kind::Running, Kind::Running, Kind::Running, Kind::Running, Kind::Running,
        Kind::EndingSoon, Kind::InApproval, Kind::Refused, Kind::NotSubmitted, Kind::Expired };
    // Employees from namedEmployees on are those appended after the named ones; with none, the
    // loop writes nothing.
    for (size_t i = context.namedEmployees; i < context.employees.size(); ++i) {
        const QString &number = context.employees[i].number;
        // The category is set on the existing employee row rather than inserted. Its draw comes
        // before the contract's draws.
        writer.exec(
            QStringLiteral("UPDATE 员工档案 SET 员工类别 = '%1' WHERE 工号 = '%2'")
                .arg(QString::fromUtf8(staffCategories[random.below(int(std::size(staffCategories)))]), number));
        write(number, staffKinds[random.below(int(std::size(staffKinds)))], false);
    }

    // One row per value under its list name, in list order, the duplicate included.
    DemoInsert &lists = writer.into(QStringLiteral("编辑列表信息"), { "Index_Text", "NewAdd_Text" });
    for (const auto &[index, values] : valueLists) {
        for (const char *value : values)
            lists.row({ index, value });
    }
}

} // namespace demodb
