#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace monthly {

// Daily charges or parking (Option3).
enum class ReportKind
{
    Daily,
    Parking
};
// Grouping of a daily-charge report (Option1(0..3)).
enum class Grouping
{
    Office,
    StreetBlock,
    Building,
    Room
};
// Sub-grouping of the office grouping (Option6(0..2)).
enum class OfficeSplit
{
    Office,
    Nature,
    Item
};

// Grouping of a parking report (Option4(0..2)).
enum class ParkingGrouping
{
    Office,
    Garage,
    Registration
};
// Whose parking bills (Option2(0..2)).
enum class ParkingBills
{
    OwnersAndRenters,
    Owners,
    Renters
};

// What a run captured from the window when its checks passed. The passes and the drill-down read
// only this, never the live controls, so a month or grouping changed after a run cannot make the
// drill-down list another report than the grid shows.
struct MonthlyRunContext
{
    QString reportMonth; // "YYYYMM"
    ReportKind kind = ReportKind::Daily;
    Grouping grouping = Grouping::Office;
    OfficeSplit officeSplit = OfficeSplit::Office;
    QStringList offices; // office codes (GYD_DH)
    QStringList items; // charge item codes (SetupSFXM.DH)
    QList<qint64> places; // building ids (building grouping) or room ids (room grouping)
    QStringList itemNames; // the ticked items' names, in tree order
    ParkingGrouping parkingGrouping = ParkingGrouping::Office;
    ParkingBills parkingBills = ParkingBills::OwnersAndRenters;
    QStringList garages; // garage numbers of the registration grouping
};

} // namespace monthly
