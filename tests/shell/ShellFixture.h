#pragma once

#include "TestDatabase.h"
#include "platform/ui/MsgBox.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A database file made from the schema plus the statements of a test, with the connection
// settings pointing at it and the settings file kept in a temporary folder.
class ShellFixture
{
public:
    ShellFixture();
    ~ShellFixture();
    ShellFixture(const ShellFixture &) = delete;
    ShellFixture &operator=(const ShellFixture &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    const QString &error() const { return m_error; }

    // Writes a fresh database from the schema and the statements; false with error() on failure.
    bool makeDatabase(const QStringList &statements);
    // Runs more statements on the database file.
    bool run(const QStringList &statements);
    // Connection settings for the database file (removes every other setting first).
    void writeConnectionSettings();
    // The built-in administrator in the settings, hashed with a small iteration count.
    void writeAdministrator(const QString &user, const QString &password);
    void clearSettings();
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString databaseFile() const { return m_db ? m_db->path() : QString(); }

    // Employees, posts and permission groups shared by the shell's tests.
    static QStringList loginRows();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
    QString m_error;
};

// A recorded box as "style|title|text", so one comparison pins all three.
QStringList boxes(const plat::MsgBoxRecorder &recorder);
