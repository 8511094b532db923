/*
 * Turns the board query's ordered rows into grid rows, unit records and one area summary per
 * building in a single pass. add opens a header and a first unit row for each building, then steps
 * units across, starting a new unit row on a floor change or when the row is full. place fills the
 * cell, picks its colour and adds the area to the running sums, which close turns into the
 * building's shares.
 */
#include "reports/units/BoardWalk.h"

#include "platform/core/VbFormat.h"
#include "reports/units/BoardQuery.h"

namespace units {

BoardWalk::BoardWalk(int cols, const std::array<plat::VbColor, 6> &statusColours)
    : m_cols(qMax(1, cols))
    , m_colours(statusColours)
{
}

double BoardWalk::roundedArea(const std::optional<double> &area)
{
    if (!area)
        return 0.0;
    // Sums use the figures as shown with two decimals; for example, 80.456 counts as 80.46.
    return plat::vb::val(plat::vb::format(*area, QStringLiteral("0.00")));
}

void BoardWalk::addUnitRow(qint32 buildingId)
{
    BoardGridRow row;
    row.kind = BoardGridRow::Kind::Unit;
    row.buildingId = buildingId;
    row.texts.assign(size_t(m_cols), QString());
    row.colours.assign(size_t(m_cols), m_colours[status::Reserved]);
    m_rows.push_back(std::move(row));
}

void BoardWalk::add(const BoardRow &r)
{
    const QString floorText = r.层次 ? *r.层次 : QStringLiteral("0");
    if (!m_started || r.L_ID != m_building) {
        // Summary 0 exists from construction, so the first building fills it. Each later building
        // opens a new summary and closes the previous one while the sums still hold that
        // building's areas, before they are reset below.
        if (!m_started) {
            m_summaries[0].Address = r.DZ;
        } else {
            m_summaries.emplace_back();
            close(m_summaries[m_summaries.size() - 2]);
            m_summaries.back().Address = r.DZ;
        }
        m_started = true;
        m_total = m_rentable = m_rented = m_reserved = m_ownUse = 0;

        BoardGridRow header;
        header.kind = BoardGridRow::Kind::Header;
        header.buildingId = qint32(r.L_ID);
        header.texts.assign(size_t(m_cols), r.DZ);
        header.colours.assign(size_t(m_cols), HeaderColour);
        m_rows.push_back(std::move(header));
        m_building = r.L_ID;
        m_floor = floorText;

        addUnitRow(qint32(r.L_ID));
        m_k = 0;
        if (r.单元ID)
            place(r, m_k);
        return;
    }
    if (!r.单元ID)
        return;
    ++m_k;
    // A null floor never starts a new row.
    if (r.层次 && *r.层次 != m_floor) {
        m_k = 0;
        addUnitRow(qint32(r.L_ID));
        m_floor = *r.层次;
    }
    // Example: with 8 columns, the ninth unit on one floor takes m_k to 8, so it starts a new row
    // at cell 0.
    if (m_k > m_cols - 1) {
        m_k = 0;
        addUnitRow(qint32(r.L_ID));
    }
    place(r, m_k);
}

void BoardWalk::place(const BoardRow &r, int k)
{
    const int row = int(m_rows.size()) - 1;
    // The same layout repaintByAttribute reads: with 8 columns, the fourth grid row's third cell
    // is index 3 × 8 + 2 = 26. Indexes skipped over, such as header rows, stay default cells.
    const size_t i = size_t(row) * size_t(m_cols) + size_t(k);
    if (m_cells.size() < i + 1)
        m_cells.resize(i + 1);
    UnitCell &u = m_cells[i];
    BoardGridRow &g = m_rows.back();
    const double a = roundedArea(r.建筑面积);

    // A unit without a room shows an empty cell; the board goes on.
    g.texts[size_t(k)] = r.室.value_or(QString());
    m_total += a;

    plat::VbColor colour = g.colours[size_t(k)];
    if (!r.状态) {
        u.Rentable = false;
    } else if (*r.状态 == QStringLiteral("可出租")) {
        colour = m_colours[status::Unrented];
        u.Rentable = true;
        m_rentable += a;
    } else if (*r.状态 == QStringLiteral("保留用房")) {
        u.Rentable = false;
        m_reserved += a;
    } else {
        u.Rentable = false;
        m_ownUse += a;
        colour = m_colours[status::SelfUse];
    }
    // A tenant makes the cell rented whatever its status, and its area counts as let even when the
    // unit is not rentable, so let can exceed rentable.
    if (r.客户编号) {
        colour = m_colours[status::Rented];
        u.CustomerCode = *r.客户编号;
        u.CustomerName = r.客户名称;
        u.CustomerAttribute = r.客户属性;
        m_rented += a;
    }
    // An owner marks a unit that is not rentable as self-use, even over a tenant's colour; a
    // decorating date then overrides every other colour.
    if (r.业主编号) {
        u.OwnerCode = *r.业主编号;
        u.OwnerName = r.业主姓名;
        u.OwnerAttribute = r.业主属性;
        if (!u.Rentable)
            colour = m_colours[status::SelfUse];
    }
    if (r.装修日期) {
        colour = m_colours[status::Decorating];
        u.Decorating = true;
    }
    g.colours[size_t(k)] = colour;
    u.Floor = r.层次.value_or(QString());
    u.Area = a;
    u.UnitId = qint32(*r.单元ID);
    u.Room = r.室.value_or(QString());
    u.Address = r.DZ;
}

void BoardWalk::close(BuildingSummary &s) const
{
    if (m_total == 0) {
        s.UnrentedShare = s.RentedShare = s.ReservedShare = s.SelfUseShare = s.TotalArea = 0;
    } else {
        s.RentedShare = m_rented * 100 / m_total;
        // Let units that are not rentable can take the rentable area less the let one below zero; no
        // building has less than nothing unlet, so that shows as 0 (the pie still moves by the signed
        // figure). The sign is taken at the areas' two decimals, not from the sums' binary remainder.
        const double unlet = m_rentable - m_rented;
        // Example: rentable 120 and let 150 of 200 give unlet −30 and a share of 0. A leftover
        // like 1e-13 from summing also rounds to 0.
        s.UnrentedShare = plat::vb::roundHalfEven(unlet * 100) > 0 ? unlet * 100 / m_total : 0;
        s.ReservedShare = m_reserved * 100 / m_total;
        s.SelfUseShare = m_ownUse * 100 / m_total;
        s.TotalArea = m_total;
    }
    s.RentableArea = m_rentable;
}

void BoardWalk::finish()
{
    if (m_started)
        close(m_summaries.back());
}

} // namespace units
