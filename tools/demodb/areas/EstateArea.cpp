/*
 * Builds the estate that the other areas read: management offices, the departments mapped to them,
 * buildings, units with owner accounts, letting statuses of commercial units, owner attributes and
 * owners, and holdings of office 21's units. Each building, unit and office written is also
 * recorded in the DemoContext, with current flags, nature and status, so later areas can pick them
 * by index. Builder pairs the writing of a building or unit with its context record. The steps
 * depend on one another in order: statuses need every unit, and holdings read those statuses.
 * Options can fix the office, building and unit counts; other variety comes from the area's own
 * random stream.
 */
#include "EstateArea.h"

#include "DemoBuildings.h"
#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoError.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {

    // One of the fixed offices: its code, name, kind, quality score, department, road for
    // addresses and nature code given to its units.
    struct NamedOffice
    {
        const char *code;
        const char *name;
        bool commercial;
        int quality;
        const char *department; // 对应部门代号: issues the office's receipt forms
        const char *road;
        const char *nature;
    };

    const NamedOffice residentialOffices[] = {
        { "01", "阳光小区", false, 950, "0201", "长宁路", "01" },
        { "02", "翠湖花园", false, 800, "0201", "仙霞路", "01" },
        { "03", "枫林苑", false, 600, "0201", "虹桥路", "01" },
        { "04", "滨江公寓", false, 850, "0201", "天山路", "01" },
    };

    const NamedOffice commercialOffices[] = {
        { "21", "商业中心", true, 880, "0301", "南京西路", "02" },
        { "22", "写字楼", true, 900, "0302", "淮海中路", "03" },
        { "23", "临街商铺", true, 850, "03", "中山西路", "02" },
    };

    const char *const extraRoads[]
        = { "延安西路", "遵义路", "娄山关路", "古北路", "威宁路", "剑河路", "哈密路", "茅台路" };

    // Two-character codes for the offices beyond the named ones, skipping the commercial codes.
    QString extraOfficeCode(int ordinal)
    {
        // Counts upward from 5, skipping 21 to 23: ordinal 0 gives "05", 15 gives "20", 16 gives
        // "24". Only 92 codes exist, so ordinal 92 and beyond return an empty string.
        int seen = 0;
        for (int number = 5; number <= 99; ++number) {
            if (number >= 21 && number <= 23)
                continue;
            if (seen++ == ordinal)
                return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
        }
        return QString();
    }

    // Writes buildings and units and records them in the context.
    class Builder
    {
    public:
        Builder(DemoContext &context, DemoWriter &writer)
            : m_context(context)
            , m_buildings(buildingRows(writer))
            , m_units(writer.into(QStringLiteral("室表"),
                  { "S_ID", "L_ID", "室", "字", "层次", "建筑面积", "装修日期", "开始日期", "结束日期" }))
            , m_accounts(writer.into(QStringLiteral("业主表"), { "ZH_ID", "S_ID" }))
        {
        }

        int building(
            int office, const QString &label, const LaneAddress &address, const QDate &from, const QDate &until)
        {
            // Ids are 1-based in push order, so the returned index is always id - 1.
            const int id = static_cast<int>(m_context.buildings.size()) + 1;
            addBuilding(m_buildings, id, m_context.offices[office].code, label, address, from, until);
            // Current means started by today and ending after today; an invalid date leaves that
            // side open.
            const bool current
                = (!from.isValid() || from <= m_context.today) && (!until.isValid() || until > m_context.today);
            m_context.buildings.push_back({ id, office, current });
            return static_cast<int>(m_context.buildings.size()) - 1;
        }

        struct UnitLayout
        {
            QString room;
            QString suffix;
            QString floor;
            qint64 area = -1;
            QDate decorating;
            QDate from;
            QDate until;
        };

        int unit(int building, const UnitLayout &layout)
        {
            const int id = static_cast<int>(m_context.units.size()) + 1;
            const int account = 10000 + id; // kept apart from S_ID so a wrong join shows
            // A negative area is written as NULL; blank dates and suffixes go through text().
            m_units.row({ id, m_context.buildings[building].id, layout.room, text(layout.suffix), layout.floor,
                layout.area < 0 ? QVariant() : money(layout.area), text(isoDate(layout.decorating)),
                text(isoDate(layout.from)), text(isoDate(layout.until)) });
            m_accounts.row({ account, id });
            const int office = m_context.buildings[building].office;
            // A unit is current only if its building is current and its own date range also covers
            // today.
            const bool current = m_context.buildings[building].current
                && (!layout.from.isValid() || layout.from <= m_context.today)
                && (!layout.until.isValid() || layout.until > m_context.today);
            DemoContext::Unit unit;
            unit.id = id;
            unit.room = layout.room;
            unit.account = account;
            unit.building = building;
            unit.office = office;
            unit.area = layout.area;
            // The opening date is kept even when it lies in the past, and CurrentLeaseArea skips
            // any unit that has one.
            unit.opened = layout.from;
            unit.current = current;
            m_context.units.push_back(unit);
            return static_cast<int>(m_context.units.size()) - 1;
        }

    private:
        DemoContext &m_context;
        DemoInsert &m_buildings;
        DemoInsert &m_units;
        DemoInsert &m_accounts;
    };

    QString roomNumber(int floor, int position) { return QString::number(floor * 100 + position); }

} // namespace

