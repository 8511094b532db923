#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace units {

class BoardWalk;

// One row of the board query: a current building with one current unit (unit columns null for a
// building without units), joined with its current status, owner and tenancy rows.
struct BoardRow
{
    QString DZ;
    qint64 L_ID = 0;
    std::optional<qint64> 单元ID;
    std::optional<QString> 室;
    std::optional<QString> 层次;
    std::optional<double> 建筑面积;
    std::optional<QString> 状态;
    bool 装修日期 = false; // the unit has a 装修日期
    std::optional<QString> 客户编号;
    QString 客户名称;
    QString 客户属性;
    std::optional<QString> 业主编号;
    QString 业主姓名;
    QString 业主属性;
};

// The units of the office's current buildings as of `now`, ordered by building number, address,
// floor and room (each by length, then text). Office code, today and the owners' moment are bound.
db::SqlText boardQuery(const db::SqlDialect &dialect, const QString &officeCode, const QDateTime &now);

// The colour legend of an attribute table (业主属性, 客户属性: a name the program gives, never a user's
// text), by number.
db::SqlText legendQuery(const QString &table);

// Runs the board query on DbConnection and walks its rows into `walk`, closing the last building
// at the end. A failure throws with the rows walked so far kept in `walk`.
void runBoardQuery(const QString &officeCode, const QDateTime &now, BoardWalk &walk);

} // namespace units
