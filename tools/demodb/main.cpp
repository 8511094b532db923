// demodb: writes the demo company database the client, the tests and the benchmarks run on.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "DemoError.h"
#include "DemoGenerator.h"
#include "DemoOptions.h"

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // The program name is dropped so that only real options reach the parser.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // Help is checked before parsing, so it prints usage and exits 0 even beside options that
    // would not parse.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        out << demodb::DemoOptions::usage();
        return 0;
    }
    QString error;
    const std::optional<demodb::DemoOptions> options = demodb::DemoOptions::parse(arguments, &error);
    if (!options) {
        err << "demodb: " << error << "\n\n" << demodb::DemoOptions::usage();
        // Exit codes: 2 for bad options (usage goes to stderr), 1 for a DemoError during
        // generation, 0 on success.
        return 2;
    }

    QElapsedTimer timer;
    timer.start();
    try {
        // run returns row counts per table. They are summed for the total, and the WYZJ count is
        // reported as bills, or 0 when that table is absent.
        const auto counts = demodb::DemoGenerator(*options).run();
        qint64 rows = 0;
        for (const auto &[table, count] : counts)
            rows += count;
        const auto bills = counts.find(QStringLiteral("WYZJ"));
        // Elapsed milliseconds are shown in seconds to one decimal; 12345 ms prints as 12.3 s.
        out << "demodb: wrote " << options->out << " (today " << options->today.toString(Qt::ISODate) << ", seed "
            << options->seed << "): " << rows << " rows, " << (bills == counts.end() ? 0 : bills->second)
            << " bills, in " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    } catch (const demodb::DemoError &failure) {
        err << "demodb: " << failure.message() << "\n";
        return 1;
    }
    return 0;
}
