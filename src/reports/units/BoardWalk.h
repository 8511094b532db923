#pragma once

#include "platform/ui/VbColor.h"
#include "reports/units/UnitRecords.h"

#include <QString>

#include <array>
#include <vector>

namespace units {

struct BoardRow;

// The colour of a building header row.
constexpr plat::VbColor HeaderColour = 11451834;
constexpr int HeaderRowHeight = 300;
constexpr int UnitRowHeight = 650;

// A row of the board grid as the walk lays it out.
struct BoardGridRow
{
    enum class Kind { Header, Unit };
    Kind kind = Kind::Unit;
    qint32 buildingId = 0; // RowData
    std::vector<QString> texts; // one per column
    std::vector<plat::VbColor> colours; // one per column
};

// Walks the rows of the board query into grid rows, the unit records and the building summaries.
// Colours come from the status swatches as given. The walk keeps what it has built when the
// caller stops early.
class BoardWalk
{
public:
    BoardWalk(int cols, const std::array<plat::VbColor, 6> &statusColours);

    void add(const BoardRow &row);
    // Closes the building under way into the last summary.
    void finish();

    int cols() const { return m_cols; }
    const std::vector<BoardGridRow> &rows() const { return m_rows; }
    const std::vector<UnitCell> &unitCells() const { return m_cells; }
    const std::vector<BuildingSummary> &buildingSummaries() const { return m_summaries; }

    // The area of a unit as the board counts it: rounded to two decimals, 0 when unknown.
    static double roundedArea(const std::optional<double> &area);

private:
    void addUnitRow(qint32 buildingId);
    void place(const BoardRow &row, int k);
    void close(BuildingSummary &s) const;

    int m_cols;
    std::array<plat::VbColor, 6> m_colours;
    std::vector<BoardGridRow> m_rows;
    std::vector<UnitCell> m_cells { UnitCell() };
    std::vector<BuildingSummary> m_summaries { BuildingSummary() };

    bool m_started = false;
    qint64 m_building = 0; // B
    QString m_floor; // F
    int m_k = 0;
    double m_total = 0;
    double m_rentable = 0;
    double m_rented = 0;
    double m_reserved = 0;
    double m_ownUse = 0;
};

} // namespace units
