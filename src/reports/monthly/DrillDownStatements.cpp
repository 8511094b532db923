/*
 * Builds the bound SQL that lists the bills behind one report cell. drillDownStatement parses the
 * run's month, then combines three parts. First comes a base statement that selects by the row's
 * grouping. Next comes columnCondition, which filters on bill month and on the yyyymm of the date
 * fields. Last come an ORDER BY and a tail that puts month before item or item before month. Daily
 * charges use one statement. Parking uses the renters' statement, the owners' statement, or both
 * joined by UNION ALL, each with the same condition appended. Keys that stand for ids go through
 * idOf, which throws rather than binding a wrong value.
 */
#include "reports/monthly/DrillDownStatements.h"

#include "reports/monthly/MonthlyStatements.h"
#include "reports/monthly/ReportMonth.h"

#include "platform/core/PlatformError.h"

namespace monthly {

using db::SqlText;

namespace {

    // Table and column names here are Chinese, so every literal is decoded as UTF-8; a Latin-1
    // conversion would garble them.
    QString lit(const char *utf8) { return QString::fromUtf8(utf8); }

    constexpr int TypeMismatch = 13;

    // Trims before reading: " 42 " gives 42. "12a" or an empty key throws a PlatformError with
    // TypeMismatch that quotes the key.
    qint64 idOf(const QString &key)
    {
        bool ok = false;
        const qint64 id = key.trimmed().toLongLong(&ok);
        if (!ok)
            throw plat::PlatformError(TypeMismatch, lit("类型不匹配：“%1”不是编号").arg(key));
        return id;
    }

    // Ends with a comma: dailyStatement appends the area column, from 室表 in the street-block
    // grouping or from the HTDY per-contract sum otherwise.
    const char *const DailySelect = "SELECT WYZJ.ZJ_Cny,WYZJ.ZJ_JE,WYZJ.ZJ_Skrq,WYZJ.ZJ_Jzrq,WYZJ.ZJ_TZRQ,WYZJ.ZJ_TKRQ,"
                                    "WYZJ.ZJ_Bdrq,ZJ_LX,SETUPSFXM.XM,合同信息.座落,合同信息.对方单位,";
    // Both parking statements select DZ, these fields and O1 to O3 in the same order, which UNION
    // ALL needs to line up its two halves by position.
    const char *const BillFields
        = "WYZJ.ZJ_CNY, WYZJ.ZJ_JE, WYZJ.ZJ_LX,SetupSFXM.XM, WYZJ.ZJ_SKRQ, WYZJ.ZJ_Jzrq,WYZJ.ZJ_TZRQ , WYZJ.ZJ_TKRQ, "
          "WYZJ.ZJ_Bdrq";

    SqlText dailyStatement(const MonthlyRunContext &c, const DrillDownTarget &t)
    {
        // Street-block rows take the area of the single room joined below. Every other grouping
        // sums the areas of all the contract's units through the HTDY subquery.
        const bool block = c.kind == ReportKind::Daily && c.grouping == Grouping::StreetBlock;
        SqlText s(lit(DailySelect) + (block ? lit("室表.建筑面积") : lit("HTDY.建筑面积")));
        s += lit(" FROM WYZJ INNER JOIN  合同信息 ON WYZJ.合同编号 = 合同信息.合同编号");
        if (!block)
            s += lit(" INNER JOIN (Select 合同ID,sum(室表.建筑面积) as 建筑面积 From 合同单元信息 Inner Join 室表 ON "
                     "合同单元信息.单元ID=室表.S_ID Group by 合同ID) as HTDY ON 合同信息.ID = HTDY.合同ID");
        // Each contract is tied only to its lowest unit ID, so a contract with several units still
        // yields one row per bill. That unit's room and building supply the place columns the
        // order uses.
        s += lit(
            " INNER JOIN (Select 合同ID,MIN(单元ID) as 单元ID From 合同单元信息 Group by 合同ID) as 合同单元信息 ON "
            "合同信息.ID = 合同单元信息.合同ID"
            " INNER JOIN 室表 ON 室表.S_ID = 合同单元信息.单元ID"
            " INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID");
        if (block)
            s += lit(" INNER JOIN YWH_FW ON YWH_FW.L_ID=楼表.L_ID ");
        // The item list closes the WHERE start, so every grouping and column condition added
        // afterwards begins with AND.
        s += lit(" INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SETUPSFXM.DH Where SetupSFXM.DH IN");
        s += db::inList(c.items);

        // Office and item keys are bound as text. Street-block, building and room keys must be
        // whole numbers and go through idOf.
        switch (c.grouping) {
        case Grouping::Office:
            switch (c.officeSplit) {
            case OfficeSplit::Office:
                s += SqlText(lit(" AND 楼表.管理处=?"), { t.key });
                break;
            case OfficeSplit::Nature:
                // A nature row lists the bills of every nature of the chosen offices.
                s += lit(" AND 楼表.管理处 IN") + db::inList(c.offices);
                break;
            // An item row stays within the chosen offices and keeps only the item whose code is
            // the row key.
            case OfficeSplit::Item:
                s += lit(" AND 楼表.管理处 IN") + db::inList(c.offices)
                    + SqlText(lit(" AND SetupSFXM.DH=?"), { t.key });
                break;
            }
            break;
        case Grouping::StreetBlock:
            s += SqlText(lit(" AND YWH_FW.YWH_ID=?"), { idOf(t.key) });
            break;
        case Grouping::Building:
            s += SqlText(lit(" AND 楼表.L_ID=?"), { idOf(t.key) });
            break;
        case Grouping::Room:
            s += SqlText(lit(" AND 室表.S_ID=?"), { idOf(t.key) });
            break;
        }
        return s;
    }

