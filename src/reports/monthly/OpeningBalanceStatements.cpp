/*
 * Builds the SQL of the opening-balance pass and of its drill-down detail. Both statements join
 * each WYZQ balance through 业主表, 室表 and 楼表 to its building, then left-join three per-balance
 * receipt sums from WYSZ: before the year start, in the report month, and from the year start to
 * the report month. The summary statement chooses its BZ and DZ by the run's grouping and filters
 * by offices or places and by items. The detail statement always lists rooms and is narrowed to
 * the single row key being drilled into.
 */
#include "reports/monthly/OpeningBalanceStatements.h"

namespace monthly {

using db::SqlText;

namespace {

    QString lit(const char *utf8) { return QString::fromUtf8(utf8); }

    // Gives the column followed by its mark when the column is not NULL, and '' otherwise, so a
    // missing part drops its mark too; for example 弄 = 12 gives "12弄".
    QString withSuffix(const db::SqlDialect &d, const QString &part, const char *mark)
    {
        return lit(" CASE WHEN NOT %1 IS NULL THEN %2 ELSE '' END ")
            .arg(part, d.concat({ part, QLatin1Char('\'') + lit(mark) + QLatin1Char('\'') }));
    }

    // 路 弄"弄" 支弄"支弄" 号"号", missing parts left out; a room adds 室"室".
    QString laneAddress(const db::SqlDialect &d, bool withRoom)
    {
        QStringList parts { lit("楼表.路"), withSuffix(d, lit("弄"), "弄"), withSuffix(d, lit("支弄"), "支弄"),
            withSuffix(d, lit("号"), "号") };
        if (withRoom)
            parts << withSuffix(d, lit("室"), "室");
        return d.concat(parts);
    }

    // Sums receipts whose month text is below the year start; for report month 202403 the bound
    // value is "202401", so every receipt up to the previous December counts.
    SqlText receiptsBefore(const db::SqlDialect &d, const ReportMonth &m)
    {
        return SqlText(lit("SELECT SUM(SZ_je) AS QCSrje, QC_ID From WYSZ WHERE (") + d.yyyymm(lit("SZ_szrq"))
                + lit(" < ?) GROUP BY QC_ID"),
            { m.yearStartText() });
    }

    SqlText receiptsInMonth(const db::SqlDialect &d, const ReportMonth &m)
    {
        return SqlText(lit("SELECT SUM(SZ_je) AS DYSrje, QC_ID From WYSZ WHERE (") + d.yyyymm(lit("SZ_szrq"))
                + lit(" = ?) GROUP BY QC_ID"),
            { m.text() });
    }

    // Both bounds are month texts compared with the receipt's month text.
    SqlText receiptsYearToDate(const db::SqlDialect &d, const ReportMonth &m)
    {
        return SqlText(lit("SELECT SUM(SZ_je) AS LJSrje, QC_ID From WYSZ WHERE (") + d.yyyymm(lit("SZ_szrq"))
                + lit(" Between ? AND ?) GROUP BY QC_ID"),
            { m.yearStartText(), m.text() });
    }

    // All three are inner joins, so a balance whose owner, room or building row is missing never
    // appears.
    const QString balanceFrom = lit(" FROM WYZQ INNER JOIN 业主表 ON WYZQ.ZH_ID = 业主表.ZH_ID"
                                    " INNER JOIN 室表 ON 业主表.S_ID = 室表.S_ID"
                                    " INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID");
    const QString streetBlockJoins = lit(" INNER JOIN YWH_FW ON YWH_FW.L_ID=楼表.L_ID"
                                         " INNER JOIN YWH ON YWH_FW.YWH_ID=YWH.YWH_ID");
    // Kept apart from the grouping joins because the Item split already joins SETUPSFXM;
    // openingBalanceStatement adds it only when that split did not.
    const QString itemJoin = lit(" Inner Join SetupSFXM ON WYZQ.QC_LX=SetupSFXM.DH");

    // An id list bound as whole numbers, one placeholder each.
    SqlText idList(const QList<qint64> &ids)
    {
        SqlText t(QLatin1Char('(') + db::placeholders(ids.size()) + QLatin1Char(')'));
        for (qint64 id : ids)
            t.params.append(id);
        return t;
    }

