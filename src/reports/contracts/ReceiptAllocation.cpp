/*
 * Works out how a receipt's amount is spread over a contract's plan instalments, working on the
 * grid's texts rather than on stored values. Balances are compared as the grid shows them, rounded
 * to cents, and any text that is not a number reads as 0.
 */
#include "reports/contracts/ReceiptAllocation.h"

#include "platform/core/VbFormat.h"

namespace contracts {

plat::Money amountOf(const QString &text) { return plat::Money::parse(text).value_or(plat::Money()); }

QString balanceText(plat::Money balance) { return plat::vb::format(balance, QStringLiteral("0.00")); }

// Round-trips through the two-decimal text: 10.004 shows "10.00" and reads back as 10.00, while
// 0.004 shows "0.00", so isOpen is false for it.
plat::Money shownBalance(plat::Money balance) { return amountOf(balanceText(balance)); }

bool isOpen(plat::Money balance) { return shownBalance(balance) > plat::Money(); }

SpreadResult spreadAmount(std::vector<PlanLine> lines, plat::Money amount)
{
    SpreadResult result;
    // The lines come back unchanged and spread stays empty.
    if (amount <= plat::Money()) {
        result.lines = std::move(lines);
        return result;
    }
    plat::Money remainder = amount;
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        PlanLine &line = lines[i];
        const plat::Money balance = amountOf(line.balanceText);
        // A settled (or overpaid) instalment takes nothing: a negative share could not be recorded.
        if (balance <= plat::Money())
            continue;
        // With balances 300 and 500 and an amount of 600, the first line takes "300" and leaves
        // 300. The second line's 500 is not below 300, so it takes "300", the remainder becomes 0
        // and the loop stops.
        if (balance < remainder) {
            line.takenText = line.balanceText;
            remainder -= balance;
        } else {
            line.takenText = remainder.toString();
            remainder = plat::Money();
        }
        line.ticked = true;
        if (remainder.isZero())
            break;
    }
    // What the loading or the user left below the last instalment reached would be recorded too.
    for (size_t j = i + 1; j < lines.size(); ++j) {
        lines[j].takenText.clear();
        lines[j].ticked = false;
    }
    // With balances 100 and 200 and an amount of 500, 200 remains, so spread is 300.
    if (remainder > plat::Money())
        result.spread = amount - remainder;
    result.lines = std::move(lines);
    return result;
}

plat::Money takenSum(const std::vector<PlanLine> &lines)
{
    plat::Money sum;
    for (const PlanLine &line : lines)
        sum += amountOf(line.takenText);
    return sum;
}

void toggleLine(PlanLine &line)
{
    line.ticked = !line.ticked;
    // Unticking clears the taken amount; ticking takes the line's whole balance text, replacing
    // any earlier share.
    line.takenText = line.ticked ? line.balanceText : QString();
}

} // namespace contracts
