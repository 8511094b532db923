/*
 * Turns command-line arguments into DemoOptions. parse first collects each option's raw text,
 * accepting "--name value" and "--name=value" and rejecting unknown, repeated or valueless
 * options. It then requires --out, takes --scale as the base layout and checks every remaining
 * number against its range. The first problem ends parsing, with its message left in *error. usage
 * fills its text from the same limits that parse enforces.
 */
#include "DemoOptions.h"

namespace demodb {

namespace {

    // toInt fails on text that is not a number, on empty text and on overflow. On any failure
    // *value is left untouched; for example, "--units 0" reports the range 1 to maxUnits.
    bool readInt(const QString &option, const QString &text, int low, int high, int *value, QString *error)
    {
        bool ok = false;
        const int number = text.toInt(&ok);
        if (!ok || number < low || number > high) {
            *error = QStringLiteral("--%1 needs a whole number from %2 to %3, not \"%4\"")
                         .arg(option)
                         .arg(low)
                         .arg(high)
                         .arg(text);
            return false;
        }
        *value = number;
        return true;
    }

} // namespace

// For example, scale 3 gives 12 offices (or minOffices if that is larger), 10 buildings, 20 units
// and 4 years. All other fields keep DemoOptions' defaults.
DemoOptions DemoOptions::scaled(int scale)
{
    DemoOptions options;
    options.offices = qMax(minOffices, 4 * scale);
    options.buildings = 10;
    options.units = 20;
    options.years = 4;
    return options;
}

// Each placeholder, %1 to %10, is filled from the constant that parse checks against, so the help
// text and the checks name the same ranges.
QString DemoOptions::usage()
{
    return QStringLiteral("usage: demodb --out FILE [--seed N] [--today YYYY-MM-DD]\n"
                          "              [--scale N | --offices N --buildings N --units N --years N]\n"
                          "              [--contracts N] [--staff N] [--commercial N]\n"
                          "\n"
                          "Writes a demo company database (SQLite) to FILE, replacing it.\n"
                          "  --seed N       random seed (default 2011); the same seed and day give the same database\n"
                          "  --today DATE   the day the data is dated from (default: the real date)\n"
                          "  --scale N      a large estate: about N x 100 000 bills (N from 1 to %1)\n"
                          "  --offices N    residential offices (%2 to %3, default 4)\n"
                          "  --buildings N  buildings per residential office (1 to %4; default: the demo layout)\n"
                          "  --units N      units per residential building (1 to %5; default: the demo layout)\n"
                          "  --years N      whole years of bills before the current one (%6 to %7, default 4)\n"
                          "  --contracts N  register contracts beyond the demo's own (0 to %8, default 0)\n"
                          "  --staff N      employees in post beyond the demo's own, each paid every month (0 to %9,\n"
                          "                 default 0; 3000 give about a million pay-item amounts)\n"
                          "  --commercial N more commercial offices: about N x 100 000 lease bills (0 to %10)\n")
        .arg(maxScale)
        .arg(minOffices)
        .arg(maxOffices)
        .arg(maxBuildings)
        .arg(maxUnits)
        .arg(minYears)
        .arg(maxYears)
        .arg(maxContracts)
        .arg(maxStaff)
        .arg(maxCommercial);
}

std::optional<DemoOptions> DemoOptions::parse(const QStringList &arguments, QString *error)
{
    QString out;
    QString seed;
    QString today;
    QString scale;
    QString offices;
    QString buildings;
    QString units;
    QString years;
    QString contracts;
    QString staff;
    QString commercial;
    // Each entry points to the local that keeps that option's raw text; a null QString there means
    // the option was not given.
    struct Known
    {
        const char *name;
        QString *value;
    };
    const Known known[] = { { "out", &out }, { "seed", &seed }, { "today", &today }, { "scale", &scale },
        { "offices", &offices }, { "buildings", &buildings }, { "units", &units }, { "years", &years },
        { "contracts", &contracts }, { "staff", &staff }, { "commercial", &commercial } };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unexpected argument \"%1\"").arg(argument);
            return std::nullopt;
        }
        // Drops the leading "--" so the rest can be split and matched by name.
        argument = argument.mid(2);
        QString value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--out=a=b" gives out the value "a=b".
        const qsizetype equals = argument.indexOf(u'=');
        if (equals >= 0) {
            value = argument.mid(equals + 1);
            argument = argument.left(equals);
            inlineValue = true;
        }
        // Names must match exactly: "--offic" is reported as unknown rather than taken as
        // --offices.
        const Known *match = nullptr;
        for (const Known &candidate : known) {
            if (argument == QLatin1String(candidate.name))
                match = &candidate;
        }
        if (!match) {
            *error = QStringLiteral("unknown option \"--%1\"").arg(argument);
            return std::nullopt;
        }
        // The next argument is taken as the value even when it starts with "--", so "--out --seed"
        // sets out to "--seed".
        if (!inlineValue) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("--%1 needs a value").arg(argument);
                return std::nullopt;
            }
            value = arguments.at(++i);
        }
        // Repeats are found through null versus set, which is why a given but empty value is
        // stored as "" below rather than left null.
        if (!match->value->isNull()) {
            *error = QStringLiteral("--%1 is given twice").arg(argument);
            return std::nullopt;
        }
        *match->value = value.isNull() ? QStringLiteral("") : value;
    }

    // isEmpty catches both a missing --out and "--out=".
    if (out.isEmpty()) {
        *error = QStringLiteral("--out FILE is required");
        return std::nullopt;
    }

    DemoOptions options;
    // --scale replaces the whole layout through scaled, so it cannot be combined with the layout
    // options, whose values would half-override it. --contracts, --staff and --commercial may
    // still be combined with it.
    if (!scale.isNull()) {
        if (!offices.isNull() || !buildings.isNull() || !units.isNull() || !years.isNull()) {
            *error = QStringLiteral("--scale cannot be combined with --offices, --buildings, --units or --years");
            return std::nullopt;
        }
        int factor = 0;
        if (!readInt(QStringLiteral("scale"), scale, 1, maxScale, &factor, error))
            return std::nullopt;
        options = scaled(factor);
    }
    // out is set only after scaled, because scaled returns fresh options.
    options.out = out;

    if (!seed.isNull()) {
        bool ok = false;
        options.seed = seed.toULongLong(&ok);
        if (!ok) {
            *error = QStringLiteral("--seed needs a whole number from 0 to 18446744073709551615, not \"%1\"").arg(seed);
            return std::nullopt;
        }
    }
    // Without --today the real date is used, so runs on different days differ even with the same
    // seed.
    if (today.isNull()) {
        options.today = QDate::currentDate();
    } else {
        options.today = QDate::fromString(today, Qt::ISODate);
        // Besides being a valid ISO date, the text must be exactly ten characters long and fall in
        // a year from 1990 to 2200.
        if (!options.today.isValid() || today.size() != 10 || options.today.year() < 1990
            || options.today.year() > 2200) {
            *error = QStringLiteral("--today needs a date YYYY-MM-DD between 1990 and 2200, not \"%1\"").arg(today);
            return std::nullopt;
        }
    }
    // Each given number is range-checked straight into options, replacing the default.
    if (!offices.isNull()
        && !readInt(QStringLiteral("offices"), offices, minOffices, maxOffices, &options.offices, error))
        return std::nullopt;
    if (!buildings.isNull()
        && !readInt(QStringLiteral("buildings"), buildings, 1, maxBuildings, &options.buildings, error))
        return std::nullopt;
    if (!units.isNull() && !readInt(QStringLiteral("units"), units, 1, maxUnits, &options.units, error))
        return std::nullopt;
    if (!years.isNull() && !readInt(QStringLiteral("years"), years, minYears, maxYears, &options.years, error))
        return std::nullopt;
    // These three counts apply with or without --scale.
    if (!contracts.isNull()
        && !readInt(QStringLiteral("contracts"), contracts, 0, maxContracts, &options.contracts, error))
        return std::nullopt;
    if (!staff.isNull() && !readInt(QStringLiteral("staff"), staff, 0, maxStaff, &options.staff, error))
        return std::nullopt;
    if (!commercial.isNull()
        && !readInt(QStringLiteral("commercial"), commercial, 0, maxCommercial, &options.commercial, error))
        return std::nullopt;
    return options;
}

} // namespace demodb
