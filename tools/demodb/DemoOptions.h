#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace demodb {

// What the generator is asked to write: the file, the seed, the day the data is dated from,
// and the size of the residential estate.
class DemoOptions
{
public:
    QString out;
    quint64 seed = 2011;
    QDate today;
    int offices = 4; // residential offices; the first four are the named demo offices
    int buildings = 0; // per residential office; 0 = the demo's own varied layout
    int units = 0; // per residential building; 0 = the demo's own varied layout
    int years = 4; // whole years of bills before the current one
    int contracts = 0; // register contracts beyond the demo's own
    int staff = 0; // employees in post beyond the demo's own, each with a full payroll
    int commercial = 0; // a larger commercial estate of about N x 100 000 lease bills; 0 = the demo's own

    static constexpr int minOffices = 4;
    static constexpr int maxOffices = 90;
    static constexpr int maxBuildings = 60;
    static constexpr int maxUnits = 400;
    static constexpr int minYears = 2;
    static constexpr int maxYears = 30;
    static constexpr int maxScale = 22;
    static constexpr int maxContracts = 1000000;
    static constexpr int maxStaff = 20000;
    static constexpr int maxCommercial = 22;

    // The counts that --scale N stands for: about N x 100 000 bills.
    static DemoOptions scaled(int scale);

    // Parses the command line (arguments without the program name). On bad input returns
    // nothing and puts a one-line message into *error.
    static std::optional<DemoOptions> parse(const QStringList &arguments, QString *error);

    static QString usage();
};

} // namespace demodb
