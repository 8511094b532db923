#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The link guard of the floors below the windows (orv_forbid_link), tried on small projects that link as a
// floor might: a stand-in for the widget and GUI libraries and the windows' platform library, a floor, and a
// target between them. Whether a link is written plainly or named through a generator expression, directly or
// through a target, the configuration refuses it; links to what the floor may reach pass.
class LinkGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reachedLibraryIsRefused_data();
    void reachedLibraryIsRefused();

private:
    QTemporaryDir m_dir;
};

namespace {

// What every project holds before a row's links: the stand-ins, the floor, a target between, and after the
// links the guard as the top-level project calls it.
const char *const Head = R"(cmake_minimum_required(VERSION 3.25)
project(guard LANGUAGES CXX)
include("%1/cmake/Orvandel.cmake")
add_library(Qt6::Core INTERFACE IMPORTED)
add_library(Qt6::Gui INTERFACE IMPORTED)
add_library(Qt6::Widgets INTERFACE IMPORTED)
file(WRITE ${CMAKE_BINARY_DIR}/empty.cpp "")
add_library(platform_ui STATIC ${CMAKE_BINARY_DIR}/empty.cpp)
add_library(orv::ui ALIAS platform_ui)
add_library(platform_core STATIC ${CMAKE_BINARY_DIR}/empty.cpp)
add_library(between STATIC ${CMAKE_BINARY_DIR}/empty.cpp)
)";
const char *const Tail = R"(
orv_forbid_link(platform_core Qt6::Widgets Qt6::Gui platform_ui)
)";

} // namespace

void LinkGuardTest::initTestCase() { QVERIFY(m_dir.isValid()); }

void LinkGuardTest::reachedLibraryIsRefused_data()
{
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("refused"); // the library named in the refusal; empty when the project configures
    QTest::addRow("widgets linked plainly") << "target_link_libraries(platform_core PRIVATE Qt6::Widgets)"
                                            << "Qt6::Widgets";
    QTest::addRow("gui linked plainly through a target") << "target_link_libraries(between PUBLIC Qt6::Gui)\n"
                                                            "target_link_libraries(platform_core PRIVATE between)"
                                                         << "Qt6::Gui";
    QTest::addRow("widgets in a condition") << "target_link_libraries(platform_core PRIVATE $<$<BOOL:1>:Qt6::Widgets>)"
                                            << "Qt6::Widgets";
    QTest::addRow("the windows' library by its name")
        << "target_link_libraries(platform_core PUBLIC $<TARGET_NAME:platform_ui>)"
        << "platform_ui";
    QTest::addRow("the windows' library by an alias in a condition")
        << "target_link_libraries(platform_core PRIVATE $<$<CONFIG:Release>:orv::ui>)"
        << "platform_ui";
    QTest::addRow("gui in a condition of a target between")
        << "target_link_libraries(between PUBLIC $<$<BOOL:1>:Qt6::Gui>)\n"
           "target_link_libraries(platform_core PRIVATE between)"
        << "Qt6::Gui";
    QTest::addRow("a target between named in a condition")
        << "target_link_libraries(between INTERFACE Qt6::Widgets)\n"
           "target_link_libraries(platform_core PRIVATE $<$<NOT:$<CONFIG:Debug>>:between>)"
        << "Qt6::Widgets";
    QTest::addRow("widgets deep in nested conditions of a target between")
        << "target_link_libraries(between PRIVATE\n"
           "    $<$<AND:$<BOOL:1>,$<NOT:$<CONFIG:Debug>>>:$<TARGET_NAME:Qt6::Widgets>>)\n"
           "target_link_libraries(platform_core PRIVATE between)"
        << "Qt6::Widgets";
    // What the floor may reach, conditions and targets between included, passes.
    QTest::addRow("the core library in conditions, directly and through a target")
        << "target_link_libraries(between PUBLIC $<$<BOOL:1>:Qt6::Core>)\n"
           "target_link_libraries(platform_core PRIVATE Qt6::Core $<TARGET_NAME:between>\n"
           "    $<$<LINK_LANGUAGE:CXX>:Qt6::Core> $<$<CONFIG:Debug>:-Wl,--as-needed>)"
        << "";
}

void LinkGuardTest::reachedLibraryIsRefused()
{
    QFETCH(QString, links);
    QFETCH(QString, refused);
    // One project rewritten for each row: the compiler is looked for once.
    const QString source = m_dir.filePath(QStringLiteral("project"));
    QVERIFY(QDir().mkpath(source));
    QFile list(source + QStringLiteral("/CMakeLists.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(
        (QString::fromLatin1(Head).arg(QStringLiteral(ORV_SOURCE_DIR)) + links + QString::fromLatin1(Tail)).toUtf8());
    list.close();

    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(ORV_CMAKE),
        { QStringLiteral("-S"), source, QStringLiteral("-B"), m_dir.filePath(QStringLiteral("build")),
            QStringLiteral("-DCMAKE_CXX_COMPILER=" ORV_CXX_COMPILER) });
    QVERIFY(cmake.waitForFinished(-1));
    const QString output = QString::fromUtf8(cmake.readAll());
    if (refused.isEmpty()) {
        QVERIFY2(cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0, qPrintable(output));
    } else {
        QVERIFY2(cmake.exitCode() != 0, qPrintable(output));
        // The message may be wrapped across lines.
        QVERIFY2(output.simplified().contains(
                     QStringLiteral("platform_core links %1, which it must not reach").arg(refused)),
            qPrintable(output));
    }
}

QTEST_GUILESS_MAIN(LinkGuardTest)
#include "tst_link_guard.moc"
