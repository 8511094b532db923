/*
 * Checks ORV_REQUIRE_PREREQUISITE by starting this same test executable again as a child process
 * that runs only missingTool, with CI unset, set to "false" or set to "true". It then reads the
 * child's exit code and its QTest output line. missingTool does nothing unless
 * ORV_PREREQUISITE_CHILD is "1", so in the parent's own run it passes without touching the macro.
 */
#include "Prerequisite.h"

#include <QProcess>
#include <QTest>

// A missing prerequisite skips the test on a developer's machine and fails it under CI.
class PrerequisiteTest : public QObject
{
    Q_OBJECT

private slots:
    void missingToolUnderCi_data();
    void missingToolUnderCi();
    // Run only as the child of missingToolUnderCi.
    void missingTool();
};

void PrerequisiteTest::missingToolUnderCi_data()
{
    QTest::addColumn<QString>("ci");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("verdict");
    // An empty string means no CI variable at all. Each verdict is padded to the width QTest
    // prints before ": ", for example "SKIP   : PrerequisiteTest::missingTool()".
    QTest::addRow("developer's machine") << QString() << 0 << "SKIP   ";
    QTest::addRow("CI=false") << "false" << 0 << "SKIP   ";
    QTest::addRow("CI=true") << "true" << 1 << "FAIL!  ";
}

void PrerequisiteTest::missingToolUnderCi()
{
    QFETCH(QString, ci);
    QFETCH(int, exitCode);
    QFETCH(QString, verdict);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed first so that a CI variable in the parent's own environment cannot leak into the
    // "developer's machine" row.
    env.remove(QStringLiteral("CI"));
    if (!ci.isEmpty())
        env.insert(QStringLiteral("CI"), ci);
    env.insert(QStringLiteral("ORV_PREREQUISITE_CHILD"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    // Naming the test function as the argument makes the child run only that function.
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("missingTool") });
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    QCOMPARE(child.exitCode(), exitCode);
    // The whole child output is the failure message, so a mismatch shows what the child printed.
    QVERIFY2(out.contains(verdict + QStringLiteral(": PrerequisiteTest::missingTool()")), qPrintable(out));
}

void PrerequisiteTest::missingTool()
{
    if (qEnvironmentVariable("ORV_PREREQUISITE_CHILD") != QLatin1String("1"))
        return;
    ORV_REQUIRE_PREREQUISITE(false, "a tool that is not there");
    // Reached only if the macro let the function go on.
    QFAIL("went on without the tool");
}

QTEST_GUILESS_MAIN(PrerequisiteTest)
#include "tst_prerequisite.moc"
