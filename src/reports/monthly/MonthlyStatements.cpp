/*
 * Builds the SQL of the comprehensive monthly report and reads its row list. For each grouping,
 * rowListStatement lists the report rows as key BZ, caption DZ and 对方单位, and the bill statements
 * select the same BZ and DZ with the bill columns, so a bill finds its row by key. Each statement
 * is a SqlText: its text plus the values for its ? marks, which every fragment carries in the
 * order its marks appear. Pieces that differ between databases (concatenation, length, year-month
 * of a date, integer to text) come from db::SqlDialect. runBillStatements picks the statements a
 * run executes, and readRowList turns the row list into entries.
 */
#include "reports/monthly/MonthlyStatements.h"

#include "reports/monthly/ReportMonth.h"

#include "platform/core/PlatformError.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QHash>

namespace monthly {

using db::SqlText;

namespace {

    // The literals hold Chinese table and column names, so they are decoded as UTF-8 rather than
    // Latin-1.
    QString lit(const char *utf8) { return QString::fromUtf8(utf8); }

    // A column or '' when NULL.
    QString orEmpty(const QString &col) { return lit(" (Case When %1 Is Not Null Then %1 Else '' End)").arg(col); }

    // The building address: 地址1 字1 … 地址4 字4, a NULL part as empty text.
    QString buildingAddress(const db::SqlDialect &d)
    {
        // Eight parts in the order 地址1, 字1 … 地址4, 字4, each wrapped by orEmpty so that a NULL part
        // reads as empty text in the concatenation.
        QStringList parts;
        for (int i = 1; i <= 4; ++i)
            parts << orEmpty(lit("[地址%1]").arg(i)) << orEmpty(lit("[字%1]").arg(i));
        return d.concat(parts);
    }

    // Sorts by each address column's length before its text, so digit texts sort by value: "9"
    // (length 1) comes before "10" (length 2), where a plain text order would put "10" first.
    QString addressOrder(const db::SqlDialect &d)
    {
        QStringList parts;
        for (int i = 1; i <= 4; ++i) {
            const QString col = lit("地址%1").arg(i);
            parts << d.len(col) << col;
        }
        // Gives " Order By" followed by the length and the text of 地址1 to 地址4, alternating,
        // comma-separated.
        return lit(" Order By ") + parts.join(QLatin1Char(','));
    }

    QString roomOrder(const db::SqlDialect &d)
    {
        // Adds 室 with the same length-then-text rule after the address, so rooms sort within their
        // building.
        return addressOrder(d) + QLatin1Char(',') + d.len(lit("室")) + lit(",室");
    }

    // An "(?,?,…)" list with one parameter per id, in list order, so the ids bind to the marks one
    // to one.
    SqlText idList(const QList<qint64> &ids)
    {
        SqlText t(QLatin1Char('(') + db::placeholders(ids.size()) + QLatin1Char(')'));
        for (qint64 id : ids)
            t.params.append(id);
        return t;
    }

    // Bill statements call this first, so an unparsable month raises PlatformError before any text
    // is built.
    const ReportMonth checkedMonth(const MonthlyRunContext &c)
    {
        const auto m = ReportMonth::parse(c.reportMonth);
        if (!m)
            throw plat::PlatformError(plat::err::InvalidProperty, QStringLiteral("统计年月非法"));
        return *m;
    }

