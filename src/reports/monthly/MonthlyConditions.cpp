/*
 * Copies the report conditions the user set into the run context, checking them in a fixed order.
 * It stops at the first one missing and returns it as a ConditionFault, so the fault also tells
 * how far the context was refreshed. showConditionMessage turns that fault into the matching
 * message box.
 */
#include "reports/monthly/MonthlyConditions.h"

#include "reports/monthly/ReportMonth.h"

#include "platform/core/AppInfo.h"
#include "platform/ui/MsgBox.h"

namespace monthly {

ConditionFault checkConditions(const MonthlyConditionInput &in, MonthlyRunContext &lists)
{
    // Offices are copied before they are checked, so an empty choice still clears the old list.
    lists.offices = in.offices;
    if (lists.offices.isEmpty())
        return ConditionFault::NoOffice;

    // Codes and names are rebuilt side by side, so index i of items and itemNames is the same tree
    // node.
    lists.items.clear();
    lists.itemNames.clear();
    for (const auto &[code, name] : in.items) {
        lists.items << code;
        lists.itemNames << name;
    }
    if (lists.items.isEmpty())
        return ConditionFault::NoItem;

    // The month is only validated here. The text is stored as entered, and users of the context
    // parse it again.
    if (!ReportMonth::parse(in.monthText))
        return ConditionFault::BadMonth;
    lists.reportMonth = in.monthText;
    lists.kind = in.kind;
    lists.officeSplit = in.officeSplit;
    lists.parkingGrouping = in.parkingGrouping;
    lists.parkingBills = in.parkingBills;

    // Daily runs need a grouping. Building rows take either the chosen buildings or every listed
    // one, as the check box says, and room rows take the ticked rooms. Other groupings leave
    // places as they were.
    if (in.kind == ReportKind::Daily) {
        if (!in.grouping)
            return ConditionFault::NoGrouping;
        lists.grouping = *in.grouping;
        if (lists.grouping == Grouping::Building) {
            lists.places = in.chosenBuildingsOnly ? in.chosenBuildings : in.listedBuildings;
            if (lists.places.isEmpty())
                return ConditionFault::NoBuilding;
        } else if (lists.grouping == Grouping::Room) {
            lists.places = in.tickedRooms;
            if (lists.places.isEmpty())
                return ConditionFault::NoRoom;
        }
    } else if (in.parkingGrouping == ParkingGrouping::Registration) {
        lists.garages = in.chosenGarages;
        if (lists.garages.isEmpty())
            return ConditionFault::NoGarage;
    }
    return ConditionFault::None;
}

void showConditionMessage(ConditionFault fault)
{
    using plat::MsgBox;
    switch (fault) {
    // NoGrouping returns quietly: the run simply produces no rows.
    case ConditionFault::None:
    case ConditionFault::NoGrouping:
        return;
    case ConditionFault::NoOffice:
        MsgBox::show(QStringLiteral("请确定小区（项目）"), plat::mb::Information);
        return;
    case ConditionFault::NoItem:
        MsgBox::show(QStringLiteral("请选择收费项目!"), plat::mb::Information, QStringLiteral("提示"));
        return;
    case ConditionFault::BadMonth:
        MsgBox::show(QStringLiteral("统计年月非法"), plat::mb::OkOnly, plat::AppInfo::exeName());
        return;
    case ConditionFault::NoBuilding:
        MsgBox::show(QStringLiteral("请选择要统计的门牌号"), plat::mb::OkOnly, plat::AppInfo::exeName());
        return;
    case ConditionFault::NoRoom:
        MsgBox::show(QStringLiteral("请选择要统计的室号"), plat::mb::OkOnly, plat::AppInfo::exeName());
        return;
    case ConditionFault::NoGarage:
        MsgBox::show(QStringLiteral("请选择车库"), plat::mb::OkOnly);
        return;
    }
}

} // namespace monthly