    // Orders by office and road. Then, for each address part, it orders by the text's length
    // before the text itself, so numbers held as text sort by value ("9" before "10"). The room ID
    // breaks ties.
    QString dailyOrder(const db::SqlDialect &d)
    {
        QStringList keys { lit("楼表.管理处"), lit("楼表.路") };
        for (const char *part : { "弄", "支弄", "号", "室" })
            keys << d.len(lit(part)) << lit(part);
        keys << lit("室表.S_ID");
        return lit(" Order By ") + keys.join(QLatin1Char(','));
    }

    // The renters' bills, with the garage-row's sort keys.
    SqlText renterStatement(const MonthlyRunContext &c, const DrillDownTarget &t, const db::SqlDialect &d)
    {
        const QString dz = registrationCaption(d);
        // O1 to O3 give office, garage number and space number. The owners' statement uses the
        // same aliases, so the final ORDER BY can sort the union by them.
        SqlText s(lit("SELECT ") + dz + lit(" AS DZ,") + lit(BillFields)
            + lit(",车位申请登记表.管理处 AS O1,车位申请登记表.车库编号 AS O2,车位申请登记表.车位编号 AS O3"
                  " FROM  车位申请登记表 INNER JOIN WYZJ ON 车位申请登记表.登记ID = WYZJ.DJ_ID"
                  " INNER JOIN 车库名 ON 车库名.管理处 = 车位申请登记表.管理处 AND 车库名.车库编号 = "
                  "车位申请登记表.车库编号"
                  " INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SETUPSFXM.DH Where SetupSFXM.DH IN"));
        s += db::inList(c.items);
        switch (c.parkingGrouping) {
        case ParkingGrouping::Office:
            s += SqlText(lit(" AND 车位申请登记表.管理处=?"), { t.key });
            break;
        case ParkingGrouping::Garage:
            // The garage's id names it; its office comes with it.
            s += SqlText(lit(" AND 车库名.ID=?"), { idOf(t.key) });
            break;
        // A registration row's key is the registration ID itself.
        case ParkingGrouping::Registration:
            s += SqlText(lit(" AND 车位申请登记表.登记ID=?"), { idOf(t.key) });
            break;
        }
        return s;
    }

    SqlText ownerStatement(const MonthlyRunContext &c, const DrillDownTarget &t, const db::SqlDialect &d)
    {
        // The owners' caption puts garage and space numbers first, adds the owner and the plate
        // only when not Null, and ends with " [产权人]". For example, garage A1, space 12, with
        // neither owner nor plate, gives "[A1] 12 [产权人]". drillDownStatement looks for that mark
        // to tell an owners' row.
        const QString dz = d.concat({ lit("'['"), lit("车位说明表.车库编号"), lit("'] '"), lit("车位说明表.车位编号"),
            lit("Case When Not 车位产权.产权人 Is Null Then %1 Else '' End")
                .arg(d.concat({ lit("' '"), lit("车位产权.产权人") })),
            lit("Case When Not 车位产权.车牌号 Is Null then %1 Else '' End")
                .arg(d.concat({ lit("' |'"), lit("车位产权.车牌号") })),
            lit("' [产权人]'") });
        SqlText s(lit("SELECT ") + dz + lit(" AS DZ,") + lit(BillFields)
            + lit(",车位说明表.管理处 AS O1,车位说明表.车库编号 AS O2,车位说明表.车位编号 AS O3"
                  " FROM 车库名 INNER JOIN 车位说明表 ON 车库名.管理处 = 车位说明表.管理处 AND 车库名.车库编号 = "
                  "车位说明表.车库编号"
                  " INNER JOIN 车位产权 ON 车位说明表.ID = 车位产权.车位ID"
                  " INNER JOIN WYZJ ON 车位产权.ID = WYZJ.CW_ID"
                  " INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SETUPSFXM.DH Where SetupSFXM.DH IN"));
        s += db::inList(c.items);
        switch (c.parkingGrouping) {
        case ParkingGrouping::Office:
            s += SqlText(lit(" AND 车位说明表.管理处=?"), { t.key });
            break;
        case ParkingGrouping::Garage:
            s += SqlText(lit(" AND 车库名.ID=?"), { idOf(t.key) });
            break;
        // Owners' keys take the form "P"+id, and the prefix is dropped before the id is read.
        // "P57" binds 57; a plain "57" is read as it is.
        case ParkingGrouping::Registration: {
            QString key = t.key.trimmed();
            if (key.startsWith(QLatin1Char('P')))
                key.remove(0, 1);
            s += SqlText(lit(" AND 车位产权.ID=?"), { idOf(key) });
            break;
        }
        }
        return s;
    }

