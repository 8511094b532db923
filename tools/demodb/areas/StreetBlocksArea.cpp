/*
 * Fills YWH with five named street blocks of offices 21 and 22, and YWH_FW with the buildings each
 * block holds. For each block it counts the blocks of the same office and finds this block's
 * position among them. It then walks the context's buildings of that office and keeps those whose
 * ordinal, modulo that count, equals the position. For example, 21 has three blocks, so 商业中心南区
 * (position 2) gets 21's buildings with ordinals 2, 5, 8 and so on.
 */
#include "StreetBlocksArea.h"

#include "DemoContext.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

QStringList StreetBlocksArea::tables() const { return { QStringLiteral("YWH"), QStringLiteral("YWH_FW") }; }

void StreetBlocksArea::fill(DemoContext &context, DemoWriter &writer) const
{
    DemoInsert &blocks = writer.into(QStringLiteral("YWH"), { "YWH_ID", "YWH_MC", "GYD_DH" });
    DemoInsert &members = writer.into(QStringLiteral("YWH_FW"), { "YWH_ID", "L_ID" });

    struct Block
    {
        const char *name;
        const char *office;
    };
    const Block named[] = { { "商业中心东区", "21" }, { "商业中心西区", "21" }, { "商业中心南区", "21" },
        { "写字楼北区", "22" }, { "写字楼南区", "22" } };
    // Block ids run from 1 in the order of the named array.
    int id = 1;
    for (const Block &block : named) {
        const QString office = QString::fromUtf8(block.office);
        const int officeIndex = context.officeIndex(office);
        blocks.row({ id, block.name, office });

        // The office's buildings are dealt round its blocks in turn.
        int blocksOfOffice = 0;
        int position = 0;
        // blocksOfOffice is never zero here, since the block counts itself, so the modulo below
        // always has a divisor.
        for (const Block &other : named) {
            if (qstrcmp(other.office, block.office) == 0) {
                if (&other == &block)
                    position = blocksOfOffice;
                ++blocksOfOffice;
            }
        }
        int ordinal = 0;
        for (const DemoContext::Building &building : context.buildings) {
            if (building.office != officeIndex)
                continue;
            const bool mine = ordinal % blocksOfOffice == position;
            // The first building of 21 also lies in 21's second block.
            const bool shared = office == QLatin1String("21") && ordinal == 0 && position == 1;
            if (mine || shared)
                members.row({ id, building.id });
            ++ordinal;
        }
        ++id;
    }
}

} // namespace demodb
