/*
 * Writes garages, parking spaces, renters' registrations and space ownerships. Each renter and
 * owner also goes into the context with a first bill month and a fee. fill first lays out two
 * garages of four spaces for each commercial office and keeps the spaces in a local list. Renters
 * and owners then pick spaces by position among their office's spaces. Fees and first bill months
 * come from one random stream keyed by the area's name, drawn renter by renter and then owner by
 * owner, so a change to the renter table shifts the owners' draws.
 */
#include "ParkingArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

QStringList ParkingArea::tables() const
{
    return { QStringLiteral("车库名"), QStringLiteral("车位说明表"), QStringLiteral("车位申请登记表"),
        QStringLiteral("车位产权") };
}

void ParkingArea::fill(DemoContext &context, DemoWriter &writer) const
{
    SplitMix64 random = context.random(name());

    // Two garages, A and B, per commercial office, four spaces in each.
    DemoInsert &garages = writer.into(QStringLiteral("车库名"), { "ID", "管理处", "车库编号", "车库名" });
    DemoInsert &spaces = writer.into(QStringLiteral("车位说明表"), { "ID", "管理处", "车库编号", "车位编号" });
    // id is the global 车位说明表 ID and office the index into context.offices; garage and number are
    // kept to fill registrations.
    struct Space
    {
        int id;
        int office;
        QString garage;
        QString number;
    };
    std::vector<Space> spaceList;
    int garageId = 1;
    int spaceId = 1;
    for (int office = 0; office < static_cast<int>(context.offices.size()); ++office) {
        const DemoContext::Office &record = context.offices[office];
        if (!record.commercial)
            continue;
        for (const QString &garage : { QStringLiteral("A"), QStringLiteral("B") }) {
            garages.row({ garageId++, record.code, garage, QStringLiteral("%1地下车库%2").arg(record.name, garage) });
            for (int n = 1; n <= 4; ++n) {
                // The garage letter plus the number padded to three digits: garage B and n = 2
                // give B002.
                const QString number = QStringLiteral("%1%2").arg(garage).arg(n, 3, 10, QLatin1Char('0'));
                spaces.row({ spaceId, record.code, garage, number });
                // An office's spaces are pushed as A001–A004 and then B001–B004, so index 4 is
                // B001 and index 5 is B002.
                spaceList.push_back({ spaceId, office, garage, number });
                ++spaceId;
            }
        }
    }

    // Renters' registrations in 21 and 22: one without a fixed space; address, owner and plate
    // partly missing. Each rents the space of the same position in the office's garages.
    struct Renter
    {
        const char *office;
        int space; // index among the office's spaces, -1 = no fixed space
        const char *address;
        const char *payer;
        const char *plate;
        int startYearsBack;
    };
    const Renter renters[] = {
        { "21", 0, "南京西路100号", "钱进", "沪A12345", 2 },
        { "21", 1, nullptr, "孙悦", "沪B67890", 1 },
        { "21", -1, "南京西路110号", "周全", nullptr, 1 },
        { "21", 4, "南京西路120号", nullptr, "沪C24680", 0 },
        { "22", 0, "淮海中路100号", "吴桐", "沪D13579", 2 },
        { "22", 1, nullptr, nullptr, "沪E11223", 1 },
        { "22", 4, "淮海中路120号", "郑好", "沪F44556", 0 },
        { "21", 5, "南京西路130号", "王东", "沪G77889", 1 },
    };
    DemoInsert &registrations = writer.into(
        QStringLiteral("车位申请登记表"), { "登记ID", "管理处", "车库编号", "车位编号", "地址", "车主姓名", "牌照号" });
    int registration = 1;
    for (const Renter &renter : renters) {
        const int office = context.officeIndex(QString::fromUtf8(renter.office));
        // These pointers into spaceList stay valid because the list is not changed after the
        // garage loop.
        std::vector<const Space *> ofOffice;
        for (const Space &space : spaceList) {
            if (space.office == office)
                ofOffice.push_back(&space);
        }
        // Offices 21 and 22 must be commercial, so each has eight spaces for the index. A renter
        // with no fixed space still records garage A, and the space number is NULL.
        const Space *space = renter.space >= 0 ? ofOffice[renter.space] : nullptr;
        registrations.row({ registration, renter.office, space ? space->garage : QStringLiteral("A"),
            space ? QVariant(space->number) : QVariant(),
            renter.address ? QVariant(QString::fromUtf8(renter.address)) : QVariant(),
            renter.payer ? QVariant(QString::fromUtf8(renter.payer)) : QVariant(),
            renter.plate ? QVariant(QString::fromUtf8(renter.plate)) : QVariant() });
        DemoContext::ParkingRenter record;
        record.id = registration;
        record.office = office;
        // The first bill falls in a month of the year that lies startYearsBack years before the
        // current one.
        record.firstBill = monthIndex(context.year - renter.startYearsBack, 1 + random.below(6));
        record.fee = random.between(3, 8) * 10000;
        // An empty payer marks a registration written without 车主姓名.
        record.payer = renter.payer ? QString::fromUtf8(renter.payer) : QString();
        context.renters.push_back(record);
        ++registration;
    }

    // Owned spaces: their IDs stay apart from every 登记ID, so no owner row is booked to a
    // registration by accident.
    DemoInsert &ownerships = writer.into(QStringLiteral("车位产权"), { "ID", "车位ID", "产权人", "车牌号" });
    struct Owner
    {
        const char *office;
        int space; // index among the office's spaces
        const char *owner;
        const char *plate;
    };
    const Owner owners[] = { { "21", 2, "陈小春", "沪H10101" }, { "21", 6, "上海岑丰实业有限公司", nullptr },
        { "22", 2, "林月", "沪J20202" }, { "22", 6, nullptr, "沪K30303" } };
    // Starting at 101 keeps ownership IDs apart from the registration IDs 1 to 8.
    int ownership = 101;
    for (const Owner &owner : owners) {
        const int office = context.officeIndex(QString::fromUtf8(owner.office));
        std::vector<const Space *> ofOffice;
        for (const Space &space : spaceList) {
            if (space.office == office)
                ofOffice.push_back(&space);
        }
        // 车位ID is the space's global ID. In an office's list, index 2 is A003 and index 6 is B003.
        ownerships.row(
            { ownership, ofOffice[owner.space]->id, owner.owner ? QVariant(QString::fromUtf8(owner.owner)) : QVariant(),
                owner.plate ? QVariant(QString::fromUtf8(owner.plate)) : QVariant() });
        DemoContext::ParkingOwner record;
        record.id = ownership;
        record.office = office;
        // Every owner's first bill is January two years back, and no payer is recorded.
        record.firstBill = monthIndex(context.year - 2, 1);
        record.fee = random.between(10, 15) * 1000;
        context.owners.push_back(record);
        ++ownership;
    }
}

} // namespace demodb
