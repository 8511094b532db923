#pragma once

#include "platform/core/Money.h"

#include <QString>

#include <optional>
#include <vector>

namespace contracts {

// One instalment of the plan grid as the allocation sees it: the balance text of column 5, the
// amount of this receipt in column 6 (empty = not taken) and the tick of column 1.
struct PlanLine
{
    QString balanceText;
    QString takenText;
    bool ticked = false;
    bool operator==(const PlanLine &) const = default;
};

// What 分摊 leaves: the lines and, when the open balances were smaller than the amount, the amount
// actually spread for the amount box.
struct SpreadResult
{
    std::vector<PlanLine> lines;
    std::optional<plat::Money> spread;
};

// Spreads an amount over the instalments in order: an instalment whose balance is below the
// remainder takes its whole balance, the one that reaches the remainder takes what is left (as plain
// number text) and ends the spreading; instalments without an open balance are passed over, and the
// instalments after the last one reached are cleared, so the taken amounts add up to the amount.
// A non-positive amount changes nothing.
SpreadResult spreadAmount(std::vector<PlanLine> lines, plat::Money amount);

// The sum of the taken amounts; a text that is not a number counts as 0.
plat::Money takenSum(const std::vector<PlanLine> &lines);

// A grid cell read as an amount: empty or not a number is 0.
plat::Money amountOf(const QString &text);

// A balance as the plan grid shows it ("0.00") and as a text. Taking what it shows settles the
// instalment; an instalment is open only when what it shows is above 0, so a rest below half a cent
// or an overpayment is never due.
QString balanceText(plat::Money balance);
plat::Money shownBalance(plat::Money balance);
bool isOpen(plat::Money balance);

// Ticks or unticks one line: a ticked line takes its whole balance, an unticked one nothing.
void toggleLine(PlanLine &line);

} // namespace contracts