    // The period conditions: a bill is read when any column may count it for the month.
    SqlText periodConditions(const db::SqlDialect &d, const ReportMonth &m)
    {
        // M is the report month's text and Y01 the year-start text ReportMonth gives; every
        // year-month comparison below is made between texts in this form.
        const QString M = m.text();
        const QString Y01 = m.yearStartText();
        const QString sk = d.yyyymm(lit("ZJ_Skrq"));
        // Opens an " AND ((" group after the Where built by the caller; all Or terms stay inside
        // it until the closing parenthesis. First term: charge month from the year start through
        // the report month.
        SqlText t(lit(" AND ((ZJ_Cny >=? AND ZJ_Cny<=?)"), { Y01, M });
        // Charged for a later month but collected by the report month, comparing the collection
        // date's year-month with M.
        t += SqlText(lit(" Or (ZJ_Cny>? AND Not ZJ_Skrq Is Null AND %1<=?)").arg(sk), { M, M });
        // Charged up to the year start and either uncollected or collected from the year start on.
        t += SqlText(
            lit(" Or ((ZJ_Cny<=?) AND (ZJ_Skrq Is Null Or (Not ZJ_Skrq Is Null AND %1>=?)))").arg(sk), { Y01, Y01 });
        // Adjusted or refunded from the year start on, with no upper month bound.
        t += SqlText(lit(" Or (Not ZJ_Tzrq Is Null AND %1>=?)").arg(d.yyyymm(lit("ZJ_TZRQ"))), { Y01 });
        t += SqlText(lit(" Or (Not ZJ_Tkrq Is Null AND %1>=?)").arg(d.yyyymm(lit("ZJ_TKRQ"))), { Y01 });
        // The ZJ_BDRQ date falls between the year start and the report month.
        t += SqlText(lit(" Or (Not ZJ_Bdrq Is Null AND %1 Between ? AND ?)").arg(d.yyyymm(lit("ZJ_BDRQ"))), { Y01, M });
        // This term overlaps the ones above: with it, every uncollected bill is read whatever its
        // charge month.
        t += SqlText(lit(" Or ((ZJ_Skrq Is Null Or %1>=?))").arg(sk), { Y01 });
        // Collected, with ZJ_Jzrq and ZJ_Tzrq set, no refund or one after the report month, and
        // ZJ_Jzrq's year-month not before the charge month.
        t += SqlText(
            lit(" Or (Not ZJ_Skrq Is Null AND Not ZJ_Jzrq Is Null AND Not ZJ_Tzrq Is Null AND (ZJ_Tkrq Is Null "
                "Or %1>?) AND %2>=ZJ_Cny)")
                .arg(d.yyyymm(lit("ZJ_Tkrq")), d.yyyymm(lit("ZJ_Jzrq"))),
            { M });
        // Appended as plain text because it holds no ? mark and so adds no parameter.
        t += lit(" Or (Not ZJ_Jzrq Is Null AND Not ZJ_Tzrq Is Null AND ZJ_Tkrq Is Null AND %1<ZJ_Cny)")
                 .arg(d.yyyymm(lit("ZJ_Jzrq")));
        // Closes the group opened by " AND ((".
        t += lit(")");
        return t;
    }

    // The bill fields the statistics pass reads; the engine matches them in any letter case.
    const char *const BillColumns = "ZJ_Cny,ZJ_Skrq,ZJ_JZRQ,ZJ_TZRQ,ZJ_TKRQ,ZJ_BDRQ,ZJ_JE";
    // Qualified with WYZJ because the parking joins bring in other tables; ZJ_LX comes along too.
    const char *const ParkingBillColumns
        = "WYZJ.ZJ_CNY, WYZJ.ZJ_JE, WYZJ.ZJ_LX, WYZJ.ZJ_SKRQ, WYZJ.ZJ_Jzrq, WYZJ.ZJ_TZRQ , WYZJ.ZJ_TKRQ, WYZJ.ZJ_Bdrq";

    // Contract bills placed through the contract's first unit.
    const char *const ContractJoins
        = " FROM WYZJ INNER JOIN 合同信息 ON WYZJ.合同编号 = 合同信息.合同编号"
          " INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SetupSFXM.DH"
          " INNER JOIN (Select 合同ID,MIN(单元ID) as 单元ID From 合同单元信息 Group by 合同ID) as 合同单元信息 ON "
          "合同信息.ID = 合同单元信息.合同ID"
          " INNER JOIN 室表 ON 室表.S_ID = 合同单元信息.单元ID"
          " INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID";

    // Owned spaces, each meeting its own garage only.
    const char *const OwnerJoins = " FROM 车库名 INNER JOIN 车位说明表 ON 车库名.管理处 = 车位说明表.管理处"
                                   " AND 车库名.车库编号 = 车位说明表.车库编号"
                                   " INNER JOIN 车位产权 ON 车位说明表.ID = 车位产权.车位ID"
                                   " INNER JOIN WYZJ ON 车位产权.ID = WYZJ.CW_ID";