QStringList EstateArea::tables() const
{
    return { QStringLiteral("设置管理处"), QStringLiteral("职能部门对应管理项目设置"), QStringLiteral("楼表"),
        QStringLiteral("室表"), QStringLiteral("业主表"), QStringLiteral("单元出租状态"), QStringLiteral("业主属性"),
        QStringLiteral("业主信息"), QStringLiteral("业主产业") };
}

void EstateArea::fill(DemoContext &context, DemoWriter &writer) const
{
    const DemoOptions &options = context.options();
    SplitMix64 random = context.random(name());
    const QDate &today = context.today;

    // Offices: the named residential ones, the extra residential ones of a larger estate, then
    // the commercial ones.
    DemoInsert &officeRows
        = writer.into(QStringLiteral("设置管理处"), { "GYD_DH", "GYD_Name", "商用物业", "对应部门代号" });
    std::vector<QString> roads;
    std::vector<QString> natures;
    // Keeps roads and natures parallel to context.offices, so an office's index also finds its
    // road and nature.
    auto addOffice = [&](const QString &code, const QString &officeName, bool commercial, int quality,
                         const QString &department, const QString &road, const QString &nature) {
        officeRows.row({ code, officeName, commercial ? 1 : 0, department });
        context.offices.push_back({ code, officeName, commercial, quality });
        roads.push_back(road);
        natures.push_back(nature);
    };
    for (const NamedOffice &office : residentialOffices)
        addOffice(office.code, office.name, false, office.quality, office.department, office.road, office.nature);
    // options.offices includes the four named residential offices, so a value of 4 or less adds
    // none. The commercial offices come after these extras, so their indexes shift with the count.
    for (int extra = 0; extra < options.offices - 4; ++extra) {
        const QString code = extraOfficeCode(extra);
        if (code.isEmpty())
            throw DemoError(QStringLiteral("too many offices for two-character codes"));
        addOffice(code, QStringLiteral("第%1小区").arg(code), false, random.between(600, 950), QStringLiteral("0201"),
            QString::fromUtf8(extraRoads[extra % std::size(extraRoads)]), QStringLiteral("01"));
    }
    for (const NamedOffice &office : commercialOffices)
        addOffice(office.code, office.name, true, office.quality, office.department, office.road, office.nature);

    // Departments' offices: 02 looks after the residential offices (04 no longer), 03 after the
    // commercial ones (23 no longer), 0302 after 22 only, 0401 after 02 only.
    DemoInsert &mappings
        = writer.into(QStringLiteral("职能部门对应管理项目设置"), { "ID", "职能部门编号", "管理处代号", "终止日期" });
    int mapping = 1;
    auto map = [&](const char *department, const QString &office, const QDate &ended) {
        mappings.row({ mapping++, department, office, text(isoDate(ended)) });
    };
    for (const DemoContext::Office &office : context.offices) {
        if (office.commercial)
            continue;
        // Every residential office, extra ones included, is mapped to 02; only office 04's mapping
        // ends, on the last day of the previous year.
        map("02", office.code, office.code == QLatin1String("04") ? QDate(context.year - 1, 12, 31) : QDate());
    }
    map("03", QStringLiteral("21"), QDate());
    map("03", QStringLiteral("22"), QDate());
    map("03", QStringLiteral("23"), QDate(context.year - 1, 6, 30));
    map("0302", QStringLiteral("22"), QDate());
    map("0401", QStringLiteral("02"), QDate());

    Builder builder(context, writer);
    const QDate builtLongAgo(2000, 1, 1);

    // Residential estate.
    for (int office = 0; office < static_cast<int>(context.offices.size()); ++office) {
        if (context.offices[office].commercial)
            continue;
        const QString &code = context.offices[office].code;
        // Zero means no count was given: the four named offices get 3, 4, 3 and 4 buildings, and
        // each extra office gets a random 3 or 4.
        int buildingCount = options.buildings;
        if (buildingCount == 0) {
            const int named[] = { 3, 4, 3, 4 };
            buildingCount = office < 4 ? named[office] : random.between(3, 4);
        }
        // 楼编号 '8', '9', '10' in office 01 show the length ordering.
        const int firstLabel = code == QLatin1String("01") ? 8 : 1;
        for (int b = 0; b < buildingCount; ++b) {
            LaneAddress address;
            address.road = roads[office];
            // Lanes follow from the office index and the building position, so no two residential
            // buildings share a lane.
            address.lane = QString::number(1200 + 20 * office + b);
            address.number = QString::number(b + 1);
            if (code == QLatin1String("01") && b == 1)
                address.branch = QStringLiteral("3");
            if (code == QLatin1String("03") && b == 0)
                address.number = QString();
            const int building
                = builder.building(office, QString::number(firstLabel + b), address, builtLongAgo, QDate());

            std::vector<int> floorLabels;
            int perFloor = 0;
            int total = 0;
            // With a fixed unit count, floors hold up to four units each: 10 units give perFloor 4
            // on floors 1 to 3, and the third floor holds only 2.
            if (options.units > 0) {
                perFloor = qMin(4, options.units);
                for (int f = 1; f <= (options.units + perFloor - 1) / perFloor; ++f)
                    floorLabels.push_back(f);
                total = options.units;
            } else {
                perFloor = random.between(2, 4);
                if (code == QLatin1String("02") && b == 0)
                    floorLabels = { 1, 2, 10 }; // floor '10' sorts after '2' only by length
                else
                    for (int f = 1, floors = random.between(2, 4); f <= floors; ++f)
                        floorLabels.push_back(f);
                // Without a fixed count, every floor is full, so total is perFloor times the
                // number of floors.
                total = perFloor * static_cast<int>(floorLabels.size());
            }
            for (int i = 0; i < total; ++i) {
                // i / perFloor selects the floor label, so the labels 1, 2, 10 are filled in that
                // order.
                const int floor = floorLabels[i / perFloor];
                Builder::UnitLayout unit;
                unit.room = roomNumber(floor, i % perFloor + 1);
                unit.floor = QString::number(floor);
                unit.area = random.between(3550, 16000);
                // Office 03's first building gets one unit with no recorded area.
                if (code == QLatin1String("03") && b == 0 && i == 0)
                    unit.area = -1;
                const int index = builder.unit(building, unit);
                // Builder does not take the nature, so it is set on the context record afterwards.
                context.units[index].nature = natures[office];
            }
        }
    }

    // Commercial estate: office 21 with six current buildings, one without units, one ended and
    // one not yet open; 22 with two buildings; 23 with one.
    for (int office = 0; office < static_cast<int>(context.offices.size()); ++office) {
        if (!context.offices[office].commercial)
            continue;
        const QString &code = context.offices[office].code;
        struct Plan
        {
            int floors;
            int perFloor;
            QDate from;
            QDate until;
        };
        std::vector<Plan> plans;
        // Office 21 gets nine buildings. Six are current with 2 to 3 floors of 4 to 8 units. One
        // is current with no floors. One ended 30 days ago, and one opens tomorrow.
        if (code == QLatin1String("21")) {
            for (int b = 0; b < 6; ++b)
                plans.push_back({ random.between(2, 3), random.between(4, 8), builtLongAgo, QDate() });
            plans.push_back({ 0, 0, builtLongAgo, QDate() });
            plans.push_back({ 1, 4, builtLongAgo, today.addDays(-30) });
            plans.push_back({ 1, 4, today.addDays(1), QDate() });
        } else if (code == QLatin1String("22")) {
            plans.push_back({ 3, 6, builtLongAgo, QDate() });
            plans.push_back({ 3, 6, builtLongAgo, QDate() });
        } else {
            plans.push_back({ 1, 6, builtLongAgo, QDate() });
        }
        for (int b = 0; b < static_cast<int>(plans.size()); ++b) {
            const Plan &plan = plans[b];
            LaneAddress address;
            address.road = roads[office];
            // Commercial lanes start at 100 per office, so they stay apart from residential lanes,
            // which start at 1200.
            address.lane = QString::number(100 + 10 * b);
            address.number = QString::number(b + 1);
            // Office 21's current buildings include numbers 9 and 10, which sort by length.
            QString label = QString::number(b + 1);
            // For office 21, positions 0 to 4 are labelled 1 to 5 and positions 5 to 8 are
            // labelled 9 to 12; the unit-less building therefore carries 10.
            if (code == QLatin1String("21") && b >= 5)
                label = QString::number(b + 4);
            const int building = builder.building(office, label, address, plan.from, plan.until);
            for (int floor = 1; floor <= plan.floors; ++floor) {
                // The ground floor of the first building of 21 has more units than the board has
                // columns, so it wraps.
                const int count = (code == QLatin1String("21") && b == 0 && floor == 1) ? 24 : plan.perFloor;
                for (int position = 1; position <= count; ++position) {
                    Builder::UnitLayout unit;
                    unit.room = roomNumber(floor, position);
                    unit.floor = QString::number(floor);
                    unit.area = random.between(3550, 24000);
                    // Four units of office 21's second building carry a suffix, a decoration date,
                    // an end and an opening date respectively.
                    if (code == QLatin1String("21") && b == 1) {
                        if (floor == 1 && position == 1)
                            unit.suffix = QStringLiteral("A");
                        if (floor == 1 && position == 2)
                            unit.decorating = today.addDays(-10);
                        if (floor == 1 && position == 3)
                            unit.until = today; // ends today: hidden
                        if (floor == 2 && position == 1)
                            unit.from = today; // opens today: shown
                    }
                    const int index = builder.unit(building, unit);
                    context.units[index].nature = natures[office];
                }
            }
        }
    }

    // A unit of office 21 whose floor area was never recorded, dated so no lease takes it.
    {
        // The third building recorded for office 21; seen counts only that office's buildings.
        // This unit comes after all the others, so it takes the last S_ID and the last commercial
        // ordinal below.
        const int office21 = context.officeIndex(QStringLiteral("21"));
        int third = -1;
        for (int b = 0, seen = 0; b < static_cast<int>(context.buildings.size()); ++b) {
            if (context.buildings[b].office == office21 && seen++ == 2)
                third = b;
        }
        Builder::UnitLayout unit;
        unit.room = QStringLiteral("100");
        unit.floor = QStringLiteral("1");
        unit.from = builtLongAgo;
        const int index = builder.unit(third, unit);
        context.units[index].nature = natures[office21];
    }

    // Letting status of the commercial units: mostly rentable, a few reserved or in own use,
    // some without any; one unit changed status a year ago, one changes in twenty days.
    DemoInsert &statuses = writer.into(QStringLiteral("单元出租状态"), { "单元ID", "状态", "设置日期", "终止日期" });
    const QString longAgo = isoDate(QDate(context.year - 5, 1, 1));
    int commercialOrdinal = 0;
    // Ordinals count commercial units in context order. Ordinals 0 to 5, 13 and 17 get fixed
    // statuses. The rest are drawn from 0 to 99: below 78 rentable, below 85 reserved, below 92
    // own use, otherwise none.
    for (DemoContext::Unit &unit : context.units) {
        if (!context.offices[unit.office].commercial)
            continue;
        const int ordinal = commercialOrdinal++;
        QString status;
        if (ordinal == 1 || ordinal == 13)
            status = QStringLiteral("保留用房");
        else if (ordinal == 2 || ordinal == 17)
            status = QStringLiteral("自用");
        else if (ordinal == 3)
            status = QString();
        else if (ordinal > 5) {
            const int draw = random.below(100);
            status = draw < 78 ? QStringLiteral("可出租")
                : draw < 85    ? QStringLiteral("保留用房")
                : draw < 92    ? QStringLiteral("自用")
                               : QString();
        } else
            status = QStringLiteral("可出租");

        // Ordinal 4 has a closed own-use row before its current rentable row. Ordinal 5's rentable
        // row ends in 20 days, but its context status stays rentable.
        if (ordinal == 4) {
            const QString changed = isoDate(QDate(context.year - 1, 1, 1));
            statuses.row({ unit.id, "自用", isoDate(QDate(context.year - 3, 1, 1)), changed });
            statuses.row({ unit.id, "可出租", changed, QVariant() });
        } else if (ordinal == 5) {
            const QString changes = isoDate(today.addDays(20));
            statuses.row({ unit.id, "可出租", isoDate(QDate(context.year - 2, 1, 1)), changes });
            statuses.row({ unit.id, "保留用房", changes, QVariant() });
        } else if (!status.isNull()) {
            statuses.row({ unit.id, status, longAgo, QVariant() });
        }
        // Stored on the context unit, where the holdings below and CurrentLeaseArea read it.
        unit.status = status;
    }

    // Owners of the units board: attributes with colours apart from the header colour and white.
    DemoInsert &attributes = writer.into(QStringLiteral("业主属性"), { "ID", "编号", "性质", "颜色", "LSH" });
    attributes.row({ 1, "01", "个人", 8454143, 1 }); // light yellow
    attributes.row({ 2, "02", "企业", 16744576, 2 }); // light blue
    attributes.row({ 3, "03", "机关", 8454016, 3 }); // light green

    const char *const ownerNames[] = { "陈建国", "上海岑丰实业有限公司", "某区房管局", "刘美华", "芷岸投资有限公司",
        "某区机关事务管理局", "王志强", "檀汐置业有限公司", "吴秀英", "汀程物流有限公司", "区教育局", "黄国平" };
    DemoInsert &ownerRows = writer.into(QStringLiteral("业主信息"), { "业主编号", "业主姓名", "业主属性" });
    // Owner numbers run YZ001 to YZ012, and their attribute cycles through 01, 02, 03.
    for (int i = 0; i < static_cast<int>(std::size(ownerNames)); ++i)
        ownerRows.row({ QStringLiteral("YZ%1").arg(i + 1, 3, 10, QLatin1Char('0')), ownerNames[i],
            QStringLiteral("%1").arg(i % 3 + 1, 2, 10, QLatin1Char('0')) });

    // Holdings of office 21's units: every third unit, the reserved and the own-use units; one
    // holding ended a hundred days ago, one ends in ten days (both stored with a time of day).
    DemoInsert &holdings = writer.into(QStringLiteral("业主产业"), { "S_ID", "业主编号", "中止日期" });
    const int office21 = context.officeIndex(QStringLiteral("21"));
    int holding = 0;
    int ordinal = 0;
    // ordinal counts every unit of office 21, because the increment runs before the test; reserved
    // and own-use units are taken even when they are off the every-third pattern.
    for (const DemoContext::Unit &unit : context.units) {
        if (unit.office != office21)
            continue;
        const bool special = unit.status == QLatin1String("保留用房") || unit.status == QLatin1String("自用");
        if (ordinal++ % 3 != 0 && !special)
            continue;
        QVariant ends;
        // holding counts only the rows written: the third row ended 100 days ago and the fifth
        // ends in ten days.
        if (holding == 2)
            ends = isoDateTime(today.addDays(-100), 10, 0);
        else if (holding == 4)
            ends = isoDateTime(today.addDays(10), 18, 0);
        // Owners repeat every twelve holdings, cycling YZ001 to YZ012.
        holdings.row({ unit.id, QStringLiteral("YZ%1").arg(holding % 12 + 1, 3, 10, QLatin1Char('0')), ends });
        ++holding;
    }
}

} // namespace demodb