    // A numeric key bound as a number, so integer ids compare as numbers on every engine.
    QVariant keyValue(const QString &key)
    {
        bool ok = false;
        const qint64 n = key.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(key);
    }

} // namespace

SqlText openingBalanceStatement(const MonthlyRunContext &c, const ReportMonth &m, const db::SqlDialect &d)
{
    // The columns every grouping shares, placed after BZ and DZ.
    const QString tail = lit(",WYZQ.QC_yszj, WYZQ.QC_lx,SETUPSFXM.XM, WYZQ.FWXZ_dh");
    QString select;
    QString joins;
    bool itemJoined = false;
    switch (c.grouping) {
    case Grouping::Office:
        switch (c.officeSplit) {
        case OfficeSplit::Office:
            select = lit("SELECT 楼表.管理处 AS BZ,")
                + d.concat({ lit("设置管理处.GYD_DH"), lit("' '"), lit("设置管理处.GYD_Name") }) + lit(" AS DZ");
            joins = lit(" INNER JOIN 设置管理处 ON 设置管理处.GYD_DH = 楼表.管理处");
            break;
        case OfficeSplit::Nature:
            select = lit("SELECT WYZQ.FWXZ_DH AS BZ,")
                + d.concat({ lit("'['"), lit("FWXZK.FWXZ_DH"), lit("'] '"), lit("FWXZK.FWXZ_XZ") }) + lit(" AS DZ");
            joins = lit(" INNER JOIN FWXZK ON FWXZK.FWXZ_DH = WYZQ.FWXZ_DH");
            break;
        case OfficeSplit::Item:
            select = lit("SELECT SETUPSFXM.DH AS BZ,")
                + d.concat({ lit("'['"), lit("SETUPSFXM.DH"), lit("'] '"), lit("SETUPSFXM.XM") }) + lit(" AS DZ");
            joins = lit(" INNER JOIN SETUPSFXM ON SETUPSFXM.DH = WYZQ.QC_lx");
            itemJoined = true;
            break;
        }
        break;
    case Grouping::StreetBlock:
        select = lit("SELECT YWH.YWH_ID AS BZ,YWH.YWH_MC AS DZ");
        joins = streetBlockJoins;
        break;
    case Grouping::Building:
        select = lit("SELECT 楼表.L_ID AS BZ,") + laneAddress(d, false) + lit(" AS DZ");
        break;
    case Grouping::Room:
        select = lit("SELECT 室表.S_ID AS BZ,") + laneAddress(d, true) + lit(" AS DZ");
        break;
    }

    // QCSrje, DYSrje and LJSrje come from left joins, so they are NULL for a balance with no
    // receipts in that window.
    SqlText s(select + tail + lit(",QCSrje,DYSrje,LJSrje") + balanceFrom + joins);
    s += lit(" Left JOIN (") + receiptsBefore(d, m) + lit(") AS QC On WYZQ.QC_ID=QC.QC_ID");
    s += lit(" Left JOIN (") + receiptsInMonth(d, m) + lit(") AS SR On WYZQ.QC_ID=SR.QC_ID");
    s += lit(" Left JOIN (") + receiptsYearToDate(d, m) + lit(") AS LJ On WYZQ.QC_ID=LJ.QC_ID");
    if (!itemJoined)
        s += itemJoin;
    // Office and StreetBlock rows are limited by the chosen offices; Building and Room rows are
    // limited by the chosen place ids.
    switch (c.grouping) {
    case Grouping::Office:
    case Grouping::StreetBlock:
        s += lit(" Where 楼表.管理处 In") + db::inList(c.offices);
        break;
    case Grouping::Building:
        s += lit(" Where 楼表.L_ID In") + idList(c.places);
        break;
    case Grouping::Room:
        s += lit(" Where 室表.S_ID In") + idList(c.places);
        break;
    }
    // The item filter applies to every grouping and needs SetupSFXM, joined either by the Item
    // split or by itemJoin.
    s += lit(" AND SetupSFXM.DH IN") + db::inList(c.items);
    return s;
}

std::optional<SqlText> openingBalanceDetailStatement(
    const MonthlyRunContext &c, const ReportMonth &m, const db::SqlDialect &d, int column, const QString &key)
{
    QString amount;
    SqlText receipts;
    QString alias;
    switch (column) {
    case 5:
        // Column 5 is the balance left at the year start, the balance less the receipts before it,
        // with no receipts counting 0.
        amount = lit("WYZQ.QC_yszj-Case When Not QCSrje Is Null Then QCSrje Else 0 End");
        receipts = receiptsBefore(d, m);
        alias = lit(") AS QC On WYZQ.QC_ID=QC.QC_ID");
        break;
    case 9:
        amount = lit("Case When Not DYSrje Is Null Then DYSrje Else 0 End");
        receipts = receiptsInMonth(d, m);
        alias = lit(") AS SR On WYZQ.QC_ID=SR.QC_ID");
        break;
    // Columns 15 and 24 both drill into the same year-to-date receipts.
    case 15:
    case 24:
        amount = lit("Case When Not LJSrje Is Null Then LJSrje Else 0 End");
        receipts = receiptsYearToDate(d, m);
        alias = lit(") AS LJ On WYZQ.QC_ID=LJ.QC_ID");
        break;
    default:
        return std::nullopt;
    }

    // Detail rows are always rooms, whatever the grouping of the report.
    SqlText s(lit("SELECT 室表.S_ID AS BZ,") + laneAddress(d, true)
        + lit(" AS DZ, WYZQ.QC_lx,SETUPSFXM.XM, WYZQ.FWXZ_dh,") + amount + lit(" AS Je") + balanceFrom);
    // StreetBlock needs YWH_FW for its key filter; other groupings join 设置管理处, an inner join that
    // drops buildings whose office has no 设置管理处 record.
    s += c.grouping == Grouping::StreetBlock ? streetBlockJoins
                                             : lit(" INNER JOIN 设置管理处 ON 设置管理处.GYD_DH = 楼表.管理处");
    s += lit(" Left JOIN (") + receipts + alias;
    s += itemJoin + lit(" Where 楼表.管理处 In") + db::inList(c.offices) + lit(" AND SetupSFXM.DH IN")
        + db::inList(c.items);
    // Sums of receipts may carry floating-point dust on the embedded engine: a balance paid off is 0.
    s += lit(" AND ") + d.roundMoney(amount) + lit("<>0");

    // Narrows the rows to the drilled key. An office code or item code is bound as text, and a
    // numeric id goes through keyValue.
    switch (c.grouping) {
    case Grouping::Office:
        switch (c.officeSplit) {
        case OfficeSplit::Office:
            s += SqlText(lit(" AND 楼表.管理处=?"), { key });
            break;
        case OfficeSplit::Nature:
            // Every nature of the chosen offices and items, as the bill part of the drill-down lists.
            s += lit(" AND 楼表.管理处 IN") + db::inList(c.offices);
            break;
        case OfficeSplit::Item:
            s += lit(" AND 楼表.管理处 IN") + db::inList(c.offices) + SqlText(lit(" AND SetupSFXM.DH=?"), { key });
            break;
        }
        break;
    case Grouping::StreetBlock:
        s += SqlText(lit(" AND YWH_FW.YWH_ID=?"), { keyValue(key) });
        break;
    case Grouping::Building:
        s += SqlText(lit(" AND 楼表.L_ID=?"), { keyValue(key) });
        break;
    case Grouping::Room:
        s += SqlText(lit(" AND 室表.S_ID=?"), { keyValue(key) });
        break;
    }
    // Sorting each part by its length before its value puts "9" ahead of "10", so numeric lane,
    // house and room texts come out in number order.
    s += lit(" Order By 楼表.管理处,楼表.路,") + d.len(lit("弄")) + lit(",弄,") + d.len(lit("支弄")) + lit(",支弄,")
        + d.len(lit("号")) + lit(",号,") + d.len(lit("室")) + lit(",室,室表.S_ID,WYZQ.QC_LX");
    return s;
}

} // namespace monthly