    // The condition of a report column: the bills its figure may count.
    SqlText columnCondition(int col, bool parking, const ReportMonth &month, const db::SqlDialect &d)
    {
        // M is the report month and Y01 the first month of its year, both as text. The date fields
        // are compared through their yyyymm expressions, while ZJ_Cny is compared with M and Y01
        // as it stands.
        const QString M = month.text();
        const QString Y01 = month.yearStartText();
        const QString sk = d.yyyymm(lit("ZJ_Skrq"));
        const QString tk = d.yyyymm(lit("ZJ_TKRQ"));
        const QString tz = d.yyyymm(lit("ZJ_Tzrq"));
        const QString jz = d.yyyymm(lit("ZJ_Jzrq"));
        const QString bd = d.yyyymm(lit("ZJ_Bdrq"));
        // Collected (daily: or refunded) in M.
        const SqlText inMonth = parking ? SqlText(lit(" AND %1=?").arg(sk), { M })
                                        : SqlText(lit(" AND (%1=? or %2=?)").arg(sk, tk), { M, M });
        // Not collected by the end of M: either no collection date, or one in a later month.
        const SqlText unpaidAfterM(lit(" AND (ZJ_Skrq IS NULL Or (ZJ_Skrq IS NOT  NULL AND %1>?))").arg(sk), { M });
        switch (col) {
        case 2:
            return SqlText(lit(" AND ZJ_Cny =?"), { M });
        case 3:
            return SqlText(lit(" AND (Not ZJ_BDRQ Is Null AND %1=?)").arg(bd), { M });
        // Arrears before the year start must pass three checks. ZJ_Bdrq must be empty or no later
        // than M. ZJ_Skrq must be empty or from Y01 on. Then either ZJ_Jzrq and ZJ_Tzrq are both
        // empty, or both are filled with ZJ_Tzrq from Y01 on, or ZJ_Jzrq is filled and later than
        // the bill month.
        case 5:
            return SqlText(lit(" AND ZJ_Cny <?"), { Y01 })
                + SqlText(lit(" AND (ZJ_Bdrq IS NULL Or (ZJ_Bdrq IS NOT  NULL AND %1<=?))").arg(bd), { M })
                + SqlText(lit(" AND (ZJ_Skrq IS NULL Or (ZJ_Skrq IS NOT  NULL AND %1>=?))").arg(sk), { Y01 })
                + SqlText(lit(" AND (( ZJ_Jzrq Is Null AND ZJ_Tzrq Is Null) Or (Not ZJ_Jzrq Is Null AND Not ZJ_Tzrq "
                              "Is Null AND %1>=?)")
                              .arg(tz),
                    { Y01 })
                + SqlText(lit(" Or (Not ZJ_Jzrq Is Null AND ZJ_Cny<%1))").arg(jz));
        // Columns 7 to 10 split the bills counted in M by bill month: M itself, earlier this year,
        // before the year start, or after M. In a May report, a March bill goes to 8 and a June
        // bill to 10.
        case 7:
            return SqlText(lit(" AND ZJ_Cny =?"), { M }) + inMonth;
        case 8:
            return SqlText(lit(" AND ZJ_Cny <? AND ZJ_Cny>=?"), { M, Y01 }) + inMonth;
        case 9:
            return SqlText(lit(" AND ZJ_Cny <?"), { Y01 }) + inMonth;
        case 10:
            return SqlText(lit(" AND ZJ_Cny >?"), { M }) + inMonth;
        // Column 12 takes bills of M collected in an earlier month. Column 13 takes bills after M
        // collected by the end of M.
        case 12:
            return SqlText(lit(" AND ZJ_Cny =? AND %1<?").arg(sk), { M, M });
        case 13:
            return SqlText(lit(" AND ZJ_Cny >? AND %1<=?").arg(sk), { M, M });
        case 14:
            // Parking also bounds the collection month below by Y01; daily charges bound it only
            // above, by M.
            if (parking)
                return SqlText(lit(" AND ZJ_Cny <=? AND ZJ_Cny>=? AND %1<=? AND %1>=?").arg(sk), { M, Y01, M, Y01 });
            return SqlText(lit(" AND ZJ_Cny <=? AND ZJ_Cny>=? AND %1<=? ").arg(sk), { M, Y01, M });
        // Column 15 takes arrears collected from Y01 to M. Column 16 takes any bill refunded in
        // that span, whatever its bill month.
        case 15:
            return SqlText(lit(" AND ZJ_Cny <? AND %1<=? AND %1>=?").arg(sk), { Y01, M, Y01 });
        case 16:
            return SqlText(lit(" AND %1<=? AND %1>=?").arg(tk), { M, Y01 });
        // Columns 21 and 22 take this year's bills up to M and the arrears before Y01, each still
        // unpaid at the end of M.
        case 21:
            return SqlText(lit(" AND ZJ_Cny <=? AND ZJ_Cny>=?"), { M, Y01 }) + unpaidAfterM;
        case 22:
            return SqlText(lit(" AND ZJ_Cny<?"), { Y01 }) + unpaidAfterM;
        case 24:
            return SqlText(lit(" AND %1<=? AND %1>=?").arg(sk), { M, Y01 });
        // The bill must be collected by M and not refunded by M. ZJ_Tzrq and ZJ_Jzrq must both be
        // filled, with ZJ_Tzrq by M and the bill month no earlier than ZJ_Jzrq's month.
        case 25:
            return SqlText(lit(" AND not ZJ_Skrq Is Null AND %1<=?").arg(sk), { M })
                + SqlText(lit(" AND (ZJ_Tkrq Is Null Or(Not ZJ_Tkrq Is Null AND %1>?))").arg(tk), { M })
                + SqlText(
                    lit(" AND (ZJ_Tzrq Is Not Null AND ZJ_Jzrq Is Not Null AND %1<=? AND  ZJ_CNY>=%2)").arg(tz, jz),
                    { M });
        // Column 26 takes bills before M collected in M. Column 27 takes bills of M still unpaid
        // at its end.
        case 26:
            return SqlText(lit(" AND ZJ_Cny <? AND %1=?").arg(sk), { M, M });
        case 27:
            return SqlText(lit(" AND ZJ_Cny =?"), { M }) + unpaidAfterM;
        // Any other column adds no condition at all.
        default:
            return {};
        }
    }

} // namespace

// Accepts exactly the eighteen columns that columnCondition has a case for; summed or derived
// columns such as 4, 6 and 11 are left out.
bool isDetailColumn(int col)
{
    switch (col) {
    case 2:
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 21:
    case 22:
    case 24:
    case 25:
    case 26:
    case 27:
        return true;
    default:
        return false;
    }
}

SqlText drillDownStatement(const MonthlyRunContext &c, const DrillDownTarget &t, const db::SqlDialect &d)
{
    // A month text that does not parse throws before any statement is built.
    const auto month = ReportMonth::parse(c.reportMonth);
    if (!month)
        throw plat::PlatformError(plat::err::InvalidProperty, lit("统计年月非法"));
    // The tail follows the place keys of either order, so bills are grouped by place first and by
    // month and item within it.
    const QString tail = t.byMonth ? lit(",ZJ_Cny,ZJ_Lx") : lit(",ZJ_Lx,ZJ_Cny");
    // Daily charges use the collected-or-refunded form of the column conditions.
    if (c.kind == ReportKind::Daily)
        return dailyStatement(c, t) + columnCondition(t.column, false, *month, d) + dailyOrder(d) + tail;

    const SqlText condition = columnCondition(t.column, true, *month, d);
    // An owners' row is told either by the caption mark that ownerStatement writes or by a key
    // that starts with "P".
    const bool ownerRow = t.caption.contains(lit("[产权人]")) || t.key.trimmed().startsWith(QLatin1Char('P'));
    const bool registration = c.parkingGrouping == ParkingGrouping::Registration;
    // A registration row that is not an owners' row keeps these defaults and lists renters only.
    bool renters = true;
    bool owners = false;
    if (ownerRow) {
        renters = false;
        owners = true;
    } else if (!registration) {
        // Office and garage rows count the owners' bills with the renters' as the run chose.
        renters = c.parkingBills != ParkingBills::Owners;
        owners = c.parkingBills != ParkingBills::Renters;
    }
    SqlText s;
    // The condition is appended to each half, so both sides of the UNION ALL are filtered alike
    // before the combined rows are sorted on O1 to O3.
    if (renters)
        s = renterStatement(c, t, d) + condition;
    if (owners) {
        if (renters)
            s += lit(" UNION ALL ");
        s += ownerStatement(c, t, d) + condition;
    }
    return s + lit(" Order By O1,O2,O3") + tail;
}

} // namespace monthly
