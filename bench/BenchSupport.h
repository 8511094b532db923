#pragma once

// What every benchmark does before it times anything: read its options, make (or take) a demo
// database, open it as the program's connection.

#include "DemoOptions.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace bench {

// Wall-clock seconds of one call.
double seconds(const std::function<void()> &work);

// "--name value" options of the command line.
class Options
{
public:
    explicit Options(QStringList args)
        : m_args(std::move(args))
    {
    }
    QString text(const QString &name, const QString &fallback = QString()) const;
    int number(const QString &name, int fallback) const;
    // --today, 2024-06-15 unless given.
    QDate today() const;
    // --repeat, at least 1.
    int repeat(int fallback) const;

private:
    QStringList m_args;
};

// The database named by --db, or a demo database written into `dir` with `demo` (its today and
// output file are set here). Says on `out` how long the writing took.
QString demoDatabase(const Options &options, demodb::DemoOptions demo, const QTemporaryDir &dir, QTextStream &out);

// Opens `file` as the program's SQLite connection; false (said on `out`) when it cannot.
bool openDatabase(const QString &file, QTextStream &out);

} // namespace bench
