#pragma once

#include "DemoOptions.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

// Demo databases written by the generator into a temporary folder, one at a time opened as the
// program's DbConnection with the clock set to the demo's day.
class DemoDatabase
{
public:
    DemoDatabase();
    DemoDatabase(const DemoDatabase &) = delete;
    DemoDatabase &operator=(const DemoDatabase &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // A file in the temporary folder.
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The generator's defaults for the given day, written to "demo-<day>.sqlite".
    demodb::DemoOptions optionsFor(const QDate &today) const;
    // Writes the demo for options, sets the clock to its day and opens DbConnection on it.
    bool open(const demodb::DemoOptions &options);
    bool openForDay(const QDate &today) { return open(optionsFor(today)); }
    // Closes DbConnection and gives the clock back.
    static void close();

private:
    QTemporaryDir m_dir;
};
