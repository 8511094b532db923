#pragma once

#include "DemoOptions.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

// Demo databases written by the generator into a temporary folder and opened as the program's
// DbConnection, for tests that pin what the demo shows.
class DemoDatabase
{
public:
    DemoDatabase() = default;
    DemoDatabase(const DemoDatabase &) = delete;
    DemoDatabase &operator=(const DemoDatabase &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // A file in the temporary folder.
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The generator's defaults for the given day, written to "demo-<day>.sqlite".
    demodb::DemoOptions optionsFor(const QDate &today) const;
    // Writes the demo for options and opens DbConnection on it; the clock is left alone.
    bool open(const demodb::DemoOptions &options);
    // The same, with the clock set to the demo's day.
    bool openDated(const demodb::DemoOptions &options);
    bool openForDay(const QDate &today) { return openDated(optionsFor(today)); }
    // For a login through the shell: writes the demo for options, sets the clock to its day and points
    // the connection settings at it, with the program's settings kept in the temporary folder.
    // DbConnection is left to the login to open.
    void prepareLogin(const demodb::DemoOptions &options);
    void prepareLoginForDay(const QDate &today) { prepareLogin(optionsFor(today)); }
    // Closes DbConnection and gives the clock back.
    static void close();

private:
    QTemporaryDir m_dir;
};
