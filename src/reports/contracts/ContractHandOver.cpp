/*
 * Reads one register row into a ContractHandOver and keeps one installable opener for each
 * ContractWindow value, in a function-local static array.
 */
#include "reports/contracts/ContractHandOver.h"

#include "platform/grid/GridStore.h"

#include <array>

namespace contracts {

namespace {
    std::array<ContractWindowOpener, 3> &openers()
    {
        // There are three slots, one for each ContractWindow value, and each stays empty until its
        // opener is installed.
        static std::array<ContractWindowOpener, 3> installed;
        return installed;
    }
} // namespace

ContractHandOver readHandOver(const plat::GridStore &grid, int row)
{
    const int last = grid.cols() - 1;
    // The last two cells are read from grid.cols(), so they follow the grid's final columns
    // however many it has.
    return { grid.textMatrix(row, 1), grid.textMatrix(row, 2), grid.textMatrix(row, 4), grid.textMatrix(row, 5),
        grid.textMatrix(row, 6), grid.textMatrix(row, last - 1), grid.textMatrix(row, last) };
}

void setContractWindowOpener(ContractWindow window, ContractWindowOpener opener)
{
    openers()[size_t(window)] = std::move(opener);
}

const ContractWindowOpener &contractWindowOpener(ContractWindow window) { return openers()[size_t(window)]; }

} // namespace contracts
