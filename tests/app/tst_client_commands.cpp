/*
 * Checks how the client behaves when started from a terminal. It tests plat::hasDisplay on
 * combinations of platform, DISPLAY and Wayland values. It starts the client with no display and
 * expects a plain message and exit code 1. It has a Python driver answer the client's --set-admin
 * prompts and checks the stored credentials. It also pipes those answers in without a terminal,
 * which must be refused. initTestCase and environment() give this process and every child the same
 * temporary settings root, so settingsFile() names the file both sides use.
 */
#include "platform/core/Console.h"
#include "shell/BuiltInAdministrator.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The client started as a user starts it from a terminal: without a display, and to set the
// built-in administrator.
class ClientCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void displayNeeded_data();
    void displayNeeded();
    void noDisplayIsSaidPlainly_data();
    void noDisplayIsSaidPlainly();
    void setAdministratorOnATerminal();
    void setAdministratorRefusals_data();
    void setAdministratorRefusals();
    void setAdministratorNeedsATerminal();

private:
    QProcessEnvironment environment() const;
    // The file each set-admin test removes first and then inspects; it lies under m_dir, the root
    // given both to QSettings here and to the children.
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("Tavenmark2011/Tavenmark2011.ini")); }

    QTemporaryDir m_dir;
};

void ClientCommandsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Redirects this process's user-scope INI settings into the temporary directory before any
    // test reads them.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

QProcessEnvironment ClientCommandsTest::environment() const
{
    // Keeps the whole system environment and overrides only the config root;
    // noDisplayIsSaidPlainly removes the display variables itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());
    return env;
}

void ClientCommandsTest::displayNeeded_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("has");
    // Blank values count as unset, so "blanks only" expects false; "offscreen" counts as a display
    // with neither DISPLAY nor WAYLAND_DISPLAY set.
    QTest::addRow("nothing set") << ""
                                 << ""
                                 << "" << false;
    QTest::addRow("blanks only") << " "
                                 << " "
                                 << "" << false;
    QTest::addRow("X11") << ""
                         << ":0"
                         << "" << true;
    QTest::addRow("Wayland") << ""
                             << ""
                             << "wayland-0" << true;
    QTest::addRow("offscreen") << "offscreen"
                               << ""
                               << "" << true;
}

void ClientCommandsTest::displayNeeded()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, has);
    QCOMPARE(plat::hasDisplay(platform, display, wayland), has);
}

void ClientCommandsTest::noDisplayIsSaidPlainly_data()
{
    QTest::addColumn<QString>("display");
    QTest::addRow("no display set") << QString();
    QTest::addRow("a display that is not there") << QStringLiteral(":97");
}

void ClientCommandsTest::noDisplayIsSaidPlainly()
{
    QFETCH(QString, display);
    QProcessEnvironment env = environment();
    // With all three variables gone the client has no display source. The ":97" row then names a
    // display expected to be absent, and both cases must give the same message.
    for (const char *name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
        env.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(QStringLiteral(ORV_CLIENT), QStringList());
    QVERIFY(client.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(client.readAllStandardError());
    QCOMPARE(client.exitStatus(), QProcess::NormalExit); // not Qt's abort
    QCOMPARE(client.exitCode(), 1);
    // The message must both name the problem and offer the offscreen platform as the way out.
    QVERIFY2(err.contains(QStringLiteral("needs a graphical display")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("QT_QPA_PLATFORM=offscreen")), qPrintable(err));
}

void ClientCommandsTest::setAdministratorOnATerminal()
{
    QFile::remove(settingsFile());
    QProcess driver;
    driver.setProcessEnvironment(environment());
    // The script gets the client's path, the user name, the password and its repeat, in that
    // order; the non-ASCII name checks that the name is echoed unchanged.
    driver.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(ORV_SOURCE_DIR "/tests/app/set_admin_on_terminal.py"), QStringLiteral(ORV_CLIENT),
            QStringLiteral("管理员"), QStringLiteral("Geheim 42"), QStringLiteral("Geheim 42") });
    QVERIFY(driver.waitForFinished(120000));
    const QString shown = QString::fromUtf8(driver.readAllStandardOutput());
    // On failure the report joins the driver's output and its error stream.
    QVERIFY2(driver.exitCode() == 0, qPrintable(shown + QString::fromLocal8Bit(driver.readAllStandardError())));
    QVERIFY2(shown.contains(QStringLiteral("管理员")), qPrintable(shown)); // the name is shown as typed
    QVERIFY2(!shown.contains(QStringLiteral("Geheim")), qPrintable(shown)); // the password never
    QVERIFY(shell::BuiltInAdministrator::matches(QStringLiteral("管理员"), QStringLiteral("Geheim 42")));
    // A password one character short of the stored one must be refused.
    QVERIFY(!shell::BuiltInAdministrator::matches(QStringLiteral("管理员"), QStringLiteral("Geheim 4")));
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file must hold a [Shell] section yet no trace of the password text.
    QVERIFY(written.contains("[Shell]"));
    QVERIFY(!written.contains("Geheim"));
}

void ClientCommandsTest::setAdministratorRefusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("why");
    QTest::addRow("passwords differ") << "qorTa"
                                      << "eins"
                                      << "zwei"
                                      << "differ";
    QTest::addRow("empty password") << "qorTa"
                                    << ""
                                    << ""
                                    << "empty password";
    QTest::addRow("no user name") << ""
                                  << "eins"
                                  << "eins"
                                  << "no user name";
    // A name with a trailing blank is refused with the same "no user name" reason as an empty one.
    QTest::addRow("blank after the name") << "qorTa "
                                          << "eins"
                                          << "eins"
                                          << "no user name";
}

void ClientCommandsTest::setAdministratorRefusals()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, why);
    QFile::remove(settingsFile());
    QProcess driver;
    driver.setProcessEnvironment(environment());
    driver.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(ORV_SOURCE_DIR "/tests/app/set_admin_on_terminal.py"), QStringLiteral(ORV_CLIENT), user,
            password, again });
    QVERIFY(driver.waitForFinished(120000));
    const QString shown = QString::fromUtf8(driver.readAllStandardOutput());
    // Every refusal ends with exit code 1 and says nothing was changed. The settings file removed
    // at the start must still be absent.
    QCOMPARE(driver.exitCode(), 1);
    QVERIFY2(shown.contains(why) && shown.contains(QStringLiteral("nothing was changed")), qPrintable(shown));
    QVERIFY(!QFile::exists(settingsFile()));
}

void ClientCommandsTest::setAdministratorNeedsATerminal()
{
    QFile::remove(settingsFile());
    QProcess client;
    client.setProcessEnvironment(environment());
    // Here the answers come through a pipe, not a terminal. The client must refuse with exit code
    // 2, not the refusal code 1, and closing the write channel lets further reads see end of
    // input.
    client.start(QStringLiteral(ORV_CLIENT), { QStringLiteral("--set-admin") });
    client.write("qorTa\nvantel\nvantel\n");
    client.closeWriteChannel();
    QVERIFY(client.waitForFinished(60000));
    QCOMPARE(client.exitCode(), 2);
    QVERIFY(QString::fromLocal8Bit(client.readAllStandardError()).contains(QStringLiteral("terminal")));
    QVERIFY(!QFile::exists(settingsFile()));
}

// Uses a GUI-less application, so this test process itself needs no display.
QTEST_GUILESS_MAIN(ClientCommandsTest)
#include "tst_client_commands.moc"
