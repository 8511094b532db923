#include "PermissionsArea.h"

#include <vector>

#include "DemoContext.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {

    // The program the rows apply to: the executable's base name.
    const char program[] = "Orvandel";

    // Menu entries of the report windows, named after the windows they open.
    struct Group
    {
        const char *id;
        std::vector<const char *> entries;
    };

    const Group groups[] = {
        { "01",
            { "Frm小区收缴率", "Frm小区收缴率比较", "Frm小区旧欠收缴率比较", "Frm小区收缴率同期比较",
                "Frm小区纵向收缴率比较" } },
        { "02",
            { "Frm商用物业收缴率横向比", "Frm商用物业收缴率纵向比", "frm综合月报表B", "frm收款日报表",
                "frm租金收缴情况", "frm房源一览表", "Frm客户信息一览表" } },
        { "03", { "frm合同管理", "frm合同收款处理", "frm合同收付款统计", "frm合同履行计划" } },
        { "04", { "frm工资汇总表", "frm工资明细统计", "frm工资项目按年月统计" } },
        { "05", { "frm员工档案", "frm人事统计信息" } },
    };

} // namespace

QStringList PermissionsArea::tables() const
{
    return { QStringLiteral("岗位权限设置"), QStringLiteral("GroupPrivilege"), QStringLiteral("专项审核权限表") };
}

void PermissionsArea::fill(DemoContext &, DemoWriter &writer) const
{
    DemoInsert &privileges
        = writer.into(QStringLiteral("GroupPrivilege"), { "GroupID", "FormName", "Popedom", "Memo" });
    for (const Group &group : groups) {
        // The report menu itself is an entry too: a group that opens a report opens the menu.
        privileges.row({ group.id, "物业管理报表", 1, program });
        for (const char *entry : group.entries)
            privileges.row({ group.id, entry, 1, program });
    }
    // Group 09 forbids: frm租金收缴情况 stays enabled through group 02's allowing row, while
    // frm合同付款处理 has only the forbidding row.
    privileges.row({ "09", "frm租金收缴情况", 0, program });
    privileges.row({ "09", "frm合同付款处理", 0, program });
    // Rows of another program of the family never apply here.
    privileges.row({ "01", "Frm小区收缴率", 0, "Tavenmark" });

    DemoInsert &grants = writer.into(QStringLiteral("岗位权限设置"), { "ID", "组代号", "岗位代号", "授权" });
    struct Grant
    {
        const char *group;
        const char *post;
        int granted;
    };
    const Grant rows[] = {
        { "01", "G09", 1 },
        { "02", "G09", 1 },
        { "04", "G09", 1 },
        { "09", "G09", 1 },
        { "03", "G09", 0 }, // not granted: ignored
        { "02", "G11", 1 },
        { "01", "G07", 1 },
        { "05", "G02", 1 },
        { "03", "G05", 1 },
        { "01", "G14", 1 },
        { "04", "G14", 1 },
        { "04", "G04", 1 },
        { "05", "G18", 1 },
        { "05", "G13", 1 }, // 1016 opens the roster without the personnel right
    };
    int id = 1;
    for (const Grant &grant : rows)
        grants.row({ id++, grant.group, grant.post, grant.granted });

    // 1002 (03/G09) sees every commercial office; 1003 gets the company at level 2 (department
    // and post rows); 1004 may choose any department; 0103 gets personnel at level 1.
    DemoInsert &special = writer.into(QStringLiteral("专项审核权限表"), { "ID", "类型", "部门代号", "岗位代号" });
    special.row({ 1, "商用项目管理", "03", "G09" });
    special.row({ 2, "人事", "0102", QVariant() });
    special.row({ 3, "人事", "0102", "G02" });
    special.row({ 4, "合同管理", "0104", "G05" });
    special.row({ 5, "人事", "0103", "G04" });
}

} // namespace demodb
