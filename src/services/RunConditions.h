#pragma once

#include <QDate>

#include <optional>
#include <utility>

// The condition values an output of a grid names in its title, subtitle or sheet name: those the run
// that filled the grid started with, so a workbook or printout never names conditions the user changed
// after the run over rows that do not follow them. Before any run, and once the grid holds no run's
// rows again, the output names the controls as they stand.
template <typename Values> class RunConditions
{
public:
    // The run's rows go into the grid: they were read for these values.
    void record(Values values) { m_run = std::move(values); }
    // The grid holds no run's rows any more.
    void forget() { m_run.reset(); }
    // What the output names: the run's values, or those standing in the controls when no run filled it.
    Values named(Values standing) const { return m_run ? *m_run : std::move(standing); }

private:
    std::optional<Values> m_run;
};

// The two boxes of a date or month range, as a run read them.
struct DateRange
{
    QDate from;
    QDate to;
};