    // Renter bills reach their registration by DJ_ID and their item by ZJ_LX; callers add the
    // joins to 车库名 and 设置管理处 they group by.
    const char *const RenterJoins = " FROM WYZJ INNER JOIN 车位申请登记表 ON 车位申请登记表.登记ID = WYZJ.DJ_ID"
                                    " INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SetupSFXM.DH";

    // Gives "[code] name"; for code 01 and name X the text is "[01] X".
    QString bracketed(const db::SqlDialect &d, const QString &code, const QString &name)
    {
        return d.concat({ lit("'['"), code, lit("'] '"), name });
    }

    // Starts the Where clause, so every caller's joins must come before it and any later filter
    // must begin with AND.
    SqlText officesAndItems(const char *officeColumn, const MonthlyRunContext &c)
    {
        return SqlText(lit(" Where %1 In").arg(lit(officeColumn))) + db::inList(c.offices) + lit(" AND SetupSFXM.DH IN")
            + db::inList(c.items);
    }

} // namespace

// Caption "[garage] space", then address, owner name and " |plate", each added only when not NULL.
// A registration without a space number shows 非固定 followed by its 登记ID, so such registrations stay
// distinct.
QString registrationCaption(const db::SqlDialect &d)
{
    const QString space = lit("Case When Not 车位申请登记表.车位编号 Is Null Then 车位申请登记表.车位编号 Else %1 End")
                              .arg(d.concat({ lit("'非固定'"), d.intToText(lit("车位申请登记表.登记ID")) }));
    return d.concat({ lit("'['"), lit("车位申请登记表.车库编号"), lit("'] '"), space,
        lit("Case When Not 车位申请登记表.地址 Is Null Then %1 Else '' End")
            .arg(d.concat({ lit("' '"), lit("车位申请登记表.地址") })),
        lit("Case When Not 车位申请登记表.车主姓名 Is Null Then %1 Else '' End")
            .arg(d.concat({ lit("' '"), lit("车位申请登记表.车主姓名") })),
        lit("Case When Not 车位申请登记表.牌照号 Is Null then %1 Else '' End")
            .arg(d.concat({ lit("' |'"), lit("车位申请登记表.牌照号") })) });
}

// Every branch selects BZ, DZ and 对方单位 so that readRowList can read the same three fields; only
// the room grouping fills 对方单位, the others select ''.
SqlText rowListStatement(const MonthlyRunContext &c, const db::SqlDialect &d)
{
    const QString none = lit(",'' as 对方单位");
    // A parking run is grouped by parkingGrouping alone; the daily grouping fields are not read.
    if (c.kind == ReportKind::Parking) {
        switch (c.parkingGrouping) {
        case ParkingGrouping::Office:
            return SqlText(lit("SELECT 设置管理处.GYD_DH as BZ,")
                       + bracketed(d, lit("设置管理处.GYD_DH"), lit("设置管理处.GYD_Name")) + lit(" AS DZ") + none
                       + lit(" FROM 设置管理处 Where 设置管理处.GYD_DH In"))
                + db::inList(c.offices) + lit(" Order by 设置管理处.GYD_DH");
        case ParkingGrouping::Garage:
            return SqlText(lit("SELECT 车库名.ID as BZ,")
                       + d.concat({ lit("'['"), lit("车库名.管理处"), lit("'管理处] '"), lit("车库名.车库编号"),
                           lit("' '"), lit("车库名.车库名") })
                       + lit(" AS DZ") + none + lit(" FROM 车库名 Where 车库名.管理处 In"))
                + db::inList(c.offices) + lit(" Order by 车库名.管理处,车库名.车库编号");
        // Registration rows are filtered by the run's garages as well as its offices.
        case ParkingGrouping::Registration: {
            const QString caption = registrationCaption(d);
            return SqlText(lit("SELECT 车位申请登记表.登记ID as BZ,") + caption + lit(" AS DZ") + none
                       + lit(" FROM 车位申请登记表 Where 车位申请登记表.管理处 In"))
                + db::inList(c.offices) + lit(" AND 车位申请登记表.车库编号 In") + db::inList(c.garages)
                + lit(" Order by 车位申请登记表.车库编号,车位申请登记表.车位编号, 车位申请登记表.登记ID");
        }
        }
    }
    switch (c.grouping) {
    case Grouping::Office:
        switch (c.officeSplit) {
        case OfficeSplit::Office:
            return SqlText(lit("Select GYD_DH AS BZ,")
                       + bracketed(d, lit("设置管理处.GYD_DH"), lit("设置管理处.GYD_Name")) + lit(" AS DZ") + none
                       + lit(" FROM 设置管理处 Where GYD_DH In"))
                + db::inList(c.offices) + lit(" Order by GYD_DH");
        case OfficeSplit::Nature:
            // Every property nature, also those without bills.
            return SqlText(lit("Select FWXZ_DH AS BZ,") + bracketed(d, lit("FWXZK.FWXZ_DH"), lit("FWXZK.FWXZ_XZ"))
                + lit(" AS DZ") + none + lit(" FROM FWXZK Order by FWXZ_DH"));
        // The item name alone is the caption, without a bracketed code.
        case OfficeSplit::Item:
            return SqlText(lit("Select distinct SetupSFXM.DH AS BZ,SETUPSFXM.XM AS DZ") + none
                       + lit(" FROM SETUPSFXM Where SetupSFXM.DH IN"))
                + db::inList(c.items) + lit(" Order by SetupSFXM.DH");
        }
        // Reached only for an officeSplit outside the enum, which falls through to the empty
        // statement at the end.
        break;
    case Grouping::StreetBlock:
        return SqlText(lit("Select YWH.YWH_ID AS BZ,YWH.YWH_MC AS DZ") + none + lit(" FROM YWH Where GYD_DH In"))
            + db::inList(c.offices) + lit(" Order by YWH.YWH_MC");
    case Grouping::Building:
        return SqlText(lit("SELECT 楼表.L_ID AS BZ,") + buildingAddress(d) + lit(" AS DZ") + none
                   + lit(" From 楼表 Where 楼表.L_ID In"))
            + idList(c.places) + addressOrder(d);
    // Rooms are reached through the first unit of each contract, so a room that is no contract's
    // first unit gives no row, and a room that is the first unit of several contracts gives one
    // row per contract, all with the same S_ID.
    case Grouping::Room:
        return SqlText(lit("SELECT 室表.S_ID AS BZ,")
                   + d.concat({ buildingAddress(d), orEmpty(lit("室")), orEmpty(lit("室表.字")) })
                   + lit(" AS DZ,合同信息.对方单位 AS 对方单位"
                         " From 楼表 INNER JOIN 室表 ON 楼表.L_ID = 室表.L_ID"
                         " INNER JOIN (Select 合同ID,MIN(单元ID) as 单元ID From 合同单元信息 Group by 合同ID) as "
                         "合同单元信息 ON 室表.S_ID=合同单元信息.单元ID"
                         " Inner Join 合同信息 ON 合同信息.ID = 合同单元信息.合同ID"
                         " Where 室表.S_ID In"))
            + idList(c.places) + roomOrder(d) + lit(",合同信息.ID");
    }
    return SqlText();
}

// Builds the renter or daily bill query: the same BZ and DZ as the row list, the bill columns, the
// joins and filters, then the period conditions and the order, in that sequence.
SqlText billStatement(const MonthlyRunContext &c, const db::SqlDialect &d)
{
    const ReportMonth m = checkedMonth(c);
    const QString contractJoins = lit(ContractJoins);
    const QString bills = lit(BillColumns);
    SqlText s;
    QString order;
    if (c.kind == ReportKind::Parking) {
        switch (c.parkingGrouping) {
        // Garages are joined on both 车库编号 and 管理处, so equal garage numbers in two offices do not
        // mix.
        case ParkingGrouping::Office:
            s = SqlText(lit("SELECT 设置管理处.GYD_DH as BZ,")
                    + bracketed(d, lit("设置管理处.GYD_DH"), lit("设置管理处.GYD_Name")) + lit(" AS DZ, ")
                    + lit(ParkingBillColumns) + lit(",SETUPSFXM.XM") + lit(RenterJoins)
                    + lit(" INNER JOIN 车库名 ON 车位申请登记表.车库编号=车库名.车库编号 AND "
                          "车位申请登记表.管理处=车库名.管理处"
                          " INNER JOIN 设置管理处 ON 车库名.管理处 = 设置管理处.GYD_DH"))
                + officesAndItems("设置管理处.GYD_DH", c);
            order = lit(" Order by 设置管理处.GYD_DH");
            break;
        case ParkingGrouping::Garage:
            s = SqlText(lit("SELECT 车库名.ID as BZ,")
                    + d.concat({ lit("'['"), lit("车库名.管理处"), lit("'管理处] '"), lit("车库名.车库编号"),
                        lit("' '"), lit("车库名.车库名") })
                    + lit(" AS DZ, ") + lit(ParkingBillColumns) + lit(RenterJoins)
                    + lit(" INNER JOIN 车库名 ON 车库名.管理处 = 车位申请登记表.管理处 AND 车库名.车库编号 = "
                          "车位申请登记表.车库编号"))
                + officesAndItems("车库名.管理处", c);
            order = lit(" Order by 车库名.管理处,车库名.车库编号");
            break;
        case ParkingGrouping::Registration: {
            const QString caption
                = d.concat({ lit("'['"), lit("车位申请登记表.车库编号"), lit("'] '"), lit("车位申请登记表.车位编号"),
                    lit("Case When Not 车位申请登记表.地址 Is Null Then %1 Else '' End")
                        .arg(d.concat({ lit("' '"), lit("车位申请登记表.地址") })),
                    lit("Case When Not 车位申请登记表.车主姓名 Is Null Then %1 Else '' End")
                        .arg(d.concat({ lit("' '"), lit("车位申请登记表.车主姓名") })),
                    lit("Case When Not 车位申请登记表.牌照号 Is Null then %1 Else '' End")
                        .arg(d.concat({ lit("' |'"), lit("车位申请登记表.牌照号") })) });
            // Keyed by 登记ID, the same key the registration row list uses, so each bill books onto
            // its registration's row.
            s = SqlText(lit("SELECT 车位申请登记表.登记ID as BZ,") + caption + lit(" AS DZ, ") + lit(ParkingBillColumns)
                    + lit(RenterJoins))
                + officesAndItems("车位申请登记表.管理处", c) + lit(" AND 车位申请登记表.车库编号 In")
                + db::inList(c.garages);
            order = lit(" Order by 车位申请登记表.车库编号,车位申请登记表.车位编号, 车位申请登记表.登记ID");
            break;
        }
        }
        // The period conditions come after the filters, since they start with AND, and the order
        // comes last.
        return s + periodConditions(d, m) + order;
    }

    switch (c.grouping) {
    case Grouping::Office:
        switch (c.officeSplit) {
        case OfficeSplit::Office:
            // The key is the office of the building reached through the contract's first unit.
            s = SqlText(lit("Select 楼表.管理处 AS BZ,")
                    + bracketed(d, lit("设置管理处.GYD_DH"), lit("设置管理处.GYD_Name")) + lit(" AS DZ,") + bills
                    + contractJoins + lit(" INNER JOIN 设置管理处 ON 设置管理处.GYD_DH = 楼表.管理处"))
                + officesAndItems("楼表.管理处", c);
            order = lit(" Order by 楼表.管理处");
            break;
        case OfficeSplit::Nature:
            // The key is the bill's own FWXZ_DH, matching the FWXZK rows of the row list.
            s = SqlText(lit("Select WYZJ.FWXZ_DH AS BZ,") + bracketed(d, lit("FWXZK.FWXZ_DH"), lit("FWXZK.FWXZ_XZ"))
                    + lit(" AS DZ,") + bills + contractJoins
                    + lit(" INNER JOIN 设置管理处 ON 设置管理处.GYD_DH = 楼表.管理处"
                          " INNER JOIN FWXZK ON FWXZK.FWXZ_DH = WYZJ.FWXZ_DH"))
                + officesAndItems("楼表.管理处", c);
            order = lit(" Order by WYZJ.FWXZ_DH");
            break;
        case OfficeSplit::Item:
            s = SqlText(lit("Select SETUPSFXM.DH AS BZ,SETUPSFXM.XM AS DZ,") + bills + contractJoins)
                + officesAndItems("楼表.管理处", c);
            order = lit(" Order by SETUPSFXM.DH");
            break;
        }
        break;
    case Grouping::StreetBlock:
        // Owner accounts place these bills; a building in two blocks counts in both.
        s = SqlText(lit("Select YWH.YWH_ID AS BZ,YWH.YWH_MC AS DZ,") + bills
                + lit(" FROM WYZJ INNER JOIN 业主表 ON WYZJ.Zh_ID = 业主表.Zh_ID"
                      " INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SetupSFXM.DH"
                      " INNER JOIN 室表 ON 室表.S_ID = 业主表.S_ID"
                      " INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
                      " INNER JOIN 设置管理处 ON 设置管理处.GYD_DH = 楼表.管理处"
                      " INNER JOIN YWH_FW ON YWH_FW.L_ID=楼表.L_ID"
                      " INNER JOIN YWH ON YWH_FW.YWH_ID=YWH.YWH_ID"))
            + officesAndItems("楼表.管理处", c);
        order = lit(" Order by YWH.YWH_MC");
        break;
    case Grouping::Building:
        // Filtered by the picked buildings and the items only; the offices are not filtered here.
        s = SqlText(lit("SELECT 楼表.L_ID AS BZ,") + buildingAddress(d) + lit(" AS DZ,") + bills + contractJoins
                + lit(" Where 楼表.L_ID In"))
            + idList(c.places) + lit(" AND SetupSFXM.DH IN") + db::inList(c.items);
        order = addressOrder(d);
        break;
    case Grouping::Room:
        // Keyed by S_ID; 对方单位 is selected along with the bill columns.
        s = SqlText(lit("SELECT 室表.S_ID AS BZ,") + d.concat({ buildingAddress(d), orEmpty(lit("室")) })
                + lit(" AS DZ,") + bills + lit(",合同信息.对方单位") + contractJoins + lit(" Where 室表.S_ID In"))
            + idList(c.places) + lit(" AND SetupSFXM.DH IN") + db::inList(c.items);
        order = roomOrder(d);
        break;
    }
    return s + periodConditions(d, m) + order;
}

// Bills of owned spaces for the three parking groupings, with captions ending in 产权人. The office
// and garage keys match the renter statement's keys, so owner bills book onto the same rows as
// renter bills.
SqlText ownerParkingStatement(const MonthlyRunContext &c, const db::SqlDialect &d)
{
    const ReportMonth m = checkedMonth(c);
    const QString owner = lit("'[产权人]'");
    SqlText s;
    QString order;
    switch (c.parkingGrouping) {
    case ParkingGrouping::Office:
        s = SqlText(lit("SELECT 设置管理处.GYD_DH as BZ,")
                + d.concat({ lit("'['"), lit("设置管理处.GYD_DH"), lit("'] '"), lit("设置管理处.GYD_Name"), owner })
                + lit(" AS DZ, ") + lit(ParkingBillColumns) + lit(",SETUPSFXM.XM") + lit(OwnerJoins)
                + lit(" INNER JOIN 设置管理处 ON 车库名.管理处 = 设置管理处.GYD_DH"
                      " Inner Join SetupSFXM ON WYZJ.ZJ_LX=SetupSFXM.DH"))
            + officesAndItems("设置管理处.GYD_DH", c);
        order = lit(" Order by 设置管理处.GYD_DH");
        break;
    case ParkingGrouping::Garage:
        s = SqlText(lit("SELECT 车库名.ID as BZ,")
                + d.concat({ lit("'['"), lit("车库名.管理处"), lit("'管理处] '"), lit("车库名.车库编号"), lit("' '"),
                    lit("车库名.车库名"), owner })
                + lit(" AS DZ, ") + lit(ParkingBillColumns) + lit(OwnerJoins)
                + lit(" INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SetupSFXM.DH"))
            + officesAndItems("车库名.管理处", c);
        order = lit(" Order by 车库名.管理处,车库名.车库编号");
        break;
    case ParkingGrouping::Registration: {
        // Keyed apart from the registrations, so an ownership id equal to a registration id never books
        // onto the renter's row; the statistics pass gives each owned space a row of its own.
        const QString caption
            = d.concat({ lit("'['"), lit("车位说明表.车库编号"), lit("'] '"), orEmpty(lit("车位说明表.车位编号")),
                lit("Case When Not 车位产权.产权人 Is Null Then %1 Else '' End")
                    .arg(d.concat({ lit("' '"), lit("车位产权.产权人") })),
                lit("Case When Not 车位产权.车牌号 Is Null then %1 Else '' End")
                    .arg(d.concat({ lit("' |'"), lit("车位产权.车牌号") })),
                lit("' [产权人]'") });
        // The key is 'P' followed by the ownership id: ownership 42 gives "P42", which never
        // equals a registration key such as "42".
        s = SqlText(lit("SELECT %1 as BZ,").arg(d.concat({ lit("'P'"), d.intToText(lit("车位产权.ID")) })) + caption
                + lit(" AS DZ, ") + lit(ParkingBillColumns) + lit(OwnerJoins)
                + lit(" INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SetupSFXM.DH"))
            + officesAndItems("车位说明表.管理处", c) + lit(" AND 车位说明表.车库编号 In") + db::inList(c.garages);
        order = lit(" Order by 车位说明表.车库编号,车位说明表.车位编号, 车位产权.ID");
        break;
    }
    }
    return s + periodConditions(d, m) + order;
}

// For both owners and renters, the renter statement comes first and the owner statement second;
// the statistics pass runs them in that order into the same rows.
QList<SqlText> runBillStatements(const MonthlyRunContext &c, const db::SqlDialect &d)
{
    if (c.kind == ReportKind::Daily)
        return { billStatement(c, d) };
    switch (c.parkingBills) {
    case ParkingBills::OwnersAndRenters:
        return { billStatement(c, d), ownerParkingStatement(c, d) };
    case ParkingBills::Owners:
        return { ownerParkingStatement(c, d) };
    case ParkingBills::Renters:
        // Leaves the switch to return the renter statement below.
        break;
    }
    return { billStatement(c, d) };
}

// Reads the row list forward only, in the statement's order. Only a daily run grouped by room
// merges rows with the same key; every other grouping keeps each row as read.
QList<ReportRowEntry> readRowList(const MonthlyRunContext &c, db::Connection &connection)
{
    db::Query q(rowListStatement(c, connection.dialect()), QStringLiteral("读取报表行"), db::Query::Mode::ForwardOnly,
        connection);
    QList<ReportRowEntry> rows;
    QHash<QString, qsizetype> rowOfKey;
    const bool oneRowPerKey = c.kind == ReportKind::Daily && c.grouping == Grouping::Room;
    while (q.next()) {
        ReportRowEntry e { q.text(QStringLiteral("BZ")), q.text(QStringLiteral("DZ")),
            q.text(QStringLiteral("对方单位")) };
        if (oneRowPerKey) {
            // Room 7 with contracts of A and B gives rows (7, …, A) and (7, …, B); the second
            // folds into the first as "A、B", and only the first row's caption is kept.
            const auto it = rowOfKey.constFind(e.key);
            if (it != rowOfKey.constEnd()) {
                QString &joined = rows[*it].counterparty;
                // An empty counterparty adds nothing, and the separator is left out while the
                // joined text is still empty.
                if (!e.counterparty.isEmpty())
                    joined += (joined.isEmpty() ? QString() : QStringLiteral("、")) + e.counterparty;
                continue;
            }
            // Records the index the entry is about to take, before the append below.
            rowOfKey.insert(e.key, rows.size());
        }
        rows << e;
    }
    return rows;
}

} // namespace monthly

namespace monthly {

// Buildings of one office with the same address caption and order as the building row list.
SqlText buildingListStatement(const QString &office, const db::SqlDialect &d)
{
    return SqlText(
        lit("SELECT ") + buildingAddress(d) + lit(" as DZ, 楼表.L_ID From 楼表 WHERE 管理处=?") + addressOrder(d),
        { office });
}

// The rooms of one building, ordered by the length of 室 and then its text.
SqlText buildingRoomsStatement(qint64 buildingId, const db::SqlDialect &d)
{
    return SqlText(
        lit("Select 室,S_ID From 室表 Where L_ID=? Order By ") + d.len(lit("室")) + lit(",室"), { buildingId });
}

SqlText garageListStatement(const QString &office)
{
    SqlText s(lit("SELECT 车库名.车库名, 车库名.车库编号 FROM 车库名 "));
    // An empty office adds no filter, so every garage is listed.
    if (!office.isEmpty())
        s += SqlText(lit(" WHERE (车库名.管理处 = ?)"), { office });
    return s + lit(" Order By 车库编号");
}

} // namespace monthly
