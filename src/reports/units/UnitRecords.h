#pragma once

#include <QString>

namespace units {

// One unit cell of the board, at index row × Cols + column.
struct UnitCell
{
    qint32 UnitId = 0;
    QString Room;
    bool Rentable = false;
    QString CustomerCode;
    QString CustomerName;
    QString Floor;
    double Area = 0.0;
    bool Decorating = false;
    QString Address;
    QString CustomerAttribute;
    QString OwnerCode;
    QString OwnerName;
    QString OwnerAttribute;
};

// One building of the board, in board order; shares in percent of TotalArea.
struct BuildingSummary
{
    double UnrentedShare = 0.0;
    double RentedShare = 0.0;
    double ReservedShare = 0.0;
    double SelfUseShare = 0.0;
    QString Address;
    double RentableArea = 0.0;
    double TotalArea = 0.0;
};

// The six status swatches Picture2(0) … Picture2(5), by index.
namespace status {
    constexpr int Reserved = 0; // also the default of every unit-row cell
    constexpr int Unrented = 1;
    constexpr int Rented = 2;
    constexpr int Decorating = 3;
    constexpr int Abnormal = 4;
    constexpr int SelfUse = 5;
} // namespace status

} // namespace units
