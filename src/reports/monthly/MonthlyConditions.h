#pragma once

#include "reports/monthly/MonthlyRunContext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace monthly {

// The report conditions as the window's controls hold them when the user runs the report.
struct MonthlyConditionInput
{
    QStringList offices; // codes of the chosen offices, in list order
    QList<std::pair<QString, QString>> items; // ticked item nodes: code and name, in tree order
    QString monthText; // Text1
    ReportKind kind = ReportKind::Daily;
    std::optional<Grouping> grouping; // Option1: none chosen is possible
    OfficeSplit officeSplit = OfficeSplit::Office;
    bool chosenBuildingsOnly = false; // Check4
    QList<qint64> listedBuildings; // every building of List2
    QList<qint64> chosenBuildings; // the chosen ones
    QList<qint64> tickedRooms; // ticked room nodes of TreeView1, in tree order
    ParkingGrouping parkingGrouping = ParkingGrouping::Office;
    ParkingBills parkingBills = ParkingBills::OwnersAndRenters;
    QStringList chosenGarages; // garage numbers of the chosen List3 items
};

// The first condition that is missing, in the order they are checked.
enum class ConditionFault
{
    None,
    NoOffice,
    NoItem,
    BadMonth,
    NoBuilding,
    NoRoom,
    NoGarage,
    NoGrouping, // daily charges with no grouping chosen: no rows, and no message
};

// Rebuilds the report lists in `lists` as far as the checks pass, in order: the offices always, the
// items and their names once an office is chosen, the month, kind and groupings once the month is
// valid, the places only in the building and room groupings, the garages in the registration
// grouping. What was rebuilt before a failing check stays.
ConditionFault checkConditions(const MonthlyConditionInput &input, MonthlyRunContext &lists);

// The message box of a failed check; nothing for None and NoGrouping.
void showConditionMessage(ConditionFault fault);

} // namespace monthly
