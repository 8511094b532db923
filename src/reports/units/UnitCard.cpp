/*
 * Holds the unit card's logic apart from its widgets: the letting-state text, where the card goes
 * beside the marker, the two queries that read the unit's contract and that contract's charge
 * standards, and the column sizing of the charge grid. Each query is built as SQL text with bound
 * parameters, using the connection's dialect for the date and concatenation parts. The load
 * functions run those queries and turn the rows into plain values for the window to show.
 */
#include "reports/units/UnitCard.h"

#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace units {

QString unitState(const UnitCell &u)
{
    // A rentable unit with no customer name is vacant, and Decorating picks between the two vacant
    // texts. A unit that is not rentable counts as owner's own use only when it has an owner code.
    if (u.Rentable) {
        if (u.CustomerName.isEmpty())
            return u.Decorating ? QStringLiteral("单元装修之中") : QStringLiteral("单元可出租");
        return QStringLiteral("单元已出租");
    }
    return u.OwnerCode.isEmpty() ? QStringLiteral("单元不可出租") : QStringLiteral("业主自用");
}

QPointF cardPosition(const QRectF &m, const QSizeF &card, const QSizeF &window)
{
    // Example: marker left 10000, width 700, card 6555, window 15360. Here 10000 + 700 + 6555 =
    // 17255 exceeds 15360, so left = 10000 - 6555 = 3445.
    const double left = m.left() + m.width() + card.width() > window.width() ? m.left() - card.width()
                                                                              : m.left() + m.width();
    // Example: marker top 6000, height 300, card 6135, window 9000. Here 12435 exceeds 9000, so
    // top = 6000 + 300 - 6135 + 800 = 965.
    const double top = m.top() + m.height() + card.height() > window.height()
        ? m.top() + m.height() - card.height() + 800
        : m.top();
    // A card pushed past the window's top or left edge could not be read or moved there; it stops at
    // the edge. Past the lower and right edges it keeps its place beside the marker.
    return { std::max(0.0, left), std::max(0.0, top) };
}

bool cardCoversMarker(const QRectF &marker, const QPointF &at, const QSizeF &card)
{
    // QRectF::intersects needs an overlap with non-empty area, so a card that only touches the
    // marker's edge does not count.
    return QRectF(at, card).intersects(marker);
}

db::SqlText cardContractQuery(const db::SqlDialect &d, qint32 unitId, const QDate &today)
{
    // Ordered by the cover's start so the same contract shows every time.
    return db::SqlText(
        QStringLiteral("Select 合同信息.合同编号,合同信息.合同名称,合同信息.起租日期 as 合同起始日期,"
                       "合同信息.终止日期 as 合同终止日期,合同单元信息.终止日期,客户信息.备注 From 合同信息 "
                       "Inner Join 合同单元信息 ON 合同信息.ID=合同单元信息.合同ID "
                       " Inner JOIN 客户信息 ON 合同信息.客户编号=客户信息.客户编号 "
                       " Where 合同单元信息.单元ID=? AND  (合同单元信息.终止日期 is Null OR 合同单元信息.终止日期>=?)"
                       " Order By 合同单元信息.起始日期,合同信息.合同编号"),
        { unitId, d.dateParam(today) });
}

db::SqlText chargeStandardsQuery(const db::SqlDialect &d, const QString &contractNumber)
{
    // The period column is built in SQL as the start date, the text '至' and the end date, each in
    // y/m/d form as the dialect writes it.
    const QString period = d.concat({ d.ymdSlash(QStringLiteral("合同收费标准设置.起始日期")), QStringLiteral("'至'"),
                                      d.ymdSlash(QStringLiteral("合同收费标准设置.终止日期")) });
    return db::SqlText(QStringLiteral("Select SetupSFXM.XM,%1 as 收费时段,合同收费标准设置.单价,合同收费标准设置.固定金额 "
                                      " From 合同收费标准设置 Inner Join SetupSFXM ON 合同收费标准设置.收费项目代号=SetupSFXM.DH"
                                      " Where 合同编号=?  Order by Setupsfxm.DH,合同收费标准设置.起始日期")
                           .arg(period),
                       { contractNumber });
}

CardContract loadCardContract(qint32 unitId, const QDate &today)
{
    db::Query q(cardContractQuery(db::DbConnection().dialect(), unitId, today), QStringLiteral("读取单元合同"));
    CardContract c;
    // With no row, found stays false and every text stays empty.
    if (!q.next())
        return c;
    c.found = true;
    c.number = q.text(QStringLiteral("合同编号"));
    c.name = q.text(QStringLiteral("合同名称"));
    // A date that does not parse gives an empty string, so a contract with no end date shows only
    // the start date followed by 至.
    auto date = [&](const QString &field) {
        const QDateTime d = plat::vb::parseDateTime(q.text(field));
        return d.isValid() ? plat::vb::formatDate(d.date(), QStringLiteral("YYYY-MM-DD")) : QString();
    };
    c.dates = date(QStringLiteral("合同起始日期")) + QStringLiteral("至") + date(QStringLiteral("合同终止日期"));
    c.remark = q.text(QStringLiteral("备注"));
    return c;
}

std::vector<QStringList> loadChargeStandards(const QString &contractNumber)
{
    db::Query q(chargeStandardsQuery(db::DbConnection().dialect(), contractNumber), QStringLiteral("读取合同收费标准"));
    std::vector<QStringList> rows;
    while (q.next()) {
        const QVariant amount = q.value(QStringLiteral("固定金额"));
        // A fixed amount of exactly 0 is dropped, the same as a null one.
        if (amount.isNull() || amount.toDouble() == 0)
            continue;
        rows.push_back({ q.text(QStringLiteral("XM")), q.text(QStringLiteral("收费时段")), q.text(QStringLiteral("单价")),
                         q.text(QStringLiteral("固定金额")) });
    }
    return rows;
}

void fitChargeColumns(plat::GridStore &g, const plat::TextMeasurer &measurer, double width)
{
    const int n = g.cols();
    // A pixel more than the grid's padding: column edges are rounded to whole pixels.
    constexpr int Padding = plat::GridStore::FormatPadding + 15;
    std::vector<int> need(size_t(n), 0);
    std::vector<int> asked(size_t(n), 0);
    for (int c = 0; c < n; ++c) {
        double widest = 0;
        for (int r = 0; r < g.rows(); ++r)
            widest = std::max(widest, measurer.textWidth(g.textMatrix(r, c).trimmed()));
        // need is the widest trimmed text in the column, the header row included, rounded up and
        // padded.
        need[size_t(c)] = int(std::ceil(widest)) + Padding;
        // asked also respects the width the column already has, which is the width the format
        // string's padded header gave it.
        asked[size_t(c)] = std::max(need[size_t(c)], g.colWidth(c));
    }
    const int room = int(std::floor(width));
    const int needed = std::accumulate(need.begin(), need.end(), 0);
    const int wanted = std::accumulate(asked.begin(), asked.end(), 0);
    // If every asked width fits, the columns keep them. Otherwise they start from their need, and
    // if even the needs exceed the room they stay there and the grid scrolls.
    std::vector<int> widths = wanted <= room ? asked : need;
    if (wanted > room && needed < room) {
        // Share what is left beyond the texts by what the padded header asked for beyond them.
        const double share = double(room - needed) / double(wanted - needed);
        for (int c = 0; c < n; ++c)
            widths[size_t(c)] += int(std::floor(share * (asked[size_t(c)] - need[size_t(c)])));
    }
    for (int c = 0; c < n; ++c)
        g.setColWidth(c, widths[size_t(c)]);
}

} // namespace units
