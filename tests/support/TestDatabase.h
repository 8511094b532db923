#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace db {
class Connection;
}

// A company database in a temporary file, made from the schema the generator carries, for a test
// to put its own small fixture into.
class TestDatabase
{
public:
    TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }
    // Runs fixture statements separated by ";" (no ";" inside their literals); false on the first
    // failing one, with its error in lastError().
    bool exec(const QString &script);
    bool exec(const QStringList &statements);
    // The same for a fixture file (UTF-8); a file that cannot be read fails with its name.
    bool execFile(const QString &path);
    QString lastError() const { return m_error; }
    // Opens the program's DbConnection on this file, with a fresh RunToken.
    bool openAsDbConnection();
    // Opens another connection on this file, as another workstation's: to hold locks against the
    // program's.
    bool openOther(db::Connection &connection) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_error;
    bool m_valid = false;
};
