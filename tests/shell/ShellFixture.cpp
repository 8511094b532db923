/*
 * Builds the environment each shell test runs in. User-scope INI settings go to a temporary
 * folder, a TestDatabase is built from the schema plus a test's statements, and connection and
 * administrator settings are written pointing at that database. makeDatabase must come before run
 * and writeConnectionSettings, since both read m_db. Failures are stored in m_error rather than
 * thrown, and the shared db connection is closed both when the database is rebuilt and when the
 * fixture is destroyed.
 */
#include "ShellFixture.h"

#include "platform/core/AppSettings.h"
#include "platform/db/basDBUtility.h"
#include "shell/BuiltInAdministrator.h"
#include "shell/ShellSettings.h"

#include <QFile>
#include <QSettings>


ShellFixture::ShellFixture()
{
    // Sends user-scope INI settings written during a test into the temporary folder, away from the
    // real user's files.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
}

ShellFixture::~ShellFixture() { db::DbConnection().close(); }

bool ShellFixture::makeDatabase(const QStringList &statements)
{
    // Closes the shared connection before the old database object is replaced, so it does not stay
    // open on the previous file.
    db::DbConnection().close();
    m_db = std::make_unique<TestDatabase>();
    if (!m_db->isValid()) {
        m_error = m_db->lastError();
        return false;
    }
    return run(statements);
}

bool ShellFixture::run(const QStringList &statements)
{
    // A null m_db, as when makeDatabase was never called, is reported as "no database" instead of
    // being dereferenced.
    if (m_db && m_db->exec(statements))
        return true;
    m_error = m_db ? m_db->lastError() : QStringLiteral("no database");
    return false;
}

void ShellFixture::clearSettings() { QFile::remove(plat::AppSettings::fileName()); }

void ShellFixture::writeConnectionSettings()
{
    // Removes every earlier setting first, so no administrator or other key survives from a
    // previous step.
    clearSettings();
    plat::AppSettings::setText(QStringLiteral("DBConfig"), QStringLiteral("Driver"), QStringLiteral("SQLite"));
    // Points the connection at this fixture's file; the value is empty when no database has been
    // made.
    plat::AppSettings::setText(QStringLiteral("DBConfig"), QStringLiteral("DBname"), databaseFile());
}

void ShellFixture::writeAdministrator(const QString &user, const QString &password)
{
    // A fixed salt makes the stored hash the same on every run.
    const QByteArray salt = QByteArray::fromHex("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    // A low count keeps hashing quick; only the salt, the count and the derived hash are stored,
    // never the password itself.
    const int iterations = 1000;
    const QString g = shell::ShellSettings::group();
    plat::AppSettings::setText(g, QStringLiteral("AdminUser"), user);
    plat::AppSettings::setText(g, QStringLiteral("AdminSalt"), QString::fromLatin1(salt.toHex()));
    plat::AppSettings::setText(g, QStringLiteral("AdminIterations"), QString::number(iterations));
    plat::AppSettings::setText(g, QStringLiteral("AdminHash"),
        QString::fromLatin1(shell::BuiltInAdministrator::derive(password, salt, iterations).toHex()));
}

QStringList ShellFixture::loginRows()
{
    // P03's name ends in a blank so tests can check that fields of a chosen post are trimmed. P09
    // is a post 1001 has left, which leaves 1001 exactly one current post.
    return {
        QStringLiteral("INSERT INTO 职能部门类别 VALUES ('1', '职能部门'), ('2', '管理处')"),
        QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES "
                       "('01', '总经理室', '1'), ('02', '第一管理处', '2'), ('03', '财务部', '1')"),
        QStringLiteral("INSERT INTO 岗位类别 VALUES ('A', '管理岗'), ('B', '操作岗')"),
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES "
                       "('P01', '总经理', '01', 'A'), ('P02', '处主任', '02', 'A'), ('P03', '会计 ', '03', 'B'), "
                       "('P04', '出纳', '03', 'B'), ('P09', '前任', '02', 'B')"),
        // 1001: one current post (and an ended one); 1002: two posts; 1003: has left; 1004: no post.
        QStringLiteral("INSERT INTO 员工档案 (工号, 帐号密码, 姓名, 离职日期) VALUES "
                       "('1001', 'abc', '张三', NULL), ('1002', 'xyz', '李四', NULL), "
                       "('1003', 'qq', '王五', '2020-01-01'), ('1004', 'nn', '赵六', NULL)"),
        QStringLiteral("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 离岗日期) VALUES "
                       "('1001', 'P01', 1, NULL), ('1001', 'P09', 0, '2019-05-31'), "
                       "('1002', 'P02', 1, NULL), ('1002', 'P03', 0, NULL), ('1003', 'P04', 1, NULL)"),
        QStringLiteral(
            "INSERT INTO 专项审核权限表 VALUES (1, '商用项目管理', '01', 'P01'), (2, '合同管理', '02', 'P02')"),
    };
}

QStringList boxes(const plat::MsgBoxRecorder &recorder)
{
    QStringList out;
    for (const plat::MsgBoxCall &c : recorder.calls())
        out.append(QString::number(c.style) + QLatin1Char('|') + c.title + QLatin1Char('|') + c.text);
    return out;
}
