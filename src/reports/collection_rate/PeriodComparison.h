#pragma once

#include "platform/ui/VbColor.h"
#include "reports/collection_rate/PeriodRates.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace collection_rate {

// The two period windows: the current collection rate of each period, or the arrears one.
enum class PeriodRateKind
{
    Current,
    Arrears
};

// The range boxes of a period window as the user left them.
struct PeriodBoxes
{
    bool yearMode = true;
    QString startYear;  // Text1
    QString endYear;    // Text3
    QString startMonth; // txtMS
    QString endMonth;   // txtME
};

// The box a refused range sends the focus to.
enum class PeriodBox
{
    None,
    StartYear,
    EndYear,
    StartMonth
};

struct PeriodCheck
{
    QString message;
    PeriodBox focus = PeriodBox::None;
    bool ok() const { return message.isEmpty(); }
};

// Checks the range in the windows' order; the first failing check gives its message and focus.
PeriodCheck CheckPeriodBoxes(const PeriodBoxes &boxes);

// The periods of a checked range, each as its caption: the years in year mode; in month mode the keys
// "yyyymm", months outer and years inner (01 over Y..Y+2 gives Y01, (Y+1)01, (Y+2)01, then Y02 …).
QStringList PeriodKeys(const PeriodBoxes &boxes);

// Nothing is computed when the range lies after today: year mode tests the start year against
// today's "yyyy"; month mode tests the start year (arrears) or the end year (current) against today's
// "yyyymm", as texts, so a month range computes nothing once that year lies after this one.
bool PeriodRangeIsFuture(PeriodRateKind kind, const PeriodBoxes &boxes);

// A bar's colour entry 1..12: year mode by the period's place, month mode by the last two digits of
// the key's year (00 gives 10), so a year's bars share it. Beyond 12 the bright entries 1..9 repeat,
// so that neighbouring periods always differ clearly.
int PeriodColourEntry(bool yearMode, int p, const QString &key);
plat::VbColor PeriodColour(PeriodRateKind kind, int entry);

// The chart title after a run over `boxes` with the captions' average (empty when none counted).
QString PeriodChartTitle(const PeriodBoxes &boxes, const QString &average);

// What a period window keeps of its last run. Period p (1..n) sits at index p; index 0 is unused.
struct PeriodState
{
    std::vector<float> PeriodRate;
    std::vector<PeriodSums> figures;
    QStringList keys; // the captions of periods 1..n
    int TenPercentHeight = 0;

    int periodCount() const { return int(keys.size()); }
    // A new run: its periods, every rate 0 and no figures from an earlier run.
    void reset(const QStringList &periodKeys);
    void store(int p, const PeriodResult &result);
    float rate(int p) const;
    PeriodSums figuresOf(int p) const;
};

// What a click on bar `index` (period index + 1) shows: the rate "0.00" put into the bar while the
// popup is filled, and the popup's rows (title | content, row 0 the headings), by the mode option as
// it stands at the click.
struct PeriodBarDetail
{
    QString barCaption;
    QList<QStringList> rows;
};
PeriodBarDetail PeriodBarRows(PeriodRateKind kind, const PeriodState &state, int index, bool yearModeAtClick);

} // namespace collection_rate
